// The placement check of the item in the HUD's hand: footprints and rings,
// what a ring may touch, the gardener's cell, the entrance road, the edge of
// the grid, and the obstacle marks.
#include <gtest/gtest.h>

#include <algorithm>

#include "../fakes/TestItem.h"
#include "game/world/commands/CHand.h"
#include "tests/game/world/fakes/PlacementGarden.h"

namespace {
using worldtest::TestItem;

class PlacementCheckTest : public worldtest::PlacementGarden {
protected:
    // The hand holds a kind of the size and name (an empty name: nothing).
    void Hold(int32_t size, const char* name) { CHand::Get().Take(name, size, -1); }
    // An item of the kind standing at (x, y) over w x h cells.
    TestItem* Put(int32_t x, int32_t y, int32_t w, int32_t h, int32_t klass, int32_t cat, int32_t kindId,
                  int32_t size) {
        auto* item = new TestItem(klass, cat, kindId);
        state.grid.GetCell(x, y)->SetItem(item, 0);
        for (int32_t cx = x; cx < x + w; ++cx)
            for (int32_t cy = y; cy < y + h; ++cy) {
                CMapCell* c = state.grid.GetCell(cx, cy);
                c->occClass = klass;
                c->occCategory = cat;
                c->occId = kindId;
                c->occSize = size;
            }
        return item;
    }
    bool Marked(const CItem* item) const {
        return item->placementBlocked && std::find(state.grid.placementMarks.begin(), state.grid.placementMarks.end(),
                                                   item) != state.grid.placementMarks.end();
    }
};

TEST_F(PlacementCheckTest, ABenchWhoseRingTouchesABuildingIsRefusedAndTheBuildingMarked) {
    Hold(80, "bench");
    EXPECT_TRUE(state.CheckPlacement(20, 20));
    TestItem* can = Put(24, 21, 1, 1, 3, 31, 53, 20);  // right of the bench, in its ring
    EXPECT_FALSE(state.CheckPlacement(20, 20));
    EXPECT_TRUE(Marked(can));
    EXPECT_FALSE(CHand::Get().placementOk);
    // Moved away: the mark clears at the next check, the list entry goes.
    EXPECT_TRUE(state.CheckPlacement(10, 60));
    EXPECT_FALSE(can->placementBlocked);
    EXPECT_TRUE(state.grid.placementMarks.empty());
}

TEST_F(PlacementCheckTest, WhatATwoByTwoItemMayStandBeside) {
    Hold(40, "bearstatue");
    // Around the tile (20, 20)-(21, 21): its ring runs from 19 to 22.
    Put(19, 19, 1, 1, 2, 20, 80, 40);   // flower
    Put(20, 19, 1, 1, 2, 22, 100, 40);  // bush
    Put(21, 19, 1, 1, 2, 23, 111, 40);  // high grass
    Put(22, 19, 1, 1, 1, 11, 0, 20);    // a tool
    Put(19, 20, 1, 1, 5, 0, 0, 20);     // litter
    Put(19, 21, 1, 1, 4, 200, 0, 40);   // a fresh hole
    Put(22, 20, 1, 1, 3, 31, 51, 40);   // road
    Put(22, 21, 1, 1, 3, 31, 55, 40);   // irrigation
    Put(19, 22, 1, 1, 3, 32, 71, 400);  // the park's wall
    EXPECT_TRUE(state.CheckPlacement(20, 20));
    TestItem* tree = Put(22, 22, 1, 1, 2, 21, 90, 20);
    EXPECT_FALSE(state.CheckPlacement(20, 20)) << "not beside a tree";
    EXPECT_TRUE(Marked(tree));
}

TEST_F(PlacementCheckTest, Refusals) {
    // Each refusal names its reason, the key of the warning the player sees.
    const struct {
        const char* name;
        int32_t size;
        const char* hand;
        int32_t x, y;
        bool ok;
        const char* reason;
    } rows[] = {
        {"on the gardener's cell", 20, "flower", 60, 60, false, "PlaceGardener"},
        {"beside the gardener", 20, "flower", 61, 60, true, nullptr},
        {"on the entrance road", 20, "flower", 25, 6, false, "PlaceTaken"},
        {"on a road elsewhere", 20, "flower", 25, 8, true, nullptr},
        {"anchor in column 77", 20, "flower", 77, 30, false, "PlaceGround"},
        {"in the fence", 20, "flower", 20, 3, false, "PlaceGround"},
        {"on the lake", 20, "flower", 40, 40, false, "PlaceGround"},
        {"a bench beside a tree", 80, "bench", 10, 60, false, "PlaceNoRoom"},
        {"a statue on a tree", 40, "bearstatue", 20, 20, false, "PlaceTaken"},
    };
    Put(24, 6, 4, 1, 3, 31, 51, 40);
    Put(24, 8, 4, 1, 3, 31, 51, 40);
    Put(14, 61, 1, 1, 2, 21, 90, 20);  // a tree in the bench's ring
    Put(21, 21, 1, 1, 2, 21, 90, 20);  // a tree in the statue's tile
    for (const auto& row : rows) {
        Hold(row.size, row.hand);
        EXPECT_EQ(state.CheckPlacement(row.x, row.y), row.ok) << row.name;
        EXPECT_STREQ(state.grid.placementRefusal, row.reason) << row.name;
    }
}

TEST_F(PlacementCheckTest, IrrigationIsCheckedOnItsOwnCellsOnly) {
    Put(22, 20, 1, 1, 3, 31, 53, 20);  // a trash can right beside its tile
    Hold(40, "irrigation");
    EXPECT_TRUE(state.CheckPlacement(21, 21)) << "snapped to the tile (20, 20), no ring";
    EXPECT_EQ(state.grid.selectedCell, state.grid.GetCell(21, 21));
    Hold(40, "fountainsmall");
    EXPECT_FALSE(state.CheckPlacement(20, 20));
}

TEST_F(PlacementCheckTest, ATrashCanKeepsItsNeighboursFree) {
    Hold(20, "trashcan");
    Put(11, 41, 1, 1, 3, 31, 52, 20);  // a bench corner diagonal to it
    EXPECT_FALSE(state.CheckPlacement(10, 40));
    Hold(20, "flower");
    EXPECT_TRUE(state.CheckPlacement(10, 40));
}

TEST_F(PlacementCheckTest, AReservedOrDugCellRefuses) {
    Hold(20, "flower");
    state.grid.GetCell(10, 40)->reserved = true;
    EXPECT_FALSE(state.CheckPlacement(10, 40));
    state.grid.GetCell(10, 40)->reserved = false;
    Put(10, 40, 1, 1, 4, 216, 0, 40);  // a hole where something was dug up
    EXPECT_FALSE(state.CheckPlacement(10, 40));
    state.grid.GetCell(10, 40)->occCategory = 200;
    EXPECT_TRUE(state.CheckPlacement(10, 40));
    state.grid.GetCell(10, 40)->underClass = 1;
    EXPECT_FALSE(state.CheckPlacement(10, 40));
}

// A tool lying in the cell whose occupant record was lost: a tool put down
// there would cover it, and a click would reach only the new one.
TEST_F(PlacementCheckTest, AToolLyingInTheCellRefusesEvenWithoutItsRecord) {
    Hold(20, "garbagebag");
    TestItem* can = Put(10, 40, 1, 1, 1, 19, 0, 20);
    EXPECT_FALSE(state.CheckPlacement(10, 40));
    EXPECT_STREQ(state.grid.placementRefusal, "PlaceTaken");
    state.grid.GetCell(10, 40)->ClearOccupant();
    EXPECT_FALSE(state.CheckPlacement(10, 40));
    EXPECT_STREQ(state.grid.placementRefusal, "PlaceTaken");
    // Gone from the cell: the spot is free again.
    state.grid.GetCell(10, 40)->item1 = nullptr;
    EXPECT_TRUE(state.CheckPlacement(10, 40));
    delete can;
}

}  // namespace

// A marked obstacle may go while the item is still held (a plant dies, a
// hole closes, the bin takes a can): its mark goes with it, and the next
// check touches no item that is gone.
TEST_F(PlacementCheckTest, AMarkedItemThatIsDestroyedLeavesTheMarks) {
    Hold(80, "bench");
    TestItem* can = Put(24, 21, 1, 1, 3, 31, 53, 20);
    EXPECT_FALSE(state.CheckPlacement(20, 20));
    ASSERT_TRUE(Marked(can));
    state.grid.GetCell(24, 21)->SetItem(nullptr, 0);
    state.grid.GetCell(24, 21)->ClearOccupant();
    delete can;
    const CItem* gone = can;
    EXPECT_EQ(std::count(state.grid.placementMarks.begin(), state.grid.placementMarks.end(), gone), 0);
    EXPECT_TRUE(state.CheckPlacement(20, 20));
    EXPECT_TRUE(state.grid.placementMarks.empty());
}
