// Tail calls into Lua functions reuse the caller's frame: arguments are adjusted, the caller's
// upvalues are closed before its registers are overwritten, and depth costs no call records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/script/lua/LuaLibTestUtil.h"

namespace {

TEST(LuaTailCall, FramesAreReplacedInPlace) {
    const std::vector<ScriptCase> cases = {
        // Far deeper than the call records allowed to nested calls.
        {"local function loop(n, acc) if n == 0 then return acc end return loop(n - 1, acc + 1) end "
         "return loop(300000, 0)",
         "300000"},
        {"local function f(a, b) return a, b end local function g() return f(1, 2, 3, 4) end return g()", "1,2"},
        {"local function f(a, b, c) return a, b, c end local function g() return f(1) end return g()", "1,nil,nil"},
        // The callee's registers start as nil even where the caller's frame held values.
        {"local function f(a) local x return a, x end "
         "local function g() local p, q, r = 7, 8, 9 return f(p) end return g()",
         "7,nil"},
        // A closure over the caller's local keeps its value after the frame is reused.
        {"local function id(f) return f end "
         "local function g() local v = 'kept' local c = function() return v end return id(c) end "
         "local c = g() return c()",
         "kept"},
        {"local function v(...) return arg.n, arg[1], arg[2] end local function g() return v(5, 6) end return g()",
         "2,5,6"},
        {"local function f() return 1, 2, 3 end local function g() return f() end "
         "local a, b = g() local t = {g()} return a, b, table.getn(t)",
         "1,2,3"},
        {"local function f() error('boom') end local function g() return f() end return pcall(g)",
         "false,test:1: boom"},
    };
    LuaLibState lua;
    for (const ScriptCase& c : cases) EXPECT_EQ(lua.Run(c.code), c.expected) << c.code;
}

}  // namespace
