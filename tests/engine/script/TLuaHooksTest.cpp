// The engine's hooks in the Lua runtime: files through the engine's file
// layer, log lines in the engine log, math.random on the C runtime generator.
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/TLog.h"
#include "engine/script/TLuaHooks.h"
#include "engine/script/lua/hooks.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "engine/script/lua/lualib.h"
#include "platform/win32/Win32Rand.h"
#include "tests/harness/TestHarness.h"

namespace {

class LuaHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallEngineLuaHooks();
        L = lua_open();
        luaopen_base(L);
        luaopen_math(L);
    }
    void TearDown() override { lua_close(L); }
    // Runs a chunk and answers its first result as text (or the error).
    std::string Run(const std::string& code) {
        if (luaL_loadbuffer(L, code.data(), code.size(), "test") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            std::string e = lua_tostring(L, -1);
            lua_pop(L, 1);
            return "error: " + e;
        }
        const char* r = lua_tostring(L, -1);
        std::string out = r ? r : "nil";
        lua_pop(L, 1);
        return out;
    }
    lua_State* L = nullptr;
};

TEST_F(LuaHooksTest, ReadsThroughTheEngineFileLayer) {
    // An engine name with the "::" prefix and a CR LF text file.
    const std::string path = testharness::TestDir() + "/crlf.lua";
    ASSERT_TRUE(testharness::WriteFile(path, "local s = [[a\r\nb]]\r\nreturn s\r\n"));
    EXPECT_EQ(Run("return dofile('::" + path + "')"), "a\nb");
    EXPECT_EQ(Run("local f, e = loadfile('::" + path + ".none') return e"),
              "cannot read ::" + path + ".none: No such file or directory");
}

TEST_F(LuaHooksTest, RandomSharesTheRuntimeGenerator) {
    Run("math.randomseed(1234)");
    win::srand(1234);
    const int expected = win::rand();
    win::srand(1234);
    EXPECT_EQ(Run("return math.random(32767) - 1"), std::to_string(expected % 32767));
}

TEST_F(LuaHooksTest, LogLinesGoToTheEngineLog) {
    InitLog(testharness::TestDir().c_str());
    luaI_gethooks().log("Lua error: from the test");
    EXPECT_NE(testharness::ReadFile(GetLogPath().CStr()).find("Lua error: from the test"), std::string::npos);
}

}  // namespace
