// The tutorial and a quick hand: the targets of a run of like orders (a
// bed's holes dug, sown, watered) tapped one after the other while the
// gardener works, and the clicks kept while he works given again when the
// normal mode would not take them at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/tutorial/CTutorialRun.h"
#include "game/world/tutorial/TutorialGates.h"
#include "tests/game/world/screen/GameWindowFixture.h"

namespace {

using tutorial::ClickGate;

class TutorialQuickHandTest : public worldtest::GameWindowFixture {
protected:
    void SetUp() override {
        GameWindowFixture::SetUp();
        CTutorialRun::Reset();
    }
    void TearDown() override {
        CPlayerActionManager::Instance()->currentRecord = nullptr;
        for (CActionRecord* record : CPlayerActionManager::Instance()->records) delete record;
        CPlayerActionManager::Instance()->records.clear();
        window->tutorial.on = false;
        CTutorialRun::Reset();
        GameWindowFixture::TearDown();
    }
    // The tutorial at the step's first action, shown, its first target
    // marked.
    void At(const char* step, int32_t required, int32_t x, int32_t y) {
        window->tutorial.on = true;
        window->SetTutorialStep(step);
        window->tutorial.required = required;
        window->SetTutorialTarget(window->grid.GetCell(x, y));
        window->ShowTutorialStep(TString(step));
        CTutorialRun::Instance().lastShownStep = TString(step);
    }
    // The gate's answer to a click that selected the cell; a click let
    // through is taken by the command entry.
    ClickGate Click(int32_t x, int32_t y) {
        window->grid.selectedCell = window->grid.GetCell(x, y);
        window->pointer.world = TVec2(x * 20.0f + 5, y * 20.0f + 5);
        const ClickGate gate = tutorial::GateNormalClick(*window);
        if (gate == ClickGate::kDirect) tutorial::SettleDirectClick(*window, true);
        return gate;
    }
    // The oldest kept click given again (null when none is due): the cell it
    // selected, selected again for the gate.
    CMapCell* GiveKeptClick() {
        TVec2 world;
        CMapCell* cell = nullptr;
        if (!tutorial::TakeKeptClick(*window, &world, &cell)) return nullptr;
        window->grid.selectedCell = cell;
        return cell;
    }
    // The gardener carries out an order.
    void AtWork() {
        static CActionRecord working;
        CPlayerActionManager::Instance()->currentRecord = &working;
    }
    std::string AllWarnings() const {
        std::string all;
        for (const std::string& call : hud.calls)
            if (call.rfind("SetWarningKey(", 0) == 0) all += call.substr(14, call.size() - 15) + " ";
        return all;
    }
};

// The four seeds watered by four taps, each right after the one before
// (no update of the garden in between, so no hover has followed the
// pointer): each tap on the next seed's tile is an order at once, and the
// ring and the arrow move on to the seed after it. Before, only the first
// was let through; the others were kept without an order arrow and judged
// one by one against targets that had moved on meanwhile.
TEST_F(TutorialQuickHandTest, EachSeedOfTheWateringRunIsOrderedAtOnce) {
    At("WaterFourSeeds", 4, 22, 16);
    AtWork();
    const struct {
        int32_t x, y;  // the tile tapped
        float ringX;   // where the ring goes after the tap
    } taps[] = {{23, 17, 500}, {24, 16, 460}, {22, 19, 500}, {25, 18, 500}};
    for (const auto& tap : taps) {
        SCOPED_TRACE(std::to_string(tap.x) + "," + std::to_string(tap.y));
        EXPECT_EQ(Click(tap.x, tap.y), ClickGate::kDirect);
        EXPECT_EQ(hud.markers.pointEffectAt.x, tap.ringX);
    }
    EXPECT_EQ(window->tutorial.count, 1) << "nothing is done yet";
    // A tile of the run ordered already is no new order: the tap is kept
    // for when the gardener is done (and then answered).
    EXPECT_EQ(Click(22, 16), ClickGate::kRefused);
    EXPECT_EQ(CTutorialRun::Instance().keptClicks.size(), 1u);
    CTutorialRun::Instance().keptClicks.clear();
    // The waterings done one by one: the ring stays on the last seed.
    for (int32_t done = 2; done <= 4; ++done) {
        window->AdvanceTutorial();
        EXPECT_EQ(window->tutorial.count, done);
        EXPECT_EQ(hud.markers.pointEffectAt, TVec2(500, 380));
    }
    window->AdvanceTutorial();
    EXPECT_STREQ(window->tutorial.step.CStr(), "BuySprout");
    EXPECT_EQ(AllWarnings(), "");
}

// A run goes only through like orders: after the seed packet is fetched
// (its own tile, not a bed's) the first hole waits for the fetch, and a tap
// off the next target is no order.
TEST_F(TutorialQuickHandTest, ARunTakesOnlyItsNextTargetAndLikeOrders) {
    At("SeedFourHoles", 5, 18, 18);
    AtWork();
    ASSERT_EQ(Click(18, 18), ClickGate::kDirect);
    EXPECT_EQ(Click(22, 16), ClickGate::kRefused) << "kept for after the fetch";
    CTutorialRun::Instance().keptClicks.clear();
    window->AdvanceTutorial();
    ASSERT_EQ(Click(22, 16), ClickGate::kDirect);
    EXPECT_EQ(Click(22, 18), ClickGate::kRefused) << "the third hole is not the next";
    CTutorialRun::Instance().keptClicks.clear();
    EXPECT_EQ(Click(24, 16), ClickGate::kDirect);
}

// A command entry refusing a tap of the run gives its place back: the same
// target takes the next tap.
TEST_F(TutorialQuickHandTest, ARefusedTapOfTheRunLeavesItsTargetOpen) {
    At("DigThreeHoles", 3, 24, 16);
    AtWork();
    ASSERT_EQ(Click(24, 16), ClickGate::kDirect);
    window->grid.selectedCell = window->grid.GetCell(22, 18);
    ASSERT_EQ(tutorial::GateNormalClick(*window), ClickGate::kDirect);
    tutorial::SettleDirectClick(*window, false);
    EXPECT_EQ(hud.markers.pointEffectAt, TVec2(460, 380)) << "the ring stays";
    EXPECT_EQ(Click(22, 18), ClickGate::kDirect);
    EXPECT_EQ(hud.markers.pointEffectAt, TVec2(500, 380));
}

// A click kept while the gardener worked is an order: when it is given
// again and the normal mode would not take it then (a full queue, the hand
// or the bin on) it waits, kept, and is answered once the mode allows; in a
// step that takes no garden clicks it is answered too. Before, it was
// dropped without a word in each case.
TEST_F(TutorialQuickHandTest, AKeptClickIsAnsweredWhenTheNormalModeTakesItAgain) {
    const struct {
        const char* what;
        const char* step;
        bool fullQueue, hand, bin;
        const char* answer;  // the warning the click is answered with
    } cases[] = {
        {"a full queue", "DigThreeHoles", true, false, false, "NoAction "},
        {"the hand on", "DigThreeHoles", false, true, false, "NoAction "},
        {"the bin on", "DigThreeHoles", false, false, true, "NoAction "},
        {"a step without garden clicks", "UseDrag", false, false, false, "NoActionYet "},
    };
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTutorialRun::Reset();
        hud.calls.clear();
        hud.messages.warningShown = false;
        At(c.step, 3, 24, 16);
        // A click on scenery, kept while the gardener worked, its order done.
        CTutorialRun::Instance().keptClicks.push_back({TVec2(605, 605), window->grid.GetCell(30, 30), TString(), 0});
        if (c.fullQueue)
            while (queue->GetActionCount() < CGameWindow::kMaxQueuedActions)
                queue->records.push_back(new CActionRecord);
        window->pointer.dragMode = c.hand;
        window->pointer.deleteMode = c.bin;
        Tick();
        const bool waits = c.fullQueue || c.hand || c.bin;
        EXPECT_EQ(CTutorialRun::Instance().keptClicks.size(), waits ? 1u : 0u);
        EXPECT_EQ(AllWarnings(), waits ? "" : c.answer);
        // The queue has room again, the hand and the bin are off.
        for (CActionRecord* record : queue->records) delete record;
        queue->records.clear();
        window->pointer.dragMode = window->pointer.deleteMode = false;
        Tick();
        EXPECT_TRUE(CTutorialRun::Instance().keptClicks.empty());
        EXPECT_EQ(AllWarnings(), c.answer);
        EXPECT_EQ(queue->GetActionCount(), 0);
    }
}

// A click kept for after an order that ended without moving the tutorial
// on (the order refused on its way, or the click waited behind the step's
// own order) waits for nothing once the gardener is idle: it is judged as
// it stands and answered on the next update, and a new click, kept behind
// it so that the clicks are judged in the order they were made, is given
// on the update after. Before the kept click waited for nothing, it waited
// for a move that never came, and every later click was kept behind it
// without a word, for good.
TEST_F(TutorialQuickHandTest, AKeptClickNeverDueHoldsUpNoLaterClickAndIsAnswered) {
    At("RefillWateringCan", 2, 16, 18);
    window->AdvanceTutorial();  // the can fetched: the well is the target
    // A tap on the seed bed, kept while the can was fetched, waiting for the
    // refill that is not ordered.
    CTutorialRun& run = CTutorialRun::Instance();
    run.keptClicks.push_back({TVec2(465, 345), window->grid.GetCell(23, 17), TString("RefillWateringCan"), 2});
    EXPECT_EQ(Click(8, 20), ClickGate::kRefused) << "the well waits behind the earlier tap";
    EXPECT_EQ(AllWarnings(), "");
    Tick();
    EXPECT_EQ(AllWarnings(), "NoActionYet ") << "the earlier tap is answered first";
    // The well's tap is given next, and taken.
    ASSERT_EQ(GiveKeptClick(), window->grid.GetCell(8, 20));
    EXPECT_EQ(tutorial::GateNormalClick(*window), ClickGate::kDirect);
    EXPECT_TRUE(run.keptClicks.empty());
}

// The hole for the elm ordered, a quick hand taps the sprout while the
// gardener walks there: kept for after the dig. At the spot he asks dig or
// drop; the clicks made while the question waits are answered at once, as
// the step stands, not kept silently behind the earlier one (the player
// got no word at all while the buttons waited). The earlier click is still
// given once the dig has moved the step on.
TEST_F(TutorialQuickHandTest, AClickWhileTheQuestionWaitsIsAnsweredNotKept) {
    At("PlantTree", 4, 18, 18);
    window->AdvanceTutorial();  // the shovel fetched: the hole's spot is the target
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    AtWork();
    ASSERT_EQ(Click(28, 18), ClickGate::kDirect);
    EXPECT_EQ(Click(32, 18), ClickGate::kRefused) << "the sprout, kept while he walks";
    ASSERT_EQ(CTutorialRun::Instance().keptClicks.size(), 1u);
    EXPECT_EQ(AllWarnings(), "");

    queue->state = gardenerLink.GetState(EGardenerState::kChooseDigDrop);
    const struct {
        const char* what;
        int32_t x, y;
    } clicks[] = {{"the hole's spot again", 28, 18}, {"the sprout", 32, 18}, {"the lawn", 30, 25}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.what);
        hud.calls.clear();
        EXPECT_EQ(Click(c.x, c.y), ClickGate::kRefused);
        EXPECT_EQ(AllWarnings(), "NoActionYet ");
        EXPECT_EQ(CTutorialRun::Instance().keptClicks.size(), 1u);
    }

    // Answered and dug: the sprout's click made while he walked is given.
    queue->state = nullptr;
    queue->currentRecord = nullptr;
    window->AdvanceTutorial();
    CTutorialRun::Instance().lastShownStep = window->tutorial.step;
    ASSERT_EQ(GiveKeptClick(), window->grid.GetCell(32, 18));
    EXPECT_EQ(tutorial::GateNormalClick(*window), ClickGate::kDirect);
}

// Clicks kept while the gardener works are kept up to 16; the one after
// them is answered "Not yet!" at once (before, it was dropped without a
// word and the gardener never heard of it). The bed's last hole is being
// dug: the next step's first target is set only when it is done, so the
// clicks wait for then.
TEST_F(TutorialQuickHandTest, AClickBeyondTheKeptClicksIsAnswered) {
    At("DigThreeHoles", 3, 24, 16);
    window->AdvanceTutorial();
    window->AdvanceTutorial();
    AtWork();
    ASSERT_EQ(Click(24, 18), ClickGate::kDirect);
    for (int32_t i = 0; i < 16; ++i) ASSERT_EQ(Click(2 * i, 30), ClickGate::kRefused);
    EXPECT_EQ(CTutorialRun::Instance().keptClicks.size(), 16u);
    EXPECT_EQ(AllWarnings(), "") << "the kept clicks wait without a word";
    EXPECT_EQ(Click(34, 30), ClickGate::kRefused);
    EXPECT_EQ(CTutorialRun::Instance().keptClicks.size(), 16u);
    EXPECT_EQ(AllWarnings(), "NoActionYet ");
}

// While the gardener waters the first seed, a click on a seed the step
// does not take next (its order is fixed: the arrow's seed, then the one
// after) is answered "Not yet!" at once, not kept without a word to be
// refused later; a click on the seed it takes next is an order at once,
// and a click on the seed the run moves to after it too. The second half
// of a double click on an ordered seed is no order and no word; a click
// on that seed later is answered.
TEST_F(TutorialQuickHandTest, AClickTheStepWillNotTakeWhileHeWorksIsAnsweredAtOnce) {
    At("WaterFourSeeds", 4, 22, 16);
    AtWork();
    window->clock.gameClock = 10000;
    ASSERT_EQ(Click(22, 16), ClickGate::kDirect);
    const struct {
        const char* what;
        int32_t x, y, at;  // the cell clicked, the game clock
        ClickGate gate;
        const char* answer;
    } clicks[] = {
        {"the lower right seed", 24, 18, 10100, ClickGate::kRefused, "NoActionYet "},
        {"the lower left seed", 22, 18, 10200, ClickGate::kRefused, "NoActionYet "},
        {"the upper right seed, next", 25, 17, 10300, ClickGate::kDirect, ""},
        {"it again, a double click", 24, 16, 10500, ClickGate::kRefused, ""},
        {"the lower left seed, next now", 22, 19, 11500, ClickGate::kDirect, ""},
        {"the upper left seed, ordered", 22, 16, 12500, ClickGate::kRefused, "NoActionYet "},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.what);
        hud.calls.clear();
        window->clock.gameClock = c.at;
        EXPECT_EQ(Click(c.x, c.y), c.gate);
        EXPECT_EQ(AllWarnings(), c.answer);
        EXPECT_TRUE(CTutorialRun::Instance().keptClicks.empty());
    }
}

// The hover mark shows a refusal where the tutorial refuses the click,
// now and once the orders given are done: a seed of the bed the step does
// not take next, a hole a seed packet being fetched will not sow first,
// any cell in a step of buttons. Not where a kept click may be taken once
// the order is done, nor outside the tutorial.
TEST_F(TutorialQuickHandTest, TheMarkRefusesWhereTheTutorialRefusesTheClick) {
    const struct {
        const char* what;
        const char* step;
        int32_t required, x, y;  // the step's first target
        int32_t ordered;         // targets ordered, the gardener at work
        int32_t cx, cy;          // the cell under the mark
        bool refused;
    } cases[] = {
        {"the arrow's seed", "WaterFourSeeds", 4, 22, 16, 0, 23, 17, false},
        {"another seed", "WaterFourSeeds", 4, 22, 16, 0, 24, 16, true},
        {"the next seed while he waters", "WaterFourSeeds", 4, 22, 16, 1, 24, 16, false},
        {"a seed ordered", "WaterFourSeeds", 4, 22, 16, 1, 22, 16, true},
        {"a seed after the next", "WaterFourSeeds", 4, 22, 16, 1, 22, 18, true},
        {"the first hole while the seeds are fetched", "SeedFourHoles", 5, 18, 18, 1, 22, 16, false},
        {"the second hole then", "SeedFourHoles", 5, 18, 18, 1, 24, 16, true},
        {"the lawn after the step's one hole", "DigOneHole", 1, 22, 16, 1, 30, 30, false},
        {"the lawn in the hand's step", "UseDrag", 3, 17, 25, 0, 17, 25, true},
        {"the lawn in the last step", "HowToPlay", 0, 17, 25, 0, 30, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTutorialRun::Reset();
        At(c.step, c.required, c.x, c.y);
        if (c.ordered) {
            AtWork();
            ASSERT_EQ(Click(c.x, c.y), ClickGate::kDirect);
        }
        EXPECT_EQ(tutorial::RefusesClickOn(*window, window->grid.GetCell(c.cx, c.cy)), c.refused);
    }
    window->tutorial.on = false;
    EXPECT_FALSE(tutorial::RefusesClickOn(*window, window->grid.GetCell(24, 16)));
}

}  // namespace
