# Every text the program shows is CP932 at run time, while the sources are UTF-8.
# g++ converts the literals itself. clang (the fuzzing build) cannot, so there the source tree
# is first copied through tools/cp932lit, which writes the same CP932 bytes as octal escapes.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-finput-charset=UTF-8;-fexec-charset=CP932>")
  set(KV_SOURCE_ROOT ${CMAKE_SOURCE_DIR}/src)
  set(KV_CONVERTED_SOURCES OFF)
else()
  set(KV_SOURCE_ROOT ${CMAKE_BINARY_DIR}/cp932/src)
  set(KV_CONVERTED_SOURCES ON)
  file(GLOB_RECURSE _kv_all_src CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.inc)
  set(_kv_converted)
  foreach(_f ${_kv_all_src})
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR}/src ${_f})
    list(APPEND _kv_converted ${KV_SOURCE_ROOT}/${_rel})
  endforeach()
  add_executable(cp932lit ${CMAKE_SOURCE_DIR}/tools/cp932lit/cp932lit.cpp)
  # the converter runs at build time; it must not carry the fuzzing instrumentation
  set_target_properties(cp932lit PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS "")
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/cp932/stamp
    BYPRODUCTS ${_kv_converted}
    COMMAND cp932lit ${CMAKE_SOURCE_DIR}/src ${KV_SOURCE_ROOT}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/cp932/stamp
    DEPENDS cp932lit ${_kv_all_src}
    COMMENT "Converting source literals to CP932")
  add_custom_target(kv_cp932_sources DEPENDS ${CMAKE_BINARY_DIR}/cp932/stamp)
  set_source_files_properties(${_kv_converted} PROPERTIES GENERATED TRUE)
endif()
