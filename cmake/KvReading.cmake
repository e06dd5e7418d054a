# The reading table of the reading engine, made from the installed dictionaries by readgen (a
# program of the build machine, also in the Windows build) and set beside the programs that read
# it. Without the dictionaries the table is left out and the programs say that it is missing.
#   kv_reading_table_beside(target [DIR])   keeps a copy of the table in DIR (the current binary
#                                          folder, where target's program is made)
set(KV_IPADIC_DIR /usr/share/mecab/dic/ipadic CACHE PATH "IPA dictionary sources (mecab-ipadic)")
set(KV_ENAMDICT /usr/share/edict/enamdict CACHE FILEPATH "Japanese proper-name dictionary (enamdict)")
set(KV_EDICT /usr/share/edict/edict CACHE FILEPATH "Japanese word list with readings (edict)")
set(KV_READING_TABLE ${CMAKE_BINARY_DIR}/kvreading.tbl)

set(_readgen_src ${CMAKE_SOURCE_DIR}/tools/readgen/readgen.cpp)
set(_readgen_exe ${CMAKE_BINARY_DIR}/readgen)
if(NOT KV_FUZZ AND EXISTS ${KV_IPADIC_DIR}/matrix.def AND EXISTS ${KV_ENAMDICT} AND EXISTS ${KV_EDICT})
  set(KV_HAVE_READING_TABLE ON)
  # built with the build machine's compiler whatever the target system
  find_program(KV_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
  add_custom_command(OUTPUT ${_readgen_exe}
    COMMAND ${KV_HOST_CXX} -O2 -std=c++17 -I${CMAKE_SOURCE_DIR}/src ${_readgen_src} -o ${_readgen_exe}
    DEPENDS ${_readgen_src} ${CMAKE_SOURCE_DIR}/src/index/reading_table.h
    COMMENT "Building readgen for the build machine")
  add_custom_command(OUTPUT ${KV_READING_TABLE}
    COMMAND ${_readgen_exe} ${KV_IPADIC_DIR} ${KV_ENAMDICT} ${KV_EDICT} ${KV_READING_TABLE}
    DEPENDS ${_readgen_exe} ${KV_IPADIC_DIR}/matrix.def ${KV_ENAMDICT} ${KV_EDICT}
    COMMENT "Making the reading table")
  add_custom_target(kvreading ALL DEPENDS ${KV_READING_TABLE})
else()
  set(KV_HAVE_READING_TABLE OFF)
  message(WARNING "mecab-ipadic, enamdict or edict is not installed (scripts/install-deps): no reading table")
  add_custom_target(kvreading)
endif()

function(kv_reading_table_beside target)
  if(KV_HAVE_READING_TABLE)
    set(_dir ${CMAKE_CURRENT_BINARY_DIR})
    if(ARGC GREATER 1)
      set(_dir ${ARGV1})
    endif()
    set(_beside ${_dir}/kvreading.tbl)
    add_custom_command(OUTPUT ${_beside}
      COMMAND ${CMAKE_COMMAND} -E copy ${KV_READING_TABLE} ${_beside}
      DEPENDS ${KV_READING_TABLE})
    add_custom_target(${target}_reading ALL DEPENDS ${_beside})
    add_dependencies(${target} ${target}_reading)
  endif()
endfunction()
