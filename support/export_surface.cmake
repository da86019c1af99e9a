# The export surfaces of the helper and parser libraries, from one list per
# library (support/helper/qnkit.exports, support/iniparse/qnparm.exports): lines
# "<name>@<argument bytes>"; lines starting with '#' are comments.

# _kvrxtn_export_file(<path> <exports> <head> <row> <tail>): writes head, one row per
# listed function (<name> replaced by its name, <entry> by "<name>@<bytes>"), then tail.
function(_kvrxtn_export_file path exports head row tail)
  file(STRINGS ${exports} entries REGEX "^[A-Za-z_]")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${exports})
  set(text "${head}")
  foreach(entry ${entries})
    string(REGEX REPLACE "@.*" "" name ${entry})
    string(REPLACE "<entry>" "${entry}" line "${row}")
    string(REPLACE "<name>" "${name}" line "${line}")
    string(APPEND text "${line}")
  endforeach()
  string(APPEND text "${tail}")
  file(WRITE ${path} "${text}")
endfunction()

# kvrxtn_shared_library(<target> OUTPUT_NAME <name> EXPORTS <file> SOURCES <source>...):
# lib<name>.so with a SONAME, exporting exactly the listed names (a version script
# makes every other symbol local, so each library keeps its own state).
function(kvrxtn_shared_library target)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;EXPORTS" "SOURCES" ${ARGN})
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${ARG_OUTPUT_NAME}.map)
  _kvrxtn_export_file(${map} ${ARG_EXPORTS} "{\n  global:\n" "    <name>;\n" "  local: *;\n};\n")
  add_library(${target} SHARED ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME} VERSION 1.0 SOVERSION 1
                                             LINK_DEPENDS ${map})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # -Bsymbolic: the library's calls among its own functions never reach a program's
  # functions of the same names (such as the static copies).
  target_link_options(${target} PRIVATE -Wl,--version-script=${map} -Wl,-Bsymbolic)
endfunction()

# kvrxtn_windows_dll(<target> EXPORTS <file> SOURCES <source>...): <target>.dll from a
# module-definition file that exports each listed function under its decorated
# standard-call name _<name>@<bytes>, with the compiler's run-time linked statically.
function(kvrxtn_windows_dll target)
  cmake_parse_arguments(ARG "" "EXPORTS" "SOURCES" ${ARGN})
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
  _kvrxtn_export_file(${def} ${ARG_EXPORTS} "LIBRARY \"${target}.dll\"\nEXPORTS\n" "  _<entry> = <entry>\n" "")
  add_library(${target} SHARED ${ARG_SOURCES} ${def})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${target})
  target_include_directories(${target} PRIVATE ${KVRXTN_SOURCE_ROOT})
  # gmtime_r and localtime_r of the POSIX layer of the MinGW headers.
  target_compile_definitions(${target} PRIVATE _POSIX_THREAD_SAFE_FUNCTIONS)
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
endfunction()
