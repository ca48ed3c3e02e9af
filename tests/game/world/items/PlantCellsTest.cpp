// Plants on the grid: the join table, removal of a grown flower's block,
// the cover pass at the grid's edges, irrigation counts with two
// irrigations, and a tree's area marker by what the hand holds.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/shell/QuelSprite.h"
#include "game/world/commands/CHand.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemPlant.h"
#include "tests/game/world/fakes/TestItem.h"
#include "tests/game/world/items/PlantsFixture.h"

namespace {

using PlantCells = worldtest::PlantsFixture;
using worldtest::TestItem;

// Each case puts a at (10, row) and b at (12, row) in layer 1. It checks that a's ConnectsTo
// returns the expected join and also writes it as flag 1 or 0 into join slot 1 of a's cell.
TEST_F(PlantCells, JoinTable) {
    enum Kind { kOpenHole, kClosingHole, kRoad, kTree, kFlower, kBush, kLawn };
    struct Side {
        Kind kind;
        int32_t stage;
        bool dead;
    };
    struct Case {
        Side a, b;
        bool joins;
    } cases[] = {
        {{kTree, 1, false}, {kOpenHole, 0, false}, true},   {{kTree, 1, false}, {kClosingHole, 0, false}, false},
        {{kTree, 1, false}, {kLawn, 1, false}, true},       {{kTree, 1, false}, {kRoad, 0, false}, false},
        {{kTree, 1, true}, {kOpenHole, 0, false}, false},   {{kTree, 2, false}, {kOpenHole, 0, false}, false},
        {{kFlower, 1, false}, {kBush, 1, false}, true},     {{kFlower, 1, true}, {kOpenHole, 0, false}, true},
        {{kFlower, 1, false}, {kFlower, 2, false}, false},  {{kFlower, 1, false}, {kTree, 1, false}, false},
        {{kLawn, 1, false}, {kFlower, 1, false}, true},     {{kFlower, 2, false}, {kOpenHole, 0, false}, true},
        {{kFlower, 2, true}, {kOpenHole, 0, false}, false}, {{kBush, 5, true}, {kBush, 5, false}, true},
        {{kBush, 5, false}, {kBush, 5, false}, true},       {{kBush, 5, false}, {kBush, 5, true}, false},
        {{kBush, 5, false}, {kBush, 4, false}, false},
    };
    // The category and id arrays are indexed by Kind: tree 21/90, flower 20/80, bush 22/100, lawn
    // 23/110. The first three entries are never read, because holes and roads return earlier.
    auto make = [](const Side& side) -> CItem* {
        switch (side.kind) {
            case kOpenHole:
            case kClosingHole: {
                auto* hole = new TestItem(4, 200, 0);
                hole->closing = side.kind == kClosingHole;
                return hole;
            }
            case kRoad:
                return new TestItem(3, 30, 51);
            default: {
                const int32_t category[] = {0, 0, 0, 21, 20, 22, 23};
                const int32_t id[] = {0, 0, 0, 90, 80, 100, 110};
                auto* plant = new CItemPlant(category[side.kind], id[side.kind]);
                plant->stage = side.stage;
                plant->dead = side.dead;
                return plant;
            }
        }
    };
    // Each case uses its own row, so items from earlier cases never become neighbours. The
    // fixture's teardown deletes them all.
    int32_t row = 0;
    for (const Case& c : cases) {
        CMapCell* own = Cell(10, row);
        CMapCell* other = Cell(12, row);
        own->SetItem(make(c.a), 1);
        other->SetItem(make(c.b), 1);
        EXPECT_EQ(own->item1->ConnectsTo(own, other, 1), c.joins) << "case " << row;
        EXPECT_EQ(own->joins[1].flag, c.joins ? 1 : 0) << "case " << row;
        ++row;
    }
}

TEST_F(PlantCells, RemovingAGrownFlowerClearsItsOwnBlockOnly) {
    auto* flower = NewPlant(20, 80, 10, 10);
    auto* below = NewPlant(21, 90, 10, 12);
    // Growing to stage 3 leaves the flower as the layer-1 item of cell (10, 11), which the
    // assertion checks before removal.
    GrowTo(flower, 10, 10, 3);
    ASSERT_EQ(Cell(10, 11)->item1, flower);
    // Removal takes row 11, then column 10. It clears the 2 x 2 block at columns 10-11, rows
    // 10-11, giving path costs of 100 on layer 0 and 10 on layer 2. The tree's cells at row 12
    // keep their item and occupant id 90.
    flower->RemoveFromCells(11, 10, grid, 0);
    for (int32_t x : {10, 11})
        for (int32_t y : {10, 11}) {
            EXPECT_EQ(Cell(x, y)->occClass, 0) << x << "," << y;
            EXPECT_EQ(Cost(x, y, 0), 100);
            EXPECT_EQ(Cost(x, y, 2), 10);
        }
    EXPECT_EQ(Cell(10, 11)->item1, nullptr);
    EXPECT_EQ(Cell(10, 12)->item1, below);
    EXPECT_EQ(Cell(11, 12)->occId, 90) << "the block below keeps its occupant";
}

// Every cell starts with tree cover 1 and terrain 21. UpdateTreeCover is given row 3, column 2, in
// that order.
TEST_F(PlantCells, CoverPassStaysInsideTheGardensBounds) {
    for (int32_t x = 0; x < 80; ++x)
        for (int32_t y = 0; y < 80; ++y) {
            Cell(x, y)->treeCover = 1;
            Cell(x, y)->terrain = 21;
        }
    Cell(4, 4)->occCategory = 21;  // a tree stands there: its cover stays
    CItemPlant::UpdateTreeCover(3, 2, true);

    // The bands of a tree at column 2, row 3, clipped to columns 2..74 and
    // rows 4..76: band 2 keeps row 4, band 3 rows 5 and 6, band 4 rows 7
    // and 8; bands 0 and 1 lie above row 4.
    struct Rect {
        int32_t x0, x1, y0, y1;
    };
    // covered lists the cells that lose cover, and cross the smaller set that also loses terrain
    // 21. For example, (6, 4) lies in the first covered rectangle but not in cross, so it loses
    // cover and keeps terrain 21.
    const Rect covered[] = {{2, 7, 4, 4}, {2, 5, 5, 6}, {2, 3, 7, 8}};
    const Rect cross[] = {{2, 5, 4, 4}, {2, 3, 5, 6}};
    auto inside = [](const Rect* rects, size_t n, int32_t x, int32_t y) {
        for (size_t i = 0; i < n; ++i)
            if (x >= rects[i].x0 && x <= rects[i].x1 && y >= rects[i].y0 && y <= rects[i].y1) return true;
        return false;
    };
    for (int32_t x = 0; x < 12; ++x)
        for (int32_t y = 0; y < 12; ++y) {
            // (4, 4) lies inside covered but keeps its cover, because its occCategory of 21 marks
            // a tree.
            const bool lost = inside(covered, 3, x, y) && !(x == 4 && y == 4);
            EXPECT_EQ(Cell(x, y)->treeCover, lost ? 0 : 1) << x << "," << y;
            EXPECT_EQ(Cell(x, y)->terrain, inside(cross, 2, x, y) ? 0 : 21) << x << "," << y;
        }
}

TEST_F(PlantCells, TwoIrrigationsCountTheirPlantsAndEndIdle) {
    // Every timing is set to 100 before CreateSprites. That is well under the 1000 the clock later
    // advances before each final update.
    auto irrigation = [&](int32_t x, int32_t y) {
        auto* building = Put(new CItemBuild(31, 55), x, y);
        building->values.irrigationWait = {100, 100};
        building->values.irrigationDrop = {100, 100};
        building->values.irrigationPlay = {100, 100};
        building->CreateSprites(Cell(x, y));
        return building;
    };
    // The tree is planted before either irrigation exists yet ends up counted by both. So a counts
    // tree, flower and bush (3), and b counts tree and flower (2).
    auto* tree = NewPlant(21, 92, 24, 22);  // before the irrigations
    auto* a = irrigation(20, 20);
    auto* b = irrigation(22, 20);
    auto* flower = NewPlant(20, 80, 20, 16);  // in both ranges
    auto* bush = NewPlant(22, 100, 16, 24);   // in a's only
    EXPECT_EQ(tree->irrigationCount, 2);
    EXPECT_EQ(flower->irrigationCount, 2);
    EXPECT_EQ(bush->irrigationCount, 1);
    EXPECT_EQ(a->irrigatedPlants, 3);
    EXPECT_EQ(b->irrigatedPlants, 2);
    EXPECT_TRUE(a->irrigationRunning && b->irrigationRunning);

    // The flower is dug out; the bush dies (which unhooks it) and stays.
    flower->DetachFromIrrigation(Cell(20, 16));
    // The flower is detached before it is removed from its cells. After this and the bush's
    // detach, each irrigation is left with only the tree.
    flower->RemoveFromCells(16, 20, grid, 0);
    bush->dead = true;
    bush->DetachFromIrrigation(Cell(16, 24));
    EXPECT_EQ(a->irrigatedPlants, 1);
    EXPECT_EQ(b->irrigatedPlants, 1);
    EXPECT_FALSE(bush->irrigated);

    // Clearing b's area drops the tree to one irrigation, but it stays irrigated. Clearing a's
    // area then brings it to 0 and unsets irrigated.
    EXPECT_TRUE(b->ClearIrrigationArea(Cell(22, 20), grid, true));
    EXPECT_EQ(tree->irrigationCount, 1);
    EXPECT_TRUE(tree->irrigated);
    EXPECT_TRUE(a->ClearIrrigationArea(Cell(20, 20), grid, true));
    EXPECT_EQ(tree->irrigationCount, 0);
    EXPECT_FALSE(tree->irrigated);
    EXPECT_EQ(bush->irrigationCount, 0);
    for (CItemBuild* irrigation : {a, b}) {
        EXPECT_EQ(irrigation->irrigatedPlants, 0);
        state.clock.gameClock += 1000;
        // With its plant count at 0, each irrigation must stop running on the update after the
        // clock moves 1000 on.
        irrigation->Update(20, 20, grid);
        EXPECT_FALSE(irrigation->irrigationRunning);
    }
}

// Each case puts a kind into the hand with Take and redraws the tree. Trashcan and tree_elm give
// the Occupation markers and recyclingcan and irrigation the Drag markers. Each is Positive or
// Negative according to placementBlocked.
TEST_F(PlantCells, TreeMarkerByWhatTheHandHolds) {
    auto* tree = NewPlant(21, 90, 30, 30);
    Quel::AnimatedSprite* hand = Quel::AnimatedSprite::Create("anim/none", 0);
    struct Case {
        int32_t size;
        const char* name;
        bool blocked;
        const char* marker;
    } cases[] = {
        {20, "trashcan", false, "PositiveOccupation"}, {20, "trashcan", true, "NegativeOccupation"},
        {20, "recyclingcan", false, "PositiveDrag"},   {80, "irrigation", true, "NegativeDrag"},
        {40, "tree_elm", false, "PositiveOccupation"},
    };
    for (const Case& c : cases) {
        // The HUD hand sprite is set on every pass. After the loop it and the CHand are reset and
        // the sprite deleted, so neither outlives the test.
        hud.hand.sprite = hand;
        CHand::Get().Take(c.name, c.size, -1);
        tree->placementBlocked = c.blocked;
        tree->Draw();
        EXPECT_EQ(tree->areaSprite->GetAnimation(), TString(c.marker)) << c.name;
    }
    hud.hand.sprite = nullptr;
    CHand::Get().Reset();
    delete hand;
}

}  // namespace
