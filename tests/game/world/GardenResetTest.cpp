// The garden's reset list and the singletons it resets: two gardens in one
// process, the second starting fresh; the command queue's release of the
// gardener's states; the install function.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/TLog.h"
#include "game/world/GardenReset.h"
#include "game/world/InstallWorld.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CLakeManager.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/screen/CCamera.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/stats/CStatistics.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/harness/TestHarness.h"

namespace {

using namespace worldtest;

// Every fake link records into the one shared CallLog, so the test can compare the order of calls
// made across all four of them.
class GardenResetTest : public ::testing::Test {
protected:
    // The fakes are given the shared log before Install. SetUp installs them gardener, visitors,
    // animals, hud; the reset order checked later is not simply the reverse of this.
    void SetUp() override {
        InitLog(testharness::TestDir().c_str());
        gardener.shared = visitors.shared = animals.shared = hud.shared = &order;
        gardener.Install();
        visitors.Install();
        animals.Install();
        hud.Install();
    }
    // ResetGarden runs after every test so that singletons a test created (queue, camera, path
    // manager, statistics) do not carry into the next one.
    void TearDown() override {
        ResetGarden();
        // InstallWorld installed the plant hooks: the next test starts without.
        CPlantHooks::Get() = CPlantHooks();
        InitLog(nullptr);
    }
    CallLog order;
    FakeGardenerLink gardener;
    FakeVisitorLink visitors;
    FakeAnimalLink animals;
    FakeHudLink hud;
};

// Both rounds check the same defaults. The first round leaves marks on the queue, the game logic,
// the plant bonus and the path grid, so the second round passes only if ResetGarden restored each
// of them.
TEST_F(GardenResetTest, ASecondGardenStartsFresh) {
    InstallWorld();
    auto* player = reinterpret_cast<CGardenerBase*>(0x40);
    for (int round = 0; round < 2; ++round) {
        CGameWindowState garden;
        garden.gardener = player;
        CCamera::Create();
        CPathManager::Instance();
        CPlayerActionManager* queue = CPlayerActionManager::Instance();
        EXPECT_EQ(queue->gardener, player) << "round " << round;
        EXPECT_EQ(queue->lastIndex, -1);
        EXPECT_EQ(queue->digMode, 1);
        // A cell with no mark holds -1 in its first tool slot; MarkCell(6, 9, ...) below writes
        // into this same cell.
        EXPECT_EQ(queue->toolTable[garden::CellIndex(6, 9)][0], -1) << "round " << round;
        EXPECT_FALSE(CGameLogic::Instance()->undoCurrentRequested) << "round " << round;
        EXPECT_EQ(CPathManager::GetGridValue(20, 20, 1), 100) << "round " << round;
        EXPECT_EQ(garden.grid.GetCell(40, 40)->terrain, 3) << "round " << round;
        // The fixed scenery's 19 road pieces are counted once per garden.
        for (int i = 0; i < 19; ++i) CStatistics::Instance().OnBuildingPlaced(51);
        // The 19 road placements use id 51, while the counter read here is id 30, so after a reset
        // it must read 0 again.
        EXPECT_EQ(CStatistics::Instance().GetById(30), 0) << "round " << round;
        EXPECT_EQ(CItemPlant::Bonus().bonusFlowerCount, 0) << "round " << round;
        EXPECT_FALSE(CItemPlant::Bonus().treeBonusOpen) << "round " << round;
        CLakeManager::Instance();

        // The first garden leaves marks everywhere.
        queue->MarkCell(6, 9, 3, 5);
        // A record is left in the queue so that the reset has to dispose of a non-empty queue.
        queue->records.push_back(new CActionRecord());
        CGameLogic::Instance()->undoCurrentRequested = true;
        CItemPlant::Bonus().bonusFlowerCount = 2;
        CItemPlant::Bonus().treeBonusOpen = true;
        CMapCell single;
        CPathManager::StampFootprint(20, 20, &single, 1, 1);

        // Clearing the log first keeps only the calls made by ResetGarden.
        order.calls.clear();
        ResetGarden();
        EXPECT_EQ(CCamera::Instance(), nullptr);
        // This is asserted before the slice below, so begin() + 4 never runs past the end; any
        // calls after the first four are not checked.
        ASSERT_GE(order.calls.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(order.calls.begin(), order.calls.begin() + 4),
                  (std::vector<std::string>{"Hud.Reset", "Visitors.Reset", "Animals.Reset", "Gardener.Reset"}));
    }
}

// Release must tear down the 13 gardener states in exactly this order. Once the instance is gone,
// a second Release records no calls.
TEST_F(GardenResetTest, ReleasingTheQueueReleasesTheGardenersStatesInOrder) {
    CPlayerActionManager::Instance()->records.push_back(new CActionRecord());
    order.calls.clear();
    CPlayerActionManager::Release();
    EXPECT_EQ(order.calls,
              (std::vector<std::string>{"Wait.ReleaseInstance", "Move.ReleaseInstance", "Pick.ReleaseInstance",
                                        "PickSell.ReleaseInstance", "Drop.ReleaseInstance", "Dig.ReleaseInstance",
                                        "Sow.ReleaseInstance", "Water.ReleaseInstance", "Road.ReleaseInstance",
                                        "Preserve.ReleaseInstance", "Build.ReleaseInstance",
                                        "ChooseDigDrop.ReleaseInstance", "Sell.ReleaseInstance"}));
    order.calls.clear();
    CPlayerActionManager::Release();
    EXPECT_TRUE(order.calls.empty()) << "nothing to release twice";
}

// GetCurrentAction returns records[lastIndex] only while lastIndex is within the records: 1 of 2
// gives records[1], while 5 of 2, and an empty queue, give null.
TEST_F(GardenResetTest, TheQueuesNewestRecord) {
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    EXPECT_EQ(queue->GetCurrentAction(), nullptr);
    queue->records = {new CActionRecord(), new CActionRecord()};
    queue->lastIndex = 1;
    EXPECT_EQ(queue->GetCurrentAction(), queue->records[1]);
    EXPECT_EQ(queue->GetActionCount(), 2);
    queue->lastIndex = 5;
    EXPECT_EQ(queue->GetCurrentAction(), nullptr);
    queue->MarkCell(80, 3, 1, 1);  // outside: ignored
    // MarkCell(x, y, a, b) stores b in the cell's second slot; ClearCell sets the first slot back
    // to -1.
    queue->MarkCell(79, 79, 2, 4);
    EXPECT_EQ(queue->toolTable[garden::CellIndex(79, 79)][1], 4);
    queue->ClearCell(79, 79);
    EXPECT_EQ(queue->toolTable[garden::CellIndex(79, 79)][0], -1);
}

}  // namespace
