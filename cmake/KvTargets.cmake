# Helpers shared by the subsystem lists.
#
# kv_core_sources(file ...)      adds core files (paths relative to src/) to the kvcore library
# kv_test(name SOURCES f ... [LIBS l ...] [GUI [SHARDS n]] [PROPERTIES p v ...])
#                                one GoogleTest program. Natively every case is a ctest test.
#                                In the Windows build the program is one ctest test run under
#                                Wine (a Wine process start per case costs more than most cases),
#                                and it is listed in windows-tests.txt, from which
#                                scripts/windows-tests runs every program in parallel, each GUI
#                                program in SHARDS parts (default 1), each on a desktop of its own.
#                                GUI tests exist only in the Windows build; under one ctest they
#                                run one at a time (RESOURCE_LOCK desktop): windows on one Wine
#                                desktop take each other's focus and activation.
#                                PROPERTIES are further ctest properties, such as RESOURCE_LOCK
#                                for tests of the core that share some resource.
# Test programs' own sources compile without optimisation or debug information in the Windows
# build (a third of the compile time, and nothing there is debugged), and with line tables only
# in the sanitizer build; the code under test keeps the build's flags.

function(kv_src out)
  set(_r)
  foreach(_f ${ARGN})
    list(APPEND _r ${KV_SOURCE_ROOT}/${_f})
  endforeach()
  set(${out} ${_r} PARENT_SCOPE)
endfunction()

function(kv_core_sources)
  kv_src(_files ${ARGN})
  target_sources(kvcore PRIVATE ${_files})
endfunction()

function(kv_test name)
  cmake_parse_arguments(T "GUI" "SHARDS" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  if(T_GUI AND NOT KV_WINDOWS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} kvtestsupport GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  kv_test_compile_options(${name})
  if(T_GUI)
    target_precompile_headers(${name} REUSE_FROM kv_test_headers_gui)
  else()
    target_precompile_headers(${name} REUSE_FROM kv_test_headers)
  endif()
  set(_props TIMEOUT 300 ${T_PROPERTIES})
  if(T_GUI)
    if("RESOURCE_LOCK" IN_LIST T_PROPERTIES)
      message(FATAL_ERROR "kv_test(${name}): GUI tests already hold the desktop lock")
    endif()
    list(APPEND _props RESOURCE_LOCK desktop)
  endif()
  if(KV_WINDOWS)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ${_props})
    set_property(TEST ${name} PROPERTY TIMEOUT 900)
    if(T_GUI)
      set(_kind gui)
    else()
      set(_kind core)
    endif()
    set_property(GLOBAL APPEND PROPERTY KV_WINDOWS_TESTS
                 "${name}\t$<TARGET_FILE:${name}>\t${_kind}\t${T_SHARDS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES ${_props})
  endif()
endfunction()

# The headers every test program compiles in each of its files, GoogleTest's and the standard
# library's (and <windows.h> with the common controls' for the GUI tests), most of a test file's
# compile time: compiled once per build into a precompiled header that every test program reuses.
# The core tests' header has no <windows.h>, whose macros they must not see.
function(kv_test_header_targets)
  set(_common <gtest/gtest.h> <algorithm> <cstdint> <cstdio> <cstring> <functional> <map>
              <memory> <set> <string> <vector>)
  add_library(kv_test_headers STATIC ${CMAKE_SOURCE_DIR}/tests/support/precompiled.cpp)
  target_link_libraries(kv_test_headers PRIVATE GTest::gtest)
  kv_test_compile_options(kv_test_headers)
  target_precompile_headers(kv_test_headers PRIVATE ${_common})
  if(KV_WINDOWS)
    add_library(kv_test_headers_gui STATIC ${CMAKE_SOURCE_DIR}/tests/support/precompiled.cpp)
    target_link_libraries(kv_test_headers_gui PRIVATE GTest::gtest)
    kv_test_compile_options(kv_test_headers_gui)
    target_precompile_headers(kv_test_headers_gui PRIVATE <windows.h> <commctrl.h> ${_common})
  endif()
endfunction()

# Compile options of the tests' own code (see above).
function(kv_test_compile_options target)
  if(KV_WINDOWS)
    target_compile_options(${target} PRIVATE -O0 -g0)
  elseif(KV_SANITIZE)
    target_compile_options(${target} PRIVATE -g1)
  endif()
endfunction()

# windows-tests.txt: one line per test program of the Windows build, "name TAB path TAB kind TAB
# shards" (kind gui or core), for scripts/windows-tests. Called once every test is defined.
function(kv_write_windows_test_list)
  get_property(_rows GLOBAL PROPERTY KV_WINDOWS_TESTS)
  string(REPLACE ";" "\n" _text "${_rows}")
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/windows-tests.txt CONTENT "${_text}\n")
endfunction()
