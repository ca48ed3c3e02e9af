# The tool tests run build/bin/cindrel-lua.
add_dependencies(${exe} cindrel-lua)

# The interpreter's portable form (one switch instead of a jump per instruction) runs the
# interpreter's own tests too: the runtime built again with that form chosen.
get_target_property(lua_srcs cindrel_lua SOURCES)
get_target_property(lua_libs cindrel_lua LINK_LIBRARIES)
add_library(cindrel_lua_switch STATIC ${lua_srcs})
target_include_directories(cindrel_lua_switch PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
target_compile_definitions(cindrel_lua_switch PUBLIC CINDREL_LUA_SWITCH_DISPATCH)
target_link_libraries(cindrel_lua_switch PUBLIC ${lua_libs})
set(switch_exe test_cindrel_lua_switch)
add_executable(${switch_exe}
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/script/lua/LuaVmTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/script/lua/LuaTailCallTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/script/lua/LuaApiTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/script/lua/LuaLibTest.cpp)
target_compile_options(${switch_exe} PRIVATE -Wall -Wextra)
target_link_libraries(${switch_exe} PRIVATE cindrel_lua_switch test_harness GTest::gtest GTest::gmock)
gtest_discover_tests(${switch_exe} TEST_PREFIX "switch_dispatch." DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300
  LABELS cindrel_lua)
