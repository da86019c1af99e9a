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

# The GoogleTest filters that split a test source into ctest entries: one per
# suite ("Suite.*"), or with PER_TEST one per test ("Suite.Name"); a
# parameterised suite's instances match through "*/". Each filter's entry
# name (the suite, or Suite.Name) goes to <out_names>. The source is watched,
# so that a new suite or test re-runs the configuration.
function(_kvrxtn_test_filters source per_test out_filters out_names)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  set(space "[ \t\r\n]*")
  set(word "[A-Za-z0-9_]+")
  string(REGEX MATCHALL "\n[ \t]*TEST(_F|_P)?${space}\\(${space}${word}${space},${space}${word}" found "${text}")
  set(names)
  foreach(match ${found})
    string(REGEX REPLACE ".*\\(${space}(${word})${space},${space}(${word})$" "\\1;\\2" parts "${match}")
    list(GET parts 0 suite)
    list(GET parts 1 test)
    if(per_test)
      list(APPEND names ${suite}.${test})
    else()
      list(APPEND names ${suite})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(filters)
  foreach(name ${names})
    if(per_test)
      list(APPEND filters "${name}:*/${name}/*")
    else()
      list(APPEND filters "${name}.*:*/${name}.*")
    endif()
  endforeach()
  set(${out_filters} ${filters} PARENT_SCOPE)
  set(${out_names} ${names} PARENT_SCOPE)
endfunction()

# One ctest entry of a GUI test program, under an X server of its own
# (xvfb-run, the time-out inside it so that no server is left behind).
function(_kvrxtn_gui_test name target filter limit)
  get_target_property(workdir ${target} KVRXTN_WORKDIR)
  # Servers of parallel tests start their search for a free display apart.
  get_property(display GLOBAL PROPERTY KVRXTN_NEXT_DISPLAY)
  if(NOT display)
    set(display 120)
  endif()
  math(EXPR next "${display} + 10")
  set_property(GLOBAL PROPERTY KVRXTN_NEXT_DISPLAY ${next})
  add_test(NAME ${name}
    COMMAND xvfb-run -a -n ${display} -s "-screen 0 1280x1024x24" timeout ${limit} $<TARGET_FILE:${target}> ${filter}
    WORKING_DIRECTORY ${workdir})
  math(EXPR ctest_limit "${limit} + 30")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ctest_limit} ENVIRONMENT
    "${KVRXTN_TEST_ENVIRONMENT};NO_AT_BRIDGE=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/ui/lsan_gui.supp")
endfunction()

# kvrxtn_gui_test_folder(LIBS lib... [SESSIONS target... PROGRAMS program...]
#                        [LONG target...]): for programs that open windows,
# with main() from kvrxtn_uitest, which starts wx before the tests. Leaks
# inside the GUI libraries are not reported under the sanitizers.
# Each suite of a test program is a ctest entry of its own, <target>.<Suite>
# (a program of one suite: <target>), with a limit of 300 s. The
# whole-program tests (SESSIONS), which start the real PROGRAMS with the
# xdotool helpers of tests/voltwin/program_session.cpp, are split further, one
# entry per test (<target>.<Suite>.<Name>), so that a long file runs side by
# side and every entry stays well inside its limit on a loaded machine. LONG
# names programs whose single test is one long table (a command sweep): 900 s.
function(kvrxtn_gui_test_folder)
  cmake_parse_arguments(ARG "" "" "LIBS;SESSIONS;PROGRAMS;LONG" ${ARGN})
  _kvrxtn_test_programs(targets LIBS ${ARG_LIBS} kvrxtn_uitest)
  foreach(target ${targets})
    set(per_test FALSE)
    if(target IN_LIST ARG_SESSIONS)
      set(per_test TRUE)
      _kvrxtn_program_session(${target} ${ARG_PROGRAMS})
    endif()
    set(limit 300)
    if(target IN_LIST ARG_LONG)
      set(limit 900)
    endif()
    get_target_property(sources ${target} SOURCES)
    list(GET sources 0 source)
    _kvrxtn_test_filters(${source} ${per_test} filters names)
    list(LENGTH names count)
    if(count EQUAL 1)
      _kvrxtn_gui_test(${target} ${target} "" ${limit})
    else()
      foreach(filter name IN ZIP_LISTS filters names)
        _kvrxtn_gui_test(${target}.${name} ${target} "--gtest_filter=${filter}" ${limit})
      endforeach()
    endif()
  endforeach()
endfunction()

# The whole-program test target starts the real programs (targets) with the
# xdotool helpers; each program's path is <TARGET>_PATH in upper case
# (VOLTWIN_PATH, which the helpers name, is always defined).
function(_kvrxtn_program_session target)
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
