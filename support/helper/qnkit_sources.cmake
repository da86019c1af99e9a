# Sources of the helper functions, shared by the static library, libQnkit.so and Qnkit.dll.
set(QNKIT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/qnkit_console.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qnkit_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qnkit_largeint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qnkit_strings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qnkit_time.cpp
)
# The clock and calendar stand-ins the helpers call; the shared builds carry their own copy.
set(QNKIT_PLATFORM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../../platform/clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../platform/civil_time.cpp
)
set(QNKIT_EXPORTS ${CMAKE_CURRENT_LIST_DIR}/qnkit.exports)
