// What passes through the gardener's hands: picking tools up (and swapping),
// taking goods at a kiosk, serving a visitor.
#include "game/inhabitants/KioskGoods.h"
#include "game/world/items/ItemCells.h"
#include "tests/game/inhabitants/gardener/GardenerFixture.h"

namespace gardenertest {
namespace {

struct TestVisitor : CVisitorBase {};

class GardenerHands : public GardenerFixture {
public:
    // A tool lying in the cell, on top of what lies there, as the garden
    // places it.
    CItemTool* Lay(int32_t category, int32_t x, int32_t y) {
        auto* tool = new CItemTool(category, 0);
        tool->classCode = CItem::kTool;
        tool->category = category;
        tool->quantity = tool->capacity = 1;
        Put(tool, x, y, Cell(x, y)->item1 ? 2 : 1);
        state.grid.AddGroundTool(tool);
        queue->MarkCell(x, y, 1, 1);
        return tool;
    }
    bool IsGroundTool(const CItem* item) const {
        for (const CItem* listed : state.grid.groundTools)
            if (listed == item) return true;
        return false;
    }
};

TEST_F(GardenerHands, PickingSwapsToolsByTheLayerRule) {
    struct Case {
        const char* ground;  // what lies under the picked tool
        int32_t carriedLayer;
    } cases[] = {{"nothing", 1}, {"hole", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground);
        if (std::string(c.ground) == "hole") Put(new CItemHole(200), 14, 10);
        CItemTool* lying = Lay(19, 14, 10);
        CItemTool* carried = Hold(11);
        Click(14, 10);
        ASSERT_EQ(queue->records.back()->code, kActionPick);
        ASSERT_TRUE(TickUntilIdle());
        EXPECT_EQ(player.carriedItem, lying);
        EXPECT_FALSE(IsGroundTool(lying));
        EXPECT_TRUE(IsGroundTool(carried));
        EXPECT_EQ(c.carriedLayer == 2 ? Cell(14, 10)->item2 : Cell(14, 10)->item1, carried);
        EXPECT_EQ(Cell(14, 10)->occClass, CItem::kTool);
        EXPECT_EQ(Cell(14, 10)->occCategory, 11);
        state.grid.RemoveGroundTool(carried);
        items::ClearLayer(*Cell(14, 10), 0, true);
    }
}

// A tool lying on a hole that is closing, amid other tools: the carried
// tool can be left neither there in exchange nor beside it. Both stay where
// they were, the orders planned for the tool he did not get are called off,
// and the player is told why.
TEST_F(GardenerHands, ASwapWithoutRoomKeepsBothToolsAndSaysWhy) {
    auto* hole = Put(new CItemHole(200), 14, 10);
    CItemTool* lying = Lay(CItemTool::kWateringCan, 14, 10);
    hole->closing = true;
    // No cell within two steps of it is free to set the shovel down on.
    for (int32_t y = 8; y <= 12; ++y)
        for (int32_t x = 12; x <= 16; ++x)
            if (x != 14 || y != 10) Lay(CItemTool::kGarbageBag, x, y);
    CItemTool* shovel = Hold(CItemTool::kShovel);
    ASSERT_NO_FATAL_FAILURE(ClickThenWater(14, 10, 20, 10));
    EXPECT_TRUE(RunWorldUntilIdle());
    EXPECT_EQ(player.carriedItem, shovel);
    EXPECT_EQ(Cell(14, 10)->item2, lying);
    EXPECT_TRUE(IsGroundTool(lying));
    EXPECT_FALSE(IsGroundTool(shovel));
    EXPECT_EQ(Cell(14, 10)->occClass, CItem::kTool);
    EXPECT_EQ(Cell(14, 10)->occCategory, CItemTool::kWateringCan);
    EXPECT_FALSE(Cell(20, 10)->reserved);
    EXPECT_TRUE(Logged("SetWarningKey(SwapNoRoom)"));
}

// The can to fetch is moved away before the gardener gets there, or he
// reaches it holding something else than the swap was planned with: he
// picks nothing up, and the watering planned with it is called off with a
// word naming the tool, not carried out with what he still holds.
TEST_F(GardenerHands, APickUpNotAsPlannedCallsOffTheOrdersPlannedWithIt) {
    for (const bool canGone : {true, false}) {
        SCOPED_TRACE(canGone ? "the can moved away" : "a shovel in hand instead of the bricks");
        hud.calls.clear();
        hud.messages.orderWords.clear();
        CItemTool* can = Lay(CItemTool::kWateringCan, 14, 10);
        CItemTool* held = Hold(CItemTool::kBricks);
        ASSERT_NO_FATAL_FAILURE(ClickThenWater(14, 10, 20, 10));
        CItemPlant* flower = dynamic_cast<CItemPlant*>(Cell(20, 10)->item1);
        if (canGone) {
            Cell(14, 10)->item1 = nullptr;
            state.grid.RemoveGroundTool(can);
            delete can;
        } else {
            held = Hold(CItemTool::kShovel);
        }
        EXPECT_TRUE(RunWorldUntilIdle());
        EXPECT_EQ(player.carriedItem, held);
        EXPECT_FALSE(flower->watered);
        EXPECT_FALSE(Cell(20, 10)->reserved);
        EXPECT_TRUE(LoggedPrefix(canGone ? "SetWarningKey(ToolGone, " : "SetWarningKey(HandsNotAsPlanned, "));
        EXPECT_EQ(hud.messages.orderWords.size(), 1u);
        if (!canGone) {
            EXPECT_EQ(Cell(14, 10)->item1, can) << "left lying where it was";
            EXPECT_TRUE(IsGroundTool(can));
        }
        state.grid.groundTools.clear();
        for (int32_t i = 0; i < garden::kCellCount; ++i) items::ClearLayer(grid[i], 0, true);
    }
}

// A tool put down or swapped in stays what the cell names once it lies
// there, whatever happens to the order afterwards (the whole queue called
// off, or the running order undone while the gardener still bends): the
// next click on it picks it up, and nothing put down later covers it.
TEST_F(GardenerHands, AToolLaidDownStaysReachableWhenItsOrderIsCalledOff) {
    for (const char* order : {"drop", "swap"})
        for (bool cancelAll : {true, false}) {
            SCOPED_TRACE(std::string(order) + (cancelAll ? ", queue cancelled" : ", order undone"));
            CItemTool* can = Hold(CItemTool::kWateringCan);
            CItemTool* bag = nullptr;
            if (std::string(order) == "swap") bag = Lay(CItemTool::kGarbageBag, 14, 10);
            StandAt(14, 10);
            Click(14, 10);
            for (int32_t i = 0; i < 400 && player.carriedItem != bag; ++i) Tick();
            ASSERT_EQ(Cell(14, 10)->item1, can);
            if (cancelAll)
                queue->CancelQueued(grid, true);
            else
                queue->UndoCurrentAction(grid);
            ASSERT_TRUE(RunWorldUntilIdle());
            EXPECT_EQ(Cell(14, 10)->occClass, CItem::kTool);
            EXPECT_EQ(Cell(14, 10)->occCategory, CItemTool::kWateringCan);
            // The can is picked up by a click on it.
            delete player.carriedItem;
            player.carriedItem = nullptr;
            Click(14, 10);
            ASSERT_FALSE(queue->records.empty());
            EXPECT_EQ(queue->records.back()->code, kActionPick);
            EXPECT_TRUE(RunWorldUntilIdle());
            EXPECT_EQ(player.carriedItem, can);
            state.grid.groundTools.clear();
            for (int32_t i = 0; i < garden::kCellCount; ++i) items::ClearLayer(grid[i], 0, true);
        }
}

// A sprout, seeds or bricks in hand and a click on the shovel lying on a
// hole that is closing: what he carries cannot lie there, so he sets it
// down on the nearest free cell beside him, in sight, takes the shovel and
// says so. The set-down item lies in the garden like any other tool: a
// click takes it again.
TEST_F(GardenerHands, ASwapSetsDownWhatCannotLieWhereTheToolLay) {
    for (int32_t category : {CItemTool::kSprouts, CItemTool::kSeeds, CItemTool::kBricks}) {
        SCOPED_TRACE(category);
        auto* hole = Put(new CItemHole(216), 14, 10);
        CItemTool* shovel = Lay(CItemTool::kShovel, 14, 10);
        hole->closing = true;
        CItemTool* carried = Hold(category, category == CItemTool::kSprouts ? 33 : 25);
        Click(14, 10);
        ASSERT_EQ(queue->records.back()->code, kActionPick);
        ASSERT_TRUE(RunWorldUntilIdle());
        EXPECT_EQ(player.carriedItem, shovel);
        EXPECT_EQ(Cell(14, 10)->item2, nullptr);
        // The nearest free cell beside the gardener, who stands on the
        // shovel's cell.
        CMapCell* beside = nullptr;
        for (CMapCell* cell : {Cell(13, 10), Cell(15, 10), Cell(14, 9), Cell(14, 11)})
            if (cell->GetItem(0) == carried) beside = cell;
        ASSERT_NE(beside, nullptr);
        EXPECT_TRUE(IsGroundTool(carried));
        EXPECT_EQ(beside->occClass, CItem::kTool);
        EXPECT_EQ(beside->occCategory, category);
        EXPECT_FALSE(Logged("SetWarningKey(SwapNoRoom)"));
        EXPECT_TRUE(LoggedPrefix("SetWarningKey(SetDownBeside, "));
        // A click on it takes it back (the shovel goes down in its place).
        hud.messages.warningShown = false;
        Click(beside->column, beside->row);
        ASSERT_FALSE(queue->records.empty());
        EXPECT_EQ(queue->records.back()->code, kActionPick);
        ASSERT_TRUE(RunWorldUntilIdle());
        EXPECT_EQ(player.carriedItem, carried);
        EXPECT_EQ(beside->GetItem(0), shovel);
        hud.calls.clear();
        state.grid.groundTools.clear();
        for (int32_t i = 0; i < garden::kCellCount; ++i) items::ClearLayer(grid[i], 0, true);
        StandAt(10, 10);
    }
}

// Two orders on one cell queued at once: the second plans the cell from
// what the first leaves there. Carrying out the first keeps the second's
// plan in the cell's record (clicks in between see the queue's end), and
// the second is carried out: a tool swapped and swapped back, a tool put
// down and picked up again. Before, the first wrote what it put down over
// the second's plan, so the swap back found its own plan in the way: the
// shovel was set down beside, the can stayed in hand, the second order
// found nothing to take.
TEST_F(GardenerHands, AToolPutDownKeepsWhatALaterOrderPlannedInItsCell) {
    const struct {
        const char* what;
        bool swap;         // the can lies in the cell, the shovel in hand; else the can in hand
        int32_t midClass;  // the cell's record while the first order's result is in hand
        int32_t midCategory;
    } cases[] = {
        {"swapped and swapped back", true, CItem::kTool, CItemTool::kWateringCan},
        {"put down and picked up again", false, CMapCell::kEmpty, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CItemTool* can = c.swap ? Lay(CItemTool::kWateringCan, 14, 10) : Hold(CItemTool::kWateringCan);
        CItemTool* held = c.swap ? Hold(CItemTool::kShovel) : can;
        StandAt(14, 10);
        Click(14, 10);
        Click(14, 10);
        ASSERT_EQ(queue->records.size(), 2u);
        CItem* midway = c.swap ? can : nullptr;
        for (int32_t i = 0; i < 400 && player.carriedItem != midway; ++i) Tick();
        ASSERT_EQ(player.carriedItem, midway);
        EXPECT_EQ(Cell(14, 10)->occClass, c.midClass);
        EXPECT_EQ(Cell(14, 10)->occCategory, c.midCategory);
        ASSERT_TRUE(RunWorldUntilIdle());
        EXPECT_EQ(player.carriedItem, held);
        EXPECT_EQ(Cell(14, 10)->GetItem(0), c.swap ? can : nullptr);
        EXPECT_EQ(Cell(14, 10)->occClass, c.midClass);
        EXPECT_EQ(Cell(14, 10)->occCategory, c.midCategory);
        EXPECT_FALSE(LoggedPrefix("SetWarningKey("));
        hud.calls.clear();
        state.grid.groundTools.clear();
        for (int32_t i = 0; i < garden::kCellCount; ++i) items::ClearLayer(grid[i], 0, true);
    }
}

// Goods in hand (they cannot lie in the garden) go back to the kiosk that
// sells them when the gardener takes up a tool or puts them down: the
// player is told which kiosk has them again (before, they vanished without
// a word).
TEST_F(GardenerHands, GoodsPutAsideGoBackToTheirKioskWithAWord) {
    const struct {
        const char* order;
        int32_t goods;
        int32_t kiosk;  // the kiosk the warning names
    } cases[] = {
        {"a tool picked up", 24, 61},
        {"put down", 23, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        hud.calls.clear();
        hud.messages.warningShown = false;
        Hold(c.goods);
        StandAt(14, 10);
        CItemTool* lying = nullptr;
        if (std::string(c.order) == "put down") {
            auto* record = new CActionRecord();
            record->code = kActionDrop;
            record->cell = Cell(14, 10);
            record->carriedDesc = {CItem::kTool, c.goods, 0, 1, 1};
            queue->records.push_back(record);
            queue->currentRecord = record;
            queue->recordStarted = true;
            queue->state = CActionDrop::Instance();
        } else {
            lying = Lay(CItemTool::kShovel, 14, 10);
            Click(14, 10);
        }
        for (int32_t i = 0; i < 400 && player.carriedItem != lying; ++i) Tick();
        EXPECT_EQ(player.carriedItem, lying);
        EXPECT_EQ(Cell(14, 10)->GetItem(0), nullptr);
        EXPECT_EQ(Cell(14, 10)->occClass, CMapCell::kEmpty);
        EXPECT_EQ(queue->toolTable[garden::CellIndex(14, 10)][0], -1);
        EXPECT_TRUE(LoggedPrefix("SetWarningKey(GoodsBack, "));
        EXPECT_EQ(kioskgoods::KioskIdOfCarried(c.goods), c.kiosk);
        delete player.carriedItem;
        player.carriedItem = nullptr;
        queue->state = nullptr;
        queue->ClearRecords();
        queue->currentRecord = nullptr;
    }
}

TEST_F(GardenerHands, GoodsAtAKioskWithAToolInHand) {
    auto* kiosk = new CItemBuild(33, 61);
    Put(kiosk, 20, 10);
    CItemTool* shovel = Hold(11);
    Click(20, 10);
    ASSERT_EQ(queue->records.back()->code, kActionTakeGoods);
    CMapCell* putDown = CActionPickSell::Instance()->GetFirstTarget();
    ASSERT_TRUE(putDown);
    ASSERT_TRUE(TickUntilIdle());
    ASSERT_TRUE(player.carriedItem);
    EXPECT_EQ(player.carriedItem->category, 24);
    EXPECT_EQ(putDown->GetItem(0), shovel);
    EXPECT_TRUE(CActionPickSell::Instance()->targets.empty());
    // The goods did not stay in the garden's first cell.
    EXPECT_EQ(Cell(0, 0)->GetItem(0), nullptr);
}

TEST_F(GardenerHands, GoodsOfEachKioskAndNoneElsewhere) {
    const struct { int32_t kiosk, goods; } cases[] = {{60, 23}, {61, 24}, {62, 21}, {63, 22}, {64, 0}, {52, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kiosk);
        Cell(20, 10)->occCategory = c.kiosk >= 60 ? 33 : 30;
        Cell(20, 10)->occId = c.kiosk;
        delete player.carriedItem;
        player.carriedItem = nullptr;
        auto* record = new CActionRecord();
        record->code = kActionTakeGoods;
        record->cell = Cell(20, 10);
        queue->records.push_back(record);
        queue->currentRecord = record;
        queue->state = CActionPickSell::Instance();
        queue->Update(grid);
        EXPECT_EQ(player.carriedItem ? player.carriedItem->category : 0, c.goods);
        queue->state = nullptr;
        queue->ClearRecords();
        queue->currentRecord = nullptr;
    }
}

TEST_F(GardenerHands, ASaleSendsTheVisitorAwayContent) {
    TestVisitor visitor;
    Cell(16, 10)->visitor = &visitor;
    visitors.record.awaitingService = true;
    state.grid.visitorTarget = &visitor;
    Hold(23);
    Click(16, 10);
    ASSERT_EQ(queue->records.back()->code, kActionServe);
    ASSERT_TRUE(TickUntilIdle());
    EXPECT_EQ(player.carriedItem, nullptr);
    EXPECT_EQ(visitors.record.wishMode, 8);
    EXPECT_FALSE(visitors.record.awaitingService);
    EXPECT_EQ(state.grid.visitorTarget, nullptr);
    Cell(16, 10)->visitor = nullptr;
}

TEST_F(GardenerHands, ASaleWaitsForTheGardenerToStandAndNeedsAVisitor) {
    CItemTool* goods = Hold(21);
    auto* record = new CActionRecord();
    record->code = kActionServe;
    record->cell = Cell(16, 10);
    queue->records.push_back(record);
    queue->currentRecord = record;
    queue->recordStarted = true;
    queue->state = CActionSell::Instance();
    player.action = CPlayer::kPick;
    queue->Update(grid);
    // Still busy: only his action goes back to standing.
    EXPECT_EQ(queue->state, CActionSell::Instance());
    EXPECT_EQ(player.action, CPlayer::kStand);
    queue->Update(grid);
    // Nobody waits in the cell: the goods stay in hand.
    EXPECT_EQ(queue->state, CActionWait::Instance());
    EXPECT_EQ(player.carriedItem, goods);
    EXPECT_FALSE(queue->recordStarted);
}

}  // namespace
}  // namespace gardenertest
