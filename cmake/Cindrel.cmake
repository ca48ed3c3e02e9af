# One static library per source folder. Sources are picked up by glob so a new
# file needs no CMake edit; the folder's CMakeLists names the real dependencies.
#
#   cindrel_library(<target> [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
function(cindrel_library target)
  cmake_parse_arguments(A "" "" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${srcs})
  # Engine libraries call each other in cycles (the platform object sits above
  # the libraries it uses); repeat the cycle on the link line so every
  # archive member finds its symbols.
  set_target_properties(${target} PROPERTIES LINK_INTERFACE_MULTIPLICITY 4)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # The engine libraries depend on each other in cycles (the platform object
  # sits above the window manager, which sits above the platform): repeat
  # them on the link line often enough that every member of a cycle finds
  # what the others pulled in late.
  set_target_properties(${target} PROPERTIES LINK_INTERFACE_MULTIPLICITY 4)
  if(A_PUBLIC_DEPS)
    target_link_libraries(${target} PUBLIC ${A_PUBLIC_DEPS})
  endif()
  if(A_PRIVATE_DEPS)
    target_link_libraries(${target} PRIVATE ${A_PRIVATE_DEPS})
  endif()
endfunction()
