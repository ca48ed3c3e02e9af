// Holes and litter: the hole's link table, closing deadlines, the sprite at
// the centre of the hole's tile, clearing its cells; litter over a road.
#include <gtest/gtest.h>

#include <set>

#include "game/shell/QuelSprite.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/items/ItemCells.h"
#include "tests/game/world/fakes/TestItem.h"
#include "tests/game/world/items/ItemsFixture.h"

namespace {

using worldtest::TestItem;

// Uses the shared items fixture as it is, like the other item tests.
class HolesAndLitterTest : public worldtest::ItemsFixture {};

// What lies in the neighbour cell for the link test.
enum class B {
    kNone,
    kRoad,
    kBushGrown,
    // Same bush as kBushGrown, but the plant hook reports it dead.
    kBushGrownDead,
    kOpenHole,
    kClosingHole,
    // A closing hole whose replacedClass is 4, meaning it covers a hole.
    kClosingHoleOverHole,
    kFlower,
    kFlowerStage2,
    kSeededGrass,
    // A class 1 item, category 22, id 20.
    kTool
};

// Hole a is a 216 hole whose closing flag and replaced fields say what it covers. Each case puts
// item b two cells to its right and checks the link and the flag it writes. For example, a closing
// hole over a road links to a road neighbour, while an open hole does not. The flag becomes 1 for
// a grown bush, an open hole next to an open hole, a closing hole over a hole, a stage 1 flower
// next to an open hole, and seeded grass.
TEST_F(HolesAndLitterTest, HoleLinkTable) {
    // The variable is static so the captureless hook lambda can read the dead state set for each
    // case.
    static bool deadPlant = false;
    CPlantHooks::Get().isDead = [](const CItem*) { return deadPlant; };
    struct Case {
        bool aClosing;
        int32_t replacedClass, replacedCategory, replacedId, replacedStage;
        B b;
        int flag;
        bool linked;
    } cases[] = {
        {false, 0, 0, 0, 0, B::kNone, 0, false},
        {false, 0, 0, 0, 0, B::kRoad, 0, false},
        {true, 3, 31, 51, 0, B::kRoad, 0, true},
        {true, 2, 20, 80, 1, B::kRoad, 0, false},
        {false, 0, 0, 0, 0, B::kBushGrown, 1, false},
        {true, 2, 22, 100, 5, B::kBushGrown, 1, true},
        {true, 2, 22, 100, 5, B::kBushGrownDead, 1, false},
        {true, 2, 22, 100, 4, B::kBushGrown, 1, false},
        {false, 0, 0, 0, 0, B::kOpenHole, 1, true},
        {true, 4, 200, 0, 0, B::kClosingHole, 0, false},
        {true, 4, 200, 0, 0, B::kOpenHole, 0, true},
        {true, 2, 20, 81, 1, B::kOpenHole, 0, true},
        {true, 2, 22, 100, 2, B::kOpenHole, 0, false},
        {true, 3, 31, 51, 0, B::kOpenHole, 0, false},
        {false, 0, 0, 0, 0, B::kClosingHole, 0, false},
        {false, 0, 0, 0, 0, B::kClosingHoleOverHole, 1, false},
        {false, 0, 0, 0, 0, B::kFlower, 1, true},
        {true, 0, 0, 0, 0, B::kFlower, 0, true},
        {false, 0, 0, 0, 0, B::kSeededGrass, 1, true},
        {false, 0, 0, 0, 0, B::kFlowerStage2, 0, false},
        {false, 0, 0, 0, 0, B::kTool, 0, false},
    };
    int row = 0;
    for (const Case& c : cases) {
        // Cases are stacked 4 rows apart, 15 to a column, starting at y=10. The 16th case wraps to
        // y=10 in column x=30. Nothing is removed between cases, so each pair needs its own cells.
        // The row counter is already incremented, so messages number cases from 1.
        const int32_t y = 10 + 4 * (row++ % 15), x = row > 15 ? 30 : 10;
        auto* a = Put(new CItemHole(216), x, y);
        a->closing = c.aClosing;
        a->replacedClass = c.replacedClass;
        a->replacedCategory = c.replacedCategory;
        a->replacedId = c.replacedId;
        a->replacedStage = c.replacedStage;
        CItem* b = nullptr;
        // The dead state is set before b is put, so the hook answers for this case when the link
        // is tested.
        deadPlant = c.b == B::kBushGrownDead;
        switch (c.b) {
            case B::kNone:
                break;
            case B::kRoad:
                b = new CItemBuild(31, 51);
                break;
            case B::kBushGrown:
            case B::kBushGrownDead:
                b = new TestItem(2, 22, 100);
                b->stage = 5;
                break;
            case B::kOpenHole:
                b = new CItemHole(200);
                break;
            case B::kClosingHole:
            case B::kClosingHoleOverHole: {
                auto* hole = new CItemHole(216);
                hole->closing = true;
                if (c.b == B::kClosingHoleOverHole) hole->replacedClass = 4;
                b = hole;
                break;
            }
            case B::kFlower:
            case B::kFlowerStage2:
                b = new TestItem(2, 20, 80);
                b->stage = c.b == B::kFlower ? 1 : 2;
                break;
            case B::kSeededGrass:
                b = new TestItem(2, 23, 110);
                b->stage = 1;
                break;
            case B::kTool:
                b = new TestItem(1, 22, 20);
                break;
        }
        if (b) Put(b, x + 2, y);
        // The flag is preset to 7, so both 0 and 1 in the table show that ConnectsTo wrote it.
        Cell(x, y)->joins[1].flag = 7;
        EXPECT_EQ(a->ConnectsTo(Cell(x, y), Cell(x + 2, y), 1), c.linked) << "case " << row;
        EXPECT_EQ(Cell(x, y)->joins[1].flag, c.flag) << "case " << row;
    }
}

// Each CreateSprites call on a closing hole draws a new deadline 2000 to 3000 after the clock. The
// 20000 draws are collected so their smallest and largest can be checked against both ends. This
// relies on the random draw reaching both ends.
TEST_F(HolesAndLitterTest, ClosingDeadlinesSpanTwoToThreeSeconds) {
    state.clock.gameClock = 5000;
    auto* hole = Put(new CItemHole(216), 10, 10);
    hole->closing = true;
    std::set<int32_t> delays;
    for (int i = 0; i < 20000; ++i) {
        hole->CreateSprites(Cell(10, 10));
        delays.insert(hole->closeDeadline - 5000);
    }
    EXPECT_EQ(*delays.begin(), 2000);
    EXPECT_EQ(*delays.rbegin(), 3000);
    EXPECT_EQ(hole->GetAnimationName(), TString("anim/hole_closing_up"));
    EXPECT_EQ(hole->sprite->GetAnimation(), TString("DoAnim"));
}

// For example, (11,13) rounds down to the tile corner (10,12): 10*20+20=220 and 12*20+20=260. The
// cell (0,1) gives (20,20). A big hole plays "hole" and a small one "holeSmall", both from the
// same "anim/hole" set.
TEST_F(HolesAndLitterTest, HoleSpriteSitsAtTheCentreOfItsTile) {
    const struct {
        int32_t x, y;
        bool big;
        float px, py;
        const char* animation;
    } cases[] = {
        {10, 10, false, 220, 220, "holeSmall"}, {11, 13, true, 220, 260, "hole"}, {0, 1, false, 20, 20, "holeSmall"}};
    for (const auto& c : cases) {
        auto* hole = Put(new CItemHole(200), c.x, c.y);
        hole->big = c.big;
        hole->CreateSprites(Cell(c.x, c.y));
        EXPECT_EQ(hole->sprite->GetPosition(), TVec2(c.px, c.py)) << c.x << "," << c.y;
        EXPECT_EQ(hole->sprite->GetAnimation(), TString(c.animation));
        EXPECT_EQ(hole->GetAnimationName(), TString("anim/hole"));
    }
}

TEST_F(HolesAndLitterTest, ASmallOpenHoleWaitsForItsAnimation) {
    auto* hole = Place(new CItemHole(200), 20, 20);
    hole->updatePending = true;
    // An open small hole whose sprite animation has not finished refuses the update and stays
    // pending. The guard skips this check if the animation is already over.
    if (!hole->sprite->IsFinished()) {
        EXPECT_FALSE(hole->Update(20, 20, grid));
        EXPECT_TRUE(hole->updatePending);
    }
    // A closing hole updates at once, keeps updatePending set and takes shape code 71.
    hole->closing = true;
    EXPECT_TRUE(hole->Update(20, 20, grid));
    EXPECT_TRUE(hole->updatePending) << "a closing hole is updated until its deadline";
    EXPECT_EQ(hole->shapeCode, 71);
}

TEST_F(HolesAndLitterTest, AnOpenHoleTakesItsShapeOnceItsDigIsOver) {
    // A small hole waits for its dig on the garden's clock; a big one does not.
    const struct {
        bool big;
        int32_t clock;
        bool updated;
    } steps[] = {{false, 7000, false},
                 {false, 7000 + CItemHole::kDigTime - 1, false},
                 {false, 7000 + CItemHole::kDigTime, true},
                 {true, 7000, true}};
    // Each step builds a fresh hole dug at clock 7000 and then moves the clock. A small hole
    // updates only once 7000+kDigTime is reached, while a big hole updates at once. The hole's
    // footprint is cleared after each step so the next hole can be placed on the same cells.
    for (const auto& s : steps) {
        state.clock.gameClock = 7000;
        auto* hole = new CItemHole(200);
        hole->big = s.big;
        Place(hole, 20, 20);
        hole->updatePending = true;
        state.clock.gameClock = s.clock;
        EXPECT_EQ(hole->Update(20, 20, grid), s.updated) << s.big << " at " << s.clock;
        EXPECT_EQ(hole->updatePending, !s.updated) << s.big << " at " << s.clock;
        EXPECT_EQ(hole->shapeCode, s.updated ? 71 : 0) << s.big << " at " << s.clock;
        CItemHole::ClearFootprint(20, 20, grid, 0);
    }
}

TEST_F(HolesAndLitterTest, ClearingAHoleFreesItsFourCellsAndDeletesIt) {
    Put(new CItemHole(200), 30, 30);
    // StampCells writes cost 12 over the 4 x 4 block from (29,29) on all three layers. Only the
    // hole's own 2 x 2 block from (30,30) then returns to empty-cell costs.
    for (int32_t layer = 0; layer < 3; ++layer) items::StampCells(29, 29, 4, 4, 12, layer);
    CItemHole::ClearFootprint(30, 30, grid, 0);
    for (int32_t x : {30, 31})
        for (int32_t y : {30, 31}) {
            EXPECT_EQ(Cell(x, y)->occClass, 0);
            EXPECT_EQ(Cost(x, y, 0), 100);
            EXPECT_EQ(Cost(x, y, 1), 100);
            EXPECT_EQ(Cost(x, y, 2), 10);
        }
    EXPECT_EQ(Cell(30, 30)->item1, nullptr);
    EXPECT_EQ(Cost(32, 30, 0), 12) << "only the hole's 2 x 2 block";
    EXPECT_EQ(Cost(29, 29, 0), 12);
}

TEST_F(HolesAndLitterTest, LitterOverARoadGivesTheRoadBack) {
    Put(new CItemBuild(31, 51), 20, 20);
    // Litter on layer 2 over road cell (21,20) marks the cell as class 5 and keeps the road's id
    // 51 underneath.
    auto* litter = Place(new CItemGarbage(51), 21, 20, 2);
    const CMapCell* cell = Cell(21, 20);
    EXPECT_EQ(cell->occClass, 5);
    EXPECT_EQ(cell->underId, 51);
    EXPECT_EQ(litter->sprite->GetAnimation(), TString("Trash"));
    EXPECT_EQ(litter->sprite->GetName(), TString("trash"));
    // The balloon sits 10 pixels right of and 25 pixels above the litter sprite.
    EXPECT_EQ(litter->sprite->GetPosition(), TVec2(430, 410));
    EXPECT_EQ(litter->balloon->GetPosition(), TVec2(440, 385));
    EXPECT_TRUE(litter->balloon->IsVisible());
    EXPECT_EQ(litter->attractiveness, -1);
    // Removing the litter hands the cell back to the road: id 51, class 3, and nothing recorded
    // underneath.
    CItemGarbage::RemoveFromCell(Cell(21, 20), 2);
    EXPECT_EQ(cell->item2, nullptr);
    EXPECT_EQ(cell->occId, 51);
    EXPECT_EQ(cell->occClass, 3);
    EXPECT_EQ(cell->underClass, 0);

    const struct {
        int32_t category;
        const char* animation;
    } kinds[] = {{50, "anim/trash_paper"}, {51, "anim/trash_cup"}, {52, ""}};
    for (const auto& k : kinds) {
        CItemGarbage other(k.category);
        EXPECT_EQ(other.GetAnimationName(), TString(k.animation));
        EXPECT_EQ(other.category, k.category);
    }
}

}  // namespace
