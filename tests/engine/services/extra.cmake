# Plug-in modules loaded by the game-state tests.
foreach(variant whole no_destroy create_fails)
  set(mod test_module_${variant})
  add_library(${mod} MODULE ${CMAKE_CURRENT_SOURCE_DIR}/engine/services/plugin/TestModule.cpp)
  target_include_directories(${mod} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${mod} PRIVATE -Wall -Wextra)
  set_target_properties(${mod} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test_modules)
  add_dependencies(${exe} ${mod})
endforeach()
target_compile_definitions(test_module_no_destroy PRIVATE TEST_MODULE_NO_DESTROY)
target_compile_definitions(test_module_create_fails PRIVATE TEST_MODULE_CREATE_FAILS)
target_compile_definitions(${exe} PRIVATE TEST_MODULE_DIR="${CMAKE_BINARY_DIR}/test_modules")

# The local hiscore server library, in a folder of its own.
add_library(test_hiscore_server MODULE ${CMAKE_CURRENT_SOURCE_DIR}/engine/services/plugin/TestHiscoreServer.cpp)
target_compile_options(test_hiscore_server PRIVATE -Wall -Wextra)
set_target_properties(test_hiscore_server PROPERTIES PREFIX "" OUTPUT_NAME nbservlet_stub
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test_hiscore_server)
add_dependencies(${exe} test_hiscore_server)
target_compile_definitions(${exe} PRIVATE TEST_HISCORE_SERVER_DIR="${CMAKE_BINARY_DIR}/test_hiscore_server")
