// The path manager's search turn between a visitor and the gardener: a
// visitor searches only while the turn is its own, and gives it back on
// every way out of its walk, so that the gardener, who waits for the turn
// before each walk, is never left waiting for good.
#include <algorithm>
#include <memory>

#include "tests/game/inhabitants/visitors/VisitorsFixture.h"

namespace {

using visitorstest::SeededTime;
using visitorstest::VisitorsFixture;

class SearchTurnTest : public VisitorsFixture {
protected:
    SearchTurnTest() : time(5) {
        time.Install();
        Manager()->Init();
        visitor = std::make_unique<CNpc>(CNpc::kWoman, 0, 2.0f, 1.0f, 0, 1, CNpcValues());
        visitor->wishes.wishMode = CNpc::kWandering;
        visitor->timers.stayDeadline = 10 * 60000;
        visitor->position = TVec2(300, 300);
        visitor->SetBodyPosition(visitor->position);
        visitor->ChangeState(CActionVisit::Instance());
    }
    ~SearchTurnTest() override {
        if (visitor->state) visitor->state->Exit(visitor.get(), nullptr);
    }
    // One update of the visitor's state, 20 ms on.
    void Step() {
        time.Advance(20);
        visitor->state->Execute(grid, visitor.get(), nullptr);
    }
    // Steps until the visitor walks (its search started), at most n steps.
    bool StepUntilSearching(int32_t n = 100) {
        for (int32_t i = 0; i < n && visitor->state != CActionMoveNPC::Instance(); ++i) Step();
        return visitor->state == CActionMoveNPC::Instance();
    }

    SeededTime time;
    std::unique_ptr<CNpc> visitor;
    CActionMoveNPC* move = CActionMoveNPC::Instance();
    CPathManager* paths = CPathManager::Instance();
};

TEST_F(SearchTurnTest, AVisitorLeavingItsWalkBeforeItsSearchAnsweredGivesTheTurnAndTheSlotBack) {
    ASSERT_TRUE(StepUntilSearching());
    EXPECT_EQ(paths->TurnHolder(), visitor.get());
    EXPECT_EQ(move->searcher, visitor.get());
    // A goal walled in far away: the search looks at the whole garden, in
    // steps, before it answers.
    for (int32_t x = 60; x <= 64; ++x)
        for (int32_t y = 60; y <= 64; ++y)
            if (x == 60 || x == 64 || y == 60 || y == 64) {
                CMapCell cell;
                CPathManager::StampFootprint(x, y, &cell, CPathManager::kBlocked, 2);
            }
    move->goalPoint = garden::CellCentre(62, 62);
    Step();
    ASSERT_NE(move->search, nullptr);
    ASSERT_NE(move->search->GetCurrentRequest(), nullptr);
    ASSERT_EQ(move->search->GetCurrentRequest()->mStatus, Quel::AStarListener::kPending);

    // The walk is left another way (a call for service, a fall back).
    visitor->ChangeState(CActionVisit::Instance());
    EXPECT_FALSE(paths->IsBusy()) << "the gardener would wait for this turn for ever";
    EXPECT_EQ(move->searcher, nullptr);
    EXPECT_EQ(move->search, nullptr);
    EXPECT_TRUE(move->queue.empty());

    // The visitor queues afresh and searches again.
    ASSERT_TRUE(StepUntilSearching());
    EXPECT_EQ(paths->TurnHolder(), visitor.get());
}

TEST_F(SearchTurnTest, AVisitorWhoseSearchIsDueWaitsWhileTheGardenerHoldsTheTurn) {
    int gardener = 0;
    ASSERT_TRUE(paths->TakeTurn(&gardener));
    for (int32_t i = 0; i < 50; ++i) Step();
    EXPECT_EQ(visitor->state, CActionVisit::Instance());
    EXPECT_EQ(paths->TurnHolder(), &gardener);
    paths->ReleaseTurn(&gardener);
    Step();
    EXPECT_EQ(visitor->state, CActionMoveNPC::Instance());
    EXPECT_EQ(paths->TurnHolder(), visitor.get());
    // Its search answers and the turn is free again.
    for (int32_t i = 0; i < 50 && paths->IsBusy(); ++i) Step();
    EXPECT_FALSE(paths->IsBusy());
}

// A need search's wait period over moves the stay by the values file's
// reduceNoSearchNeedsTime; a large one (read as the largest whole number)
// holds the stay at the end of the range, where a wrapped sum would send
// the visitor home at once.
TEST_F(SearchTurnTest, ALargeNeedSearchWaitFromTheValuesHoldsTheStayAtTheEndOfTheRange) {
    visitor->values =
        visitorstest::LoadValuesText<CNpcValues>("Npcs = { TotalTime = { reduceNoSearchNeedsTime = 1e12 } }\n");
    ASSERT_EQ(visitor->values.reduceNoSearchNeedsTime, INT32_MAX);
    ASSERT_TRUE(StepUntilSearching());
    for (int32_t i = 0; i < 100 && visitor->walk.path.status != CNpc::kPathWalking; ++i) Step();
    ASSERT_EQ(visitor->walk.path.status, CNpc::kPathWalking);
    // Searching for a need, its wait period over at the next step.
    visitor->wishes.wishMode = CNpc::kSearchingNeed;
    visitor->timers.needGiveUpDeadline = INT32_MAX;
    visitor->timers.waitPeriodArmed = true;
    visitor->timers.wishDeadline = 0;
    Step();
    EXPECT_EQ(visitor->timers.stayDeadline, INT32_MAX);
    Step();
    EXPECT_FALSE(visitor->walk.leaving);
    EXPECT_EQ(visitor->state, CActionMoveNPC::Instance());
}

}  // namespace
