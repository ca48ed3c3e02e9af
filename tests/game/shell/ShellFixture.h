#pragma once
// A platform with a window manager, its main window script and a root
// screen, a sound manager (not started) and per-test data folders, for the
// application object and the front-end windows. The scripts' asset folder is
// a fresh folder of the test: Script writes a file there and indexes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TPrefsDB.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TSoundManager.h"
#include "engine/script/TLuaObject.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "engine/services/TGameState.h"
#include "engine/services/TNbHiscores.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"
#include "engine/ui/TWindowStyle.h"
#include "game/shell/TGameApp.h"
#include "game/shell/WinMain.h"
#include "tests/harness/TestHarness.h"

namespace shelltest {

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = testharness::TestDir();
        mUser = root + "/user";
        mAssets = root + "/assets/";
        testharness::WriteFile(mUser + "/.keep", "");
        testharness::WriteFile(mAssets + ".keep", "");
        InitLog(mUser.c_str());
        ClearSettings();
        ConfigureGame();
        TNbHiscores::SetLocalServerFolder((root + "/nolib").c_str());
        platform = new TPlatform(CreatePlatformImpl(nullptr, nullptr, "", 1, true));
        // After the platform, which sets up folders of its own.
        SetDataFolders(mUser.c_str(), (root + "/common").c_str(), root.c_str());
        sound = new TSoundManager;
        manager = new TWindowManager;
        script = new TWindowScript();
        manager->SetScript(script);
        screen = new TScreen;
        manager->SetRootWindow(screen);
        screen->SetSize(800, 600);
    }

    void TearDown() override {
        styles.clear();
        tables.clear();
        TGameApp::Destroy();
        delete manager;
        // The renderer a drawn screen made: the next test in this process starts without one.
        TRenderer::Destroy();
        delete sound;
        TGameState::DestroyInstance();
        delete platform;
        TNbHiscores::SetLocalServerFolder(nullptr);
        InitLog(nullptr);
        ClearFileAliases();
        SetDataFolders(TString(), TString(), TString());
        ClearSettings();
    }

    // Writes a script under the test's asset folder ("scripts/x.lua").
    void Script(const std::string& name, const std::string& text) {
        testharness::WriteFile(mAssets + name, text);
        GetFileAliasMap()[name.c_str()] = (mAssets + name).c_str();
    }

    lua_State* L() const { return script->GetState(); }
    void Lua(const std::string& text) { ASSERT_EQ(lua_dostring(L(), text.c_str()), 0) << text; }
    // A global of the main script as text ("nil" when absent).
    std::string Global(const char* name) {
        lua_pushstring(L(), name);
        lua_gettable(L(), LUA_GLOBALSINDEX);
        std::string out = lua_isnil(L(), -1) ? "nil" : (lua_tostring(L(), -1) ? lua_tostring(L(), -1) : "?");
        lua_pop(L(), 1);
        return out;
    }
    // A creation table from Lua text (a table constructor), kept until the
    // test ends.
    TWindowStyle* Style(const std::string& constructor = "{}") {
        EXPECT_EQ(lua_dostring(L(), ("return " + constructor).c_str()), 0) << constructor;
        tables.emplace_back(new TLuaTable(L()));
        styles.emplace_back(new TWindowStyle(tables.back().get()));
        return styles.back().get();
    }
    bool LogHas(const char* text) const {
        return testharness::ReadFile(GetLogPath().CStr()).find(text) != std::string::npos;
    }

    std::vector<std::unique_ptr<TWindowStyle>> styles;
    std::vector<std::unique_ptr<TLuaTable>> tables;
    std::string mUser;
    std::string mAssets;
    TPlatform* platform = nullptr;
    TSoundManager* sound = nullptr;
    TWindowManager* manager = nullptr;
    TWindowScript* script = nullptr;
    TScreen* screen = nullptr;
};

}  // namespace shelltest
