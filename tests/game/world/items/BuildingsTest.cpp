// Buildings: kinds, positions of the sprites, area markers, statistics,
// occupancy and clearing, the road link rule, the full road tile, the
// turnstile offset of one garden.
#include <gtest/gtest.h>

#include "game/shell/QuelSprite.h"
#include "game/world/GardenReset.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/ItemCells.h"
#include "game/world/values/CBuildValues.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/game/world/fakes/TestItem.h"
#include "tests/game/world/items/ItemsFixture.h"

namespace {

using worldtest::TestItem;

// The shared items fixture is used as it is. Each test below takes its grid, its garden state and
// the placing helpers it calls unqualified from that fixture.
class BuildingsTest : public worldtest::ItemsFixture {};

// Builds each kind without placing it and checks the fields its constructor fills. The two rows
// with an empty name, the back wall and the unknown pair 31/99, also get size 0 and shape 70. In
// this table, shapeAware is true exactly for the rows whose shape code is 0.
TEST_F(BuildingsTest, KindsTakeTheirLookAndValue) {
    // The fountains and the lion statue take their attractiveness from this table by index (3, 4
    // and 1), so those expectations follow the loaded weights. The road's 1 and every other 0 are
    // fixed numbers.
    const CBuildValues& values = CBuildValues::Get();
    struct Case {
        int32_t category, id;
        const char* name;
        int32_t size, shape, attractiveness;
        bool shapeAware, hasWater, hasSpray;
    } cases[] = {
        {30, 40, "smallfountain", 160, 0, values.attractiveWeight[3], true, true, false},
        {30, 41, "bigfountain", 360, 0, values.attractiveWeight[4], true, true, false},
        {30, 48, "lionstatue", 40, 0, values.attractiveWeight[1], true, false, false},
        {31, 51, "road", 40, 0, 1, true, false, false},
        {31, 52, "bench", 80, 74, 0, false, false, false},
        {31, 55, "irrigation", 40, 70, 0, false, false, true},
        {32, 51, "fixed_building", 40, 0, 0, true, false, false},
        {32, 75, "fixed_building", 210, 70, 0, false, false, false},
        {33, 62, "tshirt", 80, 70, 0, false, false, false},
        {32, 72, "", 0, 70, 0, false, false, false},  // the back wall: an invisible obstacle
        {31, 99, "", 0, 70, 0, false, false, false},  // no such kind
    };
    // The last three checks hold for every row, including the unknown kind: reserved5 is 80, and
    // both firstRefreshPending and irrigationIdle start true.
    for (const Case& c : cases) {
        CItemBuild building(c.category, c.id);
        SCOPED_TRACE(testing::Message() << c.category << "/" << c.id);
        EXPECT_EQ(building.category, c.category);
        EXPECT_EQ(building.id, c.id);
        EXPECT_EQ(building.name, TString(c.name));
        EXPECT_EQ(building.sizeValue, c.size);
        EXPECT_EQ(building.shapeCode, c.shape);
        EXPECT_EQ(building.attractiveness, c.attractiveness);
        EXPECT_EQ(building.refreshAllowed, c.shapeAware);
        // Only the two fountains get a water sprite, and only 31/55 gets an irrigation spray, so
        // these two checks are false in every other row.
        EXPECT_EQ(building.waterSprite != nullptr, c.hasWater);
        EXPECT_EQ(building.irrigationWater != nullptr, c.hasSpray);
        EXPECT_EQ(building.reserved5, 80);
        EXPECT_TRUE(building.firstRefreshPending);
        EXPECT_TRUE(building.irrigationIdle);
    }
}

// Places each kind and checks where its sprite lands, whether it has a ghost sprite at the same
// spot, and which area marker it gets. The road's row fits the tile-centre rule that the hole test
// also shows: (11,13) rounds down to the even corner (10,12), and 10*20+20=220, 12*20+20=260. The
// road and 32/75 get no marker.
TEST_F(BuildingsTest, SpritePositionsAndAreaMarkers) {
    struct Case {
        int32_t category, id, x, y;
        float mx, my;
        const char* marker;  // null: none
        bool ghost;
    } cases[] = {
        {31, 52, 10, 10, 240, 220, "anim/area_m", true},  {30, 41, 10, 10, 280, 274, "anim/area_g", true},
        {30, 40, 20, 10, 440, 240, "anim/area_n", true},  {31, 51, 11, 13, 220, 260, nullptr, false},
        {31, 53, 4, 5, 90, 110, "anim/area_20x20", true}, {31, 56, 30, 30, 620, 620, "anim/area_p", true},
        {30, 47, 40, 30, 820, 620, "anim/area_p", true},  {33, 60, 40, 40, 840, 820, "anim/area_m", true},
        {32, 75, 22, 2, 447, 120, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << "/" << c.id);
        // The bench and the big fountain share their anchor: the bench goes to layer 2.
        auto* building = Place(new CItemBuild(c.category, c.id), c.x, c.y, c.id == 52 ? 2 : 1);
        // The ghost sprite, when there is one, must sit exactly on the main sprite. This is
        // checked against the same expected pair.
        EXPECT_EQ(building->sprite->GetPosition(), TVec2(c.mx, c.my));
        EXPECT_EQ(building->ghostSprite != nullptr, c.ghost);
        if (building->ghostSprite) {
            EXPECT_EQ(building->ghostSprite->GetPosition(), TVec2(c.mx, c.my));
        }
        EXPECT_EQ(building->areaSprite != nullptr, c.marker != nullptr);
        if (c.marker) {
            // AreaMarkerOf is static and picks the marker from the size value and the id alone.
            // Both 31/56 and 30/47 map to "anim/area_p", for example.
            EXPECT_STREQ(CItemBuild::AreaMarkerOf(building->sizeValue, c.id), c.marker);
            // Every placed marker starts in the "PositiveOccupation" animation.
            EXPECT_EQ(building->areaSprite->GetAnimation(), TString("PositiveOccupation"));
        }
    }
    // The big fountain's water and marker sit 6 pixels lower; the hot-dog
    // vendor beside his store.
    auto* big = Cell(10, 10)->item1;
    // The water sits at the sprite's 274 plus 6, which gives 280.
    EXPECT_EQ(static_cast<CItemBuild*>(big)->waterSprite->GetPosition(), TVec2(280, 280));
    EXPECT_EQ(big->areaSprite->GetPosition(), TVec2(280, 280));
    // The store 33/60 placed at (40,40) has its sprite at (840,820), so the vendor at (860,815) is
    // 20 pixels right and 5 pixels up from it.
    auto* store = static_cast<CItemBuild*>(Cell(40, 40)->item1);
    EXPECT_EQ(store->vendorSprite->GetPosition(), TVec2(860, 815));
    EXPECT_EQ(store->vendorSprite->GetAnimation(), TString("Stand"));
    EXPECT_NE(store->smokeSprite, nullptr);
    // A placed well swings its bucket.
    EXPECT_EQ(Cell(30, 30)->item1->sprite->GetAnimation(), TString("well"));
}

// Two turnstiles (32/70) four cells apart are shifted in opposite directions: the first by +5
// pixels, the second by -5. At x=20 that gives 20*20+20+5=425 and 24*20+20-5=495. The left wall
// piece lands at (34,73) in both runs. Running the same garden again at x=40 after ResetGarden
// must again give +5 to the first turnstile (825) and -5 to the second (895). This shows the
// offset choice restarts with each garden.
TEST_F(BuildingsTest, WallPiecesAndTheTurnstileOffsetBelongToOneGarden) {
    auto playGarden = [this](int32_t x) {
        auto* first = Place(new CItemBuild(32, 70), x, 6);
        auto* second = Place(new CItemBuild(32, 70), x + 4, 6);
        auto* wallA = Place(new CItemBuild(32, 71), x, 10);
        auto* wallB = Place(new CItemBuild(32, 71), x, 12);
        EXPECT_EQ(first->sprite->GetPosition(), TVec2(float(x * 20 + 20 + 5), 140));
        EXPECT_EQ(second->sprite->GetPosition(), TVec2(float((x + 4) * 20 + 20 - 5), 140));
        EXPECT_EQ(first->sprite->GetAnimation(), TString("Stand"));
        EXPECT_EQ(wallA->sprite->GetAnimation(), TString("Wall_Left"));
        EXPECT_EQ(wallA->sprite->GetPosition(), TVec2(34, 73));
        EXPECT_EQ(wallB->sprite->GetAnimation(), TString("Wall_Center"));
    };
    playGarden(20);
    ResetGarden();
    // The path manager singleton is fetched again after the reset, before the second garden is
    // placed.
    CPathManager::Instance();
    playGarden(40);
}

// The turnstile's Update takes the row first, then the column, so (6, 20) is the cell at x=20,
// y=6.
TEST_F(BuildingsTest, ATurnstileTurnsOnceOnTheGardensClock) {
    state.clock.gameClock = 3000;
    auto* turnstile = Place(new CItemBuild(32, 70), 20, 6);
    turnstile->updatePending = true;  // a visitor stepped on it
    const struct {
        int32_t clock;
        const char* look;
        bool pending;
    } steps[] = {{3000, "Turn", true},
                 {3000 + CItemBuild::kTurnTime - 1, "Turn", true},
                 {3000 + CItemBuild::kTurnTime, "Stand", false}};
    for (const auto& s : steps) {
        state.clock.gameClock = s.clock;
        turnstile->Update(6, 20, grid);
        EXPECT_EQ(turnstile->sprite->GetAnimation(), TString(s.look)) << s.clock;
        EXPECT_EQ(turnstile->updatePending, s.pending) << s.clock;
    }
    // The next visitor turns it again.
    turnstile->updatePending = true;
    turnstile->Update(6, 20, grid);
    EXPECT_EQ(turnstile->sprite->GetAnimation(), TString("Turn"));
    EXPECT_EQ(turnstile->turnDeadline, state.clock.gameClock + CItemBuild::kTurnTime);
}

TEST_F(BuildingsTest, StatisticsPerKind) {
    CStatistics& stats = CStatistics::Instance();
    // Only the road counter is taken as a baseline and compared by difference. The other counters
    // are expected to start at zero in this fixture.
    const int32_t roads = stats.buildings.roadPieces;
    auto* bear1 = Place(new CItemBuild(30, 47), 10, 10);
    auto* bear2 = Place(new CItemBuild(30, 47), 14, 10);
    auto* fountain = Place(new CItemBuild(30, 40), 20, 10);
    auto* road = Place(new CItemBuild(32, 51), 30, 10);
    auto* can = Place(new CItemBuild(31, 54), 34, 10);
    // Two bears (30/47) count as 2 statues but only 1 statue kind. The bears and the small
    // fountain, all category 30, count as 3 decorations of 2 kinds (47 and 40). The road piece
    // here is 32/51, which is counted under roadPieces.
    EXPECT_EQ(stats.buildings.statues, 2);
    EXPECT_EQ(stats.buildings.statueKinds, 1);
    EXPECT_EQ(stats.buildings.fountains, 1);
    EXPECT_EQ(stats.buildings.decorations, 3);
    EXPECT_EQ(stats.buildings.decorationKinds, 2);
    EXPECT_EQ(stats.buildings.roadPieces, roads + 1);
    EXPECT_EQ(stats.buildings.recyclingCans, 1);
    // Calling CreateSprites again on an item already counted must not count it a second time.
    bear1->CreateSprites(Cell(12, 10));
    EXPECT_EQ(stats.buildings.statues, 2) << "placing again after a drag counts nothing";

    // A kind count drops only when the last item of that kind leaves. The first bear's removal
    // keeps statueKinds at 1, and the second brings it to 0, leaving the fountain as the one
    // decoration kind.
    bear1->RemoveFromStatistics();
    EXPECT_EQ(stats.buildings.statueKinds, 1) << "one bear still stands";
    bear2->RemoveFromStatistics();
    EXPECT_EQ(stats.buildings.statueKinds, 0);
    EXPECT_EQ(stats.buildings.decorationKinds, 1);
    for (CItemBuild* b : {fountain, road, can}) b->RemoveFromStatistics();
    EXPECT_EQ(stats.buildings.decorations, 0);
    EXPECT_EQ(stats.buildings.roadPieces, roads);
    EXPECT_EQ(stats.buildings.recyclingCans, 0);
}

// With the fake visitor link reporting zone 6, a placed item registers in that zone only when it
// is attractive. Otherwise zoneRef stays -1.
TEST_F(BuildingsTest, PlacingRegistersAttractionOutsideTheFixedScenery) {
    worldtest::FakeVisitorLink visitors;
    visitors.Install();
    visitors.zone = 6;
    auto* statue = Place(new CItemBuild(30, 49), 10, 10);
    // The expectation follows whatever attractiveness 30/49 has, so it holds for either a zero or
    // a positive weight.
    EXPECT_EQ(statue->zoneRef, statue->attractiveness > 0 ? 6 : -1);
    auto* entrance = Place(new CItemBuild(32, 51), 20, 10);
    // Category 32 is the fixed scenery. Even with attractiveness forced to 5 and its sprites
    // created again, it stays unregistered and does not ask for an update.
    entrance->attractiveness = 5;
    entrance->CreateSprites(Cell(20, 10));
    EXPECT_EQ(entrance->zoneRef, -1);
    auto* road = Place(new CItemBuild(31, 51), 30, 10);
    // The road's attractiveness of 1 (checked in the first test) registers it in zone 6 and marks
    // it pending.
    EXPECT_EQ(road->zoneRef, 6);
    EXPECT_TRUE(road->updatePending);
    EXPECT_FALSE(entrance->updatePending);
}

TEST_F(BuildingsTest, OccupyingAndClearingARoadTile) {
    // ResetWear leaves the road costing 1 on layer 1.
    auto* road = Place(new CItemBuild(31, 51), 10, 10);
    road->ResetWear();
    EXPECT_EQ(Cost(10, 10, 1), 1);
    auto* tree = Put(new TestItem(2, 21, 90), 14, 10);
    tree->sizeValue = 40;
    tree->OccupyCells(10, 14, grid);
    // The tree's cell fields are written by hand, so cell (14,10) reads as class 2, id 90, size 40
    // no matter what the test item stamped.
    Cell(14, 10)->occClass = 2;
    Cell(14, 10)->occId = 90;
    Cell(14, 10)->occSize = 40;

    // A bench over the road and half a tree's tile.
    auto* bench = Place(new CItemBuild(31, 52), 11, 10, 2);
    // The bench on layer 2 takes over the road's cell and records the road's id 51 as the item
    // under it. Its footprint reaches the tree's cell but leaves that occupant alone and records
    // nothing under it.
    EXPECT_EQ(Cell(11, 10)->occId, 52);
    EXPECT_EQ(Cell(11, 10)->underId, 51);
    EXPECT_EQ(Cell(14, 10)->occId, 90) << "a tree's cell keeps its occupant";
    EXPECT_EQ(Cell(14, 10)->underClass, 0);
    // HasUnderLayer, ClearFootprint and Update take the row first, then the column: (10, 11) here
    // is cell (11,10).
    EXPECT_TRUE(bench->HasUnderLayer(10, 11, grid));
    // A cell covered by the bench costs 12 on layer 1, where the bare road cost 1.
    EXPECT_EQ(Cost(11, 10, 1), 12);

    // With a final argument of false the test still owns the bench and deletes it itself. With
    // true, as for the can below, the cell's item2 ends empty and the test does not delete the
    // can.
    bench->ClearFootprint(10, 11, grid, 2, false);
    // Both road cells under the bench get id 51 back, while (12,10), outside the road's two
    // columns, is left empty.
    EXPECT_EQ(Cell(11, 10)->occId, 51);
    EXPECT_EQ(Cell(11, 11)->occId, 51);
    EXPECT_EQ(Cell(12, 10)->occClass, 0);
    // The road under the bench is a road again for the visitors.
    EXPECT_EQ(Cost(11, 10, 1), 1);
    // After clearing, a road cell costs 1 on layers 1 and 2 and 100 on layer 0. An empty cell
    // costs 100 on layers 0 and 1 and 10 on layer 2.
    EXPECT_EQ(Cost(11, 11, 2), 1);
    EXPECT_EQ(Cost(11, 10, 0), 100);
    EXPECT_EQ(Cost(12, 10, 1), 100);
    EXPECT_EQ(Cost(12, 10, 2), 10);
    delete bench;

    // A broken road gets its broken cost back under a removed can.
    road->broken = true;
    auto* can = Place(new CItemBuild(31, 53), 10, 11, 2);
    EXPECT_EQ(Cost(10, 11, 1), 12);
    can->ClearFootprint(11, 10, grid, 2, true);
    // A broken road comes back at cost 2 on layers 1 and 2 instead of 1.
    EXPECT_EQ(Cost(10, 11, 1), 2);
    EXPECT_EQ(Cost(10, 11, 2), 2);
    EXPECT_EQ(Cell(10, 11)->item2, nullptr);
}

// The left wall 32/73, put at (2,20), occupies cells at least down to row 40. Clearing it with row
// 20, column 2 frees only rows 20 and 21, its anchor tile, while row 22 keeps the wall's id.
TEST_F(BuildingsTest, ClearingALeftWallTakesItsAnchorTile) {
    auto* wall = Put(new CItemBuild(32, 73), 2, 20);
    EXPECT_EQ(Cell(2, 40)->occId, 73);
    wall->ClearFootprint(20, 2, grid, 1, false);
    EXPECT_EQ(Cell(2, 20)->occClass, 0);
    EXPECT_EQ(Cell(2, 21)->occClass, 0);
    EXPECT_EQ(Cell(2, 22)->occId, 73);
    delete wall;
}

// Each case puts one item on layer 1 at (12,10), two cells right of the road, and asks whether the
// road links to it. The items that link are a road, an open hole, a sown flower or bush at stage
// 1, and seeded grass 23/110. The items that do not link are a closing hole, a flower at stage 2,
// high grass 23/111 and a bench.
TEST_F(BuildingsTest, RoadLinks) {
    auto* road = Put(new CItemBuild(31, 51), 10, 10);
    struct Case {
        int32_t klass, category, id, stage;
        bool closing;
        bool linked;
        int flag;
    } cases[] = {
        {3, 31, 51, 0, false, true, 1},    // a road
        {4, 200, 0, 0, false, true, 0},    // an open hole
        {4, 216, 0, 0, true, false, 0},    // a closing hole
        {2, 20, 80, 1, false, true, 0},    // a flower just sown
        {2, 20, 80, 2, false, false, 0},   // a flower growing
        {2, 23, 110, 1, false, true, 0},   // seeded grass
        {2, 23, 111, 1, false, false, 0},  // high grass
        {2, 22, 101, 1, false, true, 0},   // a bush just sown
        {3, 31, 52, 0, false, false, 0},   // a bench
    };
    for (const Case& c : cases) {
        auto* other = new TestItem(c.klass, c.category, c.id);
        other->stage = c.stage;
        other->closing = c.closing;
        Cell(12, 10)->SetItem(other, 1);
        // The join flag is preset to 5, so a 0 shows the call wrote it. Only a road neighbour sets
        // it to 1.
        Cell(10, 10)->joins[1].flag = 5;
        EXPECT_EQ(road->ConnectsTo(Cell(10, 10), Cell(12, 10), 1), c.linked) << c.category << "/" << c.id;
        EXPECT_EQ(Cell(10, 10)->joins[1].flag, c.flag) << c.category << "/" << c.id;
        Cell(12, 10)->SetItem(nullptr, 1);
        delete other;
    }
    // Once the neighbour cell is empty again, there is nothing to link to.
    EXPECT_FALSE(road->ConnectsTo(Cell(10, 10), Cell(12, 10), 1));
}

// All four cells of the tile from (10,10) to (11,11) carry id 51, so the tile counts as full road
// when asked from its far corner. The check also selects the tile's even corner (10,10). A single
// non-road id (53) in the tile makes it not full.
TEST_F(BuildingsTest, FullRoadTile) {
    for (int32_t x : {10, 11})
        for (int32_t y : {10, 11}) Cell(x, y)->occId = 51;
    EXPECT_TRUE(CItemBuild::IsFullRoadTile(11, 11, grid));
    EXPECT_EQ(state.grid.selectedCell, Cell(10, 10));
    Cell(11, 10)->occId = 53;
    EXPECT_FALSE(CItemBuild::IsFullRoadTile(10, 10, grid));
}

// The spray pointer is taken before stopping it. StopIrrigationWater must leave the member null,
// and the item is then deleted by the test.
TEST_F(BuildingsTest, TeardownStopsTheSprayAndPutsCansBack) {
    auto* irrigation = new CItemBuild(31, 55);
    Quel::AnimatedSprite* spray = irrigation->irrigationWater;
    ASSERT_NE(spray, nullptr);
    irrigation->StopIrrigationWater();
    EXPECT_EQ(irrigation->irrigationWater, nullptr);
    delete irrigation;
    auto* store = Place(new CItemBuild(33, 63), 10, 10);
    EXPECT_NE(store->vendorSprite, nullptr);
    items::ClearLayer(*Cell(10, 10), 0, true);  // deletes it with its vendor and smoke
}

}  // namespace
