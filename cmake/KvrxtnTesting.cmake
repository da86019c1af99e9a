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
