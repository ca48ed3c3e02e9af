// A reaction's end and a shared bench: the stay an admiration or a complaint
// moves, the seats a visitor gives back when it leaves a bench or gives up
// on its way there, and three visitors with one bench.
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "tests/game/inhabitants/visitors/VisitorsFixture.h"
#include "tests/game/world/fakes/TestItem.h"

namespace {

using visitorstest::VisitorsFixture;
using worldtest::ScriptedGardenTime;
using worldtest::TestItem;

class ReactionTest : public VisitorsFixture {
protected:
    ReactionTest() { time.Install(); }
    ~ReactionTest() override {
        for (auto& v : visitors) {
            v->wishes.target = nullptr;
            v->ClearCandidates();
        }
    }
    CNpc* NewVisitor() {
        time.Push({0, 0, 0});  // temperament, speed and look
        visitors.push_back(
            std::make_unique<CNpc>(CNpc::kWoman, 0, 2.0f, 1.0f, 0, int32_t(visitors.size()) + 1, values));
        return visitors.back().get();
    }
    // A visitor whose reaction state (admire or complain) completes at its
    // next step, its target the item with that value for it.
    CNpc* Reacting(CNState* state, CItem* item, int32_t value) {
        CNpc* v = NewVisitor();
        v->wishes.wishMode = state == CActionClaim::Instance() ? CNpc::kComplaining : CNpc::kContemplating;
        if (item) {
            v->wishes.candidates.push_back(new CNpcCandidate{item, TVec2(20, 30), value, 0, true});
            v->wishes.target = v->wishes.candidates[0];
        }
        v->wishes.actionPlanned = true;
        v->timers.stayDeadline = 100000;
        time.Push({0});  // the reaction's wish time
        v->ChangeState(state);
        v->timers.wishDeadline = 0;
        v->look.expression = CNpc::kHappy;
        return v;
    }
    // A tired visitor planning its way to the bench: takes a seat when one
    // is free (the roll picks one of two free seats).
    bool PlanToBench(CNpc* v, CItem* bench, int32_t seatRoll) {
        v->wishes.wishMode = CNpc::kUsingItem;
        v->wishes.need = CNpc::kTired;
        v->wishes.candidates.push_back(new CNpcCandidate{bench, TVec2(20, 30), 0, 0, true});
        v->wishes.target = v->wishes.candidates[0];
        time.Push({0});  // the approach cell
        if (bench->useStateA == 3) time.Push({seatRoll});
        return Manager()->ChooseApproachCells(grid, v, bench);
    }
    CItem* Bench() {
        garden->PlaceItem(30, 20, CItem::kBuilding, 31, CItemBuild::kBench, 0);
        CItem* bench = Cell(20, 30)->GetItem(0);
        if (bench) bench->useStateA = 3;
        return bench;
    }

    ScriptedGardenTime time;
    CNpcValues values;
    std::vector<std::unique_ptr<CNpc>> visitors;
};

TEST_F(ReactionTest, AReactionMovesTheStayByThePositiveAttractivenessOnly) {
    TestItem statue(CItem::kBuilding, 31, CItemBuild::kBearStatue);
    struct Case {
        const char* name;
        CNState* state;
        bool target;
        int32_t value;
        int32_t change;
    };
    const Case cases[] = {
        {"admired", CActionContemple::Instance(), true, 7, 700},
        {"admired, worthless", CActionContemple::Instance(), true, -4, 0},
        {"complained of", CActionClaim::Instance(), true, 7, -700},
        {"complained of, worthless", CActionClaim::Instance(), true, -4, 0},
        {"target gone", CActionClaim::Instance(), false, 7, 0},
    };
    for (const Case& c : cases) {
        CNpc* v = Reacting(c.state, c.target ? &statue : nullptr, c.value);
        v->state->Execute(grid, v, nullptr);
        EXPECT_EQ(v->state, CActionVisit::Instance()) << c.name;
        EXPECT_EQ(v->timers.stayDeadline, 100000 + c.change) << c.name;
        EXPECT_EQ(v->wishes.target, nullptr) << c.name;
        EXPECT_EQ(v->wishes.wishMode, CNpc::kWandering) << c.name;
    }
}

// A stay deadline at an end of the range (a loaded one is held to it) stays
// there, whatever a reaction adds or takes.
TEST_F(ReactionTest, AStayAtTheEndOfTheRangeStaysThere) {
    TestItem statue(CItem::kBuilding, 31, CItemBuild::kBearStatue);
    struct Case {
        const char* name;
        CNState* state;
        int32_t stay;
    } cases[] = {
        {"complained of", CActionClaim::Instance(), INT32_MIN},
        {"admired", CActionContemple::Instance(), INT32_MAX},
    };
    for (const Case& c : cases) {
        CNpc* v = Reacting(c.state, &statue, 7);
        v->timers.stayDeadline = c.stay;
        v->state->Execute(grid, v, nullptr);
        EXPECT_EQ(v->timers.stayDeadline, c.stay) << c.name;
    }
}

TEST_F(ReactionTest, LeavingABenchGivesBackOnlyTheVisitorsOwnSeat) {
    struct Case {
        const char* name;
        int32_t before;  // the bench's seats: 3 free, 1 or 2 that one taken, 0 both
        int32_t seat;    // the leaving visitor's seat
        int32_t after;
        bool inUse;
    };
    const Case cases[] = {
        {"alone on seat 1", 1, 1, 3, false},          {"alone on seat 2", 2, 2, 3, false},
        {"beside another, on seat 1", 0, 1, 2, true}, {"beside another, on seat 2", 0, 2, 1, true},
        {"holding no seat", 1, 3, 1, true},
    };
    for (const Case& c : cases) {
        CItemBuild bench(31, CItemBuild::kBench);
        bench.useStateA = bench.useStateB = c.before;
        bench.inUse = true;
        CNpc* v = NewVisitor();
        v->wishes.wishMode = CNpc::kUsingItem;
        v->wishes.need = CNpc::kTired;
        v->wishes.candidates.push_back(new CNpcCandidate{&bench, TVec2(20, 30), 0, 0, true});
        v->wishes.target = v->wishes.candidates[0];
        v->service.seat = c.seat;
        v->wishes.actionPlanned = true;
        time.Push({0});  // the sitting time
        v->ChangeState(CActionUse::Instance());
        v->look.action = CNpc::kSit;
        v->timers.wishDeadline = 0;
        v->state->Execute(grid, v, nullptr);
        EXPECT_EQ(v->state, CActionVisit::Instance()) << c.name;
        EXPECT_EQ(bench.useStateA, c.after) << c.name;
        EXPECT_EQ(bench.inUse, c.inUse) << c.name;
        EXPECT_EQ(v->service.seat, 3) << c.name;
    }
}

TEST_F(ReactionTest, ThreeVisitorsAndOneBenchNoSeatIsGivenTwice) {
    CItem* bench = Bench();
    ASSERT_NE(bench, nullptr);
    // The first takes seat 2 (the roll), the second seat 1, and sits down.
    CNpc* first = NewVisitor();
    ASSERT_TRUE(PlanToBench(first, bench, 50));
    CNpc* second = NewVisitor();
    ASSERT_TRUE(PlanToBench(second, bench, 0));
    ASSERT_EQ(first->service.seat, 2);
    ASSERT_EQ(second->service.seat, 1);
    ASSERT_EQ(bench->useStateA, 0);

    // The first gives up on its way: it complains about the bench instead.
    first->wishes.wishMode = CNpc::kComplaining;
    time.Push({0, 0});  // the need's next search
    first->ChangeState(CActionClaim::Instance());
    first->timers.wishDeadline = 0;
    first->look.expression = CNpc::kAngry;
    first->state->Execute(grid, first, nullptr);
    ASSERT_EQ(first->state, CActionVisit::Instance());
    EXPECT_EQ(first->service.seat, 3);
    EXPECT_EQ(bench->useStateA, 1) << "seat 1 is still the second's";

    // A third is given the free seat, never the one the second sits on.
    CNpc* third = NewVisitor();
    EXPECT_TRUE(PlanToBench(third, bench, 0));
    EXPECT_EQ(third->service.seat, 2);
    EXPECT_EQ(bench->useStateA, 0);
    // And a fourth finds the bench full.
    CNpc* fourth = NewVisitor();
    EXPECT_FALSE(PlanToBench(fourth, bench, 0));
    EXPECT_EQ(fourth->service.seat, 3);
}

}  // namespace
