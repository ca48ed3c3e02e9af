// The garden screen's life: construction, Init, ClearAll and the teardown
// with the shell's links, its Lua functions, and the tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <new>

#include "engine/foundation/TClock.h"
#include "engine/media/TSound.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TText.h"
#include "game/shell/QuelGardenView.h"
#include "game/shell/QuelSprite.h"
#include "game/shell/TGameApp.h"
#include "game/shell/TGardenLink.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/save/CSaveGame.h"
#include "game/world/screen/CCamera.h"
#include "game/world/screen/CGardenTime.h"
#include "game/world/stats/CStatistics.h"
#include "game/world/tutorial/CTutorialRun.h"
#include "game/world/values/CValuesFile.h"
#include "tests/game/world/fakes/ScriptedGardenTime.h"
#include "tests/game/world/fakes/TestItem.h"
#include "tests/game/world/screen/GameWindowFixture.h"
#include "tests/harness/TestHarness.h"

namespace {

using worldtest::CallLog;
using worldtest::GameWindowFixture;
using worldtest::TestItem;

class GameWindowTest : public GameWindowFixture {
protected:
    // The calls of the shared log from the first one named `from` on.
    std::vector<std::string> CallsFrom(const std::string& from) {
        auto it = std::find(log.calls.begin(), log.calls.end(), from);
        return std::vector<std::string>(it, log.calls.end());
    }
    bool Called(const std::string& call) const {
        return std::find(log.calls.begin(), log.calls.end(), call) != log.calls.end();
    }
};

TEST_F(GameWindowTest, ANewScreenBeforeLoading) {
    EXPECT_EQ(CGameWindow::Instance(), window);
    EXPECT_EQ(CGameWindowState::Instance(), window);
    EXPECT_TRUE(window->tutorial.on);
    EXPECT_TRUE(window->clock.autosaveOn);
    EXPECT_EQ(window->GetTutorialStep(), TString("Welcome"));
    EXPECT_NE(window->gardener, nullptr);
    EXPECT_NE(window->birds.bird, nullptr);
    EXPECT_TRUE(Called("CreateAnimal(2)"));
    ASSERT_NE(window->view.camera, nullptr);
    EXPECT_EQ(*window->view.camera, TVec2(400, 300));
    // The park's entry stands, and the lawn tiles lie row by row.
    EXPECT_EQ(window->grid.GetCell(21, 4)->occId, 75);
    EXPECT_EQ(window->GetGrassTile(0)->GetPosition(), TVec2(256, 256));
    EXPECT_EQ(window->GetGrassTile(5)->GetPosition(), TVec2(1280, 768));
    EXPECT_EQ(window->GetWallTile(0)->GetPosition(), TVec2(255, 1514));
    EXPECT_EQ(window->GetGrassTile(8)->GetName(), TString("background"));
}

TEST_F(GameWindowTest, ASecondScreenBuiltAndDestroyedLeavesTheGardenWhole) {
    // The live garden: a week counted, a tool in the queue's table, the
    // world controller made by a tick, the camera moved.
    Tick();
    ASSERT_TRUE(CGameLogic::Exists());
    CStatistics::Instance().week = 3;
    CPlayerActionManager::Instance()->MarkCell(30, 30, 5, 7);
    *window->view.camera = TVec2(600, 500);
    TVec2* const liveCamera = window->view.camera;
    log.calls.clear();

    CGameWindow* other = OpenScreen();
    EXPECT_EQ(CGameWindow::Instance(), window);
    EXPECT_FALSE(other->IsRegistered());
    EXPECT_EQ(TGardenLink::Get()->GetWindow(), window);
    EXPECT_EQ(CStatistics::Instance().week, 3) << "building it resets nothing";
    EXPECT_EQ(CCamera::Instance(), liveCamera);
    EXPECT_EQ(CPlayerActionManager::Instance()->toolTable[30 * 80 + 30][0], 5);
    ASSERT_NE(other->view.camera, nullptr);
    EXPECT_NE(other->view.camera, liveCamera);
    other->Update();

    CloseScreen(other);
    // Nothing of the garden went with it: no reset, no release.
    for (const char* call : {"Hud.Reset", "Visitors.Reset", "Animals.Reset", "Gardener.Reset", "Release", "Shutdown",
                             "Gardener deleted", "BindWidgets", "RegisterLuaFunctions"})
        EXPECT_FALSE(Called(call)) << call;
    EXPECT_EQ(CCamera::Instance(), liveCamera);
    EXPECT_EQ(*window->view.camera, TVec2(600, 500));
    EXPECT_TRUE(CGameLogic::Exists());
    EXPECT_EQ(CPlayerActionManager::Instance()->toolTable[30 * 80 + 30][0], 5);
    EXPECT_EQ(CStatistics::Instance().week, 3);
    EXPECT_EQ(Global("CPP_SetPause"), "?");
    Lua("CPP_SetPause(1)");
    EXPECT_TRUE(window->clock.paused);
    EXPECT_EQ(TGardenLink::Get()->GetWindow(), window);
    Tick();
}

TEST_F(GameWindowTest, InitReadsItsChildrenAndBindsTheHud) {
    for (const char* name : {"yes", "no", "back"}) EXPECT_FALSE(Button(name)->HasFlag(0x100)) << name;
    EXPECT_FALSE(window->FindChild("ToolTip", -1)->HasFlag(0x100));
    // The HUD binds its widgets before the functions are registered (the
    // gardener's, then the HUD's) and the buttons handed over.
    const std::vector<std::string> order = {"BindWidgets", "RegisterLuaFunctions", "RegisterLuaFunctions",
                                            "SetButtons"};
    std::vector<std::string> seen;
    for (const std::string& call : log.calls)
        if (std::find(order.begin(), order.end(), call) != order.end()) seen.push_back(call);
    EXPECT_EQ(seen, order);
    EXPECT_TRUE(Called("Init"));  // the visitors
    EXPECT_TRUE(Called("RegisterUnlockMessages"));
    EXPECT_EQ(Global("CPP_CheckTutorial"), "?");  // a function
}

TEST_F(GameWindowTest, TheScreensLuaFunctions) {
    window->clock.paused = true;
    Lua("CPP_SetPause()");
    EXPECT_FALSE(window->clock.paused) << "no argument is false";
    Lua("CPP_SetPause(1)");
    EXPECT_TRUE(window->clock.paused);
    Lua("CPP_ComicOn(true)");
    EXPECT_TRUE(window->comicOn);
    Lua("saved = tostring(CPP_GetSaveGame())");
    EXPECT_EQ(Global("saved"), "false");

    // During a step other than "EnterOverview" the overview stays shut and
    // each try is answered with "NoAction".
    window->SetTutorialStep("PickShovel");
    Lua("CPP_CheckTutorial() CPP_CheckTutorial()");
    EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), "SetWarningKey(NoAction)"), 2);

    // A cleared garden takes its functions with it.
    window->ClearAll();
    EXPECT_EQ(Global("CPP_SetPause"), "nil");
    EXPECT_EQ(Global("CPP_CheckTutorial"), "nil");
}

TEST_F(GameWindowTest, ClearAllTearsDownInOrderOnce) {
    auto* tool = new TestItem(CItem::kTool, 11, 0);
    window->grid.GetCell(30, 30)->SetItem(tool, 1);
    window->grid.GetCell(30, 30)->occClass = CItem::kTool;
    window->grid.items.push_back(tool);
    window->grid.groundTools.push_back(tool);
    Tick();  // the world controller exists from the first tick on
    log.calls.clear();
    window->ClearAll();
    const std::vector<std::string> expected = {
        "Release",   "Shutdown",       "ClearQueues",   "Gardener deleted",
        "Hud.Reset", "Visitors.Reset", "Animals.Reset", "Gardener.Reset",
    };
    std::vector<std::string> seen;
    for (const std::string& call : log.calls)
        if (std::find(expected.begin(), expected.end(), call) != expected.end()) seen.push_back(call);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(animals.deletions, 4) << "the bird and the lake's frog and two fish";
    EXPECT_EQ(window->grid.GetCell(30, 30)->GetItem(0), nullptr);
    EXPECT_TRUE(window->grid.items.empty());
    EXPECT_TRUE(window->grid.groundTools.empty());
    EXPECT_EQ(window->gardener, nullptr);
    EXPECT_EQ(CCamera::Instance(), nullptr);
    EXPECT_FALSE(CGameLogic::Exists());
    // The shell no longer sees a garden; a second ClearAll does nothing.
    EXPECT_EQ(TGardenLink::Get()->GetWindow(), nullptr);
    log.calls.clear();
    window->ClearAll();
    window->Update();
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(GameWindowTest, TheLinksLiveAsLongAsTheScreen) {
    ASSERT_EQ(TGardenLink::Get(), Quel::GetGardenView() ? TGardenLink::Get() : nullptr);
    TGardenLink* link = TGardenLink::Get();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetWindow(), window);
    link->SetLastMousePosition(12, 34);
    EXPECT_EQ(window->pointer.event[0], 12);
    EXPECT_EQ(window->pointer.event[1], 34);
    window->tutorial.on = false;
    EXPECT_FALSE(link->IsTutorialRunning());
    TVec2 camera;
    ASSERT_TRUE(Quel::GetGardenView()->GetCamera(&camera));
    EXPECT_EQ(camera, TVec2(400, 300));
    window->pointer.treeCrownHovered = true;
    EXPECT_TRUE(Quel::GetGardenView()->IsSeeThrough());

    // The destructor, without ClearAll before it, clears the garden itself.
    CloseScreen(window);
    window = nullptr;
    EXPECT_EQ(TGardenLink::Get(), nullptr);
    EXPECT_EQ(Quel::GetGardenView(), nullptr);
    EXPECT_EQ(CGameWindow::Instance(), nullptr);
    EXPECT_EQ(CGameWindowState::Instance(), nullptr);
    EXPECT_TRUE(Called("Gardener deleted"));
    EXPECT_EQ(CCamera::Instance(), nullptr);
}

TEST_F(GameWindowTest, TwoGardensInOneRunStartFresh) {
    window->tutorial.on = false;
    window->SetTutorialStep("HowToPlay");
    CStatistics::Instance().week = 7;
    CTutorialRun::Instance().lastShownStep = "HowToPlay";
    window->ClearAll();
    CloseScreen(window);
    gardenerLink.player = new worldtest::ScreenGardener(&log);
    window = OpenScreen();
    EXPECT_TRUE(window->tutorial.on);
    EXPECT_EQ(window->GetTutorialStep(), TString("Welcome"));
    EXPECT_EQ(CStatistics::Instance().week, 0);
    EXPECT_EQ(CTutorialRun::Instance().lastShownStep, TString("None"));
    EXPECT_EQ(*window->view.camera, TVec2(400, 300));
    EXPECT_EQ(TGardenLink::Get()->GetWindow(), window);
}

TEST_F(GameWindowTest, AFailedAutosaveIsToldOverTheGardenOncePerRun) {
    Lua("function ShowGardenNotice() told = (told or 0) + 1; notice = gGardenNotice end");
    window->tutorial.on = false;
    window->saveFileName = "user:told.sav";
    // A folder where the new copy goes: every save fails.
    std::filesystem::create_directories(mUser + "/told.sav.tmp/in-the-way");
    for (int32_t save = 1; save <= 2; ++save) {
        Clock(window->clock.nextSaveTime);
        Tick();
    }
    EXPECT_EQ(Global("told"), "1") << "once for the run of failing saves";
    EXPECT_NE(Global("notice"), "") << "with the reason";
    EXPECT_EQ(window->notice.label, TString()) << "taken";
    // Leaving says it again, through the shell.
    EXPECT_NE(TGameApp::Create()->SaveGardenForLeaving(), TString());
}

TEST_F(GameWindowTest, ALoadedGardensClockRunsOnFromTheSavedTime) {
    // A garden saved 1,315 s into its play.
    window->tutorial.on = false;
    window->saveFileName = "user:clock.sav";
    Clock(1315000);
    Tick();
    ASSERT_TRUE(save::SaveGame(*window));
    const int32_t weekEnd = window->clock.weekEndTime;
    window->ClearAll();
    CloseScreen(window);
    gardenerLink.player = new worldtest::ScreenGardener(&log);
    window = OpenScreen("user:clock.sav");
    EXPECT_EQ(window->clock.weekEndTime, weekEnd);
    // The first autosave comes a full period after the loaded clock: the
    // file is not rewritten at the first tick.
    ASSERT_FALSE(window->tutorial.on);
    const int32_t firstSave = 1315000 + window->clock.SaveInterval();
    EXPECT_EQ(window->clock.nextSaveTime, firstSave);
    // The deadlines the file restored and those set at loading count from
    // the saved clock: the ticks after loading go on from it, not from 0.
    Tick();
    EXPECT_EQ(window->GetGameClock(), 1315000);
    EXPECT_EQ(window->clock.nextSaveTime, firstSave) << "no save at the first tick";
    window->GetFrameTimer().mTotal += 40;
    Tick();
    EXPECT_EQ(window->GetGameClock(), 1315040);
    EXPECT_EQ(window->clock.frameTime, 40);
}

// Without a file name of its own the garden is the current player's: the
// screen names the shell's player file to the save.
TEST_F(GameWindowTest, TheGardenIsSavedInTheCurrentPlayersFile) {
    window->tutorial.on = false;
    TGameApp* app = TGameApp::Create();
    ASSERT_TRUE(app->CreateNewUser("Rosa Lee"));
    const TString file = PlayerSaveFileName("Rosa Lee");
    EXPECT_EQ(save::SaveFileName(*window), file);
    ASSERT_TRUE(save::SaveGame(*window));
    EXPECT_TRUE(FileExists(file.CStr()));
}

TEST_F(GameWindowTest, TheTutorialWindowShowsAndHides) {
    TWindow* panel = window->FindChild("TutorialWindow", -1);
    window->SetTutorialStep("PickShovel");
    window->RevealTutorialWindow();
    EXPECT_EQ(panel->GetRect().left, 20);
    EXPECT_EQ(panel->GetRect().top, 20);
    EXPECT_TRUE(panel->HasFlag(0x100));
    EXPECT_FALSE(Button("back")->HasFlag(0x100)) << "only \"HowToPlay\" shows it";
    window->SetTutorialStep("HowToPlay");
    window->RevealTutorialWindow();
    EXPECT_TRUE(Button("back")->HasFlag(0x100));
    window->HideTutorialWindow();
    EXPECT_EQ(panel->GetRect().left, 2000);
    EXPECT_EQ(panel->GetRect().top, 2000);
    EXPECT_FALSE(panel->HasFlag(0x100));

    // The skip prompt swaps "back" for its answers and back again.
    window->SetupSkipWindow();
    EXPECT_FALSE(Button("back")->HasFlag(0x100));
    EXPECT_TRUE(Button("yes")->HasFlag(0x100));
    EXPECT_TRUE(Button("no")->HasFlag(0x100));
    window->SetupSkipWindow();
    EXPECT_TRUE(Button("back")->HasFlag(0x100));
    EXPECT_FALSE(Button("yes")->HasFlag(0x100));
    EXPECT_FALSE(Button("no")->HasFlag(0x100));

    // The item tooltip beside the pointer.
    TWindow* tooltip = window->FindChild("ToolTip", -1);
    window->MoveToolTip(110, 60);
    window->ShowToolTip(true);
    EXPECT_EQ(tooltip->GetRect().left, 110);
    EXPECT_EQ(tooltip->GetRect().top, 60);
    EXPECT_TRUE(tooltip->HasFlag(0x100));
    window->ShowToolTip(false);
    EXPECT_FALSE(tooltip->HasFlag(0x100));
}

// The item tooltip's panel fits the name it shows: the plate is cut at the
// text's width with the text's margin on both sides, its right end set at
// the cut; a short name gets a narrow panel.
TEST_F(GameWindowTest, TheItemTooltipFitsTheNameItShows) {
    TWindow* tooltip = window->FindChild("ToolTip", -1);
    auto* label = static_cast<TText*>(window->FindChild("ToolTipText", -1));
    label->CreateLayout(TString("# "), 184, 32, 0, TString("__DEFAULT"), 16, TVec4(0, 0, 0, 1));
    label->MoveTo(10, 0);
    TWindow* plate = Add(tooltip, static_cast<TWindow*>(TImage::Create()), "tooltipplate");
    TWindow* end = Add(tooltip, static_cast<TWindow*>(TImage::Create()), "tooltipend");
    tooltip->SetSize(204, 32);
    plate->SetSize(240, 32);
    end->SetSize(16, 32);
    int32_t widths[2] = {};
    const char* names[2] = {"Well", "Recycling Trash Can"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        window->SetToolTipText(names[i]);
        TRect text;
        label->GetTextBounds(&text);
        ASSERT_GT(text.right, 0);
        widths[i] = tooltip->GetWidth();
        EXPECT_EQ(widths[i], 10 + text.right + 10);
        EXPECT_EQ(plate->GetWidth(), widths[i] - 16);
        EXPECT_EQ(end->GetRect().left, widths[i] - 16);
    }
    EXPECT_LT(widths[0], widths[1]);
}

// ---------------------------------------------------------------- tick

class GardenTickTest : public GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        window->clock.timeToSave = 10000;
        window->clock.timeEndWeek = 5000;
        window->clock.nextSaveTime = 1000;
        window->clock.weekEndTime = 5000;
        window->birds.nextTime = 1 << 30;
        window->view.distLimitCam = 30;
        window->view.acelerationCam = 5;
    }
};

TEST_F(GardenTickTest, TheTutorialNeitherSavesNorScrolls) {
    window->pointer.event[0] = 790;
    window->pointer.event[1] = 300;
    Clock(5000);
    Tick();
    EXPECT_EQ(window->clock.nextSaveTime, 1000) << "no autosave in the tutorial";
    EXPECT_EQ(*window->view.camera, TVec2(400, 300));
    EXPECT_EQ(window->GetGameClock(), 5000);

    window->tutorial.on = false;
    Tick();
    EXPECT_EQ(window->clock.nextSaveTime, 15000) << "saved, next one a period on";
    EXPECT_EQ(*window->view.camera, TVec2(405, 300));
    // Autosave off (the main loop's quit): no more saves.
    window->clock.autosaveOn = false;
    Clock(16000);
    Tick();
    EXPECT_EQ(window->clock.nextSaveTime, 15000);
}

// A save closes the message on screen: the autosave waits until the
// message has gone, then saves at once.
TEST_F(GardenTickTest, TheAutosaveWaitsForTheMessageOnScreen) {
    window->tutorial.on = false;
    hud.messages.messageShown = true;
    Clock(5000);
    Tick();
    EXPECT_EQ(window->clock.nextSaveTime, 1000) << "not while the message is up";
    hud.messages.messageShown = false;
    Clock(5008);
    Tick();
    EXPECT_EQ(window->clock.nextSaveTime, 15008);
}

TEST_F(GardenTickTest, WithoutAnAutosavePeriodTheFloorHolds) {
    window->tutorial.on = false;
    window->clock.timeToSave = 0;
    int32_t saves = 0;
    for (int32_t clock = 1000; clock <= 31000; clock += 8) {
        Clock(clock);
        const int32_t before = window->clock.nextSaveTime;
        Tick();
        if (window->clock.nextSaveTime != before) ++saves;
    }
    EXPECT_EQ(saves, 4) << "at 1000 ms, then every " << GardenClock::kMinSaveInterval << " ms";
}

// A garden 20 s short of 2^31 ms played for a minute: the clock stops at
// its end and never wraps, and neither the autosave nor the week runs away.
TEST_F(GardenTickTest, AClockNearTwoToTheThirtyFirstNeitherWrapsNorRunsAway) {
    window->tutorial.on = false;
    window->clock.timeToSave = 20000;
    CStatistics& stats = CStatistics::Instance();
    for (int32_t start : {CGardenTime::kClockEnd - 20000, INT32_MAX - 20000}) {
        Clock(start);
        window->clock.nextSaveTime = start + 10000;
        window->clock.weekEndTime = start + 5000;
        stats.week = 0;
        int32_t saves = 0;
        for (int32_t step = 0; step < 6000; ++step) {
            window->GetFrameTimer().mTotal += 10;
            const int32_t before = window->clock.nextSaveTime;
            Tick();
            if (window->clock.nextSaveTime != before) ++saves;
            ASSERT_GE(window->GetGameClock(), 0) << start << " step " << step;
            ASSERT_LE(window->GetGameClock(), CGardenTime::kClockEnd);
            ASSERT_GT(window->clock.nextSaveTime, window->GetGameClock());
            ASSERT_GT(window->clock.weekEndTime, window->GetGameClock());
        }
        EXPECT_EQ(window->GetGameClock(), CGardenTime::kClockEnd);
        EXPECT_LE(saves, 2) << start;
        EXPECT_LE(stats.week, 5) << start;
    }
}

TEST_F(GardenTickTest, TheWeekTurnsInOneTickOnly) {
    CStatistics& stats = CStatistics::Instance();
    int turned = 0;
    for (int32_t clock : {4000, 5000, 5008, 9999, 10008, 10016}) {
        Clock(clock);
        Tick();
        if (stats.newWeek) ++turned;
        EXPECT_EQ(stats.newWeek, clock == 5000 || clock == 10008) << clock;
    }
    EXPECT_EQ(turned, 2);
    EXPECT_EQ(stats.week, 2);
    EXPECT_EQ(window->clock.weekEndTime, 15008) << "the next week counts from the tick that turned";
}

TEST_F(GardenTickTest, TheCameraScrollsByThePointerAndStaysInside) {
    window->tutorial.on = false;
    const struct {
        int32_t x, y;
        float dx, dy;
    } cases[] = {
        {790, 300, 5, 0},   // right edge, middle band: across only
        {10, 300, -5, 0},   // left edge
        {400, 590, 0, 5},   // bottom edge, middle: down only
        {400, 10, 0, -5},   // top edge
        {790, 590, 5, 5},   // corner: both
        {600, 595, 5, 5},   // bottom zone beyond x 550: both
        {400, 300, 0, 0},   // the middle: nothing
        {795, 249, 5, -5},  // right edge above the band
        // The corner zones reach 250 pixels in from each corner: along the
        // top and bottom edges up to x 250 and from x 550, along the sides
        // up to y 250 and from y 350. In the garden the money panel covers
        // most of the top right zone; the pointer meets it at x 550-639.
        {576, 16, 5, -5},  // top edge beside the money panel: both
        {550, 30, 5, -5},  // the zone's inner corner
        {549, 30, 0, -5},  // one pixel in: up only
        {551, 31, 0, 0},   // one pixel below the band: nothing
        {250, 0, -5, -5},  // top left zone's inner end
        {251, 0, 0, -5},   // one pixel in: up only
        {0, 251, -5, 0},   // left edge below the top zone: across only
        {799, 350, 5, 5},  // right edge at the bottom zone's start
    };
    for (const auto& c : cases) {
        *window->view.camera = TVec2(700, 700);
        window->pointer.event[0] = c.x;
        window->pointer.event[1] = c.y;
        Tick();
        EXPECT_EQ(*window->view.camera, TVec2(700 + c.dx, 700 + c.dy)) << c.x << ", " << c.y;
    }
    // Pushed against every side it stays in [400, 1136] x [300, 1236].
    window->view.acelerationCam = 50;
    for (const auto& corner : {std::pair{790, 590}, std::pair{5, 5}}) {
        window->pointer.event[0] = corner.first;
        window->pointer.event[1] = corner.second;
        for (int i = 0; i < 40; ++i) Tick();
        const TVec2 c = *window->view.camera;
        EXPECT_TRUE(c.x >= 400 && c.x <= 1136 && c.y >= 300 && c.y <= 1236) << c.x << ", " << c.y;
    }
    EXPECT_EQ(*window->view.camera, TVec2(400, 300));
}

// A window's pointer that leaves it, for another program: the garden stops
// scrolling, whether the window reported the point off its edge where the
// pointer went out or only that it left (the last point inside, in an edge
// zone). Back over the picture, the edge scrolls again.
TEST_F(GardenTickTest, APointerOffThePictureDoesNotScroll) {
    window->tutorial.on = false;
    TGardenLink* link = TGardenLink::Get();
    const struct {
        int32_t x, y;
        bool left;  // then the window said the pointer left it
    } cases[] = {
        {-100, 300, true}, {-1, 300, false}, {300, -1, false}, {400, -40, true}, {800, 300, false}, {900, 500, true},
        {400, 600, false}, {-5, 620, false}, {795, 300, true}, {5, 300, true},   {400, 3, true},    {790, 590, true},
    };
    for (const auto& c : cases) {
        *window->view.camera = TVec2(700, 700);
        link->SetLastMousePosition(c.x, c.y);
        if (c.left) link->NotePointerLeft();
        for (int i = 0; i < 3; ++i) Tick();
        EXPECT_EQ(*window->view.camera, TVec2(700, 700)) << c.x << ", " << c.y;
    }
    link->SetLastMousePosition(5, 300);
    Tick();
    EXPECT_EQ(*window->view.camera, TVec2(695, 700)) << "back over the left edge";
}

// A pointer resting at an edge over a HUD widget (the shop's tray along the
// bottom, the money at the top right) works that widget: the garden under
// it stays where it is. Beside the widget the edge scrolls as ever.
TEST_F(GardenTickTest, AnEdgeUnderAHudWidgetDoesNotScroll) {
    window->tutorial.on = false;
    TWindow* tray = Add(window, static_cast<TWindow*>(TText::Create()), "Tray");
    tray->MoveTo(136, 560);
    tray->SetSize(530, 40);
    const struct {
        int32_t x, y;
        float dy;
    } cases[] = {
        {400, 578, 0},  // on the tray at the bottom edge
        {140, 595, 0},  // its left end
        {700, 590, 5},  // beside it, the bottom edge
        {100, 590, 5},
    };
    for (const auto& c : cases) {
        *window->view.camera = TVec2(700, 700);
        window->pointer.event[0] = c.x;
        window->pointer.event[1] = c.y;
        for (int i = 0; i < 3; ++i) Tick();
        EXPECT_EQ(window->view.camera->y, 700 + 3 * c.dy) << c.x << ", " << c.y;
    }
}

// The shop's tray that closed by itself as the player reached for it: the
// pointer on its place at the bottom edge does not scroll the garden away,
// while it rests where it was when the tray went, or just after; a pointer
// that moved there later scrolls as ever.
TEST_F(GardenTickTest, AnEdgeWhereTheTrayHasJustGoneDoesNotScroll) {
    window->tutorial.on = false;
    window->pointer.event[0] = 400;
    window->pointer.event[1] = 590;
    window->pointer.NoteClosedWindow(TRect(136, 502, 666, 606));
    *window->view.camera = TVec2(700, 700);
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(window->view.camera->y, 700) << "just gone";
    window->pointer.closedWindows.back().time -= PointerInput::kClosedWindowGraceMs;
    Tick();
    EXPECT_EQ(window->view.camera->y, 700) << "resting where the tray was";
    window->pointer.event[0] = 420;
    Tick();
    EXPECT_EQ(window->view.camera->y, 705) << "moved there a moment later";
}

// An item that counts its updates.
class CountingItem : public TestItem {
public:
    CountingItem() : TestItem(CItem::kBuilding, 30, 47) { updatePending = true; }
    bool Update(int32_t, int32_t, CMapCell*) override {
        ++updates;
        return true;
    }
    int updates = 0;
};

TEST_F(GardenTickTest, OnlyTheInnerCellsAreUpdated) {
    const struct {
        int32_t x, y;
        int32_t layer;
        bool updated;
    } cases[] = {{1, 40, 1, false}, {78, 40, 1, false}, {40, 1, 2, false}, {40, 79, 1, false},
                 {2, 2, 1, true},   {77, 77, 2, true},  {40, 40, 2, true}};
    // The park's walls stand in some of these cells: they are put back after.
    std::vector<CountingItem> placed(std::size(cases));
    std::vector<CItem*> kept;
    for (size_t i = 0; i < placed.size(); ++i) {
        CMapCell* cell = window->grid.GetCell(cases[i].x, cases[i].y);
        kept.push_back(cases[i].layer == 1 ? cell->item1 : cell->item2);
        cell->SetItem(&placed[i], cases[i].layer);
    }
    Tick();
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].updates, cases[i].updated ? 1 : 0) << cases[i].x << ", " << cases[i].y;
        window->grid.GetCell(cases[i].x, cases[i].y)->SetItem(kept[i], cases[i].layer);
    }
}

// An item whose update runs out of memory once.
class StarvedItem : public CountingItem {
public:
    bool Update(int32_t row, int32_t column, CMapCell* grid) override {
        if (starve) {
            starve = false;
            throw std::bad_alloc();
        }
        return CountingItem::Update(row, column, grid);
    }
    bool starve = true;
};

TEST_F(GardenTickTest, OutOfMemoryAbandonsOneTick) {
    StarvedItem item;
    CMapCell* cell = window->grid.GetCell(60, 60);
    cell->SetItem(&item, 1);
    hud.calls.clear();
    EXPECT_TRUE(window->Update());
    EXPECT_TRUE(LogHas("out of memory"));
    EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), "Update"), 0) << "the rest of the tick is skipped";
    EXPECT_TRUE(window->Update());
    EXPECT_EQ(item.updates, 1);
    EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), "Update"), 1);
    cell->SetItem(nullptr, 1);
}

// A hole dug by the gardener is open and waits for its shape; a hole left
// by digging something up closes at its deadline.
TEST_F(GardenTickTest, AFreshHoleStaysAndAClosingOneGoesAtItsDeadline) {
    CGameLogic* logic = CGameLogic::Instance();
    CMapCell* dug = window->grid.GetCell(20, 20);
    CMapCell* closing = window->grid.GetCell(30, 20);
    CItemHole* holes[2] = {};
    for (int i = 0; i < 2; ++i) {
        CMapCell* cell = i == 0 ? dug : closing;
        ASSERT_EQ(cell->GetItem(0), nullptr);
        holes[i] = static_cast<CItemHole*>(logic->CreateItem(CItem::kHole, i == 0 ? 200 : 216, cell, 0));
        ASSERT_NE(holes[i], nullptr);
        holes[i]->OccupyCells(cell->row, cell->column, window->grid.cells);
        holes[i]->updatePending = true;
    }
    holes[1]->closing = true;
    holes[1]->closeDeadline = 2000;
    for (int32_t clock : {1000, 2000, 3000}) {
        Clock(clock);
        Tick();
        EXPECT_EQ(dug->GetItem(0), holes[0]) << clock;
        EXPECT_EQ(dug->occClass, CMapCell::kHole) << clock;
        EXPECT_NE(std::find(window->grid.items.begin(), window->grid.items.end(), holes[0]), window->grid.items.end())
            << clock;
        EXPECT_EQ(closing->GetItem(0) == nullptr, clock >= 2000) << clock;
    }
    EXPECT_EQ(closing->occClass, CMapCell::kEmpty);
    EXPECT_EQ(std::count(window->grid.items.begin(), window->grid.items.end(), static_cast<CItem*>(holes[1])), 0);
}

TEST_F(GardenTickTest, TheBirdCrossesAndRests) {
    worldtest::ScriptedGardenTime time;
    time.Install();
    window->birds.speed = 3;
    window->birds.minInterval = 100;
    window->birds.maxInterval = 200;
    window->birds.nextTime = 1000;
    Clock(1000);
    time.Push({1, 700});
    Tick();
    ASSERT_TRUE(window->birds.flying);
    EXPECT_TRUE(animals.visible);
    EXPECT_EQ(animals.position, TVec2(-47, 700)) << "it moves in the tick that starts it";
    animals.position = TVec2(1558, 700);
    time.Push({150});
    Tick();
    EXPECT_FALSE(window->birds.flying);
    EXPECT_EQ(window->birds.nextTime, 1150);
}

// Butterflies come to a bed of eight daisies that a player sows and waters
// whenever they ask, with the shipped plant values. Most offers fail (30 in
// 100); a flower whose offer failed stays a candidate for the next offer, so
// within half an hour of blooming the bed holds as many butterflies as its
// size allows, in every garden.
TEST_F(GardenTickTest, ButterfliesComeToAWateredBed) {
    const CPlantValues shipped =
        CPlantValues::Read(CValuesFile("::" + testharness::DataDir() + "/../../assets/scripts/values/itemValues.lua"));
    ASSERT_GT(shipped.flowerBonusChance, 0);
    for (int32_t garden = 0; garden < 3; ++garden) {
        if (garden > 0) {
            CloseScreen(window);
            gardenerLink.player = new worldtest::ScreenGardener(&log);
            window = OpenScreen();
        }
        CStatistics::Instance().Reset();
        CItemPlant::ResetBonus();
        window->tutorial.on = false;
        window->clock.autosaveOn = false;
        window->birds.nextTime = 1 << 30;
        std::vector<CItemPlant*> bed;
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t x = 20 + 2 * (i % 4), y = 20 + 2 * (i / 4);
            auto* daisy = new CItemPlant(20, 80);
            daisy->values = shipped;
            CMapCell* cell = window->grid.GetCell(x, y);
            cell->SetItem(daisy, 1);
            daisy->OccupyCells(y, x, window->grid.cells);
            daisy->CreateSprites(cell);
            daisy->updatePending = true;
            bed.push_back(daisy);
        }
        constexpr int32_t kMinute = 60 * 1000;
        for (int32_t t = 0; t <= 35 * kMinute; t += 250) {
            Clock(t);
            Tick();
            for (CItemPlant* daisy : bed)
                if (daisy->thirsty && !daisy->dead) daisy->watered = true;
        }
        int32_t butterflies = 0;
        for (CItemPlant* daisy : bed) {
            EXPECT_TRUE(daisy->grown && !daisy->dead) << "garden " << garden;
            for (CAnimalBase* guest : daisy->guests) {
                const int32_t kind = animals.GetKind(guest);
                if (kind >= kAnimalFirstButterfly && kind <= kAnimalLastButterfly) ++butterflies;
            }
        }
        EXPECT_EQ(CItemPlant::Bonus().maxBonusFlowers, 3) << "eight flowers allow three";
        EXPECT_EQ(butterflies, CItemPlant::Bonus().maxBonusFlowers) << "garden " << garden;
    }
    CItemPlant::ResetBonus();
}

uint32_t gMusicTestNow = 0;
uint32_t MusicTestNow() { return gMusicTestNow; }

// The next track follows the one playing after the short breath, by the
// time that passes for the player: a dialog over the garden holds the game
// clock (here it never moves) but not the music. A track's start shows in
// `nextTrackTime`, which the test marks in between.
TEST_F(GardenTickTest, TheNextTrackFollowsWhileTheGardensClockStandsStill) {
    SetEngineTimeSource(&MusicTestNow);
    window->music.musicTime = 1500;
    window->clock.gameClock = 1000;
    // Whatever played before (the music plays on for the whole program, and
    // an earlier test, or this one in an earlier run, left a track due at
    // any engine time), a track starts at one of four times a quarter of the
    // engine clock's turn apart: at two of them that track's end has passed.
    window->music.nextTrackTime = -1;
    for (uint32_t quarter = 0; quarter < 4 && window->music.nextTrackTime == -1; ++quarter) {
        gMusicTestNow = quarter << 30;
        window->UpdateMusic();
        window->UpdateMusic();
    }
    const std::shared_ptr<TSound> track = window->GetSound(CGameWindow::kMusic);
    const int32_t length = track ? int32_t(track->GetLength() * 1000.0f) : 0;
    ASSERT_EQ(window->music.nextTrackTime, 1000 + 1500 + length);
    window->music.nextTrackTime = -1;
    gMusicTestNow += uint32_t(1500 + length - 1);
    window->UpdateMusic();
    window->UpdateMusic();
    EXPECT_EQ(window->music.nextTrackTime, -1) << "the track still plays";
    gMusicTestNow += 1;
    window->UpdateMusic();
    window->UpdateMusic();
    EXPECT_NE(window->music.nextTrackTime, -1) << "the next track starts";
    SetEngineTimeSource(nullptr);
}

// The pointer's moves over the pause dialog (the one a switch between full
// screen and window opens) reach the garden only as the main loop's last
// pointer position: when the garden comes back it takes the pointer there,
// so the item in hand is checked and drawn under the pointer at once, not
// where the pointer left the garden.
TEST_F(GardenTickTest, AfterThePauseTheGardenTakesThePointerWhereItIsNow) {
    window->tutorial.on = false;
    window->pointer.dragMode = true;
    window->OnMouseMove(TPoint{200, 200});
    window->SetPause(true);
    TGardenLink::Get()->SetLastMousePosition(600, 400);
    window->SetPause(false);
    Tick();
    EXPECT_EQ(window->pointer.world, window->ScreenToWorld(TVec2(600, 400)));
}

TEST(GardenAnchorTest, TheHeldKindsAnchorStaysInsideTheGarden) {
    const struct {
        int32_t size;
        bool held;
        int32_t x, y, wantX, wantY;
    } cases[] = {{360, true, 5, 5, 2, 2},    {360, true, 79, 79, 69, 69}, {80, true, 79, 79, 73, 75},
                 {160, true, 0, 0, 0, 0},    {40, true, 79, 2, 75, 2},    {20, true, 79, 79, 79, 79},
                 {80, false, 10, 10, 10, 10}};
    for (const auto& c : cases) {
        int32_t x = c.x, y = c.y;
        GardenGrid::AnchorHeldCell(c.size, c.held, &x, &y);
        EXPECT_EQ(x, c.wantX) << c.size << " at " << c.x << ", " << c.y;
        EXPECT_EQ(y, c.wantY) << c.size << " at " << c.x << ", " << c.y;
    }
}

}  // namespace
