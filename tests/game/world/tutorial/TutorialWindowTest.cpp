// The tutorial window's skip prompt and the item tooltip: the prompt's
// buttons and the step shown again when it closes; the tooltip's 2000 ms
// delay, its following the pointer, drag and delete modes, leaving and
// coming back, a release restarting the delay, and the name of every kind.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/world/GardenReset.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/tutorial/CTutorialRun.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/game/world/fakes/TestItem.h"
#include "tests/harness/TestHarness.h"

namespace {

using namespace worldtest;

// A garden whose windows record what they are asked and whose string table
// answers with the label itself.
class WindowGarden : public CGameWindowState {
public:
    void SetTutorialText(TString text) override { tutorialText = text.CStr(); }
    void ShowSkipPrompt(bool shown) override { prompts.push_back(shown); }
    void SetToolTipText(TString text) override { tipText = text.CStr(); }
    void MoveToolTip(int32_t x, int32_t y) override {
        tipX = x;
        tipY = y;
    }
    void ShowToolTip(bool shown) override { tipShown = shown; }
    TString GetLocalizedText(TString label) override { return label; }
    // Every item covers the same 21 x 21 pixels.
    TRect ItemBounds(const CItem*) override { return TRect(290, 190, 310, 210); }
    std::string tutorialText;
    std::vector<bool> prompts;
    // tipText starts as "(none)" so a test can tell a field never written apart from the blank " "
    // that the tooltip code writes while it has nothing to name.
    std::string tipText = "(none)";
    // The panel position starts at -1, -1, so a test can see whether MoveToolTip was ever called.
    int32_t tipX = -1, tipY = -1;
    bool tipShown = false;
};

class TutorialWindowTest : public ::testing::Test {
protected:
    // ResetGarden runs before anything else is installed, and again in the destructor, so no state
    // carries over from one test to the next. bounds is read before PointAt, because PointAt uses
    // it to place the pointer on the item's top-left corner, (290, 190).
    TutorialWindowTest() {
        ResetGarden();
        hud.Install();
        garden.tutorial.on = true;
        bounds = garden.ItemBounds(&item);
        PointAt(bounds.left, bounds.top);
    }
    ~TutorialWindowTest() override { ResetGarden(); }

    // The world rect has zero size at (x, y), and the event coordinates are offset by (-100, -50).
    // Pointing at (290, 190) gives an event position of (190, 140), and the tooltip is expected 10
    // pixels past that, at (200, 150).
    void PointAt(int32_t x, int32_t y) {
        garden.pointer.worldRect = TRect(x, y, x, y);
        garden.pointer.event[0] = x - 100;
        garden.pointer.event[1] = y - 50;
    }
    // This places the pointer at (360, 260), 50 pixels beyond the item's bottom-right corner and
    // so outside its bounds.
    void PointAway() { PointAt(bounds.right + 50, bounds.bottom + 50); }
    // One draw of the item at the clock time.
    void HoverAt(int32_t clock) {
        garden.clock.gameClock = clock;
        garden.UpdateItemTooltip(&item);
    }

    FakeHudLink hud;
    WindowGarden garden;
    // The tests expect this item's tooltip label to be "ToolTip_shovel".
    TestItem item{1, 11, 20};
    TRect bounds;
};

TEST_F(TutorialWindowTest, SkipPromptTogglesItsButtonsAndShowsTheStepAgain) {
    garden.tutorial.step = "DigThreeHoles";
    garden.tutorial.count = 2;
    garden.tutorial.required = 3;
    CMapCell* target = garden.grid.GetCell(22, 18);
    garden.tutorial.cell = target;
    CTutorialRun::Instance().lastShownStep = "DigThreeHoles";

    // The first call opens the prompt. While it is open, UpdateTutorial writes the skip text even
    // after the step has changed.
    garden.SetupSkipWindow();
    EXPECT_TRUE(garden.tutorial.skipPromptMode);
    garden.UpdateTutorial();
    EXPECT_EQ("Tutorial_Skip", garden.tutorialText);
    garden.tutorial.step = "SeedFourHoles";  // a step change meanwhile waits for the prompt
    garden.UpdateTutorial();
    EXPECT_EQ("Tutorial_Skip", garden.tutorialText);
    garden.tutorial.step = "DigThreeHoles";

    hud.calls.clear();
    // The second call closes the prompt, and the prompt window records both calls as true, then
    // false. The step's text comes back with its count reset to 1, while the required count and
    // the target cell are left unchanged.
    garden.SetupSkipWindow();  // "back" or "no"
    EXPECT_FALSE(garden.tutorial.skipPromptMode);
    EXPECT_EQ((std::vector<bool>{true, false}), garden.prompts);
    EXPECT_EQ("Tutorial_DigThreeHoles", garden.tutorialText);
    EXPECT_EQ(1, garden.tutorial.count) << "the step's count starts again";
    EXPECT_EQ(3, garden.tutorial.required);
    EXPECT_EQ(target, garden.tutorial.cell) << "the target stays where the step had got to";
    EXPECT_TRUE(hud.markers.arrowShown);
    EXPECT_EQ(TVec2(500, 340), hud.markers.arrowAt) << "the pointer back at the step's first place";
    EXPECT_EQ(TVec2(500, 345), hud.markers.pointEffectAt);
}

TEST_F(TutorialWindowTest, TheTooltipNamesTheItemAfterTwoSecondsAndFollowsThePointer) {
    // Hovering starts the timer at 1000, and the label appears only once 2000 ms have passed. At
    // 2999 the text is still blank and the panel has not moved. At 3000 the item is named, and
    // tooltipHoverTime drops to 0.
    HoverAt(1000);
    EXPECT_EQ(&item, garden.pointer.tooltipItem);
    EXPECT_EQ(" ", garden.tipText);
    EXPECT_FALSE(garden.tipShown);
    HoverAt(2999);
    EXPECT_EQ(" ", garden.tipText);
    EXPECT_EQ(-1, garden.tipX);
    HoverAt(3000);
    EXPECT_EQ("ToolTip_shovel", garden.tipText);
    EXPECT_TRUE(garden.tipShown) << "the panel shows while it names something";
    EXPECT_EQ(bounds.left - 100 + 10, garden.tipX);
    EXPECT_EQ(bounds.top - 50 + 10, garden.tipY);
    EXPECT_EQ(0, garden.pointer.tooltipHoverTime);
    PointAt(bounds.right, bounds.bottom);  // edges count
    // With the pointer on the bottom-right edge, tipX is 310 - 100 + 10 = 220.
    HoverAt(3016);
    EXPECT_EQ(bounds.right - 100 + 10, garden.tipX) << "it follows the pointer";
    // The pointer leaves: the text clears and the delay starts again on return.
    PointAway();
    // Leaving the item sets tooltipHoverTime to the current clock, 3100. After the pointer
    // returns, the label needs the clock to reach 3100 + 2000 = 5100.
    HoverAt(3100);
    EXPECT_EQ(" ", garden.tipText);
    EXPECT_FALSE(garden.tipShown);
    EXPECT_EQ(3100, garden.pointer.tooltipHoverTime);
    PointAt(bounds.left, bounds.top);
    HoverAt(5099);
    EXPECT_EQ(" ", garden.tipText);
    HoverAt(5100);
    EXPECT_EQ("ToolTip_shovel", garden.tipText);
}

TEST(ToolTipCornerTest, ThePanelGoesBesideThePointerAndStaysOnTheScreen) {
    const TRect screen(0, 0, 800, 600);
    const struct {
        const char* what;
        TPoint pointer, size, corner;
    } cases[] = {
        {"room on all sides", {400, 300}, {200, 34}, {410, 310}},
        {"top left corner", {0, 0}, {200, 34}, {10, 10}},
        {"just fits on the right", {590, 300}, {200, 34}, {600, 310}},
        {"one pixel short on the right", {591, 300}, {200, 34}, {381, 310}},
        {"right edge", {795, 300}, {200, 34}, {585, 310}},
        {"just fits below", {400, 556}, {200, 34}, {410, 566}},
        {"bottom edge", {400, 599}, {200, 34}, {410, 555}},
        {"bottom right corner", {799, 599}, {200, 34}, {589, 555}},
        {"too wide for either side", {100, 300}, {700, 34}, {100, 310}},
        {"wider than the screen", {400, 300}, {900, 34}, {0, 310}},
    };
    for (const auto& c : cases) {
        const TPoint at = CGameWindowState::ToolTipCorner(c.pointer, c.size, screen);
        EXPECT_EQ(c.corner.x, at.x) << c.what;
        EXPECT_EQ(c.corner.y, at.y) << c.what;
    }
}

TEST_F(TutorialWindowTest, DragOrDeleteModeStopsTheTimingButLeavingStillClears) {
    HoverAt(1000);
    garden.pointer.dragMode = true;
    // Drag mode is on at 4000, 3000 ms after hovering began, and the text is still blank.
    HoverAt(4000);
    EXPECT_EQ(" ", garden.tipText);
    PointAway();
    HoverAt(4500);
    // Even in drag mode, moving off the item resets its hover time.
    EXPECT_EQ(4500, garden.pointer.tooltipHoverTime) << "an item left still gets its time reset";
    garden.pointer.dragMode = false;
    garden.pointer.deleteMode = true;
    PointAt(bounds.left, bounds.top);
    HoverAt(9000);
    EXPECT_EQ(" ", garden.tipText);
}

TEST_F(TutorialWindowTest, AReleaseRestartsTheDelay) {
    HoverAt(1000);
    // The restart flag is consumed by the next hover. That hover sets the start time to 2500, so
    // the label waits until 4500.
    garden.pointer.tooltipRestart = true;
    HoverAt(2500);
    EXPECT_EQ(2500, garden.pointer.tooltipHoverTime);
    EXPECT_FALSE(garden.pointer.tooltipRestart);
    HoverAt(4000);
    EXPECT_EQ(" ", garden.tipText);
    HoverAt(4500);
    EXPECT_EQ("ToolTip_shovel", garden.tipText);
}

// The named item leaves the drawn garden (the gardener picks it up): the
// next pass that does not meet it blanks the panel instead of leaving the
// name beside the pointer.
TEST_F(TutorialWindowTest, TheNameGoesWhenItsItemIsNoLongerDrawn) {
    PointAt(bounds.left + 1, bounds.top + 1);
    HoverAt(0);
    HoverAt(2000);
    ASSERT_TRUE(garden.tipShown);
    // Each pass is bracketed by Begin and End. Hovering the item inside the pass keeps its name. A
    // pass in which the named item is never hovered hides the panel and clears tooltipItem.
    garden.BeginTooltipPass();
    HoverAt(2100);  // still drawn: the name stays
    garden.EndTooltipPass();
    EXPECT_TRUE(garden.tipShown);
    garden.BeginTooltipPass();
    garden.EndTooltipPass();
    EXPECT_FALSE(garden.tipShown);
    EXPECT_EQ(garden.pointer.tooltipItem, nullptr);
}

TEST_F(TutorialWindowTest, AKindWithoutANameMovesThePanelButShowsNothing) {
    // This kind has no label. The panel still moves once the delay has passed, but it stays hidden
    // with blank text.
    TestItem plant(2, 20, 80);  // a flower: category 20 like the big watering can
    garden.clock.gameClock = 0;
    garden.UpdateItemTooltip(&plant);
    garden.clock.gameClock = 2000;
    garden.UpdateItemTooltip(&plant);
    EXPECT_NE(-1, garden.tipX);
    EXPECT_EQ(" ", garden.tipText);
    EXPECT_FALSE(garden.tipShown);
}

TEST_F(TutorialWindowTest, EveryKindHasItsNameAndEveryNameItsWords) {
    // Each row of the table holds a class code, a category, an id or "any", and then one or more
    // words. The words are joined by underscores into the label, so the words "a b" give
    // "ToolTip_a_b".
    std::ifstream table(testharness::DataDir() + "/garden/tooltips.txt");
    std::ifstream stringsFile(testharness::DataDir() + "/../../assets/strings.xml");
    std::stringstream strings;
    strings << stringsFile.rdbuf();
    ASSERT_FALSE(strings.str().empty());
    std::string line;
    int rows = 0;
    while (std::getline(table, line)) {
        // Blank lines and lines starting with '#' are skipped, and they do not count toward the
        // row total.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        int classCode = 0, category = 0;
        std::string id, name, word;
        words >> classCode >> category >> id;
        while (words >> word) name += (name.empty() ? "" : "_") + word;
        const std::string label = "ToolTip_" + name;
        // An "any" row is checked with id 0 and with id 99, so its label must hold for either. A
        // numeric id is checked twice with the same value.
        const int32_t ids[] = {id == "any" ? 0 : std::stoi(id), id == "any" ? 99 : std::stoi(id)};
        for (int32_t kindId : ids) {
            const char* found = CGameWindowState::TooltipLabel(classCode, category, kindId);
            ASSERT_NE(nullptr, found) << line;
            EXPECT_EQ(label, found) << line;
        }
        // The label must appear in strings.xml as element text, between '>' and '<'.
        EXPECT_NE(std::string::npos, strings.str().find(">" + label + "<")) << label << " missing in strings.xml";
        ++rows;
    }
    // The table must hold exactly 38 rows, so adding or removing a row means changing this count.
    EXPECT_EQ(38, rows);
    struct Kind {
        int32_t classCode, category, id;
    } nameless[] = {{1, 18, 0},  {1, 21, 0},  {1, 29, 0},  {1, 12, 33}, {1, 13, 32}, {3, 31, 51},
                    {3, 32, 51}, {2, 20, 80}, {2, 21, 90}, {5, 50, 0},  {3, 11, 0}};
    for (const Kind& k : nameless)
        EXPECT_EQ(nullptr, CGameWindowState::TooltipLabel(k.classCode, k.category, k.id))
            << k.classCode << "/" << k.category << "/" << k.id;
}

}  // namespace
