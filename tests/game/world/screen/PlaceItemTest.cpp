// Putting items into the garden: anchors by kind, the row above for a
// flower off its tile's anchor, the held item set down, a tool's table
// entry, nothing placed without an item, and the park's fixed scenery.
#include <gtest/gtest.h>

#include <map>

#include "../fakes/FakeLinks.h"
#include "../fakes/TestItem.h"
#include "game/world/commands/CHand.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/items/ItemCells.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/stats/CStatistics.h"

namespace {

// An item that remembers where it was asked to occupy its cells and to
// make its sprites.
class PlacedItem : public worldtest::TestItem {
public:
    using TestItem::TestItem;
    bool OccupyCells(int32_t row, int32_t column, CMapCell*) override {
        occupiedRow = row;
        occupiedColumn = column;
        // Records where the garden asked it to occupy its cells, without touching the grid, and
        // reports success.
        return true;
    }
    void CreateSprites(CMapCell* cell) override { spritesAt = cell; }
    int32_t occupiedRow = -1, occupiedColumn = -1;
    CMapCell* spritesAt = nullptr;
};

class PlaceItemTest : public ::testing::Test {
protected:
    // Each test gets fresh statistics and placement counters, and the plant hook builds a
    // PlacedItem so the tests can downcast what PlaceItem made.
    PlaceItemTest() {
        hud.Install();
        CPathManager::Instance();
        CStatistics::Instance().Reset();
        CItemBuild::ResetPlacementCounters();
        CPlantHooks::Get().create = [](int32_t c, int32_t i) -> CItem* { return new PlacedItem(CItem::kPlant, c, i); };
    }
    ~PlaceItemTest() override {
        // Clears layer 0 of every cell before the singletons are released.
        for (int32_t i = 0; i < garden::kCellCount; ++i) items::ClearLayer(state.grid.cells[i], 0, true);
        CPlayerActionManager::Release();
        CGameLogic::Release();
        CPathManager::Release();
        CStatistics::Instance().Reset();
        CItemBuild::ResetPlacementCounters();
        // The default plant hooks are restored, so later tests no longer get PlacedItem.
        CPlantHooks::Get() = CPlantHooks();
    }
    CGameWindowState state;
    worldtest::FakeHudLink hud;
};

TEST_F(PlaceItemTest, AFlowerOffItsTilesAnchorOccupiesFromTheRowAbove) {
    // PlaceItem takes the row first and the column second, while GetCell takes the column first,
    // so this places at column 5, row 8.
    state.PlaceItem(8, 5, CItem::kPlant, 20, 80, 0);
    auto* flower = dynamic_cast<PlacedItem*>(state.grid.GetCell(5, 8)->GetItem(0));
    ASSERT_NE(flower, nullptr);
    EXPECT_EQ(flower->occupiedRow, 7);
    EXPECT_EQ(flower->occupiedColumn, 5);
    EXPECT_TRUE(flower->updatePending);
    EXPECT_EQ(flower->spritesAt, state.grid.GetCell(5, 8));
    state.PlaceItem(8, 10, CItem::kPlant, 21, 90, 0);  // a tree keeps its row
    // The same placement with id 90 occupies from its own row 8, not the row above.
    EXPECT_EQ(dynamic_cast<PlacedItem*>(state.grid.GetCell(10, 8)->GetItem(0))->occupiedRow, 8);
}

TEST_F(PlaceItemTest, NothingIsPlacedWhenNoItemIsMade) {
    auto* before = new PlacedItem(CItem::kPlant, 20, 80);
    state.grid.GetCell(12, 12)->SetItem(before, 0);
    state.PlaceItem(12, 12, 6, 0, 0, 0);                   // no such class
    state.PlaceItem(12, 12, CItem::kBuilding, 31, 52, 2);  // the hand is empty
    // The item already on the cell never had OccupyCells or CreateSprites called on it, so neither
    // call reached it.
    EXPECT_EQ(before->occupiedRow, -1) << "the item already there is left alone";
    EXPECT_EQ(before->spritesAt, nullptr);
}

TEST_F(PlaceItemTest, TheHeldBenchIsSetDownWithoutSnapping) {
    auto* bench = new PlacedItem(CItem::kBuilding, 31, 52);
    CHand::Get().item = bench;
    // The hand's own object goes into the cell, and the selection follows it.
    state.PlaceItem(11, 13, CItem::kBuilding, 31, 52, 2);
    EXPECT_EQ(state.grid.GetCell(13, 11)->GetItem(0), bench);
    EXPECT_EQ(state.grid.selectedCell, state.grid.GetCell(13, 11));
    // The bench occupies the requested row 11 without being moved to an anchor.
    EXPECT_EQ(bench->occupiedRow, 11);
}

TEST_F(PlaceItemTest, ATrashCanStaysOnItsCellAndAStatueSnapsToItsTile) {
    state.PlaceItem(11, 13, CItem::kBuilding, 31, 53, 0);
    EXPECT_NE(state.grid.GetCell(13, 11)->GetItem(0), nullptr);
    state.PlaceItem(21, 13, CItem::kBuilding, 30, 47, 0);
    // Asked for column 13, row 21, the statue lands on column 12, row 20, one step back in each
    // direction.
    EXPECT_NE(state.grid.GetCell(12, 20)->GetItem(0), nullptr);
    EXPECT_EQ(state.grid.selectedCell, state.grid.GetCell(12, 20));
}

TEST_F(PlaceItemTest, AToolIsEnteredInTheQueuesTable) {
    state.PlaceItem(15, 15, CItem::kTool, 11, 0, 0);
    auto* tool = state.grid.GetCell(15, 15)->GetItem(0);
    ASSERT_NE(tool, nullptr);
    const int32_t* entry = CPlayerActionManager::Instance()->toolTable[garden::CellIndex(15, 15)];
    // The tool's entry in the table is looked up by its cell index, and its second slot holds the
    // tool's capacity.
    EXPECT_EQ(entry[1], static_cast<CItemTool*>(tool)->capacity);
}

TEST_F(PlaceItemTest, FixedScenery) {
    state.CreateFixedScenery();
    std::map<int32_t, int32_t> counts;
    for (int32_t i = 0; i < garden::kCellCount; ++i)
        for (CItem* item : {state.grid.cells[i].item1, state.grid.cells[i].item2})
            if (item) ++counts[item->id];
    EXPECT_EQ(counts, (std::map<int32_t, int32_t>{{51, 19}, {70, 2}, {71, 3}, {72, 3}, {73, 3}, {74, 3}, {75, 1}}));
    EXPECT_EQ(state.grid.GetCell(24, 4)->GetItem(1)->id, 70);
    EXPECT_EQ(state.grid.GetCell(32, 4)->GetItem(1)->id, 70);
    const struct {
        int32_t x, y, shape;
    } shapes[] = {{22, 4, 81}, {34, 6, 80}, {22, 8, 79}, {28, 8, 83}, {34, 8, 78}, {28, 6, 86}};
    for (const auto& s : shapes)
        EXPECT_EQ(state.grid.GetCell(s.x, s.y)->GetItem(1)->shapeCode, s.shape) << s.x << "," << s.y;
    for (int32_t y : {6, 8}) {
        EXPECT_EQ(CPathManager::GetGridValue(26, y, 0), 100) << y;
        EXPECT_EQ(CPathManager::GetGridValue(26, y, 1), 1) << y;
        EXPECT_EQ(CPathManager::GetGridValue(27, y + 1, 2), 1) << y;
    }
    // This cell is blocked in layer 1, while the cells at rows 6 and 8 are open.
    EXPECT_EQ(CPathManager::GetGridValue(26, 4, 1), CPathManager::kBlocked) << "row 4 stays under the entry";
}

}  // namespace
