// What a visitor notices in front of it, which target it takes, where it
// stands to use it, and the need chances behind its searches.
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "tests/game/inhabitants/visitors/VisitorsFixture.h"
#include "tests/game/world/fakes/TestItem.h"

namespace {

using visitorstest::VisitorsFixture;
using worldtest::ScriptedGardenTime;

// A male visitor built from values whose contemplate and complaint wishes are 100, then given a
// body and set wandering. Each test adds scripted rolls after the three its constructor draws, and
// tests that check the rolls end up empty prove how many draws a call takes.
class SightTest : public VisitorsFixture {
protected:
    SightTest() {
        time.Install();
        // The values are set before construction because they are handed to the visitor's
        // constructor.
        values.wishContemplate = 100;
        values.wishComplaint = 100;
        time.Push({0, 0, 0});
        visitor = std::make_unique<CNpc>(CNpc::kMan, 0, 2.0f, 1.0f, 0, 1, values);
        visitor->CreateBody();
        visitor->wishes.wishMode = CNpc::kWandering;
    }
    // The target points at one of the candidates, so it is cleared before the candidates are
    // freed.
    ~SightTest() override {
        visitor->wishes.target = nullptr;
        visitor->ClearCandidates();
    }
    // Stands the visitor in cell (x, y), walking the facing's way.
    void Stand(int32_t x, int32_t y, int32_t facing) {
        const TVec2 centre = garden::CellCentre(x, y);
        visitor->position = centre;
        visitor->SetBodyPosition(centre);
        // One 20-unit cell per facing: up, down, right, left. The sight test's front and back
        // cases fit this order, since front looks towards rows of larger y.
        static const TVec2 kStep[4] = {TVec2(0, -20), TVec2(0, 20), TVec2(20, 0), TVec2(-20, 0)};
        visitor->walk.nextWaypoint = centre + kStep[facing];
        visitor->look.action = CNpc::kWalk;
    }
    // Places a building and gives it a value.
    CItem* Build(int32_t x, int32_t y, int32_t category, int32_t id, int32_t value) {
        // PlaceItem takes the row before the column, unlike Cell(x, y), so Build(30, 20, …) places
        // at row 20, column 30. A failed placement leaves a null item, which every caller asserts
        // against.
        garden->PlaceItem(y, x, CItem::kBuilding, category, id, 0);
        CItem* item = Cell(x, y)->GetItem(0);
        if (item) item->attractiveness = value;
        return item;
    }
    ScriptedGardenTime time;
    CNpcValues values;
    std::unique_ptr<CNpc> visitor;
};

TEST_F(SightTest, ViewRectanglesRunTheFacingsWay) {
    const struct {
        int32_t facing;
        TVec2 c1, c2, point;
        bool inside;
    } cases[] = {
        {CNpc::kBack, TVec2(4, 10), TVec2(15, 5), TVec2(8, 6), true},
        {CNpc::kBack, TVec2(4, 10), TVec2(15, 5), TVec2(8, 11), false},
        {CNpc::kFront, TVec2(4, 10), TVec2(15, 15), TVec2(15, 15), true},
        {CNpc::kRight, TVec2(10, 4), TVec2(15, 15), TVec2(9, 8), false},
        {CNpc::kLeft, TVec2(10, 4), TVec2(5, 15), TVec2(5, 4), true},
        {CNpc::kLeft, TVec2(10, 4), TVec2(5, 15), TVec2(11, 8), false},
    };
    for (const auto& c : cases) {
        visitor->look.facing = c.facing;
        EXPECT_EQ(visitor->IsInViewRect(c.c1, c.c2, c.point), c.inside)
            << c.facing << " " << c.point.x << "," << c.point.y;
    }
}

TEST_F(SightTest, AStatueInViewIsNoticedAndLitterOnlyNearby) {
    CItem* statue = Build(30, 20, 30, 47, 20);
    ASSERT_NE(statue, nullptr);
    // With the visitor at row 24 facing front, this litter is two rows ahead and the other four.
    CMapCell* near = Cell(31, 26);
    CMapCell* far = Cell(31, 28);
    CItem* paper = CGameLogic::Instance()->CreateItem(CItem::kLitter, 50, near, 0);
    CItem* cup = CGameLogic::Instance()->CreateItem(CItem::kLitter, 51, far, 0);
    ASSERT_TRUE(paper && cup);
    paper->attractiveness = cup->attractiveness = 0;
    // OccupyCells also takes the row first.
    paper->OccupyCells(26, 31, grid);
    cup->OccupyCells(28, 31, grid);
    Stand(31, 24, CNpc::kFront);
    Manager()->LookAhead(grid, visitor.get());
    // Front: litter two rows ahead is seen, four rows ahead not; the statue
    // behind is out of view.
    ASSERT_EQ(visitor->wishes.candidates.size(), 1u);
    EXPECT_EQ(visitor->wishes.candidates[0]->item, paper);
    // Litter ranks first (attractiveness 0) and is unwelcome only when its
    // value is below 0: here it is not, and nothing positive is there.
    EXPECT_EQ(visitor->wishes.target, nullptr);
    // Turned back towards the statue: the paper leaves the view, the
    // statue (its four cells wish-tested) comes in and is taken on a low roll.
    visitor->ClearCandidates();
    Stand(31, 24, CNpc::kBack);
    // The table entry, not the statue's own attractiveness of 20, becomes the candidate's value of
    // 100.
    Manager()->attractivenessTable[CNpc::kMan][3] = 100;
    // The first four zeros are the tests on the statue's four cells. The last roll, 79, decides
    // whether it is taken.
    time.Push({0, 0, 0, 0, 79});
    Manager()->LookAhead(grid, visitor.get());
    ASSERT_EQ(visitor->wishes.candidates.size(), 1u);
    EXPECT_EQ(visitor->wishes.candidates[0]->item, statue);
    EXPECT_EQ(visitor->wishes.candidates[0]->value, 100);
    EXPECT_EQ(visitor->wishes.target, visitor->wishes.candidates[0]) << "trunc(100 x 80 / 100) = 80 >= 79";
    EXPECT_TRUE(time.rolls.empty());
}

TEST_F(SightTest, ABigFountainIsSeenByAnyOfItsCells) {
    // The candidate's anchor (40,40) lies left of the right-facing view that starts at x 47, so
    // the first answer can only come from another of the fountain's cells.
    CItem* fountain = Build(40, 40, 30, 41, 50);
    ASSERT_NE(fountain, nullptr);
    CNpcCandidate candidate{fountain, TVec2(40, 40), 0, 0, true};
    visitor->look.facing = CNpc::kRight;
    EXPECT_TRUE(visitor->CanSeeItem(TVec2(47, 47), TVec2(50, 50), &candidate, grid)) << "its far corner";
    EXPECT_FALSE(visitor->CanSeeItem(TVec2(48, 30), TVec2(50, 50), &candidate, grid));
}

TEST_F(SightTest, SightLeavesTheGardensSelectedCellWhereItWas) {
    CItem* statue = Build(30, 20, 30, 47, 20);
    CItem* fountain = Build(40, 40, 30, 41, 50);
    ASSERT_TRUE(statue && fountain);
    CMapCell* selected = Cell(5, 7);
    // The selected cell lies far from both items, so any cell the sight code marked and did not
    // restore would show here.
    garden->grid.selectedCell = selected;
    // The look ahead finds the statue's anchor, the view test the
    // fountain's: neither moves the player's selection.
    Stand(31, 24, CNpc::kBack);
    Manager()->attractivenessTable[CNpc::kMan][3] = 100;
    time.Push({0, 0, 0, 0, 79});
    Manager()->LookAhead(grid, visitor.get());
    ASSERT_EQ(visitor->wishes.candidates.size(), 1u);
    EXPECT_EQ(garden->grid.selectedCell, selected);
    CNpcCandidate candidate{fountain, TVec2(41, 41), 0, 0, true};
    visitor->look.facing = CNpc::kRight;
    EXPECT_TRUE(visitor->CanSeeItem(TVec2(47, 47), TVec2(50, 50), &candidate, grid));
    EXPECT_EQ(garden->grid.selectedCell, selected);
}

TEST_F(SightTest, TheMostAttractiveIsTakenByItsShareOfARoll) {
    worldtest::TestItem tree(CItem::kPlant, 21, 90), flower(CItem::kPlant, 20, 80), paper(CItem::kLitter, 50, 0);
    tree.attractiveness = 10;
    flower.attractiveness = 10;
    const struct {
        int32_t value, roll;
        bool taken;
    } cases[] = {{125, 100, true}, {0, 0, true}, {0, 1, false}, {50, 40, true}, {50, 41, false}};
    for (const auto& c : cases) {
        visitor->ClearCandidates();
        visitor->wishes.target = nullptr;
        visitor->wishes.candidates.push_back(new CNpcCandidate{&flower, TVec2(1, 1), c.value, 0, true});
        visitor->wishes.candidates.push_back(new CNpcCandidate{&paper, TVec2(2, 2), 0, 1, true});
        visitor->wishes.candidates.push_back(new CNpcCandidate{&tree, TVec2(3, 3), -5, 2, true});
        time.Push({c.roll});
        visitor->ChooseTarget();
        EXPECT_EQ(visitor->wishes.target != nullptr, c.taken) << c.value << " " << c.roll;
        if (c.taken) {
            EXPECT_EQ(visitor->wishes.target->item, &flower);
        }
    }
    // The least attractive is tested for being unwelcome; a gone item is skipped.
    visitor->ClearCandidates();
    visitor->wishes.target = nullptr;
    worldtest::TestItem weed(CItem::kPlant, 20, 81);
    weed.attractiveness = -3;
    visitor->wishes.candidates.push_back(new CNpcCandidate{nullptr, TVec2(1, 1), -9, 0, true});
    visitor->wishes.candidates.push_back(new CNpcCandidate{&weed, TVec2(2, 2), 0, 1, true});
    visitor->ChooseTarget();
    ASSERT_NE(visitor->wishes.target, nullptr);
    EXPECT_EQ(visitor->wishes.target->item, &weed);
    EXPECT_TRUE(time.rolls.empty());
}

TEST_F(SightTest, BenchSeatsRandomFirstTheOtherSecondAThirdFails) {
    CItem* bench = Build(20, 30, 31, 52, 0);
    ASSERT_NE(bench, nullptr);
    // 3 marks both seats free. Only that state makes planning draw a seat roll, which is why the
    // roll is pushed for the first visitor alone.
    bench->useStateA = 3;
    std::vector<std::unique_ptr<CNpc>> sitters;
    const int32_t expectedSeats[3] = {2, 1, 3};
    for (int32_t i = 0; i < 3; ++i) {
        time.Push({0, 0, 0});
        auto v = std::make_unique<CNpc>(CNpc::kWoman, 0, 2.0f, 1.0f, 0, 2 + i, values);
        v->wishes.wishMode = CNpc::kUsingItem;
        v->wishes.need = CNpc::kTired;
        v->wishes.candidates.push_back(new CNpcCandidate{bench, TVec2(20, 30), 0, 0, true});
        v->wishes.target = v->wishes.candidates[0];
        time.Push({0});               // the approach cell
        // A roll of 50 gives seat 2. The second visitor then gets seat 1 with no roll, and the
        // third keeps 3, meaning no seat.
        if (i == 0) time.Push({50});  // the seat roll, for a free bench only
        const bool planned = Manager()->ChooseApproachCells(grid, v.get(), bench);
        EXPECT_EQ(planned, i < 2) << i;
        EXPECT_EQ(v->service.seat, expectedSeats[i]) << i;
        // The attempt is recorded even when the bench is full and planning fails.
        EXPECT_TRUE(v->wishes.planAttempted);
        v->wishes.target = nullptr;
        sitters.push_back(std::move(v));
    }
    EXPECT_EQ(bench->useStateA, 0);
    EXPECT_EQ(sitters[0]->walk.goalPoint.y, float(32 * 20 + 10)) << "the row below the bench";
    EXPECT_TRUE(time.rolls.empty());
}

TEST_F(SightTest, NeedRowsFromTheShopAndTheirOrder) {
    CNPCActionManager* m = Manager();
    for (int32_t row = 0; row < 5; ++row)
        for (int32_t need = 0; need < 5; ++need)
            for (int32_t t = 0; t < 4; ++t) m->values.needsProb[row][need][t] = 10 * (row + 1) + need;
    // The expectations below read needs row 3 from index 2. Its index-1 column, the woman's, gets
    // a tie between hungry and thirsty.
    m->values.needsProb[2][CNpc::kHungry][1] = 50;
    m->values.needsProb[2][CNpc::kThirsty][1] = 50;
    const struct {
        std::set<std::string> unlocked;
        int32_t row;
    } cases[] = {{{}, 0},
                 {{"lemonade"}, 1},
                 {{"lemonade", "bench"}, 2},
                 {{"lemonade", "hotdog"}, 2},  // no such row: the previous stays
                 {{"lemonade", "hotdog", "bench"}, 3},
                 {{"lemonade", "hotdog", "tshirt", "bench"}, 4},
                 {{"lemonade", "hotdog", "tshirt", "toy", "bench"}, 5}};
    for (const auto& c : cases) {
        hud.unlockedSlots = c.unlocked;
        m->SelectNeedsRow();
        EXPECT_EQ(m->needsRow, c.row);
    }
    hud.unlockedSlots = {"lemonade", "hotdog", "bench"};
    m->SelectNeedsRow();
    // Woman, row 3: hungry and thirsty tie at 50, the lower need first.
    EXPECT_EQ(m->sortedNeeds[1][0].need, CNpc::kHungry);
    EXPECT_EQ(m->sortedNeeds[1][1].need, CNpc::kThirsty);
    EXPECT_EQ(m->sortedNeeds[0][0].need, CNpc::kToy);
    EXPECT_EQ(m->sortedNeeds[0][0].chance, 34);
}

TEST_F(SightTest, EachNeedIsMetByItsKioskOrABenchWithAFreeSeat) {
    // Kiosks: 60 hot dog, 61 lemonade, 62 t-shirt, 63 toy; 52 the bench.
    CItemBuild hotDog(33, 60), lemonade(33, 61), shirt(33, 62), toy(33, 63), bench(31, 52), well(31, 56);
    // This bench differs from the other only by useStateA 0 (both seats taken), so it must not
    // meet tiredness.
    CItemBuild fullBench(31, 52);
    fullBench.useStateA = 0;
    const CItem* items[] = {&hotDog, &lemonade, &shirt, &toy, &bench, &fullBench, &well, nullptr};
    const struct {
        int32_t need;
        const CItem* meets;  // the one item that meets it
    } cases[] = {{CNpc::kHungry, &hotDog}, {CNpc::kThirsty, &lemonade}, {CNpc::kTShirt, &shirt},
                 {CNpc::kToy, &toy},       {CNpc::kTired, &bench},      {CNpc::kNoNeed, nullptr}};
    for (const auto& c : cases)
        for (const CItem* item : items)
            EXPECT_EQ(Manager()->ServesNeed(item, c.need), item && item == c.meets)
                << "need " << c.need << " item " << (item ? item->id : -1);
}

TEST_F(SightTest, TheServedVisitorStaysTheTargetWhileTheGoodsInHandMeetItsNeed) {
    struct Gardener : CGardenerBase {};
    Gardener player;
    // A local object stands in for the gardener. It is unset at the end, before it goes out of
    // scope.
    garden->gardener = &player;
    CNPCActionManager* m = Manager();
    // The manager holds a raw pointer to the fixture's visitor. It is cleared at the end so the
    // manager keeps no pointer once the visitor is destroyed.
    m->visitors.push_back(visitor.get());
    visitor->wishes.wishMode = CNpc::kSearchingNeed;
    // A visitor without a body counts as under the pointer.
    delete visitor->look.bodySprite;
    visitor->look.bodySprite = nullptr;
    // The goods in hand (an empty queue) by category: 21 t-shirt, 22 toy,
    // 23 hot dog, 24 lemonade; 0 empty hands.
    const struct {
        int32_t need;
        int32_t carried;
        bool keeps;
    } cases[] = {{CNpc::kThirsty, 24, true}, {CNpc::kThirsty, 23, false}, {CNpc::kHungry, 23, true},
                 {CNpc::kHungry, 24, false}, {CNpc::kTShirt, 21, true},   {CNpc::kToy, 22, true},
                 {CNpc::kToy, 21, false},    {CNpc::kThirsty, 0, true},   {CNpc::kTired, 24, false}};
    for (const auto& c : cases) {
        worldtest::TestItem goods(CItem::kTool, c.carried, c.carried);
        gardener.carried = c.carried ? &goods : nullptr;
        visitor->wishes.need = c.need;
        garden->grid.visitorTarget = visitor.get();
        // The call returns false in every case, so only the target's change is what separates the
        // cases.
        EXPECT_FALSE(m->UpdateServedVisitor());
        EXPECT_EQ(garden->grid.visitorTarget, c.keeps ? visitor.get() : nullptr) << c.need << " " << c.carried;
        gardener.carried = nullptr;
    }
    garden->grid.visitorTarget = nullptr;
    garden->gardener = nullptr;
    m->visitors.clear();
}

TEST_F(SightTest, PurchaseChanceByBandAndPrice) {
    CNPCActionManager* m = Manager();
    // The edits leave a gap between band 2's top of 30 and band 3's floor of 40. Wish 35 falls in
    // that gap, so it buys nothing at any price.
    m->values.limitMaxTotalWish[2] = 30;
    m->values.limitMinTotalWish[3] = 40;
    m->values.limitMaxTotalWish[4] = 60;
    m->values.limitMinTotalWish[9] = 100;
    m->values.wishToBuy[0] = 10;
    m->values.wishToBuy[1] = 20;
    m->values.wishToBuy[4] = 60;
    const struct {
        int32_t wish, price, chance;
    } cases[] = {{0, 3, 15},  {30, 4, 10},  {30, 7, 7},
                 {30, 11, 5}, {30, 16, 2},  {35, 4, 0},  // between bands: no purchase
                 {50, 6, 20}, {101, 10, 40}};
    for (const auto& c : cases) {
        m->totalWish = c.wish;
        // The chance is asked with no visitor, so it can depend only on the total wish and the
        // price.
        EXPECT_EQ(m->GetPurchaseChance(nullptr, c.price), c.chance) << c.wish << " " << c.price;
    }
}

}  // namespace
