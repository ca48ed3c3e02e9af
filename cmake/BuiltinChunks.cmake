# Built-in Lua scripts compiled at build time with cindrel-lua into precompiled chunks and
# compiled into a library as byte arrays.
#
#   cindrel_builtin_chunks(<target> FUNCTION <name> DIR <folder of the .lua files> NAMES a b c)
#
# The generated source defines `void <name>()`, which registers every chunk under its
# script's name (RegisterBuiltinChunk); the library calls it before it looks a chunk up.
function(cindrel_builtin_chunks target)
  cmake_parse_arguments(A "" "FUNCTION;DIR" "NAMES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/builtin_${target})
  set(chunks)
  foreach(name ${A_NAMES})
    set(chunk ${out}/${name}.chunk)
    add_custom_command(OUTPUT ${chunk}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
      COMMAND cindrel-lua -c ${chunk} ${name}.lua
      WORKING_DIRECTORY ${A_DIR}
      DEPENDS cindrel-lua ${A_DIR}/${name}.lua
      COMMENT "Compiling the built-in script ${name}.lua"
      VERBATIM)
    list(APPEND chunks ${chunk})
  endforeach()
  string(REPLACE ";" "," list "${A_NAMES}")
  set(cpp ${out}/${A_FUNCTION}.cpp)
  add_custom_command(OUTPUT ${cpp}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${cpp} -DDIR=${out} -DNAMES=${list} -DFUNCTION=${A_FUNCTION}
            -P ${CMAKE_SOURCE_DIR}/engine/script/builtin/EmbedChunks.cmake
    DEPENDS ${chunks} ${CMAKE_SOURCE_DIR}/engine/script/builtin/EmbedChunks.cmake
    COMMENT "Embedding the built-in scripts of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${cpp})
endfunction()
