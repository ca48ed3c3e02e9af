// Neighbour shapes: the names of the codes, the joins of small patches of
// roads and holes, the fixed entrance road, neighbours outside the grid and
// grown plants that stand one row lower.
#include <gtest/gtest.h>

#include <memory>

#include "game/shell/QuelSprite.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemHole.h"
#include "tests/game/world/fakes/TestItem.h"
#include "tests/game/world/items/ItemsFixture.h"

namespace {

using worldtest::TestItem;

class NeighbourShapesTest : public worldtest::ItemsFixture {
protected:
    // A player road placed at (x, y), then its first update (which refreshes
    // the shapes around it), in the order of the calls.
    CItemBuild* Road(int32_t x, int32_t y, int32_t category = 31) { return Place(new CItemBuild(category, 51), x, y); }
    void FirstUpdate(CItem* item, int32_t x, int32_t y) { item->Update(y, x, grid); }
    static TString Playing(const CItem* item) { return item->sprite->GetAnimation(); }
};

TEST_F(NeighbourShapesTest, ShapeNamesByTargetAndCode) {
    struct Case {
        int32_t classCode, category, stage;
        bool broken;
        int32_t code;
        int32_t expectedCode;
        const char* expectedName;
    } cases[] = {
        {4, 200, 0, false, 86, 86, "holeFour"},    {4, 200, 0, false, 70, 71, "hole"},
        {4, 216, 0, false, 0, 71, "hole"},         {3, 31, 0, false, 71, 71, "Road"},
        {3, 31, 0, true, 71, 71, "RoadBroken"},    {3, 31, 0, true, 80, 80, "RoadThreeLeftBroken"},
        {3, 31, 0, false, 76, 76, "RoadDownLeft"}, {2, 22, 5, false, 77, 77, "BushDownRight"},
        {2, 22, 4, false, 85, 85, "holeVertSeed"}, {2, 20, 1, false, 79, 79, "holeUpRightSeed"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CItem> target;
        if (c.classCode == 3) {
            auto* road = new CItemBuild(c.category, 51);
            road->broken = c.broken;
            target.reset(road);
        } else {
            target = std::make_unique<TestItem>(c.classCode, c.category, 0);
        }
        target->stage = c.stage;
        target->sprite = Quel::AnimatedSprite::Create("anim/road", 0);
        target->SetShape(target.get(), c.code);
        EXPECT_EQ(target->shapeCode, c.expectedCode) << "class " << c.classCode << " code " << c.code;
        EXPECT_EQ(Playing(target.get()), TString(c.expectedName)) << "class " << c.classCode << " code " << c.code;
    }
}

TEST_F(NeighbourShapesTest, CrossingOfFiveRoads) {
    const struct {
        int32_t x, y;
        int32_t code;
        const char* name;
    } roads[] = {
        {10, 10, 86, "RoadFour"}, {8, 10, 73, "RoadRight"}, {12, 10, 72, "RoadLeft"},
        {10, 8, 74, "RoadDown"},  {10, 12, 75, "RoadUp"},
    };
    CItemBuild* placed[5];
    for (int i = 0; i < 5; ++i) placed[i] = Road(roads[i].x, roads[i].y);
    // The centre's update shapes the arms too; the arms' own updates then find
    // their codes unchanged and linked, and must still come to an end.
    for (int i = 0; i < 5; ++i) FirstUpdate(placed[i], roads[i].x, roads[i].y);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(placed[i]->shapeCode, roads[i].code) << roads[i].x << "," << roads[i].y;
        EXPECT_EQ(Playing(placed[i]), TString(roads[i].name)) << roads[i].x << "," << roads[i].y;
        EXPECT_TRUE(placed[i]->refreshAllowed);
        EXPECT_FALSE(Cell(roads[i].x, roads[i].y)->refreshMark);
        EXPECT_FALSE(placed[i]->firstRefreshPending);
    }
    EXPECT_TRUE(placed[0]->visitedCells.empty());
}

TEST_F(NeighbourShapesTest, ALoneRoadIsSingleAndAnOffGridSideKeepsItsJoin) {
    CItemBuild* lone = Road(20, 20);
    FirstUpdate(lone, 20, 20);
    EXPECT_EQ(lone->shapeCode, 71);
    EXPECT_EQ(Playing(lone), TString("Road"));

    // Column 0 has no left neighbour: the join flag found there stays.
    CItemBuild* edge = Road(0, 20);
    Cell(0, 20)->joins[0].flag = 1;
    FirstUpdate(edge, 0, 20);
    EXPECT_EQ(edge->shapeCode, 72);
    EXPECT_EQ(Playing(edge), TString("RoadLeft"));
}

TEST_F(NeighbourShapesTest, TheFixedEntranceRoadKeepsItsCodeWhileAPlayerRoadJoinsIt) {
    CItemBuild* fixed = Road(26, 4, 32);
    fixed->SetShape(fixed, 84);
    CItemBuild* player = Road(26, 6);
    FirstUpdate(player, 26, 6);
    EXPECT_EQ(player->shapeCode, 75);
    EXPECT_EQ(Playing(player), TString("RoadUp"));
    EXPECT_EQ(fixed->shapeCode, 84);
    EXPECT_EQ(Playing(fixed), TString("RoadHor"));

    // The same fixed road off the entrance cells joins like any road.
    CItemBuild* elsewhere = Road(40, 10, 32);
    CItemBuild* beside = Road(42, 10);
    FirstUpdate(elsewhere, 40, 10);
    FirstUpdate(beside, 42, 10);
    EXPECT_EQ(elsewhere->shapeCode, 73);
}

TEST_F(NeighbourShapesTest, OpenHolesSideBySideJoin) {
    auto* left = Place(new CItemHole(200), 10, 10);
    auto* right = Place(new CItemHole(200), 12, 10);
    for (CItemHole* hole : {left, right}) {
        hole->shapeRefreshRequest = true;
        hole->updatePending = true;
    }
    EXPECT_TRUE(left->Update(10, 10, grid));
    EXPECT_TRUE(right->Update(10, 12, grid));
    EXPECT_EQ(left->shapeCode, 73);
    EXPECT_EQ(Playing(left), TString("holeRight"));
    EXPECT_EQ(right->shapeCode, 72);
    EXPECT_EQ(Playing(right), TString("holeLeft"));
    EXPECT_EQ(Cell(10, 10)->joins[1].flag, 1);
    EXPECT_EQ(Cell(12, 10)->joins[0].flag, 1);
    EXPECT_FALSE(left->updatePending);
    EXPECT_FALSE(left->shapeRefreshRequest);
}

TEST_F(NeighbourShapesTest, RefreshFromAnEmptyCellDoesNothing) {
    TestItem starter(4, 200, 0);
    EXPECT_TRUE(starter.RefreshNeighbourShapes(30, 30, grid));
    EXPECT_TRUE(starter.visitedCells.empty());
    EXPECT_EQ(starter.lastShapeCode, 70);
}

TEST_F(NeighbourShapesTest, GrownFlowersAndBushesStandOneRowLower) {
    // A grown bush on the tile at (12, 10) stands in cell (12, 11).
    Put(new TestItem(2, 22, 100), 12, 11)->stage = 5;
    Put(new TestItem(2, 22, 100), 20, 11)->stage = 5;
    TestItem chooser(4, 200, 0);
    struct Case {
        int32_t ownX, ownY, nX, nY;  // nX < 0: no neighbour
        int32_t wantX, wantY;        // wantX < 0: none
    } cases[] = {
        {10, 10, 12, 10, 12, 11},  // a hole looks one row lower for the bush
        {14, 10, 16, 10, 16, 10},  // nothing grown there: the neighbour itself
        {12, 11, 14, 11, 14, 10},  // the bush looks one row up for a hole's tile
        {12, 11, 20, 11, 20, 11},  // bush to bush: the neighbour itself
        {12, 11, -1, -1, -1, -1},  // absent
    };
    for (const Case& c : cases) {
        CMapCell* neighbour = c.nX < 0 ? nullptr : Cell(c.nX, c.nY);
        EXPECT_TRUE(chooser.ResolveNeighbourCell(Cell(c.ownX, c.ownY), neighbour, grid));
        EXPECT_EQ(chooser.resolvedNeighbour, c.wantX < 0 ? nullptr : Cell(c.wantX, c.wantY))
            << c.ownX << "," << c.ownY << " -> " << c.nX << "," << c.nY;
    }
}

}  // namespace
