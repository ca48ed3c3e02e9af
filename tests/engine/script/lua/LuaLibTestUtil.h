// A Lua state with the standard libraries, and a runner that returns a chunk's results as text.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "engine/script/lua/lualib.h"

class LuaLibState {
public:
    LuaLibState() : L(lua_open()) {
        luaopen_base(L);
        luaopen_string(L);
        luaopen_table(L);
        luaopen_math(L);
        lua_settop(L, 0);
    }
    ~LuaLibState() { lua_close(L); }
    LuaLibState(const LuaLibState&) = delete;
    LuaLibState& operator=(const LuaLibState&) = delete;

    // Runs `code`; its results converted with the global tostring and joined by ",", or
    // "error: " and the message.
    std::string Run(const std::string& code) {
        lua_settop(L, 0);
        int status = luaL_loadbuffer(L, code.data(), code.size(), "=test");
        if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
        if (status != 0) {
            const char* msg = lua_tostring(L, -1);
            std::string out = std::string("error: ") + (msg ? std::string(msg, lua_strlen(L, -1)) : "?");
            lua_settop(L, 0);
            return out;
        }
        std::string out;
        const int n = lua_gettop(L);
        for (int i = 1; i <= n; i++) {
            lua_pushliteral(L, "tostring");
            lua_rawget(L, LUA_GLOBALSINDEX);
            lua_pushvalue(L, i);
            lua_call(L, 1, 1);
            if (i > 1) out += ",";
            out.append(lua_tostring(L, -1), lua_strlen(L, -1));
            lua_pop(L, 1);
        }
        lua_settop(L, 0);
        return out;
    }

    lua_State* L;
};

struct ScriptCase {
    const char* code;
    std::string expected;
};

// Runs each case in one fresh state and compares its results.
inline void RunScriptCases(const std::vector<ScriptCase>& cases) {
    LuaLibState lua;
    for (const ScriptCase& c : cases) EXPECT_EQ(lua.Run(c.code), c.expected) << c.code;
}
