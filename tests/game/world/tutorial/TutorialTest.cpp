// The tutorial: a scripted run through every step and advance, the driver's
// timing (reveal, "Welcome" and "HowToPlay" time-outs, the skip prompt), the
// target check's exact and anchor matches with its gate, the input gates,
// and two gardens in one process each starting the tutorial fresh.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TStringTable.h"
#include "game/world/GardenReset.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/tutorial/CTutorialRun.h"
#include "game/world/tutorial/TutorialGates.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/game/world/fakes/TestItem.h"
#include "tests/harness/TestHarness.h"

namespace {

using namespace worldtest;
using tutorial::ClickGate;

// A garden whose tutorial window records what it is asked and whose string
// table answers with the label itself.
class TutorialGarden : public CGameWindowState {
public:
    void SetTutorialText(TString text) override { this->text = text.CStr(); }
    void RevealTutorialWindow() override { window.push_back("reveal"); }
    void HideTutorialWindow() override { window.push_back("hide"); }
    bool IsPointerOnTutorialWindow() override { return pointerOnPanel; }
    bool pointerOnPanel = false;
    TString GetLocalizedText(TString label) override { return label; }
    // The can's aim, when a test gives one (the garden screen's otherwise).
    CMapCell* WaterTargetAt(int32_t wx, int32_t wy) override { return aim ? aim(wx, wy) : nullptr; }
    std::function<CMapCell*(int32_t, int32_t)> aim;
    std::string text;
    std::vector<std::string> window;
};

struct Cell {
    int x = -1, y = -1;  // -1: none
};

struct RunStep {
    std::string step;
    int needed = 0;
    std::vector<Cell> targets;
};

std::vector<RunStep> ReadRun() {
    std::ifstream in(testharness::DataDir() + "/garden/tutorial-run.txt");
    std::vector<RunStep> run;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        RunStep step;
        words >> step.step >> step.needed;
        std::string cell;
        while (words >> cell) {
            Cell c;
            if (cell != "-") sscanf(cell.c_str(), "%d,%d", &c.x, &c.y);
            step.targets.push_back(c);
        }
        run.push_back(step);
    }
    return run;
}

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTutorialRun::Reset();
        hud.Install();
        gardener.Install();
        garden = std::make_unique<TutorialGarden>();
    }
    void TearDown() override {
        garden.reset();
        ResetGarden();
    }
    // One frame of the tutorial at the given clock.
    void Frame(int32_t clock) {
        garden->clock.gameClock = clock;
        garden->UpdateTutorial();
    }
    Cell Target() const {
        if (!garden->tutorial.cell) return {};
        return {garden->tutorial.cell->column, garden->tutorial.cell->row};
    }
    void At(const char* step, int32_t count, Cell target) {
        garden->tutorial.step = TString(step);
        garden->tutorial.count = count;
        garden->tutorial.cell = target.x < 0 ? nullptr : garden->grid.GetCell(target.x, target.y);
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const std::string& call : hud.calls)
            if (call.rfind("SetWarningKey", 0) == 0) out.push_back(call);
        return out;
    }

    FakeHudLink hud;
    FakeGardenerLink gardener;
    std::unique_ptr<TutorialGarden> garden;
};

bool operator==(Cell a, Cell b) { return a.x == b.x && a.y == b.y; }
std::ostream& operator<<(std::ostream& out, Cell c) { return out << "(" << c.x << ", " << c.y << ")"; }

TEST_F(TutorialTest, ScriptedRunThroughEveryStep) {
    const std::vector<RunStep> run = ReadRun();
    ASSERT_EQ(run.size(), 14u);
    InitLog(testharness::TestDir().c_str());
    int32_t clock = 100;
    // The first frame of the program turns "Welcome" into "PickShovel" at once
    // and reveals the window on the next frame.
    Frame(clock);
    EXPECT_TRUE(garden->window.empty());
    EXPECT_TRUE(garden->tutorial.revealPending);
    Frame(++clock);
    EXPECT_EQ(garden->window, std::vector<std::string>{"reveal"});

    for (size_t s = 0; s < run.size(); ++s) {
        const RunStep& expect = run[s];
        SCOPED_TRACE(expect.step);
        ASSERT_STREQ(garden->tutorial.step.CStr(), expect.step.c_str());
        EXPECT_EQ(garden->text, "Tutorial_" + expect.step);
        EXPECT_EQ(garden->tutorial.required, expect.needed);
        EXPECT_EQ(garden->tutorial.count, expect.step == "HowToPlay" ? 0 : 1);
        if (expect.step == "HowToPlay") break;
        for (size_t a = 0; a < expect.targets.size(); ++a) {
            EXPECT_EQ(Target(), expect.targets[a]) << "advance " << a;
            EXPECT_EQ(garden->tutorial.count, int32_t(a) + 1);
            garden->AdvanceTutorial();
            // A count row keeps the step; only the last advance changes it.
            if (a + 1 < expect.targets.size()) {
                EXPECT_STREQ(garden->tutorial.step.CStr(), expect.step.c_str());
            }
        }
        // The step change: window hidden (the count had reached the need),
        // next step shown, revealed 250 ms later.
        garden->window.clear();
        Frame(++clock);
        EXPECT_EQ(garden->window, std::vector<std::string>{"hide"});
        Frame(clock + 249);
        EXPECT_EQ(garden->window.size(), 1u);
        clock += 250;
        Frame(clock);
        EXPECT_EQ(garden->window.back(), "reveal");
    }
    // "HowToPlay" ignores advances and times out 8000 ms after it was shown.
    const int32_t shown = clock - 250;
    EXPECT_EQ(hud.messages.messageDeadline, shown + 8000);
    garden->AdvanceTutorial();
    EXPECT_STREQ(garden->tutorial.step.CStr(), "HowToPlay");
    Frame(shown + 8000);
    EXPECT_TRUE(garden->tutorial.on);
    // The pointer resting on the panel (reaching for its "OK") keeps it up;
    // a second after the pointer leaves it, it goes.
    garden->pointerOnPanel = true;
    Frame(shown + 8001);
    Frame(shown + 20000);
    EXPECT_TRUE(garden->tutorial.on) << "pointed at";
    garden->pointerOnPanel = false;
    Frame(shown + 20500);
    EXPECT_TRUE(garden->tutorial.on);
    Frame(shown + 21002);
    EXPECT_FALSE(garden->tutorial.on);

    // The log names each step once it is shown, with the count it starts at,
    // then each count it reaches; "HowToPlay" logs its ignored advance too.
    std::istringstream log(testharness::ReadFile(GetLogPath().CStr()));
    InitLog(nullptr);
    std::string expected;
    for (const RunStep& step : run) {
        if (step.step == "HowToPlay") break;
        for (size_t a = 1; a <= step.targets.size(); ++a)
            expected += "step \"" + step.step + "\", action " + std::to_string(a) + "\n";
    }
    expected += "step \"HowToPlay\", action 0\nstep \"HowToPlay\", action 0\n";
    std::string logged;
    for (std::string line; std::getline(log, line);)
        if (const size_t at = line.find("Tutorial: "); at != std::string::npos) logged += line.substr(at + 10) + "\n";
    EXPECT_EQ(logged, expected);
}

TEST_F(TutorialTest, ShippedStringsHoldEveryTutorialText) {
    TStringTable table;
    ASSERT_TRUE(table.Load(("::" + testharness::BinDir() + "/assets/strings.xml").c_str()));
    std::vector<std::string> labels = {"Tutorial_Skip"};
    for (const RunStep& step : ReadRun()) labels.push_back("Tutorial_" + step.step);
    for (const std::string& label : labels) {
        TString text;
        EXPECT_TRUE(table.Find(TString(label.c_str()), text)) << label;
        EXPECT_GT(text.Length(), 0u) << label;
    }
}

TEST_F(TutorialTest, PointersOfShownStepsAndBuySprout) {
    garden->ShowTutorialStep(TString("PickShovel"));
    EXPECT_EQ(hud.markers.arrowAt, TVec2(290, 315));
    EXPECT_EQ(hud.markers.pointEffectAt, TVec2(290, 335));
    // A turned arrow without a point effect leaves the effect shown in place.
    garden->ShowTutorialStep(TString("BuySprout"));
    EXPECT_EQ(hud.markers.arrowAt, TVec2(135, 560));
    EXPECT_FLOAT_EQ(hud.markers.arrowRotation, 1.4f);
    EXPECT_EQ(hud.markers.pointEffectAt, TVec2(290, 335));
    garden->tutorial.step = TString("BuySprout");
    garden->AdvanceTutorial();  // the shop has opened
    EXPECT_EQ(hud.markers.arrowAt, TVec2(535, 515));
    EXPECT_FLOAT_EQ(hud.markers.arrowRotation, 0);
    hud.markers.HideTutorialArrow();
    garden->AdvanceTutorial();  // "tree_elm" bought: no arrow to move
    EXPECT_FALSE(hud.markers.arrowShown);
    EXPECT_EQ(hud.markers.pointEffectAt, TVec2(650, 375));
    // Planted from the hand: the cell under the hand sprite is selected.
    hud.hand.sprite = reinterpret_cast<Quel::AnimatedSprite*>(0x1);
    CHand::Get().kind = "tree_elm";
    hud.handSpritePosition = TVec2(655, 373);
    garden->AdvanceTutorial();
    EXPECT_STREQ(garden->tutorial.step.CStr(), "PlantTree");
    EXPECT_EQ(Target(), (Cell{18, 18}));
    EXPECT_EQ(garden->grid.selectedCell, garden->grid.GetCell(32, 18));
    hud.hand.sprite = nullptr;
    CHand::Get().Reset();
    // Unknown steps show nothing.
    garden->text.clear();
    garden->ShowTutorialStep(TString("Welcome"));
    EXPECT_TRUE(garden->text.empty());
}

TEST_F(TutorialTest, SkipPromptHoldsTheDriver) {
    Frame(10);
    garden->tutorial.skipPromptMode = true;
    garden->AdvanceTutorial();  // "DigOneHole" while the prompt shows
    Frame(20);
    EXPECT_EQ(garden->text, "Tutorial_Skip");
    EXPECT_STREQ(CTutorialRun::Instance().lastShownStep.CStr(), "PickShovel");
    // Closed: the change made meanwhile is shown on the next frame.
    garden->tutorial.skipPromptMode = false;
    Frame(30);
    EXPECT_EQ(garden->text, "Tutorial_DigOneHole");
    // A step change seen while the count differs from the need is shown
    // without hiding the window.
    garden->tutorial.step = TString("DigThreeHoles");
    garden->tutorial.count = 2;
    garden->window.clear();
    Frame(40);
    EXPECT_TRUE(garden->window.empty());
    EXPECT_EQ(garden->text, "Tutorial_DigThreeHoles");
}

TEST_F(TutorialTest, WelcomeShownInALaterRunTimesOut) {
    CTutorialRun::Instance().lastShownStep = TString("Welcome");
    hud.messages.messageDeadline = 500;
    Frame(500);
    EXPECT_STREQ(garden->tutorial.step.CStr(), "Welcome");
    Frame(501);
    EXPECT_EQ(garden->window, std::vector<std::string>{"hide"});
    EXPECT_STREQ(garden->tutorial.step.CStr(), "PickShovel");
    EXPECT_EQ(Target(), (Cell{14, 16}));
}

TEST_F(TutorialTest, TargetOnATwoByTwoItemIsItsAnchor) {
    for (int x = 8; x <= 9; ++x)
        for (int y = 20; y <= 21; ++y) garden->grid.GetCell(x, y)->occSize = 40;
    garden->SetTutorialTarget(garden->grid.GetCell(9, 21));
    EXPECT_EQ(Target(), (Cell{8, 20}));
    EXPECT_EQ(garden->grid.selectedCell, garden->tutorial.cell);
    garden->SetTutorialTarget(nullptr);
    EXPECT_EQ(garden->tutorial.cell, nullptr);
    EXPECT_EQ(garden->grid.selectedCell, garden->grid.GetCell(8, 20));
}

TEST_F(TutorialTest, CheckTutorialCellMatches) {
    struct Case {
        const char* step;
        int32_t count;
        Cell target, clicked;
        bool accepted;
    } cases[] = {
        {"PickShovel", 1, {14, 16}, {14, 16}, true},
        {"PickShovel", 1, {14, 16}, {15, 16}, false},
        {"DigThreeHoles", 1, {24, 16}, {25, 17}, true},  // same tile
        {"DigThreeHoles", 1, {24, 16}, {26, 16}, false},
        {"SeedFourHoles", 1, {18, 18}, {19, 18}, false},  // exact at count 1
        {"SeedFourHoles", 2, {22, 16}, {23, 16}, true},
        {"PlantTree", 1, {18, 18}, {19, 19}, false},
        {"PlantTree", 2, {28, 18}, {29, 19}, true},
        {"PlantTree", 3, {32, 18}, {33, 18}, false},
        {"BuildRoad", 7, {20, 17}, {20, 16}, false},
        {"BuildRoad", 8, {26, 10}, {27, 11}, true},
        {"WaterTree", 2, {28, 18}, {28, 19}, true},
        {"EnterOverview", 1, {20, 25}, {20, 25}, false},
        {"BuySprout", 1, {-1, -1}, {20, 25}, false},
        {"HowToPlay", 0, {20, 25}, {20, 25}, false},
        {"Welcome", 1, {14, 16}, {14, 16}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + " " + std::to_string(c.count));
        CTutorialRun::Reset();
        At(c.step, c.count, c.target);
        EXPECT_EQ(garden->CheckTutorialCell(garden->grid.GetCell(c.clicked.x, c.clicked.y)), c.accepted);
    }
}

TEST_F(TutorialTest, AnAcceptedCellClosesTheGateUntilTheCountMoves) {
    At("DigThreeHoles", 1, {24, 16});
    ASSERT_TRUE(garden->CheckTutorialCell(garden->grid.GetCell(25, 17)));
    EXPECT_EQ(garden->grid.selectedCell, garden->grid.GetCell(24, 16));  // the target's selection
    EXPECT_FALSE(garden->CheckTutorialCell(garden->grid.GetCell(24, 16)));
    garden->AdvanceTutorial();
    EXPECT_TRUE(garden->CheckTutorialCell(garden->grid.GetCell(22, 18)));
}

TEST_F(TutorialTest, NormalClickGate) {
    At("DigOneHole", 1, {22, 16});
    garden->grid.selectedCell = garden->grid.GetCell(22, 16);
    EXPECT_EQ(tutorial::GateNormalClick(*garden), ClickGate::kDirect);
    // The same target again before the gardener is done: refused, warned.
    garden->grid.selectedCell = garden->grid.GetCell(22, 16);
    garden->pointer.world = TVec2(445, 325);
    EXPECT_EQ(tutorial::GateNormalClick(*garden), ClickGate::kRefused);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"SetWarningKey(NoActionYet)"});
    EXPECT_TRUE(hud.messages.warningShown);
    // Answered again while the warning shows (the bubble keeps the same
    // warning as it is).
    EXPECT_EQ(tutorial::GateNormalClick(*garden), ClickGate::kRefused);
    EXPECT_EQ(Warnings().size(), 2u);

    struct Case {
        const char* step;
        bool on;
        ClickGate gate;
    } cases[] = {
        {"HowToPlay", true, ClickGate::kOpen},    {"PickShovel", false, ClickGate::kOpen},
        {"UseDrag", true, ClickGate::kRefused},   {"UseDelete", true, ClickGate::kRefused},
        {"BuySprout", true, ClickGate::kRefused},
    };
    for (const Case& c : cases) {
        At(c.step, 2, {20, 25});
        garden->tutorial.on = c.on;
        garden->grid.selectedCell = garden->grid.GetCell(20, 25);
        EXPECT_EQ(tutorial::GateNormalClick(*garden), c.gate) << c.step;
    }
}

TEST_F(TutorialTest, RefusedClickNamesWhatIsInTheWay) {
    TestItem can(1, 19, 1);
    can.state = 0;
    gardener.carried = &can;
    CMapCell* scenery = garden->grid.GetCell(30, 30);
    scenery->occCategory = 32;
    scenery->occId = 70;
    CMapCell* plant = garden->grid.GetCell(31, 30);
    plant->occClass = CMapCell::kPlant;
    plant->occId = 5;
    // Open ground under the plant, so only the can's state speaks.
    CPathManager::StampFootprint(31, 30, plant, CPathManager::kGround, 0);
    struct Case {
        const char* step;
        Cell under;
        const char* key;
    } cases[] = {
        {"PickShovel", {30, 30}, "NoAction"},
        {"RefillWateringCan", {31, 30}, "WateringCanEmpty"},
        {"PickShovel", {31, 30}, "NoActionYet"},
    };
    for (const Case& c : cases) {
        hud.calls.clear();
        hud.messages.warningShown = false;
        At(c.step, 1, {14, 16});
        // The click aimed at the cell (it selected it); the pointer itself
        // is on open lawn (a flower's head rises over it).
        garden->grid.selectedCell = garden->grid.GetCell(c.under.x, c.under.y);
        garden->pointer.world = TVec2(40 * 20.0f + 5, 40 * 20.0f + 5);
        EXPECT_EQ(tutorial::GateNormalClick(*garden), ClickGate::kRefused);
        EXPECT_EQ(Warnings(), std::vector<std::string>{std::string("SetWarningKey(") + c.key + ")"}) << c.step;
    }
    gardener.carried = nullptr;
}

// The steps that wait for a button, the hand or the shop take no garden
// click: one on the lawn or on scenery (the pond) is refused with the
// tutorial's own word, not left unanswered.
TEST_F(TutorialTest, AGardenClickInAStepOfButtonsSaysNotYet) {
    CMapCell* scenery = garden->grid.GetCell(30, 30);
    scenery->occCategory = 32;
    scenery->occId = 70;
    for (const char* step : {"UseDrag", "UseDelete", "BuySprout"})
        for (Cell under : {Cell{31, 30}, Cell{30, 30}}) {
            hud.calls.clear();
            hud.messages.warningShown = false;
            At(step, 1, {20, 25});
            garden->grid.selectedCell = garden->grid.GetCell(under.x, under.y);
            garden->pointer.world = TVec2(under.x * 20.0f + 5, under.y * 20.0f + 5);
            EXPECT_EQ(tutorial::GateNormalClick(*garden), ClickGate::kRefused) << step;
            EXPECT_EQ(Warnings(), std::vector<std::string>{"SetWarningKey(NoActionYet)"}) << step << " " << under;
            EXPECT_EQ(garden->tutorial.count, 1) << step;
        }
}

// The bought sprout put down off the marked spot stays in hand with the
// tutorial's own warning, whatever lies under the pointer (a wall or the
// entry said "Nothing to do there." before).
TEST_F(TutorialTest, APurchaseOffTheMarkedSpotSaysNotYet) {
    CMapCell* scenery = garden->grid.GetCell(30, 30);
    scenery->occCategory = 32;
    scenery->occId = 70;
    At("BuySprout", 3, {32, 18});
    garden->grid.selectedCell = scenery;
    garden->pointer.world = TVec2(30 * 20.0f + 5, 30 * 20.0f + 5);
    EXPECT_FALSE(tutorial::GatePlaceBoughtItem(*garden));
    EXPECT_EQ(Warnings(), std::vector<std::string>{"SetWarningKey(NoActionYet)"});
    EXPECT_EQ(garden->tutorial.count, 3);
    garden->grid.selectedCell = garden->grid.GetCell(32, 18);
    EXPECT_TRUE(tutorial::GatePlaceBoughtItem(*garden));
}

TEST_F(TutorialTest, DragAndDeleteClicks) {
    // "UseDrag" at count 2: the hovered item's cell must be the target.
    At("UseDrag", 2, {17, 25});
    garden->pointer.dragMode = true;
    hud.messages.warningShown = true;  // drag-mode refusals warn regardless
    EXPECT_FALSE(tutorial::GateDragClick(*garden, garden->grid.GetCell(18, 25)));
    EXPECT_EQ(Warnings().size(), 1u);
    hud.markers.ShowTutorialArrow();
    hud.calls.clear();
    EXPECT_TRUE(tutorial::GateDragClick(*garden, garden->grid.GetCell(17, 25)));
    // The pointer goes, then the advance places the next one.
    EXPECT_EQ(hud.calls.front(), "HideTutorialArrow");
    EXPECT_EQ(hud.markers.arrowAt, TVec2(410, 510));
    EXPECT_EQ(garden->tutorial.count, 3);
    // Count 3 takes the cell under the pointer's screen position.
    garden->pointer.screen = TVec2(405, 505);
    EXPECT_TRUE(tutorial::GateDragClick(*garden, nullptr));
    EXPECT_STREQ(garden->tutorial.step.CStr(), "UseDelete");
    // Delete mode in "UseDelete" from count 2.
    At("UseDelete", 1, {20, 25});
    garden->pointer.deleteMode = true;
    EXPECT_FALSE(tutorial::GateDeleteClick(*garden, garden->grid.GetCell(20, 25)));
    garden->tutorial.count = 2;
    EXPECT_TRUE(tutorial::GateDeleteClick(*garden, garden->grid.GetCell(20, 25)));
    EXPECT_STREQ(garden->tutorial.step.CStr(), "EnterOverview");
}

TEST_F(TutorialTest, ButtonGates) {
    using Gate = bool (*)(CGameWindowState&);
    const Gate rightUp = tutorial::GateRightUp;
    const Gate overview = tutorial::GateOverviewButton;
    const Gate shortcut = tutorial::GateOverviewShortcut;
    const Gate drop = tutorial::GateDropChoice;
    const Gate dragOff = [](CGameWindowState& g) { return tutorial::GateDragButton(g, false, false); };
    const Gate dragHeld = [](CGameWindowState& g) { return tutorial::GateDragButton(g, false, true); };
    const Gate trashOff = [](CGameWindowState& g) { return tutorial::GateTrashButton(g, false); };
    const Gate shop = [](CGameWindowState& g) { return tutorial::GateShopButton(g, false); };
    const Gate buyOak = [](CGameWindowState& g) { return tutorial::GateBuy(g, TString("tree_oak")); };
    struct Case {
        const char* name;
        Gate gate;
        const char* step;
        int32_t count;
        bool allowed;
    } cases[] = {
        {"right up", rightUp, "HowToPlay", 0, true},
        {"right up", rightUp, "BuildRoad", 3, false},
        {"overview", overview, "HowToPlay", 0, true},
        {"overview", overview, "UseDelete", 1, false},
        {"shortcut", shortcut, "EnterOverview", 1, true},
        {"shortcut", shortcut, "HowToPlay", 0, false},
        {"drop", drop, "HowToPlay", 0, true},
        {"drop", drop, "DigOneHole", 1, false},
        {"drag", dragOff, "UseDrag", 1, true},
        {"drag", dragOff, "UseDrag", 2, false},
        {"drag", dragOff, "BuySprout", 2, false},
        {"drag held", dragHeld, "BuySprout", 2, true},
        {"drag held", dragHeld, "BuySprout", 1, false},
        {"trash", trashOff, "UseDelete", 1, true},
        {"trash", trashOff, "UseDrag", 1, false},
        {"shop", shop, "BuySprout", 1, true},
        {"shop", shop, "PlantTree", 1, false},
        {"buy", buyOak, "BuySprout", 2, false},
        {"buy", buyOak, "BuySprout", 1, true},
        {"buy", buyOak, "PickShovel", 1, true},
    };
    for (const Case& c : cases) {
        At(c.step, c.count, {});
        EXPECT_EQ(c.gate(*garden), c.allowed) << c.name << " in " << c.step << " " << c.count;
        EXPECT_EQ(garden->tutorial.count, c.count) << c.name;  // nothing advanced
        garden->tutorial.on = false;
        EXPECT_TRUE(c.gate(*garden)) << c.name << " without the tutorial";
        garden->tutorial.on = true;
    }
}

TEST_F(TutorialTest, AllowedButtonsAdvance) {
    At("BuySprout", 2, {});
    EXPECT_TRUE(tutorial::GateBuy(*garden, TString("tree_elm")));
    EXPECT_EQ(garden->tutorial.count, 3);
    At("UseDrag", 1, {26, 18});
    hud.markers.ShowTutorialArrow();
    hud.calls.clear();
    EXPECT_TRUE(tutorial::GateDragButton(*garden, true, false));
    EXPECT_EQ(hud.calls.front(), "HideTutorialArrow");
    EXPECT_EQ(hud.markers.arrowAt, TVec2(350, 485));
    EXPECT_EQ(Target(), (Cell{17, 25}));
    At("EnterOverview", 1, {20, 25});
    EXPECT_TRUE(tutorial::GateOverviewButton(*garden));
    EXPECT_STREQ(garden->tutorial.step.CStr(), "HowToPlay");
    // The refused overview shortcut warns "NoAction".
    hud.calls.clear();
    EXPECT_FALSE(tutorial::GateOverviewShortcut(*garden));
    EXPECT_EQ(Warnings(), std::vector<std::string>{"SetWarningKey(NoAction)"});
}

// A step's last order done begins the next step at once; the next update
// only shows it. A quick hand acting in between (on a loaded machine that
// update comes late) acts on the new step's first action, and the action
// after it is taken in turn. Before, the new step kept the ended step's
// count until it showed: the can's click counted as the tree's watering
// step's fourth action and the watering was refused for good (so was the
// road's second hole), the hand's button was refused, the opened shop did
// not move its step on.
TEST_F(TutorialTest, AnActionBeforeTheNewStepShowsCountsInIt) {
    const auto click = [this](Cell at) {
        garden->grid.selectedCell = garden->grid.GetCell(at.x, at.y);
        garden->pointer.world = TVec2(at.x * 20.0f + 5, at.y * 20.0f + 5);
        if (tutorial::GateNormalClick(*garden) != ClickGate::kDirect) return false;
        tutorial::SettleDirectClick(*garden, true);
        return true;
    };
    const auto shop = [this] {
        tutorial::GateShopButton(*garden, true);
        tutorial::SettleShopOpened(*garden);
        return garden->tutorial.count == 2;
    };
    const auto elm = [this] { return tutorial::GateBuy(*garden, TString("tree_elm")) && garden->tutorial.count == 3; };
    const auto hand = [this] { return tutorial::GateDragButton(*garden, true, false); };
    const auto picked = [this] { return tutorial::GateDragClick(*garden, garden->grid.GetCell(17, 25)); };
    struct Case {
        const char* ended;
        int32_t need;
        Cell last;                            // the ended step's last target
        std::function<bool()> first, second;  // the new step's first two actions
        bool ordered;                         // the first is an order the gardener carries out
        TVec2 ring;                           // where the ring shows with the step (x < 0: unchecked)
    } cases[] = {
        {"PlantTree",
         4,
         {28, 18},
         [&] {
             return click({18, 18});
         },
         [&] {
             return click({28, 18});
         },
         true,
         {-1, 0}},
        {"WaterTree",
         2,
         {28, 18},
         [&] {
             return click({32, 18});
         },
         [&] {
             return click({26, 10});
         },
         true,
         {-1, 0}},
        {"RefillWateringCan",
         2,
         {8, 20},
         [&] {
             return click({22, 16});
         },
         [&] {
             return click({24, 16});
         },
         true,
         {500, 345}},
        {"BuildRoad", 12, {26, 18}, hand, picked, false, {-1, 0}},
        {"WaterFourSeeds", 4, {24, 18}, shop, elm, false, {-1, 0}},
    };
    int32_t clock = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ended);
        CTutorialRun::Reset();
        hud.calls.clear();
        At(c.ended, c.need, c.last);
        garden->tutorial.required = c.need;
        CTutorialRun::Instance().lastShownStep = TString(c.ended);
        CTutorialRun::Instance().lastClickTarget = garden->tutorial.cell;
        garden->AdvanceTutorial();  // the ended step's last order done
        EXPECT_TRUE(c.first()) << "before the step shows";
        Frame(++clock);
        if (c.ring.x >= 0) {
            EXPECT_EQ(hud.markers.pointEffectAt, c.ring);
        }
        if (c.ordered) garden->AdvanceTutorial();  // the gardener is done
        EXPECT_EQ(garden->tutorial.count, 2);
        EXPECT_TRUE(c.second());
        EXPECT_EQ(Warnings(), std::vector<std::string>{});
    }
}

// The can's aim over the tutorial's bed of four sown seeds as the garden
// screen sees it once they thirst: each seed's balloon floats over the seed
// behind it (a disc of 11 pixels around a point 9 pixels right of its tile's
// middle, 23 above its cell), in front of every seedling; each seedling's
// picture covers its tile and rises 12 pixels over it, the front row's in
// front. The lower left seed's balloon reaches to a pixel beside the middle
// of the upper left seed's tile.
CMapCell* SeedBedAim(GardenGrid& grid, int32_t wx, int32_t wy) {
    static constexpr Cell kSeeds[] = {{22, 18}, {24, 18}, {22, 16}, {24, 16}};  // front first
    for (const Cell& seed : kSeeds) {
        const int32_t dx = wx - (seed.x * 20 + 29), dy = wy - (seed.y * 20 - 23);
        if (dx * dx + dy * dy < 11 * 11) return grid.GetCell(seed.x, seed.y);
    }
    for (const Cell& seed : kSeeds)
        if (wx >= seed.x * 20 && wx < seed.x * 20 + 40 && wy >= seed.y * 20 - 12 && wy < seed.y * 20 + 40)
            return grid.GetCell(seed.x, seed.y);
    return nullptr;
}

// The four seeds watered by clicks on the ring as the step shows it, each
// within a few pixels of its middle (a picture scaled to the screen puts
// the player's pixel between two of the garden's), the gardener still
// filling the can as the step begins and each seed ordered while he works,
// or idle and each watering done before the next click: each click waters
// the seed the ring marks and the step takes it. Before, the ring stayed
// on its place, whose middle alone watered the marked seed: a pixel right
// of it or above it lay on the lower seed's balloon, and every click there
// was refused "Not yet!".
TEST_F(TutorialTest, AClickOnTheWateringRingWatersTheSeedItMarks) {
    static CActionRecord working;
    garden->aim = [this](int32_t wx, int32_t wy) { return SeedBedAim(garden->grid, wx, wy); };
    const Cell seeds[] = {{22, 16}, {24, 16}, {22, 18}, {24, 18}};
    const struct {
        int32_t dx, dy;  // the click, from the ring's middle (world pixels)
    } offsets[] = {{0, 0}, {1, -1}, {3, -3}, {-3, -3}, {3, 3}, {-3, 3}, {4, 0}};
    for (const bool busy : {true, false}) {
        for (const auto& off : offsets) {
            SCOPED_TRACE(std::string(busy ? "busy" : "idle") + " " + std::to_string(off.dx) + "," +
                         std::to_string(off.dy));
            CTutorialRun::Reset();
            hud.calls.clear();
            CPlayerActionManager::Instance()->currentRecord = busy ? &working : nullptr;
            // The well clicked, the can filled: the watering step begins and shows.
            At("RefillWateringCan", 2, {8, 20});
            garden->tutorial.required = 2;
            CTutorialRun::Instance().lastShownStep = TString("RefillWateringCan");
            garden->grid.selectedCell = garden->grid.GetCell(8, 20);
            ASSERT_EQ(tutorial::GateNormalClick(*garden), ClickGate::kDirect);
            tutorial::SettleDirectClick(*garden, true);
            garden->AdvanceTutorial();
            Frame(100);
            for (const Cell& seed : seeds) {
                SCOPED_TRACE(::testing::Message() << "seed " << seed);
                // The camera at its start: the HUD's point is the world's.
                const TVec2 ring = hud.markers.pointEffectAt;
                const int32_t wx = int32_t(ring.x) + off.dx, wy = int32_t(ring.y) + off.dy;
                CMapCell* aimed = SeedBedAim(garden->grid, wx, wy);
                ASSERT_NE(aimed, nullptr);
                EXPECT_EQ((Cell{aimed->column, aimed->row}), seed) << "the click waters another seed";
                garden->grid.selectedCell = aimed;
                garden->pointer.world = TVec2(float(wx), float(wy));
                ASSERT_EQ(tutorial::GateNormalClick(*garden), ClickGate::kDirect);
                tutorial::SettleDirectClick(*garden, true);
                if (!busy) garden->AdvanceTutorial();  // watered before the next click
            }
            EXPECT_EQ(Warnings(), std::vector<std::string>{});
        }
    }
    CPlayerActionManager::Instance()->currentRecord = nullptr;
}

TEST_F(TutorialTest, ASecondGardenStartsTheTutorialFresh) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Frame(10);
        EXPECT_STREQ(garden->tutorial.step.CStr(), "PickShovel");
        EXPECT_EQ(garden->text, "Tutorial_PickShovel");
        garden->grid.selectedCell = garden->grid.GetCell(14, 16);
        EXPECT_EQ(tutorial::GateNormalClick(*garden), ClickGate::kDirect);
        EXPECT_EQ(CTutorialRun::Instance().lastClickTarget, garden->grid.GetCell(14, 16));
        // The garden ends; the next one is built on a new grid.
        garden.reset();
        ResetGarden();
        garden = std::make_unique<TutorialGarden>();
    }
}

}  // namespace
