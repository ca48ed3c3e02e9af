# The game's start-up against a minimal SDL2 + OpenGL program: both are run
# with a preloaded hook that ends them at their first presented picture.
add_executable(bench_startup_minimal ${CMAKE_CURRENT_SOURCE_DIR}/startup/MinimalWindow.cpp)
target_compile_options(bench_startup_minimal PRIVATE -Wall -Wextra)
target_link_libraries(bench_startup_minimal PRIVATE OpenGL::GL PkgConfig::SDL2)
add_library(bench_startup_hook SHARED ${CMAKE_CURRENT_SOURCE_DIR}/startup/FirstFrameHook.cpp)
target_compile_options(bench_startup_hook PRIVATE -Wall -Wextra)
target_link_libraries(bench_startup_hook PRIVATE OpenGL::GL PkgConfig::SDL2 ${CMAKE_DL_LIBS})
add_dependencies(${name} bench_startup_minimal bench_startup_hook verdalune)
target_compile_definitions(${name} PRIVATE STARTUP_GAME="$<TARGET_FILE:verdalune>"
  STARTUP_MINIMAL="$<TARGET_FILE:bench_startup_minimal>" STARTUP_HOOK="$<TARGET_FILE:bench_startup_hook>")
