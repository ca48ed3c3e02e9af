// A whole garden run: twenty minutes of a furnished garden's visitors on
// the garden's real random draw from a fixed seed. The books must balance
// at every tick: the visitors inside are those who entered minus those who
// left, the garden never holds more than its limit allowed when they came
// in, and no cell ever holds two visitors.
#include <map>
#include <set>

#include "tests/game/inhabitants/visitors/VisitorsFixture.h"

namespace {

using visitorstest::SeededTime;
using visitorstest::VisitorsFixture;

class GardenRunTest : public VisitorsFixture {};

TEST_F(GardenRunTest, TwentyMinutesOfVisitorsKeepTheBooks) {
    SeededTime time(20261214);
    time.Install();
    garden->CreateFixedScenery();
    CNPCActionManager* manager = Manager();
    manager->Init();
    // A garden that holds a handful at once.
    manager->totalWish = 100;
    manager->UpdateTicketWish();
    ASSERT_GT(manager->maxVisitors, 2);
    ASSERT_EQ(manager->visitors.size(), 48u);

    CStatistics& stats = CStatistics::Instance();
    int32_t mostInside = 0;
    int64_t walkTicks = 0, standTicks = 0;
    std::set<int32_t> everInside;
    constexpr int32_t kFrame = 20;
    for (int32_t t = 0; t < 20 * 60 * 1000; t += kFrame) {
        time.Advance(kFrame);
        garden->gameClock = time.clock;
        manager->Update(grid);
        // Books and occupancy.
        int32_t inside = 0;
        std::map<CMapCell*, int32_t> occupied;
        for (CNpc* v : manager->visitors) {
            if (v->state && v->state != CActionWalkOutSide::Instance()) ++inside;
            if (v->cell) {
                ++occupied[v->cell];
                ASSERT_EQ(v->cell->visitor, v) << "visitor " << v->id << " at " << t;
            }
            if (v->wishMode == CNpc::kWandering) everInside.insert(v->id);
            if (v->wishMode == CNpc::kWandering && v->action == CNpc::kWalk) ++walkTicks;
            if (v->wishMode == CNpc::kWandering && v->action != CNpc::kWalk) ++standTicks;
        }
        ASSERT_EQ(stats.mVisitorsInPark, stats.mVisitorsEntered - stats.mVisitorsLeft) << t;
        ASSERT_EQ(stats.mVisitorsInPark, inside) << t;
        for (const auto& [cell, count] : occupied) ASSERT_EQ(count, 1) << t;
        mostInside = std::max(mostInside, inside);
        ASSERT_LE(inside, manager->maxVisitors) << t;
        // Draw every row: the draw runs without a display.
        if (t % 1000 == 0)
            for (int32_t row = 0; row < 80; ++row) manager->DrawVisitorsOnRow(row);
    }
    EXPECT_GE(stats.mVisitorsEntered, 10);
    EXPECT_GE(stats.mVisitorsLeft, 5);
    EXPECT_GE(mostInside, 2);
    EXPECT_GE(everInside.size(), 5u);
    // Wanderers mostly walk: the search slot keeps none waiting long.
    EXPECT_GT(walkTicks, 2 * standTicks);
    // Every visitor who entered paid the ticket once.
    int32_t tickets = 0;
    for (const std::string& call : hud.calls)
        if (call == "ShowSaleDollar(ticket)") ++tickets;
    EXPECT_EQ(tickets, stats.mVisitorsEntered);
}

}  // namespace
