// The gardener's command queue and its builder: one row per builder rule,
// the tool prediction, work cells, cancel and undo, reservations, the tree
// tile, and a property run of random clicks, cancels and undos.
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../fakes/TestItem.h"
#include "QueueFixture.h"
#include "game/world/items/CItemBuild.h"

namespace {
using worldtest::QueueFixture;

// The tool put in the gardener's hand through Hold(category, id, quantity, capacity). The rows
// give -1 for quantity and capacity on the shovel (11) and the squeegee (15), and real amounts on
// cans, bags, seeds and bricks.
struct Tool {
    int32_t category, id, quantity, capacity;
};

// One row of BuilderRules. It names a held tool, an optional setup run after the tool is held, the
// clicked cell, the code the newest record must carry and the hand prediction that must follow. An
// optional check then inspects the grid.
struct BuilderRow {
    const char* name;
    Tool tool;
    // May be null; RunRow then clicks on the bare, freshly reset grid.
    std::function<void(QueueFixture&)> setup;
    int32_t x, y;
    int32_t code;
    CItemDesc predicted;  // the predicted tool after the build
    // May be null when the code and the prediction say enough. Some checks also undo what their
    // setup installed.
    std::function<void(QueueFixture&)> check;
};

// Adds the table runner and an occupant assertion to QueueFixture. The builder rows reach
// ExpectOccupant by casting the QueueFixture& they receive back to this class.
class CommandQueueTest : public QueueFixture {
public:
    // The order is fixed: Hold first, then setup, then the click. A setup that turns the tutorial
    // on or lays a hole therefore acts on the same click the row measures.
    void RunRow(const BuilderRow& row) {
        // Every failure inside this row, its lambdas included, is labelled with the row's name.
        SCOPED_TRACE(row.name);
        Hold(row.tool.category, row.tool.id, row.tool.quantity, row.tool.capacity);
        if (row.setup) row.setup(*this);
        Click(row.x, row.y);
        // An ASSERT in a helper returns only from RunRow. When no record was queued, this row
        // stops before Newest() is dereferenced, and the BuilderRules loop goes on with the next
        // row.
        ASSERT_NE(Newest(), nullptr);
        EXPECT_EQ(Newest()->code, row.code);
        EXPECT_EQ(queue->carriedDesc, row.predicted);
        if (row.check) row.check(*this);
    }
    // Compares occClass, occCategory, occId and occSize as one vector, so a mismatch prints all
    // four fields and the cell together.
    void ExpectOccupant(int32_t x, int32_t y, int32_t k, int32_t c, int32_t i, int32_t size) {
        const CMapCell* cell = Cell(x, y);
        EXPECT_EQ((std::vector<int32_t>{cell->occClass, cell->occCategory, cell->occId, cell->occSize}),
                  (std::vector<int32_t>{k, c, i, size}))
            << "cell " << x << "," << y;
    }
};

// A default-constructed description, expected as the prediction when the click leaves the
// gardener's hands empty (a dropped can, an emptied bag).
const CItemDesc kEmptyHands;

// Each row runs on a freshly released queue and a wiped grid, so a hole, reservation or tutorial
// step from one row never reaches the next.
TEST_F(CommandQueueTest, BuilderRules) {
    const BuilderRow rows[] = {
        {"a can put down where he stands",
         {19, 0, 1, 5},
         nullptr,
         40,
         40,
         kActionDrop,
         kEmptyHands,
         [](QueueFixture& f) {
             // Dropping the can writes a 1 x 1 occupant of class 1, category 19 at the gardener's
             // cell. The cell's first tool-table entry keeps 1, the can's quantity in the row's
             // Tool.
             static_cast<CommandQueueTest&>(f).ExpectOccupant(40, 40, 1, 19, 0, 20);
             EXPECT_EQ(f.queue->toolTable[garden::CellIndex(40, 40)][0], 1);
         }},
        {"a shovel where he stands digs",
         {11, 0, -1, -1},
         nullptr,
         40,
         40,
         kActionDig,
         {1, 11, 0, -1, -1},
         [](QueueFixture& f) {
             // The dig rewrites all four cells of the 2 x 2 block at (40, 40), each with size 40,
             // not only the clicked cell.
             for (int32_t x : {40, 41})
                 for (int32_t y : {40, 41}) static_cast<CommandQueueTest&>(f).ExpectOccupant(x, y, 4, 200, 0, 40);
         }},
        {"seeds at quantity 1 sown",
         {12, 25, 1, 5},
         [](QueueFixture& f) { f.Occupy(10, 10, 2, 2, 4, 200, 0, 40); },
         10,
         10,
         kActionSow,
         {0, 0, 0, 0, -1},
         [](QueueFixture& f) { static_cast<CommandQueueTest&>(f).ExpectOccupant(11, 11, 2, 20, 80, 40); }},
        {"a can at quantity 1 waters and stays in hand",
         {19, 0, 1, 5},
         [](QueueFixture& f) { f.Occupy(10, 10, 2, 2, 2, 20, 80, 40); },
         10,
         10,
         kActionWaterPlant,
         {1, 19, 0, 0, 5},
         nullptr},
        {"a full bag on litter walks",
         {16, 0, 3, 3},
         [](QueueFixture& f) { f.Occupy(10, 10, 1, 1, 5, 0, 0, 20); },
         10,
         10,
         kActionWalk,
         {1, 16, 0, 3, 3},
         nullptr},
        {"a full bag on a trash can is emptied",
         {16, 0, 3, 3},
         [](QueueFixture& f) { f.Occupy(10, 10, 2, 2, 3, 31, 53, 40); },
         10,
         10,
         kActionEmptyBag,
         kEmptyHands,
         nullptr},
        {"a bag picks up litter",
         {16, 0, 1, 3},
         [](QueueFixture& f) { f.Occupy(10, 10, 1, 1, 5, 0, 0, 20); },
         10,
         10,
         kActionPickLitter,
         {1, 16, 0, 2, 3},
         nullptr},
        {"the can refilled at the well",
         {19, 0, 0, 5},
         [](QueueFixture& f) { f.Occupy(10, 10, 2, 2, 3, 31, 56, 40); },
         10,
         10,
         kActionRefill,
         {1, 19, 0, 5, 5},
         nullptr},
        {"DigOneHole digs with any tool",
         {19, 0, 1, 5},
         [](QueueFixture& f) {
             // With the tutorial on at the DigOneHole step, a watering can still digs. The check
             // expects size 20 at (10, 10), where a shovel's dig writes 40.
             f.state.tutorial.on = true;
             f.state.SetTutorialStep("DigOneHole");
         },
         10,
         10,
         kActionDig,
         {1, 19, 0, 1, 5},
         [](QueueFixture& f) { static_cast<CommandQueueTest&>(f).ExpectOccupant(10, 10, 4, 200, 0, 20); }},
        {"a tutorial step without digging walks",
         {11, 0, -1, -1},
         [](QueueFixture& f) {
             // A tutorial step other than DigOneHole turns even the shovel's click on bare ground
             // into a walk.
             f.state.tutorial.on = true;
             f.state.SetTutorialStep("Welcome");
         },
         10,
         10,
         kActionWalk,
         {1, 11, 0, -1, -1},
         nullptr},
        {"a shovel digs out high grass",
         {11, 0, -1, -1},
         [](QueueFixture& f) { f.Occupy(10, 10, 2, 2, 2, 23, 111, 40); },
         10,
         10,
         kActionDig,
         {1, 11, 0, -1, -1},
         [](QueueFixture& f) {
             // High grass (category 23, id 111) dug out becomes a hole of class 4, category 200.
             // The cell is flagged digOrdered, and the gardener link's first call is
             // AddBuildTarget.
             static_cast<CommandQueueTest&>(f).ExpectOccupant(10, 10, 4, 200, 0, 40);
             EXPECT_TRUE(f.Cell(10, 10)->digOrdered);
             EXPECT_EQ(f.gardenerLink.calls.front(), "AddBuildTarget");
         }},
        {"a shovel digs out a flower into a 216 hole",
         {11, 0, -1, -1},
         [](QueueFixture& f) { f.Occupy(10, 10, 2, 2, 2, 20, 80, 40); },
         10,
         10,
         kActionDig,
         {1, 11, 0, -1, -1},
         [](QueueFixture& f) { static_cast<CommandQueueTest&>(f).ExpectOccupant(11, 10, 4, 216, 0, 40); }},
        {"bricks lay a road into a hole",
         {14, 0, 1, 5},
         [](QueueFixture& f) {
             // The hole must carry digOrdered for bricks to lay a road into it. The check at 463
             // expects the laying to clear that flag again.
             f.Occupy(10, 10, 2, 2, 4, 200, 0, 40);
             f.Cell(10, 10)->digOrdered = true;
         },
         10,
         10,
         kActionPlant,
         {0, 0, 0, 0, -1},
         [](QueueFixture& f) {
             // The road (class 3, category 31, id 51) covers the block's far corner (11, 11).
             // Laying the last brick of quantity 1 predicts empty hands.
             static_cast<CommandQueueTest&>(f).ExpectOccupant(11, 11, 3, 31, 51, 40);
             EXPECT_FALSE(f.Cell(10, 10)->digOrdered);
         }},
        {"a sprout planted into a hole writes the cross",
         {13, 33, 2, 5},
         [](QueueFixture& f) { f.Occupy(10, 10, 2, 2, 4, 200, 0, 40); },
         10,
         10,
         kActionPlant,
         {1, 13, 33, 1, 5},
         [](QueueFixture& f) {
             // Planting a tree (category 21, id 90) into the 2 x 2 hole at (10, 10)–(11, 11)
             // writes terrain 21 two cells out in line with the block: (8, 10), (10, 8) and (11,
             // 13). The diagonal neighbour (12, 12) stays 0, hence the cross. The sprouts in hand
             // drop from 2 to 1.
             static_cast<CommandQueueTest&>(f).ExpectOccupant(11, 11, 2, 21, 90, 40);
             EXPECT_EQ(f.Cell(8, 10)->terrain, 21);
             EXPECT_EQ(f.Cell(10, 8)->terrain, 21);
             EXPECT_EQ(f.Cell(11, 13)->terrain, 21);
             EXPECT_EQ(f.Cell(12, 12)->terrain, 0);
         }},
        {"squeegee cleans a statue",
         {15, 0, -1, -1},
         [](QueueFixture& f) { f.Occupy(10, 10, 2, 2, 3, 30, 48, 40); },
         10,
         10,
         kActionClean,
         {1, 15, 0, -1, -1},
         nullptr},
        {"a visitor awaiting service is served",
         {21, 0, 1, 1},
         [](QueueFixture& f) {
             // Static, so the pointer stored in the cell outlives the setup lambda. The row's
             // check sets the cell's visitor back to null before the next row wipes the grid.
             static struct : CVisitorBase {
             } visitor;
             f.Cell(10, 10)->visitor = &visitor;
             // The click serves the visitor only while the fixture's visitor record is flagged as
             // awaiting service.
             f.visitors.record.awaitingService = true;
         },
         10,
         10,
         kActionServe,
         {0, 0, 0, 0, -1},
         [](QueueFixture& f) { f.Cell(10, 10)->visitor = nullptr; }},
    };
    // The reset sequence for each row: the queue is released, the gardener link's calls are
    // cleared, every cell's occupant, terrain, digOrdered and reservation count are reset, the
    // tutorial is turned off, and a new queue is fetched.
    for (const BuilderRow& row : rows) {
        // Released before the grid is wiped, so the previous row's records go with their queue.
        CPlayerActionManager::Release();
        gardenerLink.calls.clear();
        for (int32_t i = 0; i < garden::kCellCount; ++i) {
            grid[i].ClearOccupant();
            grid[i].terrain = 0;
            grid[i].digOrdered = false;
            grid[i].reservations = 0;
        }
        state.tutorial.on = false;
        // The fixture's queue pointer is refreshed from Instance() after the Release above, and
        // RunRow reads the queue through it.
        queue = CPlayerActionManager::Instance();
        RunRow(row);
    }
}

// The can holds 1. The first click on the flower waters it and leaves the predicted can at 0, so
// the second click on the same flower has no watering left and falls through to a walk.
TEST_F(CommandQueueTest, AnEmptyCanFallsThroughToAWalk) {
    Hold(19, 0, 1, 5);
    Occupy(10, 10, 2, 2, 2, 20, 80, 40);
    Click(10, 10);
    Click(10, 10);
    EXPECT_EQ(Newest()->code, kActionWalk);
}

// A road flagged awaitingRepair with three bricks in hand. The first click queues the repair and
// clears the flag at once, so the second click finds nothing to repair and queues some other
// command, for 2 records in all.
TEST_F(CommandQueueTest, ASecondRepairClickQueuesNoSecondRepair) {
    auto* road = new CItemBuild(31, 51);
    Cell(10, 10)->SetItem(road, 0);
    Occupy(10, 10, 2, 2, 3, 31, 51, 40);
    road->awaitingRepair = true;
    Hold(14, 0, 3, 5);
    Click(10, 10);
    EXPECT_EQ(Newest()->code, kActionRepairRoad);
    EXPECT_FALSE(road->awaitingRepair);
    Click(10, 10);
    EXPECT_NE(Newest()->code, kActionRepairRoad);
    EXPECT_EQ(queue->GetActionCount(), 2);
}

// With empty hands (Hold(0)), a second walk replaces the first rather than queueing behind it. The
// record moves to (20, 20) with its click position, and (10, 10)'s reservation is released while
// (20, 20) takes one.
TEST_F(CommandQueueTest, TwoWalkClicksMergeIntoOneWalk) {
    Hold(0);
    Click(10, 10);
    Click(20, 20);
    ASSERT_EQ(queue->GetActionCount(), 1);
    EXPECT_EQ(Newest()->cell, Cell(20, 20));
    EXPECT_EQ(Newest()->clickPos, garden::CellCentre(20, 20));
    EXPECT_TRUE(queue->walkMerged);
    EXPECT_TRUE(queue->walkMergedMarker);
    EXPECT_EQ(queue->clickCount, 1);
    EXPECT_EQ(Cell(10, 10)->reservations, 0);
    EXPECT_FALSE(Cell(10, 10)->reserved);
    EXPECT_EQ(Cell(20, 20)->reservations, 1);
}

// Each prediction is read after a further click at (30, 30), so it reflects the queue's plan after
// the queued pick-up or take, not the tool held now.
TEST_F(CommandQueueTest, ThePredictionFollowsPickUpsAndStores) {
    // A can in hand and a queued pick-up of the shovel: the shovel is predicted.
    Hold(19, 0, 2, 5);
    Occupy(10, 10, 1, 1, 1, 11, 0, 20);
    Click(10, 10);
    EXPECT_EQ(Newest()->code, kActionPick);
    ExpectOccupant(10, 10, 1, 19, 0, 20);  // the can is left in exchange
    // The exchange records the can's water, 2, in the first tool-table entry of the cell where the
    // can is left.
    EXPECT_EQ(queue->toolTable[garden::CellIndex(10, 10)][0], 2);
    Click(30, 30);
    EXPECT_EQ(queue->carriedDesc, (CItemDesc{1, 11, 0, -1, -1}));

    // Store goods: the lemonade store gives 24.
    CPlayerActionManager::Release();
    // The queue is refetched after Release so the store case starts with no records and no
    // exchange carried over.
    queue = CPlayerActionManager::Instance();
    Hold(0);
    Occupy(50, 50, 4, 2, 3, 33, 61, 80);
    Click(50, 50);
    EXPECT_EQ(Newest()->code, kActionTakeGoods);
    Click(30, 30);
    EXPECT_EQ(queue->carriedDesc, (CItemDesc{1, 24, 0, 1, 1}));
}

// The bag holds 3 of 3 and is emptied into the trash can (category 31, id 53).
TEST_F(CommandQueueTest, AnEmptiedBagLeavesEmptyHands) {
    Hold(16, 0, 3, 3);
    Occupy(10, 10, 2, 2, 3, 31, 53, 40);
    Click(10, 10);
    Click(30, 30);
    EXPECT_EQ(queue->carriedDesc, kEmptyHands) << "the can it was emptied into is not predicted in hand";
}

// The store spans (50, 50)–(53, 51). Its strip is the left column x 49, the front row y 52 from x
// 49 to 54, and the right column x 54, and the setup fills all three with occupants.
TEST_F(CommandQueueTest, AStoreWithEveryStripCellTaken) {
    auto* store = new CItemBuild(33, 61);
    Cell(50, 50)->SetItem(store, 0);
    Occupy(50, 50, 4, 2, 3, 33, 61, 80);
    Occupy(49, 50, 1, 3, 3, 31, 52, 20);  // left
    Occupy(49, 52, 6, 1, 3, 31, 52, 20);  // front
    Occupy(54, 50, 1, 3, 3, 31, 52, 20);  // right
    // With no free strip cell the search fails and flags the store with noFreePlace. Freeing (54,
    // 51) only helps once its reserved flag is cleared as well, and success resets the flag.
    EXPECT_FALSE(FindWorkCells(grid, 33, Cell(51, 51), true));
    EXPECT_TRUE(store->noFreePlace);
    Cell(54, 51)->ClearOccupant();
    Cell(54, 51)->reserved = true;
    EXPECT_FALSE(FindWorkCells(grid, 33, Cell(51, 51), true)) << "a reserved cell is taken";
    Cell(54, 51)->reserved = false;
    EXPECT_TRUE(FindWorkCells(grid, 33, Cell(51, 51), true));
    EXPECT_FALSE(store->noFreePlace);
    // Searching for category 33 adds no sell target. Category 19 appends the one free cell, (54,
    // 51), to the gardener link's pickSellTargets.
    EXPECT_TRUE(gardenerLink.pickSellTargets.empty()) << "category 33 appends nothing";
    EXPECT_TRUE(FindWorkCells(grid, 19, Cell(51, 51), true));
    EXPECT_EQ(gardenerLink.pickSellTargets, std::vector<CMapCell*>{Cell(54, 51)});
}

// Each row places a 2 x 2 hole at the given origin and asks whether a sprout's ring of work cells
// is free there. Origins at x 2, x 72 and y 4 are refused, while (10, 10) and (4, 6) pass.
TEST_F(CommandQueueTest, ASproutsRingStaysInsideTheGarden) {
    const struct {
        int32_t x, y;
        bool free;
    } rows[] = {{10, 10, true}, {2, 10, false}, {72, 10, false}, {10, 4, false}, {4, 6, true}};
    for (const auto& row : rows) {
        Occupy(row.x, row.y, 2, 2, 4, 200, 0, 40);
        EXPECT_EQ(FindWorkCells(grid, 13, Cell(row.x, row.y), false), row.free) << row.x << "," << row.y;
        // Occupying with all zeros clears the block again, so the next row starts on bare ground.
        Occupy(row.x, row.y, 2, 2, 0, 0, 0, 0);
    }
    Occupy(10, 10, 2, 2, 4, 200, 0, 40);
    // A bench (category 31, id 52) on a ring cell refuses the sprout, while an irrigation (id 55)
    // on the same cell is accepted.
    Occupy(12, 11, 1, 1, 3, 31, 52, 20);  // a bench on the ring
    EXPECT_FALSE(FindWorkCells(grid, 13, Cell(10, 10), false));
    Occupy(12, 11, 1, 1, 3, 31, 55, 20);  // an irrigation may stand there
    EXPECT_TRUE(FindWorkCells(grid, 13, Cell(10, 10), false));
}

// Five seeds in hand and two holes, each clicked once to sow. Both blocks are pre-written as
// flowers before the cancel.
TEST_F(CommandQueueTest, CancelKeepsTheFirstRecordAndRestoresTheRest) {
    Hold(12, 25, 5, 5);
    Occupy(10, 10, 2, 2, 4, 200, 0, 40);
    Occupy(20, 20, 2, 2, 4, 200, 0, 40);
    Click(10, 10);
    Click(20, 20);
    ExpectOccupant(21, 21, 2, 20, 80, 40);
    hud.calls.clear();
    // Cancel keeps record 0 with its planned flower and reservation. It rewrites (20, 20)'s block
    // back to the hole, drops its reservation and makes two RemoveActionMarker(0) calls to the
    // HUD.
    queue->CancelQueued(grid, CGameLogic::Instance()->cancelAllRequested);
    EXPECT_EQ(queue->GetActionCount(), 1);
    EXPECT_EQ(queue->lastIndex, 0);
    EXPECT_EQ(queue->lastRecord, queue->records[0]);
    ExpectOccupant(10, 10, 2, 20, 80, 40);  // the first stays planned
    ExpectOccupant(21, 21, 4, 200, 0, 40);
    EXPECT_EQ(Cell(20, 20)->reservations, 0);
    EXPECT_EQ(Cell(10, 10)->reservations, 1);
    EXPECT_EQ(hud.calls, (std::vector<std::string>{"RemoveActionMarker(0)", "RemoveActionMarker(0)"}));
}

// Each row queues one shovel dig at (10, 10) on a fresh queue. It then sets the drop-choice flag,
// the HUD's marker count and cancel-all before cancelling.
TEST_F(CommandQueueTest, CancelRows) {
    const struct {
        const char* name;
        bool dropChoice, cancelAll, stop;
        int32_t markers;
        int32_t kept;        // records left
        bool restored;       // the first dig undone
        const char* marker;  // the marker call for the record
    } rows[] = {
        {"one dig with the drop choice showing", true, false, false, 1, 1, true, "RemoveActionMarker(0)"},
        {"one dig without the choice is kept", false, false, false, 1, 1, false, nullptr},
        {"cancel all", false, true, false, 1, 1, true, "RemoveActionMarker(0)"},
    };
    // In every row one record is still counted after the cancel. Only the grid's restoration of
    // the block and its reservation, and the marker call, differ from row to row.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CPlayerActionManager::Release();
        Occupy(10, 10, 2, 2, 0, 0, 0, 0);
        for (int32_t i = 0; i < garden::kCellCount; ++i) grid[i].reservations = 0;
        queue = CPlayerActionManager::Instance();
        Hold(11, 0, -1, -1);
        Click(10, 10);
        hud.pointer.dropChoiceShowing = row.dropChoice;
        hud.markers.actionMarkers = row.markers;
        CGameLogic::Instance()->cancelAllRequested = row.cancelAll;
        hud.calls.clear();
        queue->CancelQueued(grid, CGameLogic::Instance()->cancelAllRequested);
        EXPECT_EQ(queue->GetActionCount(), row.kept);
        EXPECT_EQ(Cell(10, 10)->occClass, row.restored ? 0 : 4);
        EXPECT_EQ(Cell(11, 11)->reservations, row.restored ? 0 : 1);
        if (row.marker) {
            EXPECT_EQ(hud.calls.back(), row.marker);
        } else {
            EXPECT_TRUE(hud.calls.empty());
        }
        // Cleared so the next row and later tests do not inherit a cancel-all request from the
        // game logic singleton.
        CGameLogic::Instance()->cancelAllRequested = false;
    }
}

// A stop keeps the running order and calls off the rest: the orders given
// after it see the can as the running order leaves it, not as the
// called-off waterings and refills would have.
TEST_F(CommandQueueTest, AfterAStopTheToolIsPredictedAsTheRunningOrderLeavesIt) {
    // The five targets stand 10 cells apart on row 10, so their 2 x 2 and 1 x 1 footprints never
    // touch.
    const TPoint daisyA{10, 10}, daisyB{20, 10}, daisyC{30, 10}, well{40, 10}, lyingCan{50, 10};
    const struct {
        const char* name;
        int32_t held;  // water in the can in hand (-1: the hands are empty)
        std::vector<TPoint> clicks;
        int32_t left;  // water in the can after the running order
    } rows[] = {
        {"three waterings, the first running", 2, {daisyA, daisyB, daisyC}, 1},
        {"a watering running, a refill called off", 1, {daisyA, well, daisyB}, 0},
        {"a refill running, waterings called off", 0, {well, daisyA, daisyB}, 5},
        {"the can's pick-up running, a watering called off", -1, {lyingCan, daisyA}, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CPlayerActionManager::Release();
        for (int32_t i = 0; i < garden::kCellCount; ++i) grid[i].reservations = 0;
        queue = CPlayerActionManager::Instance();
        for (const TPoint daisy : {daisyA, daisyB, daisyC}) Occupy(daisy.x, daisy.y, 2, 2, 2, 20, 80, 40);
        Occupy(well.x, well.y, 2, 2, 3, 31, 56, 40);
        Occupy(lyingCan.x, lyingCan.y, 1, 1, 1, 19, 0, 20);
        // The lying can's cell is marked 3 and 5. The pick-up row expects 3 water in the can once
        // its pick-up has run.
        queue->MarkCell(lyingCan.x, lyingCan.y, 3, 5);
        // Category 0 leaves the hands empty for the pick-up row. Otherwise the can of capacity 5
        // holds row.held water.
        Hold(row.held < 0 ? 0 : 19, 0, row.held, 5);
        queue->state = gardenerLink.GetState(EGardenerState::kMove);  // busy: the first order runs
        // Worked through for the rows. Holding 2 with three waterings queued, only the first runs,
        // leaving 1. Holding 1, the running watering leaves 0 and the called-off refill adds
        // nothing. Holding 0, the running refill fills the can to 5.
        for (const TPoint click : row.clicks) Click(click.x, click.y);
        ASSERT_EQ(queue->GetActionCount(), int32_t(row.clicks.size()));
        // A stop request makes the cancel keep just the running record, which the ASSERT below
        // checks.
        queue->stopRequested = true;
        queue->CancelQueued(grid, false);
        ASSERT_EQ(queue->GetActionCount(), 1);
        EXPECT_EQ(queue->PredictedTool(held), (CItemDesc{CItem::kTool, 19, 0, row.left, 5}));
        // Supply is predicted exactly when the running order leaves some water: true for 1, 5 and
        // 3, false for 0.
        EXPECT_EQ(queue->PredictedSupply(held), row.left > 0);
        // Cleared because the state belongs to the gardener link, and each row sets it again.
        queue->state = nullptr;
    }
}

// A walk, then a pick-up of the shovel lying at (20, 20). The stop removes only the marker at
// index 1, and the shovel is back as the cell's occupant.
TEST_F(CommandQueueTest, AStoppedWalkRemovesTheSecondMarker) {
    Hold(0);
    Click(10, 10);
    Occupy(20, 20, 1, 1, 1, 11, 0, 20);
    Click(20, 20);  // a pick-up
    queue->stopRequested = true;
    hud.markers.actionMarkers = 2;
    hud.calls.clear();
    queue->CancelQueued(grid, CGameLogic::Instance()->cancelAllRequested);
    EXPECT_EQ(hud.calls, std::vector<std::string>{"RemoveActionMarker(1)"});
    ExpectOccupant(20, 20, 1, 11, 0, 20);
}

// The big fountain covers 8 x 8 cells, so one cleaning reservation adds 64. The second release
// must leave the total at 0; counts going below zero would sum to -64.
TEST_F(CommandQueueTest, ABigFountainsCleaningReservesSixtyFourCells) {
    Occupy(20, 20, 8, 8, 3, 30, 41, 360);
    CActionRecord record;
    record.code = kActionClean;
    record.targetDesc = CItemDesc{3, 30, 41, -1, -1};
    record.cell = Cell(23, 23);
    // Sums reservations over every cell, so a count left anywhere in the grid shows.
    auto reserved = [&] {
        int32_t n = 0;
        for (int32_t i = 0; i < garden::kCellCount; ++i) n += grid[i].reservations;
        return n;
    };
    queue->MarkReservation(&record, true);
    EXPECT_EQ(reserved(), 64);
    queue->MarkReservation(&record, false);
    queue->MarkReservation(&record, false);
    EXPECT_EQ(reserved(), 0);
}

// The tree's 2 x 2 footprint is stamped blocked. While the gardener stands at (11, 11) inside it,
// Update gives its cells the grid value 9. Once he stands at (30, 30), Update gives 12 again.
TEST_F(CommandQueueTest, TheTreeTileOpensForTheGardenerAndClosesBehindHim) {
    // The fixture deletes the tree after this body has returned: it counts no deletions.
    Cell(10, 10)->SetItem(new worldtest::TestItem(2, 21, 90), 0);
    Occupy(10, 10, 2, 2, 2, 21, 90, 40);
    CPathManager::StampFootprint(10, 10, Cell(10, 10), CPathManager::kBlocked, 0);
    Hold(0);
    Click(30, 30);  // the queue holds a record and runs
    // Only the gardener's position changes between the two updates.
    StandAt(11, 11);
    queue->Update(grid);
    EXPECT_EQ(CPathManager::GetGridValue(10, 10, 0), 9);
    EXPECT_EQ(CPathManager::GetGridValue(11, 11, 0), 9);
    EXPECT_TRUE(queue->inTreeTile);
    StandAt(30, 30);
    queue->Update(grid);
    EXPECT_EQ(CPathManager::GetGridValue(10, 10, 0), 12);
    EXPECT_FALSE(queue->inTreeTile);
}

// A tree dug out while the gardener stands in its tile leaves its hole
// open behind him: a blocked hole would refuse every order on it.
TEST_F(CommandQueueTest, ATreeTileDugOutStaysOpenBehindHim) {
    // Same tree tile as above, but the tree is removed while the gardener is inside it.
    Cell(10, 10)->SetItem(new worldtest::TestItem(2, 21, 90), 0);
    Occupy(10, 10, 2, 2, 2, 21, 90, 40);
    CPathManager::StampFootprint(10, 10, Cell(10, 10), CPathManager::kBlocked, 0);
    Hold(11);
    Click(30, 30);
    StandAt(11, 11);
    queue->Update(grid);
    ASSERT_TRUE(queue->inTreeTile);
    // Dug out: a hole where the tree stood, its cells ground again.
    delete Cell(10, 10)->GetItem(0);
    Cell(10, 10)->SetItem(nullptr, 0);
    Occupy(10, 10, 2, 2, 4, 216, 0, 40);
    // The hole's footprint is restamped as ground. When the gardener leaves, Update must not block
    // the cells again.
    CPathManager::StampFootprint(10, 10, Cell(10, 10), CPathManager::kGround, 0);
    StandAt(30, 30);
    queue->Update(grid);
    EXPECT_FALSE(queue->inTreeTile);
    for (int32_t x = 10; x <= 11; ++x)
        for (int32_t y = 10; y <= 11; ++y) {
            EXPECT_EQ(CPathManager::GetGridValue(x, y, 0), CPathManager::kGround) << x << "," << y;
            EXPECT_FALSE(CPathManager::IsBlocked(0, x, y, false)) << x << "," << y;
        }
}

TEST_F(CommandQueueTest, ADeadPlantsWateringIsDropped) {
    // Static, so the captureless hook lambda can read it. It is reset to 0 at the end because the
    // hook stays installed after this test.
    static int dead = 0;
    CPlantHooks::Get().isDead = [](const CItem*) { return dead != 0; };
    Cell(10, 10)->SetItem(new worldtest::TestItem(2, 20, 80), 0);
    Occupy(10, 10, 2, 2, 2, 20, 80, 40);
    Hold(19, 0, 3, 5);
    // With the gardener busy, the watering record stays queued, and NextAction below inspects it.
    queue->state = gardenerLink.GetState(EGardenerState::kMove);  // busy: the record waits
    Click(10, 10);
    ASSERT_EQ(Newest()->code, kActionWaterPlant);
    dead = 1;
    // Once the plant counts as dead, NextAction drops the watering instead of handing it out. The
    // queue ends empty and the flower's reservation is gone.
    EXPECT_EQ(queue->NextAction(), nullptr);
    EXPECT_EQ(queue->GetActionCount(), 0);
    EXPECT_EQ(Cell(10, 10)->reservations, 0);
    dead = 0;
}

// A state still set on a queue with no current record (the last command
// ended) runs and is changed with no target cell.
TEST_F(CommandQueueTest, AStateRunsAndChangesWithoutACurrentRecord) {
    // Records whether each call received a target cell. ReleaseInstance is a no-op, so nothing is
    // freed from under the test.
    struct TargetState : CState {
        void Enter(CGardenerBase*, CMapCell* target) override { calls.push_back(target ? "Enter cell" : "Enter none"); }
        bool Execute(CGardenerBase*, CMapCell* target) override {
            calls.push_back(target ? "Execute cell" : "Execute none");
            return true;
        }
        void Exit(CGardenerBase*) override { calls.push_back("Exit"); }
        void ReleaseInstance() override {}
        std::vector<std::string> calls;
    } first, second;
    ASSERT_EQ(queue->currentRecord, nullptr);
    queue->state = &first;
    queue->Update(grid);
    // ChangeState exits the first state and enters the second, both with no record, hence no cell.
    queue->ChangeState(&second);
    queue->Update(grid);
    // Both states are locals of this test, so the queue singleton must not keep pointing at them
    // after the body returns.
    queue->state = nullptr;
    EXPECT_EQ(first.calls, (std::vector<std::string>{"Execute none", "Exit"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"Enter none", "Execute none"}));
}

// Release makes exactly one gardener-link call per state, kGardenerStateCount in all, the last
// being Sell's ReleaseInstance.
TEST_F(CommandQueueTest, ReleaseGoesThroughOneCallForEveryState) {
    gardenerLink.calls.clear();
    CPlayerActionManager::Release();
    ASSERT_EQ(gardenerLink.calls.size(), size_t(kGardenerStateCount));
    EXPECT_EQ(gardenerLink.calls.back(), "Sell.ReleaseInstance");
    // The fixture's queue pointer is refetched for teardown and later use.
    queue = CPlayerActionManager::Instance();
}

TEST_F(CommandQueueTest, ClickWarnings) {
    Occupy(10, 10, 1, 1, 2, 20, 80, 40);
    hud.pointer.hoverMarkerVisible = false;
    queue->CheckClickWarnings(Cell(10, 10));
    EXPECT_TRUE(hud.calls.empty()) << "the fake predicts no can";
    // A store with noFreePlace set makes the click warning NoAction and shows the HUD's warning
    // message.
    auto* store = new CItemBuild(33, 61);
    Cell(50, 50)->SetItem(store, 0);
    store->noFreePlace = true;
    queue->CheckClickWarnings(Cell(50, 50));
    EXPECT_EQ(hud.calls.back(), "SetWarningKey(NoAction)");
    EXPECT_TRUE(hud.messages.warningShown);
}

// A can's click the hover mark refused names its true reason: the plant is
// dead, or the can holds no water by the time the order comes (a refill
// queued ahead counts, waterings queued ahead use water up, a can picked up
// first brings its own water); a click that would water has none.
TEST_F(CommandQueueTest, ARefusedWateringNamesItsReason) {
    static bool dead = false;
    CPlantHooks::Get().isDead = [](const CItem*) { return dead; };
    // The well at (30, 30), and two flowers whose blocks start at (10, 10) and (12, 10), with
    // their items on row 11.
    auto* well = new worldtest::TestItem(3, 30, 56);
    Cell(30, 30)->SetItem(well, 0);
    Occupy(30, 30, 2, 2, 3, 30, 56, 40);
    for (int32_t x : {10, 12}) {
        Cell(x, 11)->SetItem(new worldtest::TestItem(2, 20, 80), 0);
        Occupy(x, 10, 2, 2, 2, 20, 80, 40);
    }
    const struct {
        const char* name;
        int32_t water;                   // in the can now (-1: empty hands)
        std::vector<int32_t> queuedFor;  // the cells' columns clicked first (30: the well, 50: a lying can)
        bool dead;
        const char* warning;  // null: none
    } cases[] = {
        {"a full can on a living plant", 5, {}, false, nullptr},
        {"a dead plant", 5, {}, true, "PlantDead"},
        {"an empty can", 0, {}, false, "WateringCanEmpty"},
        {"a refill queued ahead", 0, {30}, false, nullptr},
        {"the last water queued ahead", 1, {10}, false, "WateringCanEmpty"},
        {"a can with water picked up first", -1, {50}, false, nullptr},
        {"a can picked up first, its last water queued ahead", -1, {50, 10}, false, "WateringCanEmpty"},
    };
    // The hover mark is hidden while the refusal is asked for and shown only while the case's
    // clicks are queued.
    hud.pointer.hoverMarkerVisible = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.water < 0) {
            Hold(0);
        } else {
            Hold(19, 0, c.water, 5);
            // The can's state follows its water: kEmpty at 0, kUseOne otherwise.
            held->state = c.water == 0 ? CItemTool::kEmpty : CItemTool::kUseOne;
        }
        // The can lying on the lawn, with water for one plant.
        Occupy(50, 10, 1, 1, 1, 19, 0, 20);
        queue->MarkCell(50, 10, 1, 5);
        hud.pointer.hoverMarkerVisible = true;
        queue->state = gardenerLink.GetState(EGardenerState::kMove);  // busy: the records wait
        // Column 30 is the well at (30, 30). The other columns are clicked on row 10: the first
        // flower or the lying can.
        for (int32_t x : c.queuedFor) Click(x, x == 30 ? 30 : 10);
        hud.pointer.hoverMarkerVisible = false;
        dead = c.dead;
        // Each case asks about the second flower, (12, 10), after the queued clicks.
        EXPECT_STREQ(queue->WateringClickRefusal(Cell(12, 10), held), c.warning);
        // Cancel-all and a fresh queue, so the next case starts with nothing queued and the lying
        // can back in place.
        queue->CancelQueued(grid, true);
        CPlayerActionManager::Release();
        queue = CPlayerActionManager::Instance();
    }
}

// Where no plant stands, nor one is to come (open lawn, high grass), the
// can has nothing to do, full or dry: the dry can is no reason there.
TEST_F(CommandQueueTest, TheCanOnLawnOrHighGrassHasNothingToDo) {
    // The high-grass item sits in layer 1 of (20, 21) only. The block's origin (20, 20) carries
    // the occupant but no plant record.
    Cell(20, 21)->SetItem(new worldtest::TestItem(CItem::kPlant, 20, CMapCell::kHighGrassId), 1);
    Occupy(20, 20, 2, 2, CMapCell::kPlant, 20, CMapCell::kHighGrassId, 40);
    const struct {
        const char* name;
        CMapCell* cell;
    } cells[] = {
        {"open lawn", Cell(30, 20)}, {"high grass", Cell(20, 21)}, {"high grass, no plant record", Cell(20, 20)}};
    for (const auto& c : cells)
        for (const bool water : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (water ? ", the can holding water" : ", the can dry"));
            // Every cell is refused with NoAction whether the can holds water or not, so a dry can
            // is never the named reason there.
            EXPECT_STREQ(CPlayerActionManager::WaterRefusal(c.cell, water), "NoAction");
        }
}

// Random clicks, cancels and undos on a small garden, then everything
// cancelled and the queue run dry: every pre-written cell is as it was and
// no cell is reserved.
TEST_F(CommandQueueTest, RandomClicksCancelsAndUndosLeaveTheGardenAsItWas) {
    // The per-cell state a plan may rewrite: occupant, what lies under it, terrain, the cell's two
    // tool-table entries and the dig flag. The defaulted == compares them all.
    struct CellState {
        int32_t occ[4], under[4], terrain, tool[2];
        bool dig;
        bool operator==(const CellState&) const = default;
    };
    auto snapshot = [&] {
        std::vector<CellState> all;
        for (int32_t i = 0; i < garden::kCellCount; ++i) {
            const CMapCell& c = grid[i];
            all.push_back({{c.occClass, c.occCategory, c.occId, c.occSize},
                           {c.underClass, c.underCategory, c.underId, c.underSize},
                           c.terrain,
                           {queue->toolTable[i][0], queue->toolTable[i][1]},
                           c.digOrdered});
        }
        return all;
    };
    // Empty hands, shovel, seeds, sprouts, bricks, can, bag and squeegee, with the quantities the
    // clicks draw on.
    const Tool tools[] = {{0, 0, 0, 0},  {11, 0, -1, -1}, {12, 25, 3, 5}, {13, 34, 2, 5},
                          {14, 0, 2, 5}, {19, 0, 1, 5},   {16, 0, 1, 3},  {15, 0, -1, -1}};
    // Forty fixed seeds for std::mt19937, so a failing run reproduces exactly and is labelled with
    // its seed.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        CPlayerActionManager::Release();
        queue = CPlayerActionManager::Instance();
        // The layout for each seed: two holes, a flower (id 81), a lying shovel, litter and a
        // road. A class kept under (11, 18) checks that the under fields survive.
        for (int32_t i = 0; i < garden::kCellCount; ++i) grid[i].ClearOccupant();
        Occupy(10, 10, 2, 2, 4, 200, 0, 40);
        Occupy(14, 14, 2, 2, 4, 200, 0, 40);
        Occupy(18, 10, 2, 2, 2, 20, 81, 40);
        Occupy(12, 16, 1, 1, 1, 11, 0, 20);
        Occupy(16, 18, 1, 1, 5, 0, 0, 20);
        Occupy(10, 18, 2, 2, 3, 31, 51, 40);
        Cell(11, 18)->underClass = 4;  // something kept under a cell
        StandAt(12, 12);
        const std::vector<CellState> before = snapshot();
        std::mt19937 rng(seed);
        for (int step = 0; step < 60; ++step) {
            // The split is 0–6 a click (70%), 7–8 a cancel (20%), and 9 an undo (10%).
            const uint32_t op = rng() % 10;
            if (op < 7) {
                // A new tool is put in hand only while no record is queued.
                if (queue->records.empty()) {
                    const Tool& tool = tools[rng() % std::size(tools)];
                    Hold(tool.category, tool.id, tool.quantity, tool.capacity);
                }
                // Clicks land in cells 10–21 on both axes, and none is made once 40 records are
                // queued.
                if (queue->GetActionCount() < 40) Click(10 + int32_t(rng() % 12), 10 + int32_t(rng() % 12));
            } else if (op < 9) {
                CGameLogic::Instance()->cancelAllRequested = rng() % 2 == 0;
                hud.pointer.dropChoiceShowing = rng() % 2 == 0;
                queue->CancelQueued(grid, CGameLogic::Instance()->cancelAllRequested);
            } else {
                queue->UndoCurrentAction(grid);
            }
        }
        CGameLogic::Instance()->cancelAllRequested = true;
        queue->CancelQueued(grid, CGameLogic::Instance()->cancelAllRequested);
        // Even a cancel-all keeps one record, as CancelRows shows, so NextAction is drained until
        // it answers null.
        while (queue->NextAction()) {
        }
        CGameLogic::Instance()->cancelAllRequested = false;
        EXPECT_EQ(queue->GetActionCount(), 0);
        // Every rewrite made by a plan has to be undone by cancel, undo or drain for the grid to
        // match the snapshot taken before the clicks.
        EXPECT_TRUE(snapshot() == before);
        for (int32_t i = 0; i < garden::kCellCount; ++i) ASSERT_EQ(grid[i].reservations, 0) << i;
    }
}

}  // namespace
