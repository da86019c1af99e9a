# Sources of the keyword-file parser, shared by the static library, libQnparm.so and Qnparm.dll.
set(QNPARM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/qnparm_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qnparm_read.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qnparm_token.cpp
)
# The platform's opening of files named by users; the shared builds carry their own copy.
set(QNPARM_PLATFORM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../../platform/regular_file.cpp
)
set(QNPARM_EXPORTS ${CMAKE_CURRENT_LIST_DIR}/qnparm.exports)
