# Helpers shared by the subsystem lists.
#
# kv_core_sources(file ...)      adds core files (paths relative to src/) to the kvcore library
# kv_test(name SOURCES f ... [LIBS l ...] [GUI] [PROPERTIES p v ...])
#                                one GoogleTest program; in the Windows build it runs under Wine.
#                                GUI tests exist only in the Windows build, and they run one at a
#                                time (RESOURCE_LOCK desktop): they share one Wine desktop, whose
#                                focus and activation another program's windows would take away.
#                                PROPERTIES are further ctest properties for every test case, such
#                                as RESOURCE_LOCK for tests of the core that share some resource.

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
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(T_GUI AND NOT KV_WINDOWS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} kvtestsupport GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set(_props TIMEOUT 300 ${T_PROPERTIES})
  if(T_GUI)
    if("RESOURCE_LOCK" IN_LIST T_PROPERTIES)
      message(FATAL_ERROR "kv_test(${name}): GUI tests already hold the desktop lock")
    endif()
    list(APPEND _props RESOURCE_LOCK desktop)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       PROPERTIES ${_props})
endfunction()
