# One static library per source folder. Sources are picked up by glob so a new
# file needs no CMake edit; the folder's CMakeLists names the real dependencies,
# which run one way only: platform -> foundation -> lua -> script -> media ->
# ui -> services -> app -> game (tools/check-layers checks the includes).
#
#   cindrel_library(<target> [SUBFOLDERS] [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
#
# SUBFOLDERS takes the sources of every subfolder too (the garden libraries keep
# grid/, items/, save/, ... as folders of one library).
function(cindrel_library target)
  cmake_parse_arguments(A "SUBFOLDERS" "" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(A_SUBFOLDERS)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(A_PUBLIC_DEPS)
    target_link_libraries(${target} PUBLIC ${A_PUBLIC_DEPS})
  endif()
  if(A_PRIVATE_DEPS)
    target_link_libraries(${target} PRIVATE ${A_PRIVATE_DEPS})
  endif()
endfunction()
