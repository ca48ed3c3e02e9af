// Irrigation: its range, hooking and unhooking plants, and its wait, drop
// and play cycle under the garden's clock.
#include <gtest/gtest.h>

#include <map>

#include "game/shell/QuelSprite.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CPlantHooks.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/game/world/fakes/TestItem.h"
#include "tests/game/world/items/ItemsFixture.h"

namespace {

using worldtest::TestItem;

// Irrigation counts the fake plant hooks keep per plant.
std::map<const CItem*, int> gCounts;

// Every test starts with cleared per-plant counts and hooks that count attach and detach calls for
// each plant.
class IrrigationTest : public worldtest::ItemsFixture {
protected:
    IrrigationTest() {
        gCounts.clear();
        // An attach always succeeds because counts start at 0. A detach fails only if it drives a
        // plant's count below zero.
        CPlantHooks::Get().attachIrrigation = [](CItem* plant, CItemBuild*) { return ++gCounts[plant] > 0; };
        CPlantHooks::Get().detachIrrigation = [](CItem* plant, CItemBuild*) { return --gCounts[plant] >= 0; };
    }
    // Puts a class 2 test item and marks its 2 x 2 cells from (x,y) as that plant with size 40.
    // The irrigation reads the plant from these cells.
    TestItem* Plant(int32_t category, int32_t id, int32_t x, int32_t y, int32_t stage = 1) {
        auto* plant = Put(new TestItem(2, category, id), x, y);
        plant->stage = stage;
        for (int32_t cx = x; cx <= x + 1; ++cx)
            for (int32_t cy = y; cy <= y + 1; ++cy) {
                Cell(cx, cy)->occClass = 2;
                Cell(cx, cy)->occCategory = category;
                Cell(cx, cy)->occId = id;
                Cell(cx, cy)->occSize = 40;
            }
        return plant;
    }
    // Both ends of each timing pair are set equal, so wait, drop and play are fixed. CreateSprites
    // then runs again with these values to hook the plants in range.
    CItemBuild* Irrigation(int32_t x, int32_t y, int32_t wait = 100, int32_t drop = 200, int32_t play = 300) {
        auto* irrigation = Put(new CItemBuild(31, 55), x, y);
        irrigation->values.irrigationWait = {wait, wait};
        irrigation->values.irrigationDrop = {drop, drop};
        irrigation->values.irrigationPlay = {play, play};
        irrigation->CreateSprites(Cell(x, y));
        return irrigation;
    }
    static TString Phase(CItemBuild* irrigation) { return irrigation->sprite->GetAnimation(); }
};

// With no plants around, the irrigation starts in "Irrigation_Drop" and does not run.
TEST_F(IrrigationTest, RangeNearTheLeftEdge) {
    auto* irrigation = Irrigation(3, 20);
    EXPECT_EQ(Phase(irrigation), TString("Irrigation_Drop"));
    EXPECT_FALSE(irrigation->irrigationRunning) << "no plants: it rests";
    for (int32_t x = 0; x < 12; ++x)
        for (int32_t y = 14; y <= 26; ++y) {
            // From (3,20), the cells that take the irrigation are in columns 3, 5 and 7 on even
            // rows 16 to 24, except its own cell. No cell left of column 3 takes it.
            const bool inRange = (x == 5 || x == 7 || (x == 3 && y != 20)) && y >= 16 && y <= 24 && y % 2 == 0;
            EXPECT_EQ(Cell(x, y)->irrigators.size(), inRange ? 1u : 0u) << x << "," << y;
        }
    // The irrigation's cells cost 103 on layer 1, 13 on layer 2 and 100 on layer 0.
    EXPECT_EQ(Cost(3, 20, 1), 103);
    EXPECT_EQ(Cost(4, 21, 2), 13);
    EXPECT_EQ(Cost(3, 20, 0), 100);

    irrigation->ClearIrrigationArea(Cell(3, 20), grid, true);
    for (int32_t x : {3, 5, 7})
        for (int32_t y = 16; y <= 24; y += 2) EXPECT_TRUE(Cell(x, y)->irrigators.empty());
}

// From (20,20) the irrigation hooks the flower and the stage 3 bush, but not the grass, the orchid
// or the plant at x=30. Its first deadline is the clock plus the 100 wait.
TEST_F(IrrigationTest, HooksThePlantsInRangeButNotGrassOrOrchids) {
    auto* flower = Plant(20, 82, 20, 18);
    auto* grown = Plant(22, 100, 24, 23, 3);  // stands one row below its tile
    auto* grass = Plant(23, 110, 16, 20);
    auto* orchid = Plant(24, 120, 18, 22);
    auto* far = Plant(20, 80, 30, 20);
    auto* first = Irrigation(20, 20);
    EXPECT_EQ(first->irrigatedPlants, 2);
    EXPECT_TRUE(first->irrigationRunning);
    EXPECT_EQ(gCounts[flower], 1);
    EXPECT_EQ(gCounts[grown], 1);
    EXPECT_EQ(gCounts.count(grass) + gCounts.count(orchid) + gCounts.count(far), 0u);
    EXPECT_EQ(first->irrigationDeadline, state.clock.gameClock + 100) << "the first wait";

    auto* second = Irrigation(22, 14);
    EXPECT_EQ(gCounts[flower], 2) << "in range of both";
    // Clearing the second irrigation's area detaches the shared flower, taking its count from 2 to
    // 1. It leaves that irrigation with no plants, not running and not idle.
    EXPECT_TRUE(second->ClearIrrigationArea(Cell(22, 14), grid, true));
    EXPECT_EQ(gCounts[flower], 1);
    EXPECT_EQ(second->irrigatedPlants, 0);
    EXPECT_FALSE(second->irrigationRunning);
    EXPECT_FALSE(second->irrigationIdle);
}

TEST_F(IrrigationTest, ATreeOnBlockedGroundIsUnhookedToo) {
    auto* tree = Plant(21, 90, 20, 16);
    // The tree's cells are stamped with cost 12 on all three layers. It is hooked anyway, and
    // clearing the area still detaches it.
    for (int32_t layer = 0; layer < 3; ++layer) CPathManager::StampFootprint(20, 16, Cell(20, 16), 12, layer);
    auto* irrigation = Irrigation(20, 20);
    EXPECT_EQ(gCounts[tree], 1);
    EXPECT_TRUE(irrigation->ClearIrrigationArea(Cell(20, 20), grid, true));
    EXPECT_EQ(gCounts[tree], 0);
    EXPECT_EQ(irrigation->irrigatedPlants, 0);
}

TEST_F(IrrigationTest, PhasesUnderTheGardensClock) {
    worldtest::FakeHudLink hud;
    hud.Install();
    state.clock.gameClock = 1000;
    Plant(20, 80, 22, 20);
    auto* irrigation = Irrigation(20, 20);
    ASSERT_EQ(irrigation->irrigationDeadline, 1100);
    // Worked through with wait 100, drop 200 and play 300 from clock 1000. The deadline is 1100,
    // and nothing changes at exactly 1100. At 1101 it plays until 1101+300=1401 and the HUD gets
    // AddItem. At 1402 it drops until 1602 with RemoveItem. At 1603 it plays until 1903.
    struct Step {
        int32_t clock;
        const char* phase;
        int32_t deadline;
        const char* hudCall;  // null: none
    } steps[] = {
        {1100, "Irrigation_Drop", 1100, nullptr},    // at the deadline: nothing yet
        {1101, "Irrigation_Play", 1401, "AddItem"},  // the wait is over
        {1401, "Irrigation_Play", 1401, nullptr},   {1402, "Irrigation_Drop", 1602, "RemoveItem"},
        {1603, "Irrigation_Play", 1903, "AddItem"},
    };
    for (const Step& s : steps) {
        hud.calls.clear();
        state.clock.gameClock = s.clock;
        irrigation->Update(20, 20, grid);
        EXPECT_EQ(Phase(irrigation), TString(s.phase)) << s.clock;
        EXPECT_EQ(irrigation->irrigationDeadline, s.deadline) << s.clock;
        EXPECT_EQ(hud.calls, s.hudCall ? std::vector<std::string>{s.hudCall} : std::vector<std::string>{}) << s.clock;
    }
    EXPECT_EQ(irrigation->irrigationWater->GetAnimation(), TString("Irrigation_Play"));
    EXPECT_EQ(irrigation->irrigationWater->GetPosition(), irrigation->sprite->GetPosition());

    // The last plant goes: the play phase runs out, then it rests.
    irrigation->irrigatedPlants = 0;
    state.clock.gameClock = 1903;
    irrigation->Update(20, 20, grid);
    EXPECT_TRUE(irrigation->irrigationRunning);
    state.clock.gameClock = 1904;
    hud.calls.clear();
    irrigation->Update(20, 20, grid);
    EXPECT_EQ(Phase(irrigation), TString("Irrigation_Drop"));
    EXPECT_FALSE(irrigation->irrigationRunning);
    EXPECT_TRUE(irrigation->irrigationIdle);
    EXPECT_EQ(irrigation->irrigationWater->GetAnimation(), TString("DoAnim"));
    EXPECT_EQ(hud.calls, std::vector<std::string>{"RemoveItem"});

    // A plant hooking itself up starts it again from its drop phase.
    irrigation->StartIrrigationIfIdle();
    EXPECT_EQ(irrigation->irrigationDeadline, 1904 + 200);
}

// No plant is in range at (40,40), so updates at any clock leave the deadline at 0 and the phase
// at drop.
TEST_F(IrrigationTest, WithoutPlantsItNeverArms) {
    auto* irrigation = Irrigation(40, 40);
    for (int32_t clock : {0, 1000, 100000}) {
        state.clock.gameClock = clock;
        irrigation->Update(40, 40, grid);
    }
    EXPECT_EQ(irrigation->irrigationDeadline, 0);
    EXPECT_FALSE(irrigation->irrigationRunning);
    EXPECT_EQ(Phase(irrigation), TString("Irrigation_Drop"));
}

}  // namespace
