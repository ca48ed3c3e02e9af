#pragma once
// Shared set-up of the script host tests: a log in the test's folder, engine
// time driven by hand, an asset manager, and small Lua helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/foundation/TAssetManager.h"
#include "engine/foundation/TClock.h"
#include "engine/foundation/TLog.h"
#include "engine/script/TScript.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "tests/harness/TestHarness.h"

namespace scripttest {

inline uint32_t gNow = 0;
inline uint32_t Now() { return gNow; }

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNow = 1000;
        SetEngineTimeSource(&Now);
        InitLog(testharness::TestDir().c_str());
    }
    void TearDown() override {
        InitLog(nullptr);
        SetEngineTimeSource(nullptr);
        SetScriptSearchPath("assets/?;?;../?;../../?");
    }

    // The whole log so far.
    static std::string LogText() { return testharness::ReadFile(GetLogPath().CStr()); }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    // Writes a file in the test's folder; returns its engine file name.
    static std::string WriteScript(const std::string& name, const std::string& text) {
        std::string path = testharness::TestDir() + "/" + name;
        EXPECT_TRUE(testharness::WriteFile(path, text));
        return "::" + path;
    }
    // Runs Lua text in a state, failing the test on an error.
    static void Lua(lua_State* L, const char* text) {
        int top = lua_gettop(L);
        ASSERT_EQ(luaL_loadbuffer(L, text, std::strlen(text), "test"), 0) << lua_tostring(L, -1);
        ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
        lua_settop(L, top);
    }
    static double GlobalNumber(lua_State* L, const char* name) {
        lua_pushstring(L, name);
        lua_gettable(L, LUA_GLOBALSINDEX);
        double n = lua_isnil(L, -1) ? -1 : lua_tonumber(L, -1);
        lua_pop(L, 1);
        return n;
    }
    static std::string GlobalString(lua_State* L, const char* name) {
        lua_pushstring(L, name);
        lua_gettable(L, LUA_GLOBALSINDEX);
        const char* s = lua_tostring(L, -1);
        std::string text = s ? s : "<nil>";
        lua_pop(L, 1);
        return text;
    }

    TAssetManager mAssets;
};

// A test with a fresh script of type S (TScript or a subclass) and its state.
template <class S>
class WithScript : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        mScript = new S();
        L = mScript->GetState();
    }
    void TearDown() override {
        delete mScript;
        ScriptTest::TearDown();
    }

    S* mScript = nullptr;
    lua_State* L = nullptr;
};

}  // namespace scripttest
