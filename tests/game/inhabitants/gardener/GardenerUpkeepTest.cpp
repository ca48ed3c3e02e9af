// Upkeep: watering, refilling the can, emptying the bag, collecting litter,
// cleaning statues and repairing roads.
#include "engine/foundation/TLog.h"
#include "game/shell/QuelSprite.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/ItemCells.h"
#include "tests/game/inhabitants/gardener/GardenerFixture.h"

namespace gardenertest {
namespace {

class GardenerUpkeep : public GardenerFixture {
public:
    // A record of the code for the cell, as the builder makes it, with the
    // gardener already there.
    CActionRecord* Queue(int32_t code, CMapCell* cell) {
        auto* record = new CActionRecord();
        record->code = code;
        record->cell = cell;
        record->clickPos = garden::CellCentre(cell->column, cell->row);
        if (const CItem* top = cell->GetItem(0)) record->targetDesc = CItemDesc{top->classCode, top->category, top->id};
        if (const CItem* tool = player.carriedItem) record->carriedDesc = CItemDesc{1, tool->category, tool->id};
        queue->records.push_back(record);
        queue->lastIndex = queue->currentIndex = 0;
        queue->currentRecord = record;
        queue->recordStarted = true;
        player.arrived = true;
        queue->state = CActionWait::Instance();
        CActionWait::Instance()->Enter(&player, cell);
        return record;
    }
};

TEST_F(GardenerUpkeep, WateringATreeVersusAnIrrigatedPlant) {
    struct Case {
        int32_t category, id;
        bool irrigated;
        int32_t action;
        bool watered;
    } cases[] = {
        {21, 90, false, CPlayer::kWaterUp, true},
        {20, 80, true, CPlayer::kWaterDown, false},
        {20, 80, false, CPlayer::kWaterDown, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        CItemPlant* plant = Plant(c.category, c.id, 14, 10, 3);
        plant->irrigated = c.irrigated;
        CItemTool* can = Hold(19, 0, 3, 5);
        Queue(kActionWaterPlant, Cell(14, 10));
        player.bodyRunning = true;
        Tick();  // dispatched
        Tick();  // the work begins
        EXPECT_EQ(queue->state, CActionPreserve::Instance());
        EXPECT_EQ(player.action, c.action);
        EXPECT_EQ(plant->watered, c.watered);
        EXPECT_EQ(can->state, CItemTool::kUseOne);
        EXPECT_TRUE(can->updatePending);
        player.bodyRunning = false;
        ASSERT_TRUE(TickUntilIdle());
        EXPECT_EQ(player.carriedItem, can);
        items::ClearLayer(*Cell(14, 10), 0, true);
    }
}

// A watering order queued while the can still held water, reached with the
// can dry: the plant stays thirsty, the gardener keeps the can and the player
// hears why, even while another warning shows.
// A daisy is named by the cell it was sown in all its life: watered as a
// seed in its tile's top row and again, grown, where it stands one row
// lower, the log names the same cell both times.
TEST_F(GardenerUpkeep, AWateredDaisyIsLoggedByTheCellItWasSownIn) {
    InitLog(testharness::TestDir().c_str());
    CItemPlant* daisy = Plant(20, 80, 14, 10, 1);
    const struct {
        int32_t stage, row;  // the daisy's stage and the row that holds it
    } waterings[] = {{1, 10}, {5, 11}};
    for (const auto& w : waterings) {
        SCOPED_TRACE(w.stage);
        if (w.row != 10) {
            Cell(14, w.row)->SetItem(daisy, 1);
            Cell(14, 10)->item1 = nullptr;
        }
        daisy->stage = w.stage;
        daisy->watered = false;
        Hold(19, 0, 3, 5);
        Queue(kActionWaterPlant, Cell(14, w.row));
        player.bodyRunning = true;
        Tick();  // dispatched
        Tick();  // the work begins
        EXPECT_TRUE(daisy->watered);
        player.bodyRunning = false;
        ASSERT_TRUE(TickUntilIdle());
    }
    const std::string log = testharness::ReadFile(GetLogPath().CStr());
    InitLog(nullptr);
    const std::string line = "Watering: flower 80 at cell (14, 10) watered";
    size_t lines = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++lines;
    EXPECT_EQ(lines, 2u) << log;
}

TEST_F(GardenerUpkeep, AnOrderReachingAnEmptyCanWarns) {
    worldtest::FakeMessageLink messages;
    messages.Install();
    for (const bool alreadyWarning : {false, true}) {
        SCOPED_TRACE(alreadyWarning);
        messages.calls.clear();
        messages.warningShown = alreadyWarning;
        CItemPlant* plant = Plant(20, 80, 14, 10, 3);
        CItemTool* can = Hold(19, 0, 0, 5);
        Queue(kActionWaterPlant, Cell(14, 10));
        ASSERT_TRUE(TickUntilIdle());
        EXPECT_FALSE(plant->watered);
        EXPECT_EQ(player.carriedItem, can);
        EXPECT_TRUE(messages.warningShown);
        EXPECT_EQ(messages.calls, std::vector<std::string>{"SetWarningKey(WateringCanEmpty)"});
        EXPECT_EQ(messages.orderWords.back(), "WateringCanEmpty") << "an order's word, over a tap's";
        items::ClearLayer(*Cell(14, 10), 0, true);
    }
}

TEST_F(GardenerUpkeep, RefillingFillsTheCanAtTheStartOfTheClip) {
    auto* well = new CItemBuild(30, 56);
    Put(well, 14, 10);
    CItemTool* can = Hold(19, 0, 0, 5);
    Queue(kActionRefill, Cell(14, 10));
    player.bodyRunning = true;
    Tick();
    Tick();
    EXPECT_EQ(player.action, CPlayer::kRefill);
    EXPECT_EQ(can->quantity, 5);
    EXPECT_EQ(can->state, CItemTool::kFull);
    player.bodyRunning = false;
    EXPECT_TRUE(TickUntilIdle());
}

TEST_F(GardenerUpkeep, TheBagGoesOnceTheCansClipEnds) {
    auto* can = new CItemBuild(30, 53);
    Put(can, 14, 10);
    Hold(16, 0, 4, 4);
    Queue(kActionEmptyBag, Cell(14, 10));
    player.bodyRunning = true;
    player.otherRunning = true;
    Tick();
    Tick();
    EXPECT_EQ(player.action, CPlayer::kThrowGarbage);
    EXPECT_EQ(player.carriedItem->state, CItemTool::kEmpty);
    player.bodyRunning = false;
    Tick();
    Tick();
    EXPECT_EQ(queue->state, CActionWater::Instance());  // the can still plays
    ASSERT_TRUE(player.carriedItem);
    player.otherRunning = false;
    Tick();
    EXPECT_EQ(player.carriedItem, nullptr);
    EXPECT_TRUE(TickUntilIdle());
}

TEST_F(GardenerUpkeep, ACanRemovedMidThrowEndsTheWait) {
    auto* can = new CItemBuild(30, 54);
    Put(can, 14, 10);
    Hold(16, 0, 4, 4);
    Queue(kActionEmptyBag, Cell(14, 10));
    player.otherRunning = true;  // the can's clip would never end
    Tick();
    Tick();
    items::ClearLayer(*Cell(14, 10), 0, true);
    EXPECT_TRUE(TickUntilIdle(5));
    EXPECT_EQ(player.carriedItem, nullptr);
}

// A refill or an emptying reached that cannot be carried out says why:
// the well or the trash can went, or the can or the bag is no longer in
// his hands. What he holds is left as it was.
TEST_F(GardenerUpkeep, ARefillOrAnEmptyingThatCannotBeDoneSaysWhy) {
    const struct {
        const char* what;
        int32_t code, place;
        bool placeGone;
        int32_t heldOnArrival;  // the tool then: the order's own, another (bricks) or none (0)
        const char* warning;
    } cases[] = {
        {"the well went", kActionRefill, 56, true, 19, "TargetGone"},
        {"bricks in hand instead of the can", kActionRefill, 56, false, 14, "NoCanInHand"},
        {"the trash can went", kActionEmptyBag, 53, true, 16, "TargetGone"},
        {"the bag went", kActionEmptyBag, 53, false, 0, "NoBagInHand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hud.calls.clear();
        hud.messages.orderWords.clear();
        Put(new CItemBuild(30, c.place), 14, 10);
        const int32_t tool = c.code == kActionRefill ? 19 : 16;
        Hold(tool, 0, c.code == kActionRefill ? 0 : 4, 4);
        Queue(c.code, Cell(14, 10));
        if (c.placeGone) items::ClearLayer(*Cell(14, 10), 0, true);
        if (c.heldOnArrival == 0) {
            delete player.carriedItem;
            player.carriedItem = nullptr;
        } else if (c.heldOnArrival != tool) {
            Hold(c.heldOnArrival, 0, 2, 3);
        }
        ASSERT_TRUE(TickUntilIdle(10));
        EXPECT_EQ(hud.messages.orderWords, std::vector<std::string>{c.warning});
        if (auto* held = dynamic_cast<CItemTool*>(player.carriedItem)) {
            EXPECT_EQ(held->category, c.heldOnArrival);
            EXPECT_FALSE(held->updatePending);
        }
        items::ClearLayer(*Cell(14, 10), 0, true);
    }
}

TEST_F(GardenerUpkeep, LitterGoesThroughPreservePickPreserve) {
    auto* litter = new CItemGarbage(50);
    Put(litter, 14, 10);
    CItemTool* bag = Hold(16, 0, 1, 4);
    Queue(kActionPickLitter, Cell(14, 10));
    std::vector<CState*> states;
    for (int i = 0; i < 10 && queue->state; ++i) {
        if (states.empty() || states.back() != queue->state) states.push_back(queue->state);
        Tick();
    }
    EXPECT_EQ(states,
              (std::vector<CState*>{CActionWait::Instance(), CActionPreserve::Instance(), CActionPick::Instance(),
                                    CActionPreserve::Instance(), CActionWait::Instance()}));
    EXPECT_EQ(Cell(14, 10)->GetItem(0), nullptr);
    EXPECT_TRUE(Logged("ForgetItem"));
    EXPECT_EQ(bag->state, CItemTool::kAddOne);
    EXPECT_TRUE(bag->updatePending);
    EXPECT_EQ(player.carriedItem, bag);
    EXPECT_FALSE(CActionPreserve::litterHandedOver);
}

TEST_F(GardenerUpkeep, AFullBagCollectsNothing) {
    auto* litter = new CItemGarbage(51);
    Put(litter, 14, 10);
    Hold(16, 0, 4, 4);
    Queue(kActionPickLitter, Cell(14, 10));
    ASSERT_TRUE(TickUntilIdle(10));
    EXPECT_EQ(Cell(14, 10)->GetItem(0), litter);
}

// An upkeep order that finds nothing to do where it was given, or a bag
// that filled up on the way, ends with its reason, never silently.
TEST_F(GardenerUpkeep, AnUpkeepOrderThatCannotBeDoneSaysWhy) {
    struct Case {
        const char* what;
        int32_t code;
        int32_t tool, quantity, capacity;
        const char* warning;
    };
    const Case cases[] = {
        {"litter reached with a full bag", kActionPickLitter, 16, 4, 4, "SetWarningKey(GarbageBagFull)"},
        {"litter gone before he came", kActionPickLitter, 16, 1, 4, "SetWarningKey(NoAction)"},
        {"statue gone before he came", kActionClean, 15, 1, 1, "SetWarningKey(NoAction)"},
        {"road mended before he came", kActionRepairRoad, 14, 2, 3, "SetWarningKey(NoAction)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hud.calls.clear();
        hud.messages.warningShown = false;
        CItem* target = nullptr;
        if (c.code == kActionPickLitter)
            target = new CItemGarbage(50);
        else
            target = new CItemBuild(c.code == kActionClean ? 30 : 31, c.code == kActionClean ? 47 : 51);
        Put(target, 14, 10);
        if (auto* road = dynamic_cast<CItemBuild*>(target); road && c.code == kActionRepairRoad) road->broken = true;
        CItemTool* tool = Hold(c.tool, 0, c.quantity, c.capacity);
        Queue(c.code, Cell(14, 10));
        // What happened on the way.
        if (c.code == kActionRepairRoad)
            static_cast<CItemBuild*>(target)->broken = false;
        else if (c.quantity != c.capacity || c.code == kActionClean)
            items::ClearLayer(*Cell(14, 10), 1, true);
        ASSERT_TRUE(TickUntilIdle(10));
        EXPECT_TRUE(Logged(c.warning));
        EXPECT_EQ(player.carriedItem, tool);
        EXPECT_FALSE(tool->updatePending);
        items::ClearLayer(*Cell(14, 10), 1, true);
    }
}

// A mending order reached after the pile ran out (it went with its last
// brick, or is empty in his hands): the path stays broken and the player
// hears that the bricks are used up (the order ended without a word).
TEST_F(GardenerUpkeep, AMendingWhoseBricksRanOutOnTheWaySaysTheyAreUsedUp) {
    for (const bool keepsEmptyPile : {false, true}) {
        SCOPED_TRACE(keepsEmptyPile ? "an empty pile in hand" : "no pile in hand");
        hud.calls.clear();
        hud.messages.warningShown = false;
        auto* road = new CItemBuild(31, 51);
        Put(road, 14, 10);
        road->broken = true;
        CItemTool* bricks = Hold(14, 0, 1, 6);
        Queue(kActionRepairRoad, Cell(14, 10));
        if (keepsEmptyPile) {
            bricks->quantity = 0;
            bricks->state = CItemTool::kEmpty;
        } else {
            delete player.carriedItem;
            player.carriedItem = nullptr;
        }
        ASSERT_TRUE(TickUntilIdle(10));
        EXPECT_TRUE(road->broken);
        EXPECT_TRUE(Logged("SetWarningKey(BricksUsedUp)"));
        items::ClearLayer(*Cell(14, 10), 1, true);
    }
}

TEST_F(GardenerUpkeep, CleaningAndRepairingResetTheWear) {
    auto* statue = new CItemBuild(30, 47);
    Put(statue, 14, 10);
    statue->stage = 3;
    Hold(15);
    Queue(kActionClean, Cell(14, 10));
    ASSERT_TRUE(TickUntilIdle(10));
    EXPECT_EQ(statue->stage, 1);

    auto* road = new CItemBuild(31, 51);
    Put(road, 18, 10);
    road->broken = true;
    for (int32_t layer = 0; layer < 3; ++layer) CPathManager::StampFootprint(18, 10, Cell(18, 10), 7, layer);
    CItemTool* bricks = Hold(14, 0, 2, 3);
    Queue(kActionRepairRoad, Cell(18, 10));
    ASSERT_TRUE(TickUntilIdle(10));
    EXPECT_FALSE(road->broken);
    EXPECT_EQ(Cost(18, 10, 0), 7);
    EXPECT_EQ(Cost(18, 10, 1), 1);
    EXPECT_EQ(Cost(18, 10, 2), 1);
    EXPECT_EQ(bricks->state, CItemTool::kUseOne);
}

}  // namespace
}  // namespace gardenertest
