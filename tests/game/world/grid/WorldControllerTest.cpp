// The world controller: the acceptance rules of a click, the target cell,
// a click to its command and arrow, the tick order, the pointer test, the
// lawn that turns into a hole, and the teardown.
#include <functional>

#include "../fakes/TestItem.h"
#include "QueueFixture.h"
#include "game/world/commands/ToolCommands.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/ItemCells.h"

namespace {
using worldtest::CallLog;
using worldtest::QueueFixture;
using worldtest::TestItem;

// `logic` is taken once when the fixture is built, so a test that releases the controller must
// reassign it.
class WorldControllerTest : public QueueFixture {
public:
    CGameLogic* logic = CGameLogic::Instance();
    bool Accepts(int32_t x, int32_t y) {
        // The pointer position is written first because IsGardenerOnPointerCell reads it. Only the
        // `ok` flag of the check is returned.
        logic->pointerPos = TVec2(float(x), float(y));
        return commands::CheckToolCell(state, Cell(x, y), logic->IsGardenerOnPointerCell()).ok;
    }
    TestItem* PutItem(int32_t x, int32_t y, int32_t k, int32_t c, int32_t i, int32_t size, int32_t w = 1,
                      int32_t h = 1) {
        // The item is placed in layer 0 of the anchor cell only, while the occupant record is
        // written over the whole w x h rectangle.
        auto* item = new TestItem(k, c, i);
        Cell(x, y)->SetItem(item, 0);
        Occupy(x, y, w, h, k, c, i, size);
        return item;
    }
};

TEST_F(WorldControllerTest, AcceptanceRules) {
    const struct {
        const char* name;
        std::function<void(WorldControllerTest&)> setup;
        int32_t tool;  // the held tool's category, 0 for none
        bool hover;
        int32_t x, y;
        bool accepted;
    } rows[] = {
        {"1: a lake cell", nullptr, 11, true, 40, 40, false},
        {"1: outside the fence", nullptr, 11, true, 1, 10, false},
        {"1: a tree on blocked ground passes",
         [](WorldControllerTest& t) {
             t.PutItem(10, 10, 2, 21, 90, 40, 2, 2);
             CPathManager::StampFootprint(10, 10, t.Cell(10, 10), CPathManager::kBlocked, 0);
         },
         11, true, 10, 10, true},
        {"3: reserved litter",
         [](WorldControllerTest& t) { t.PutItem(10, 10, 5, 0, 0, 20)->reserved = t.Cell(10, 10)->reserved = true; }, 16,
         true, 10, 10, false},
        {"4: a closing hole", [](WorldControllerTest& t) { t.PutItem(10, 10, 4, 216, 0, 40, 2, 2)->closing = true; },
         12, true, 11, 11, false},
        {"10: seeds on a flower bed", [](WorldControllerTest& t) { t.PutItem(10, 10, 2, 20, 80, 40, 2, 2); }, 12, true,
         10, 10, false},
        {"13: a can on a plant under the hover marker",
         [](WorldControllerTest& t) { t.PutItem(10, 10, 2, 20, 80, 40, 2, 2); }, 19, true, 10, 10, true},
        {"13: a can on a plant without it", [](WorldControllerTest& t) { t.PutItem(10, 10, 2, 20, 80, 40, 2, 2); }, 19,
         false, 10, 10, false},
        {"11: empty hands where he stands", nullptr, 0, true, 40 - 20, 60, false},
        {"11: a tool where he stands", [](WorldControllerTest& t) { t.Occupy(20, 60, 1, 1, 1, 11, 0, 20); }, 0, true,
         20, 60, true},
        {"11: goods where he stands", nullptr, 24, true, 20, 60, false},
        {"12: a bench", [](WorldControllerTest& t) { t.PutItem(10, 10, 3, 31, 52, 80, 4, 2); }, 11, true, 10, 10,
         false},
        {"12: a wall", [](WorldControllerTest& t) { t.Occupy(10, 10, 1, 1, 3, 32, 71, 400); }, 11, true, 10, 10, false},
        {"12: the fixed road", [](WorldControllerTest& t) { t.Occupy(10, 10, 1, 1, 3, 32, 51, 40); }, 11, true, 10, 10,
         true},
        {"14: empty ground", nullptr, 19, false, 10, 10, true},
    };
    // Each row starts from an empty grid and a rebuilt path manager, so stamps, items and
    // reservations from earlier rows cannot change the answer. Before each setup the gardener is
    // moved to (20, 60) and given the row's tool with capacity 5.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (int32_t i = 0; i < garden::kCellCount; ++i) {
            items::ClearLayer(grid[i], 0, true);
            grid[i].ClearOccupant();
            grid[i].reserved = false;
        }
        CPathManager::Release();
        CPathManager::Instance();
        StandAt(20, 60);
        Hold(row.tool, 0, 1, 5);
        hud.pointer.hoverMarkerVisible = row.hover;
        // The setup runs after the tool and the hover flag are set, so a row can still override
        // them.
        if (row.setup) row.setup(*this);
        EXPECT_EQ(Accepts(row.x, row.y), row.accepted);
    }
}

TEST_F(WorldControllerTest, AStoreWithoutAFreePlaceRefusesAToolButNotEmptyHands) {
    auto* store = new CItemBuild(33, 61);
    Cell(10, 10)->SetItem(store, 0);
    // The store's occupant covers 4 x 2 cells, so (11, 11) falls inside it.
    Occupy(10, 10, 4, 2, 3, 33, 61, 80);
    store->noFreePlace = true;
    Hold(11);
    EXPECT_FALSE(Accepts(11, 11));
    Hold(0);
    EXPECT_TRUE(Accepts(11, 11));
}

TEST_F(WorldControllerTest, AClickBecomesACommandWithItsArrow) {
    Hold(11);
    state.grid.selectedCell = Cell(10, 10);
    // Holding category 11 on (10, 10) queues a single dig record that keeps the pixel click (205,
    // 207), and the HUD's last call is CreateArrow.
    EXPECT_TRUE(commands::ToolClick(state, Cell(10, 10), grid, 205, 207));
    ASSERT_EQ(queue->GetActionCount(), 1);
    EXPECT_EQ(Newest()->code, kActionDig);
    EXPECT_EQ(Newest()->clickPos, TVec2(205, 207));
    EXPECT_EQ(hud.calls.back(), "CreateArrow");
    // Refused (the lake): nothing is queued and no arrow shows; the
    // player hears why.
    hud.calls.clear();
    state.grid.selectedCell = Cell(40, 40);
    // The refused click leaves the queue at one record and sends only the warning to the HUD.
    EXPECT_FALSE(commands::ToolClick(state, Cell(40, 40), grid, 805, 805));
    EXPECT_EQ(queue->GetActionCount(), 1);
    EXPECT_EQ(hud.calls, std::vector<std::string>{"SetWarningKey(Unreachable)"});
}

TEST_F(WorldControllerTest, AMergedWalkMovesTheArrowInsteadOfMakingOne) {
    Hold(0);
    hud.pointer.hoverMarkerVisible = false;
    state.grid.selectedCell = Cell(10, 10);
    // With empty hands and no hover marker, both clicks are walks, and the second one merges into
    // the first.
    commands::ToolClick(state, Cell(10, 10), grid, 205, 205);
    hud.calls.clear();
    state.grid.selectedCell = Cell(12, 12);
    commands::ToolClick(state, Cell(12, 12), grid, 245, 245);
    EXPECT_EQ(queue->GetActionCount(), 1);
    EXPECT_FALSE(queue->walkMerged) << "cleared by the feedback";
    EXPECT_TRUE(queue->walkMergedMarker);
    EXPECT_TRUE(hud.calls.empty()) << "no arrow shows in the fake, so none is moved";
}

TEST_F(WorldControllerTest, TheTargetCellOfAGrownFlowerIsTheRowBelowItsTile) {
    hud.pointer.hoverMarkerVisible = true;
    Occupy(10, 10, 2, 2, 2, 20, 80, 40);
    Cell(10, 11)->SetItem(new TestItem(2, 20, 80), 0);
    // The grown flower covers (10, 10) to (11, 11) with its item in (10, 11). With the hover
    // marker on, a click on (11, 10) targets (10, 11).
    EXPECT_EQ(logic->SelectTargetCell(state.grid, TVec2(11, 10), Cell(11, 10)), Cell(10, 11));
    Occupy(20, 20, 2, 2, 4, 200, 0, 40);  // a hole, without the hover marker: the cell itself
    hud.pointer.hoverMarkerVisible = false;
    EXPECT_EQ(logic->SelectTargetCell(state.grid, TVec2(21, 21), Cell(21, 21)), Cell(21, 21));
    PutItem(30, 10, 3, 33, 61, 80, 4, 2);  // a store: its anchor
    // A click inside the store's 4 x 2 footprint targets its anchor cell (30, 10).
    EXPECT_EQ(logic->SelectTargetCell(state.grid, TVec2(32, 11), Cell(32, 11)), Cell(30, 10));
}

TEST_F(WorldControllerTest, TheTickRunsInItsOrder) {
    CallLog order;
    hud.shared = &order;
    visitors.shared = &order;
    gardenerLink.shared = &order;
    Hold(0);
    Click(10, 10);
    Occupy(20, 20, 1, 1, 1, 11, 0, 20);
    // The queue now holds a walk followed by a pick-up.
    Click(20, 20);  // a pick-up after the walk
    logic->cancelQueueRequested = true;
    order.calls.clear();
    // Update consumes cancelQueueRequested and drops the queued pick-up. The fakes write into one
    // shared log, so the asserted list is the order in which one tick makes its calls.
    logic->Update(grid);
    EXPECT_FALSE(logic->cancelQueueRequested);
    EXPECT_EQ(queue->GetActionCount(), 1) << "the pick-up is cancelled";
    EXPECT_EQ(order.calls, (std::vector<std::string>{"RemoveActionMarker(0)", "RemoveActionMarker(0)", "Wait.Execute",
                                                     "PlayActionAnimation", "Update", "Update"}));
    // The shared log lives on the stack, so the fakes' pointers to it are cleared before it goes
    // away.
    hud.shared = visitors.shared = gardenerLink.shared = nullptr;
}

TEST_F(WorldControllerTest, PointerOverTarget) {
    hud.pointer.hoverMarkerVisible = false;
    Occupy(10, 10, 1, 1, 2, 24, 120, 20);  // an orchid
    Occupy(11, 10, 1, 1, 3, 32, 70, 40);   // a turnstile
    Occupy(12, 10, 1, 1, 3, 32, 51, 40);   // the fixed road
    Occupy(13, 10, 1, 1, 2, 20, 80, 40);
    const struct {
        int32_t x;
        bool over;
    } rows[] = {{9, false}, {10, false}, {11, false}, {12, true}, {13, true}};
    // With the hover marker off, the empty cell, the orchid and the turnstile are not targets,
    // while the fixed road and the (13, 10) occupant are.
    for (const auto& row : rows)
        EXPECT_EQ(logic->IsPointerOverTarget(garden::CellCentre(row.x, 10), grid), row.over) << row.x;
    hud.pointer.hoverMarkerVisible = true;
    // With the hover marker showing, even the empty cell counts as a target.
    EXPECT_TRUE(logic->IsPointerOverTarget(garden::CellCentre(9, 10), grid));
}

TEST_F(WorldControllerTest, LawnTurnsIntoAHoleFromStageTwo) {
    int deletions = 0;
    auto* lawn = new TestItem(2, 23, 110, &deletions);
    lawn->stage = 1;
    Cell(10, 10)->SetItem(lawn, 0);
    state.grid.items.push_back(lawn);
    // At stage 1 the call leaves the lawn in place.
    logic->ReplaceGrassWithHole(Cell(10, 10), state.grid);
    EXPECT_EQ(Cell(10, 10)->item1, lawn) << "stage 1 is left alone";
    lawn->stage = 2;
    // From stage 2 the lawn is deleted once and replaced by a closing, big hole of category 216.
    // The hole's occupant reaches (11, 11), and the item list holds only the new hole.
    logic->ReplaceGrassWithHole(Cell(10, 10), state.grid);
    EXPECT_EQ(deletions, 1);
    auto* hole = dynamic_cast<CItemHole*>(Cell(10, 10)->item1);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->category, 216);
    EXPECT_TRUE(hole->closing && hole->big && hole->updatePending);
    EXPECT_EQ(Cell(11, 11)->occClass, CItem::kHole);
    EXPECT_EQ(state.grid.items, std::list<CItem*>{hole});
}

TEST_F(WorldControllerTest, ReleaseAllTearsDownInOrderOnce) {
    CallLog order;
    hud.shared = &order;
    visitors.shared = &order;
    CGameLogic::Release();
    // With no controller, ReleaseAll makes no calls.
    CGameLogic::ReleaseAll();
    EXPECT_TRUE(order.calls.empty()) << "no controller, nothing happens";
    CGameLogic::Instance();
    // With a controller, ReleaseAll calls Release and then Shutdown, once each, and afterwards no
    // controller exists.
    CGameLogic::ReleaseAll();
    EXPECT_EQ(order.calls, (std::vector<std::string>{"Release", "Shutdown"}));
    EXPECT_FALSE(CGameLogic::Exists());
    // Both members are reassigned to new instances so they no longer point at the released ones.
    queue = CPlayerActionManager::Instance();
    logic = CGameLogic::Instance();
    hud.shared = visitors.shared = nullptr;
}

}  // namespace
