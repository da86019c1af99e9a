# Test helpers shared by every tests/<module>/ folder.
find_package(GTest REQUIRED)
include(GoogleTest)

# kvrxtn_gtest_folder(LIBS lib...): one test program per *_test.cpp in the
# calling folder, linked with the given libraries and gtest_main.
function(kvrxtn_gtest_folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  get_filename_component(module ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(source ${test_sources})
    get_filename_component(name ${source} NAME_WE)
    set(target ${module}_${name})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} kvrxtn_testsupport GTest::gtest_main)
    # Each test runs in its own scratch folder: the libraries write files into the current folder.
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/work_${name})
    file(MAKE_DIRECTORY ${workdir})
    gtest_discover_tests(${target} WORKING_DIRECTORY ${workdir}
      PROPERTIES ENVIRONMENT "KVRXTN_SOURCE_DIR=${PROJECT_SOURCE_DIR};KVRXTN_HOME=${PROJECT_SOURCE_DIR}/data"
      DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()

# kvrxtn_gui_test_folder(LIBS lib...): as kvrxtn_gtest_folder, for programs
# that open windows. Each program is one test run under its own X server
# (xvfb-run, the time-out inside it so that no server is left behind), with
# main() from kvrxtn_uitest, which starts wx before the tests. Leaks inside
# the GUI libraries are not reported under the sanitizers.
function(kvrxtn_gui_test_folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  get_filename_component(module ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(source ${test_sources})
    get_filename_component(name ${source} NAME_WE)
    set(target ${module}_${name})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} kvrxtn_uitest kvrxtn_testsupport)
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/work_${name})
    file(MAKE_DIRECTORY ${workdir})
    # Servers of parallel tests start their search for a free display apart.
    get_property(display GLOBAL PROPERTY KVRXTN_NEXT_DISPLAY)
    if(NOT display)
      set(display 120)
    endif()
    math(EXPR next "${display} + 10")
    set_property(GLOBAL PROPERTY KVRXTN_NEXT_DISPLAY ${next})
    add_test(NAME ${target}
      COMMAND xvfb-run -a -n ${display} -s "-screen 0 1280x1024x24" timeout 300 $<TARGET_FILE:${target}>
      WORKING_DIRECTORY ${workdir})
    set_tests_properties(${target} PROPERTIES TIMEOUT 330 ENVIRONMENT
      "KVRXTN_SOURCE_DIR=${PROJECT_SOURCE_DIR};KVRXTN_HOME=${PROJECT_SOURCE_DIR}/data;NO_AT_BRIDGE=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/ui/lsan_gui.supp")
  endforeach()
endfunction()
