// Map cells: the layer slots, the top item, clearing a layer with the
// under-layer record, the cover-tree list, tile anchors.
#include <gtest/gtest.h>

#include "game/world/commands/CHand.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/ItemCells.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/game/world/fakes/TestItem.h"

namespace {

using worldtest::FakeHudLink;
using worldtest::TestItem;

// Writes only the occupant record, touching neither item slot; GetItem picks the top item by this
// record and ClearLayer compares it with the item it clears.
void SetOccupant(CMapCell& cell, int32_t klass, int32_t category, int32_t id, int32_t size) {
    cell.occClass = klass;
    cell.occCategory = category;
    cell.occId = id;
    cell.occSize = size;
}
// The under record names what lies beneath the occupant; clearing the occupant's layer makes it
// the occupant again, as the tests at 143 and 167 show.
void SetUnder(CMapCell& cell, int32_t klass, int32_t category, int32_t id, int32_t size) {
    cell.underClass = klass;
    cell.underCategory = category;
    cell.underId = id;
    cell.underSize = size;
}

// A road in layer 1 with a tool dropped on it in layer 2, both counted
// when deleted.
void PutToolOnRoad(CMapCell& cell, int* deletions) {
    // Both items count into the same counter, so a test can tell how many of the two were deleted.
    cell.item1 = new TestItem(3, 31, 51, deletions);
    cell.item2 = new TestItem(1, 11, 20, deletions);
    SetOccupant(cell, 1, 11, 20, 20);
    SetUnder(cell, 3, 31, 51, 40);
}

TEST(MapCellTest, SetItemLayersAndTopItem) {
    CMapCell cell;
    TestItem a(3, 32, 75), b(1, 11, 20), c(5, 50, 0);
    cell.SetItem(&a, 0);
    EXPECT_EQ(cell.item1, &a) << "layers 0 and 1 share the ground slot";
    cell.SetItem(&c, 1);
    EXPECT_EQ(cell.item1, &c);
    // Puts the road back in the ground slot before layer 2 is filled, so the top-item checks below
    // see a in layer 1 and b in layer 2.
    cell.SetItem(&a, 1);
    cell.SetItem(&b, 7);
    EXPECT_EQ(cell.item2, &b) << "any other layer writes layer 2";
    cell.SetItem(&c, 3);
    EXPECT_EQ(cell.GetItem(3), &c);

    // The entry (a fixed structure) keeps the top of its cell over a tool.
    SetOccupant(cell, 3, 32, 75, 210);
    // With b in layer 2 and this occupant, GetItem(0) still returns the layer 1 item.
    EXPECT_EQ(cell.GetItem(0), &a);
    // A plant with a tool dropped on it: the tool is on top.
    SetOccupant(cell, 2, 20, 80, 40);
    // With a plant as the occupant, GetItem(0) returns the layer 2 item; with layer 2 empty it
    // falls back to layer 1.
    EXPECT_EQ(cell.GetItem(0), &b);
    cell.item2 = nullptr;
    EXPECT_EQ(cell.GetItem(0), &a);
}

TEST(MapCellTest, ClearingLayerTwoRestoresWhatLayUnder) {
    int deletions = 0;
    {
        CMapCell cell;
        PutToolOnRoad(cell, &deletions);
        // Only the tool is deleted; the under record (road, size 40) moves into the occupant
        // record and the under record is emptied.
        items::ClearLayer(cell, 2, true);
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(cell.item2, nullptr);
        EXPECT_EQ(cell.occClass, 3);
        EXPECT_EQ(cell.occId, 51) << "the road is the occupant again";
        EXPECT_FALSE(cell.HasUnder());
        // Clearing layer 2 leaves the road in layer 1, so the test deletes it itself.
        delete cell.item1;
    }
    {
        CMapCell cell;
        TestItem tool(1, 11, 20);
        cell.item2 = &tool;
        SetOccupant(cell, 1, 11, 20, 20);
        // No under record is set, so clearing the occupant's layer leaves the cell with no
        // occupant at all.
        items::ClearLayer(cell, 2, false);
        EXPECT_EQ(cell.item2, nullptr);
        EXPECT_FALSE(cell.HasOccupant()) << "nothing under: the cell is empty";
    }
}

TEST(MapCellTest, LiftingAnItemOffHighGrassKeepsItUnlessTheHudHoldsIt) {
    TestItem bench(3, 31, 52);
    for (bool held : {false, true}) {
        FakeHudLink hud;
        hud.Install();
        // Whether the hand holds the bench decides the outcome: held, the slot is emptied; not
        // held, the bench stays in layer 1.
        CHand::Get().item = held ? &bench : nullptr;
        CMapCell cell;
        cell.item1 = &bench;
        SetOccupant(cell, 3, 31, 52, 80);
        SetUnder(cell, 2, 23, 111, 40);
        items::ClearLayer(cell, 1, false);
        EXPECT_EQ(cell.item1, held ? nullptr : &bench) << "held " << held;
        EXPECT_EQ(cell.occId, 111) << "the high grass is the occupant again";
    }
}

TEST(MapCellTest, ClearingLayerOneWithoutGrassEmptiesTheCell) {
    int deletions = 0;
    CMapCell cell;
    cell.item1 = new TestItem(4, 200, 0, &deletions);
    SetOccupant(cell, 4, 200, 0, 40);
    items::ClearLayer(cell, 1, true);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(cell.item1, nullptr);
    EXPECT_FALSE(cell.HasOccupant());

    // An item that is not the occupant stays in its slot.
    TestItem other(2, 20, 80);
    cell.item1 = &other;
    // The occupant record names a different item than the one in layer 1, so clearing empties the
    // record but keeps the item.
    SetOccupant(cell, 1, 11, 20, 20);
    items::ClearLayer(cell, 1, true);
    EXPECT_EQ(cell.item1, &other);
    EXPECT_FALSE(cell.HasOccupant());
}

TEST(MapCellTest, ClearingTheWholeCellDeletesBothItems) {
    int deletions = 0;
    CMapCell cell;
    PutToolOnRoad(cell, &deletions);
    // Layer 0 clears both slots, deleting both items, and empties both records.
    items::ClearLayer(cell, 0, false);
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(cell.GetItem(0), nullptr);
    EXPECT_FALSE(cell.HasOccupant());
    EXPECT_FALSE(cell.HasUnder());
}

TEST(MapCellTest, CoverTreesAndIrrigators) {
    // These pointers serve only as distinct addresses for the list operations.
    auto* treeA = reinterpret_cast<CItemPlant*>(0x10);
    auto* treeB = reinterpret_cast<CItemPlant*>(0x20);
    CMapCell cell;
    cell.coverTrees = {treeA, treeB, treeA};
    cell.treeCover = 1;
    // With cover still 1, only the first matching entry is removed.
    cell.RemoveCoverTree(treeA);
    EXPECT_EQ(cell.coverTrees, (std::vector<CItemPlant*>{treeB, treeA}));
    cell.treeCover = 0;
    // With cover 0, the whole list is emptied, treeB included.
    cell.RemoveCoverTree(treeA);
    EXPECT_TRUE(cell.coverTrees.empty()) << "no cover left: the list is emptied";

    auto* wellA = reinterpret_cast<CItemBuild*>(0x30);
    auto* wellB = reinterpret_cast<CItemBuild*>(0x40);
    cell.irrigators = {wellA, wellB, wellA};
    cell.RemoveIrrigator(wellA);
    EXPECT_EQ(cell.irrigators, (std::vector<CItemBuild*>{wellB, wellA}));
    // Removing an address that is not listed leaves the list as it was.
    cell.RemoveIrrigator(reinterpret_cast<CItemBuild*>(0x50));
    EXPECT_EQ(cell.irrigators.size(), 2u);
}

TEST(MapCellTest, CoverIsReadAtTheTileAnchor) {
    std::vector<CMapCell> grid(garden::kCellCount);
    for (int32_t x = 0; x < garden::kGridSize; ++x)
        for (int32_t y = 0; y < garden::kGridSize; ++y) {
            // IsCoveredBy finds the anchor from the cell's own column and row, so each cell needs
            // them set.
            grid[size_t(garden::CellIndex(x, y))].column = x;
            grid[size_t(garden::CellIndex(x, y))].row = y;
        }
    auto* tree = reinterpret_cast<CItemPlant*>(0x10);
    grid[size_t(garden::CellIndex(4, 8))].coverTrees.push_back(tree);
    // Cell (5,9) is read at anchor (4,8), where the tree is listed; cell (6,9) anchors at (6,8),
    // which has no tree.
    EXPECT_TRUE(grid[size_t(garden::CellIndex(5, 9))].IsCoveredBy(grid.data(), tree));
    EXPECT_FALSE(grid[size_t(garden::CellIndex(6, 9))].IsCoveredBy(grid.data(), tree));
}

TEST(GardenGeometryTest, AnchorsCentresAndFootprints) {
    // The cases fit rounding down to an even coordinate: 5 to 4, 1 to 0, 8 stays 8.
    EXPECT_EQ(garden::TileAnchor(5), 4);
    EXPECT_EQ(garden::TileAnchor(8), 8);
    EXPECT_EQ(garden::TileAnchor(1), 0);
    EXPECT_EQ(garden::CellIndex(2, 3), 163);
    // Fits 20-unit cells measured to the centre: 2*20+10 = 50 and 3*20+10 = 70.
    EXPECT_EQ(garden::CellCentre(2, 3), TVec2(50, 70));
    const struct {
        int32_t size, columns, rows;
    } cases[] = {{20, 1, 1}, {40, 2, 2}, {80, 4, 2}, {160, 4, 4}, {210, 16, 2}, {360, 8, 8}, {400, 1, 1}, {7, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(garden::FootprintOfSize(c.size).columns, c.columns) << c.size;
        EXPECT_EQ(garden::FootprintOfSize(c.size).rows, c.rows) << c.size;
    }
}

}  // namespace
