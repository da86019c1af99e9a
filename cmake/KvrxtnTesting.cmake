# Test helpers shared by every tests/<module>/ folder.
find_package(GTest REQUIRED)
include(GoogleTest)

set(KVRXTN_TEST_ENVIRONMENT "KVRXTN_SOURCE_DIR=${PROJECT_SOURCE_DIR};KVRXTN_HOME=${PROJECT_SOURCE_DIR}/data")

# One test program per *_test.cpp in the calling folder, linked with the given
# libraries; sets <out_targets> to the list of programs. Each program starts
# in a working folder of its own (every test then moves into a fresh folder).
function(_kvrxtn_test_programs out_targets)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  get_filename_component(module ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(targets)
  foreach(source ${test_sources})
    get_filename_component(name ${source} NAME_WE)
    set(target ${module}_${name})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} kvrxtn_testsupport)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/work_${name})
    set_target_properties(${target} PROPERTIES KVRXTN_WORKDIR ${CMAKE_CURRENT_BINARY_DIR}/work_${name})
    list(APPEND targets ${target})
  endforeach()
  set(${out_targets} ${targets} PARENT_SCOPE)
endfunction()

# kvrxtn_gtest_folder(LIBS lib...): the folder's test programs with gtest_main,
# each test of them a ctest of its own.
function(kvrxtn_gtest_folder)
  _kvrxtn_test_programs(targets ${ARGN} GTest::gtest_main)
  foreach(target ${targets})
    get_target_property(workdir ${target} KVRXTN_WORKDIR)
    gtest_discover_tests(${target} WORKING_DIRECTORY ${workdir}
      PROPERTIES ENVIRONMENT "${KVRXTN_TEST_ENVIRONMENT}"
      DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()

# kvrxtn_gui_test_folder(LIBS lib...): for programs that open windows. Each
# program is one test run under its own X server (xvfb-run, the time-out inside
# it so that no server is left behind), with main() from kvrxtn_uitest, which
# starts wx before the tests. Leaks inside the GUI libraries are not reported
# under the sanitizers.
function(kvrxtn_gui_test_folder)
  _kvrxtn_test_programs(targets ${ARGN} kvrxtn_uitest)
  foreach(target ${targets})
    get_target_property(workdir ${target} KVRXTN_WORKDIR)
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
      "${KVRXTN_TEST_ENVIRONMENT};NO_AT_BRIDGE=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/ui/lsan_gui.supp")
  endforeach()
endfunction()

# kvrxtn_program_session(target program...): the whole-program test target
# starts the real programs (targets) with the xdotool helpers of
# tests/voltwin/program_session.cpp; each program's path is <TARGET>_PATH in
# upper case (VOLTWIN_PATH, which the helpers name, is always defined).
function(kvrxtn_program_session target)
  if(NOT TARGET ${target})
    return()
  endif()
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/voltwin/program_session.cpp)
  set(programs ${ARGN})
  list(APPEND programs Voltwin)
  list(REMOVE_DUPLICATES programs)
  foreach(program ${programs})
    string(TOUPPER ${program} name)
    target_compile_definitions(${target} PRIVATE ${name}_PATH="$<TARGET_FILE:${program}>")
  endforeach()
  add_dependencies(${target} ${programs})
endfunction()
