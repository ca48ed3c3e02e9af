// Standard libraries of the Lua runtime. Each opener registers its functions and returns 0.
#pragma once

#include "engine/script/lua/lua.h"

#define LUA_COLIBNAME "coroutine"
#define LUA_STRLIBNAME "string"
#define LUA_TABLIBNAME "table"
#define LUA_MATHLIBNAME "math"

// Base functions, "_G", "_VERSION", "newproxy", the "coroutine" table and a fresh "_LOADED".
int luaopen_base(lua_State* L);
// The "string" table, also installed as the method table of narrow strings.
int luaopen_string(lua_State* L);
int luaopen_table(lua_State* L);
int luaopen_math(lua_State* L);
