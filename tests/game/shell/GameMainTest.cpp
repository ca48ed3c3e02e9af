// The main loop's game actions: close, quit, deactivation and the full-screen
// switch, the garden's mouse position, and the game's window types.
#include <gtest/gtest.h>

#include <csignal>

#include "engine/foundation/TEvent.h"
#include "engine/foundation/TPrefsDB.h"
#include "engine/ui/TButton.h"
#include "game/shell/GameMain.h"
#include "game/shell/TGardenLink.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using shelltest::ShellFixture;

// A garden with flags set by the test; its screen holds a toggle button
// "MenuButton", so a press shows in the button's state.
class FakeGarden : public TGardenLink {
public:
    TWindow* GetWindow() override { return mOpen ? mWindow : nullptr; }
    bool IsPaused() override { return mPaused; }
    bool IsComicRunning() override { return mComic; }
    bool IsTutorialRunning() override { return mTutorial; }
    void SetAutosave(bool on) override { mAutosave = on; }
    bool SaveGame() override {
        ++mSaves;
        if (mSaveProblem.empty()) return true;
        mNotice = mSaveProblem;
        return false;
    }
    TString TakeNotice() override {
        TString text(mNotice.c_str());
        mNotice.clear();
        return text;
    }
    void ClearAll() override { ++mClears; }
    void SetLastMousePosition(int32_t x, int32_t y) override {
        mMouseX = x;
        mMouseY = y;
    }

    TWindow* mWindow = nullptr;
    TButton* mMenuButton = nullptr;
    bool mOpen = true;
    bool mPaused = false;
    bool mComic = false;
    bool mTutorial = false;
    bool mAutosave = true;
    int mSaves = 0;
    int mClears = 0;
    // What a failing save tells; empty: the saves work.
    std::string mSaveProblem;
    std::string mNotice;
    int mMouseX = -1;
    int mMouseY = -1;
};

// A garden screen that tells when it is deleted.
class GardenScreen : public TWindow {
public:
    ~GardenScreen() override { *mDeleted = true; }
    bool* mDeleted = nullptr;
};

class GameMainTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        TGameApp::Create();
        NewScreen();
        TGardenLink::Set(&garden);
        Script("scripts/quitverify.lua", "verified = (verified or 0) + 1\n");
    }
    // A garden screen in the root screen, its "MenuButton" in a child.
    void NewScreen() {
        auto* window = new GardenScreen;
        deleted = false;
        window->mDeleted = &deleted;
        garden.mWindow = window;
        window->SetName("garden");
        screen->AddChild(window, true);
        window->SetSize(800, 600);
        TWindow* hud = new TWindow;
        window->AddChild(hud, true);
        garden.mMenuButton = static_cast<TButton*>(TButton::Create());
        garden.mMenuButton->SetName("MenuButton");
        garden.mMenuButton->SetType(TButton::kToggle);
        hud->AddChild(garden.mMenuButton, true);
    }
    void TearDown() override {
        TGardenLink::Set(nullptr);
        ShellFixture::TearDown();
    }

    // One pass of the loop with an event of the type; true when it ended.
    bool Pass(int type, int code = 0, int x = 0, int y = 0) {
        TEvent event{type, code, x, y, 0};
        return HandleGameEvent(&event, &quit);
    }
    TGameApp* App() { return TGameApp::Get(); }
    bool MenuPressed() { return garden.mMenuButton->GetToggleState(); }

    FakeGarden garden;
    bool quit = false;
    bool deleted = false;
};

TEST_F(GameMainTest, CloseWithoutAGameEndsAtOnceWithoutSaving) {
    EXPECT_TRUE(Pass(kEventClose));
    EXPECT_EQ(App(), nullptr);
    EXPECT_EQ(Global("verified"), "nil");
    EXPECT_EQ(garden.mSaves, 0);
    EXPECT_EQ(garden.mClears, 0);
}

TEST_F(GameMainTest, CloseDuringAGameAsksThroughQuitVerify) {
    App()->SetCurrentGameMode(2);
    App()->SetLastGameMode(0);
    EXPECT_FALSE(Pass(kEventClose));
    EXPECT_EQ(Global("verified"), "1");
    EXPECT_EQ(App()->GetLastGameMode(), 2);
    // The script's quit then ends the game, saving the garden.
    EXPECT_TRUE(Pass(kEventQuit));
    EXPECT_EQ(garden.mSaves, 1);
    EXPECT_FALSE(garden.mAutosave);
    EXPECT_EQ(App(), nullptr);
}

// The question tells the script whether the garden is to stand still while
// it is open and which text fits: a tutorial garden is not kept.
TEST_F(GameMainTest, TheQuestionPausesARunningGardenAndSaysWhatIsKept) {
    struct Case {
        bool open, paused, tutorial;
        const char* pause;
        const char* text;
    };
    const Case cases[] = {
        {true, false, false, "pause", "quitverifytext"},
        {true, false, true, "pause", "quitverifytutorialtext"},
        {true, true, false, "", "quitverifytext"},  // the pause menu already holds it
        {false, false, false, "", "quitverifytext"},
    };
    App()->SetCurrentGameMode(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << c.paused << c.tutorial);
        garden.mOpen = c.open;
        garden.mPaused = c.paused;
        garden.mTutorial = c.tutorial;
        EXPECT_FALSE(Pass(kEventClose));
        EXPECT_EQ(Global("gQuitVerifyPause"), c.pause);
        EXPECT_EQ(Global("gQuitVerifyText"), c.text);
    }
    EXPECT_EQ(Global("verified"), "4");
}

// The pause menu asks before it leaves a garden that runs its tutorial
// (never saved): the scripts hear whether the open garden does.
TEST_F(GameMainTest, TheScriptsHearWhetherTheOpenGardenRunsItsTutorial) {
    const struct {
        bool open, tutorial;
        const char* answer;
    } cases[] = {{true, true, "true"}, {true, false, "false"}, {false, true, "false"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << c.tutorial);
        garden.mOpen = c.open;
        garden.mTutorial = c.tutorial;
        Lua("gTutorialGarden = tostring(IsTutorialGardenOpen())");
        EXPECT_EQ(Global("gTutorialGarden"), c.answer);
    }
}

// A termination signal (a logout, a shutdown, a closing terminal) ends a game
// without asking: the garden is saved as by the quit, a tutorial garden is not.
TEST_F(GameMainTest, CloseByASignalSavesAndEndsWithoutAsking) {
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial);
        if (!App()) TGameApp::Create();
        NewScreen();
        garden.mSaves = garden.mClears = 0;
        garden.mTutorial = tutorial;
        App()->SetCurrentGameMode(2);
        App()->SetLastGameMode(0);
        EXPECT_TRUE(Pass(kEventClose, SIGTERM));
        EXPECT_EQ(Global("verified"), "nil");
        EXPECT_EQ(garden.mSaves, tutorial ? 0 : 1);
        EXPECT_EQ(garden.mClears, 1);
        if (!tutorial) {
            EXPECT_FALSE(garden.mAutosave);
        }
        EXPECT_EQ(App(), nullptr);
    }
}

TEST_F(GameMainTest, QuitSavesAndClearsTheGardenByTheModes) {
    struct Case {
        int last, current;
        bool comic, tutorial;
        int saves, clears;
        bool ends;
    };
    const Case cases[] = {
        {2, 2, false, false, 1, 1, true},  {2, 2, true, false, 0, 1, true},  // comic: cleared, not saved
        {2, 2, false, true, 0, 1, true},                                     // tutorial: the same
        {2, 1, false, false, 1, 1, false},                                   // modes differ: the loop goes on
        {1, 1, false, false, 0, 0, true},                                    // game mode 1 keeps no garden
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.last << "/" << c.current << c.comic << c.tutorial);
        if (!App()) TGameApp::Create();
        NewScreen();
        garden.mSaves = garden.mClears = 0;
        garden.mComic = c.comic;
        garden.mTutorial = c.tutorial;
        App()->SetLastGameMode(c.last);
        App()->SetCurrentGameMode(c.current);
        EXPECT_EQ(Pass(kEventQuit), c.ends);
        EXPECT_EQ(garden.mSaves, c.saves);
        EXPECT_EQ(garden.mClears, c.clears);
        EXPECT_EQ(App() == nullptr, c.ends);
        // A cleared garden's screen leaves the tree (its timer with it) and
        // is deleted by the next event at the latest.
        Pass(kEventIdle);
        EXPECT_EQ(deleted, c.clears == 1);
    }
}

TEST_F(GameMainTest, ThePauseMenusQuitSavesClearsAndClosesTheGarden) {
    struct Case {
        bool tutorial;
        int saves;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.tutorial);
        NewScreen();
        garden.mSaves = garden.mClears = 0;
        garden.mTutorial = c.tutorial;
        Lua("QuitGardenToMenu()");
        EXPECT_EQ(garden.mSaves, c.saves);
        EXPECT_EQ(garden.mClears, 1);
        Pass(kEventIdle);
        EXPECT_TRUE(deleted);
        EXPECT_NE(App(), nullptr);  // the game goes on, at its menu
    }
    garden.mOpen = false;
    garden.mClears = 0;
    EXPECT_FALSE(App()->CloseGarden());
    EXPECT_EQ(garden.mClears, 0);
}

TEST_F(GameMainTest, LeavingSavesOnceWhileTheGardenShowsAndSaysWhatFailed) {
    struct Case {
        const char* problem;  // what a save that fails says; "": the saves work
        int savesWhenClosed;  // the close tries once more only after a failure
    };
    for (const Case& c : {Case{"", 1}, Case{"the disk is full", 2}}) {
        SCOPED_TRACE(c.problem);
        NewScreen();
        garden.mSaves = garden.mClears = 0;
        garden.mAutosave = true;
        garden.mSaveProblem = c.problem;
        Lua("told = SaveGardenForLeaving()");
        EXPECT_EQ(Global("told"), c.problem);
        EXPECT_FALSE(garden.mAutosave);
        EXPECT_EQ(garden.mClears, 0) << "the garden still shows while the player reads";
        Lua("QuitGardenToMenu()");
        EXPECT_EQ(garden.mSaves, c.savesWhenClosed);
        EXPECT_EQ(garden.mClears, 1);
        Pass(kEventIdle);
    }
}

TEST_F(GameMainTest, DeactivationPressesTheMenuButtonOfARunningGarden) {
    EXPECT_FALSE(Pass(kEventActivate, 1));
    EXPECT_FALSE(MenuPressed());
    Pass(kEventActivate, 0);
    EXPECT_TRUE(MenuPressed());

    garden.mPaused = true;
    Pass(kEventActivate, 0);
    EXPECT_TRUE(MenuPressed());  // not pressed again
    garden.mPaused = false;
    garden.mComic = true;
    Pass(kEventActivate, 0);
    EXPECT_TRUE(MenuPressed());
    garden.mComic = false;
    garden.mOpen = false;
    Pass(kEventActivate, 0);
    EXPECT_TRUE(MenuPressed());
}

TEST_F(GameMainTest, FullScreenSwitchPressesAndAlwaysStoresTheState) {
    App()->GetPrefsDB()->SetInt("fullscreen", 1);
    Pass(kEventFullScreen, 0);
    EXPECT_TRUE(MenuPressed());
    EXPECT_EQ(App()->GetPrefsDB()->GetInt("fullscreen", 9), 0);

    garden.mOpen = false;
    App()->GetPrefsDB()->SetInt("fullscreen", 1);
    Pass(kEventFullScreen, 0);
    EXPECT_EQ(App()->GetPrefsDB()->GetInt("fullscreen", 9), 0);
}

TEST_F(GameMainTest, MousePositionsReachTheGardenOnMoveAndHoverOnly) {
    Pass(kEventMouseDown, 0, 5, 6);
    EXPECT_EQ(garden.mMouseX, -1);
    Pass(kEventMouseMove, 0, 15, 16);
    EXPECT_EQ(garden.mMouseX, 15);
    Pass(kEventMouseHover, 0, 25, 26);
    EXPECT_EQ(garden.mMouseY, 26);
    garden.mOpen = false;
    Pass(kEventMouseMove, 0, 35, 36);
    EXPECT_EQ(garden.mMouseX, 25);
}

void* MakeWindow() { return new TWindow; }

TEST_F(ShellFixture, GameWindowTypesWithAFactoryAreRegistered) {
    SetGameWindowFactory("OverviewMain", &MakeWindow);
    const int registered = RegisterGameWindowTypes(manager);
    SetGameWindowFactory("OverviewMain", nullptr);
    EXPECT_GE(registered, 7);
    auto isFunction = [&](const char* name) {
        lua_pushstring(L(), name);
        lua_gettable(L(), LUA_GLOBALSINDEX);
        const bool f = lua_isfunction(L(), -1);
        lua_pop(L(), 1);
        return f;
    };
    for (const char* type : {"MainMenu", "OptionsWindow", "HiscoreWindow", "SubmitWindow", "ChoosePlayerWindow",
                             "CreditsWindow", "OverviewMain", "GetLuaServerSubmitSetupVars"})
        EXPECT_TRUE(isFunction(type)) << type;
    EXPECT_FALSE(isFunction("OverviewStat"));
    EXPECT_TRUE(LogHas("no window class for \"OverviewStat\""));
}

}  // namespace
