/*
 * Tests the Lua functions that TGameState registers: _SetState, GetState and the Query functions.
 * The fixture opens a bare Lua state, registers the functions on it and reads results back through
 * the global r. TearDown closes Lua, then destroys the store before the platform. A last test
 * checks that the store registers its functions on the script set on a TWindowManager.
 */
#include <gtest/gtest.h>

#include "engine/foundation/TPlatform.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "engine/services/TGameState.h"
#include "engine/services/TGameStateHandler.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"

namespace {

// Consumes no write and answers yes to every restart query.
class RestartHandler : public TGameStateHandler {
public:
    bool SetState(const char*, const char*) override { return false; }
    bool QueryRestartMode() override { return true; }
};

class GameStateLua : public ::testing::Test {
protected:
    void SetUp() override {
        mPlatform = new TPlatform(CreatePlatformImpl(nullptr, nullptr, "", 1, true));
        L = lua_open();
        ASSERT_NE(L, nullptr);
        TGameState::GetInstance()->RegisterLuaFunctions(L);
    }
    void TearDown() override {
        lua_close(L);
        TGameState::DestroyInstance();
        delete mPlatform;
    }
    // Runs a chunk and returns the global "r" as text.
    std::string Eval(const char* chunk) {
        EXPECT_EQ(lua_dostring(L, chunk), 0) << chunk;
        lua_pushstring(L, "r");
        lua_gettable(L, LUA_GLOBALSINDEX);
        const char* text = lua_tostring(L, -1);
        // lua_tostring gives text for strings and numbers; booleans are spelled out, and anything
        // else, tables included, reads as "nil".
        std::string out =
            text ? text : (lua_type(L, -1) == LUA_TBOOLEAN ? (lua_toboolean(L, -1) ? "true" : "false") : "nil");
        lua_pop(L, 1);
        return out;
    }
    TPlatform* mPlatform = nullptr;
    lua_State* L = nullptr;
};

}  // namespace

TEST_F(GameStateLua, ArgumentsAreReadAsText) {
    TGameState* state = TGameState::GetInstance();
    // A number is stored as its text, while a missing value or a table stores "". GetState without
    // an argument reads the empty key.
    Eval("_SetState('score', 1234)");
    EXPECT_STREQ(state->GetState("score").CStr(), "1234");
    Eval("_SetState('lonely')");
    EXPECT_STREQ(state->GetState("lonely").CStr(), "");
    Eval("_SetState('t', {})");
    EXPECT_STREQ(state->GetState("t").CStr(), "");
    state->SetState("", "empty key");
    EXPECT_EQ(Eval("r = GetState()"), "empty key");
    EXPECT_EQ(Eval("r = GetState('score')"), "1234");
}

TEST_F(GameStateLua, QueriesAnswerBooleans) {
    EXPECT_EQ(Eval("r = QueryMuteGame()"), "false");
    Eval("_SetState('mute', 1)");
    EXPECT_EQ(Eval("r = QueryMuteGame()"), "true");
    EXPECT_EQ(Eval("r = QueryRestartMode()"), "false");
    TGameState::AddHandler(new RestartHandler);
    // The handler's yes becomes a Lua true; the store alone answers false.
    EXPECT_EQ(Eval("r = QueryRestartMode()"), "true");
    EXPECT_EQ(Eval("r = QueryJumpToMenu()"), "false");
}

TEST_F(GameStateLua, FunctionsOutlivingTheirStoreAreHarmless) {
    // The functions stay registered on L after the store is gone; reads then give "" and false
    // rather than failing.
    TGameState::DestroyInstance();
    EXPECT_EQ(Eval("r = GetState('x')"), "");
    EXPECT_EQ(Eval("r = QueryMuteGame()"), "false");
    // "_SetState" reaches whatever store exists now: a fresh one.
    Eval("_SetState('x', 'y')");
    EXPECT_STREQ(TGameState::GetInstance()->GetState("x").CStr(), "y");
}

TEST(GameStateLuaWindowScript, StoreRegistersInTheMainWindowScript) {
    TPlatform* platform = new TPlatform(CreatePlatformImpl(nullptr, nullptr, "", 1, true));
    TGameState::DestroyInstance();
    TWindowManager* manager = new TWindowManager;
    TWindowScript* script = new TWindowScript;
    // The script is set before the store exists; GetInstance then registers the functions on the
    // script's Lua state, as the chunk below shows.
    manager->SetScript(script);
    TGameState* state = TGameState::GetInstance();
    state->SetState("level", "7");
    lua_State* L = script->GetState();
    ASSERT_EQ(lua_dostring(L, "_SetState('seen', GetState('level'))"), 0);
    EXPECT_STREQ(state->GetState("seen").CStr(), "7");
    TGameState::DestroyInstance();
    // The script runs as a task of the platform: the teardown deletes it.
    delete platform;
    delete manager;
}
