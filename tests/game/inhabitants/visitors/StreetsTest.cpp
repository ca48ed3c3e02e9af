// The streets: routes by side, the gate, the walk in with its ticket, the
// walk out, and a visitor's facing while it walks.
#include "tests/game/inhabitants/visitors/VisitorsFixture.h"

namespace {

using visitorstest::VisitorsFixture;
using worldtest::ScriptedGardenTime;

// Gives every street test a scripted clock and roll queue, plus visitor values it can change
// before building a visitor.
class StreetsTest : public VisitorsFixture {
protected:
    // Speed 0.1 and a 60000 total time are what later tests use for worked numbers: a 5-unit step
    // in a 50 ms frame, and a stay deadline of the clock plus 60000.
    StreetsTest() {
        time.Install();
        values.wishTimeEnter = {1000, 1000};
        values.speed[0][0] = 0.1f;
        values.totalTime[0] = 60000;
        values.initShowMoneyTime = 600;
    }
    // The visitor's constructor draws three scripted rolls, so they are queued first; otherwise
    // each test's final empty-queue check would fail.
    std::unique_ptr<CNpc> Make(int32_t side) {
        time.Push({0, 0, 1000});
        return std::make_unique<CNpc>(CNpc::kMan, 0, 2.0f, 1.0f, side, 1, values);
    }
    // Flattens the route into (point, side) pairs so a whole route compares against a literal list
    // in one expectation.
    static std::vector<std::pair<TVec2, int32_t>> Route(const CNpc& v) {
        std::vector<std::pair<TVec2, int32_t>> points;
        for (const CNpcRoutePoint* p : v.walk.route) points.emplace_back(p->point, p->side);
        return points;
    }
    ScriptedGardenTime time;
    CNpcValues values;
};

using Points = std::vector<std::pair<TVec2, int32_t>>;

TEST_F(StreetsTest, StreetRoutesBySideAndRoll) {
    const TVec2 rightEnd(1520, 60), rightDown(1520, 1620), offRight(1550, 60);
    const TVec2 leftEnd(15, 60), leftDown(15, 1620), offLeft(-100, 60);
    // Each case gives the visitor's starting side, the one roll its route draws, and the expected
    // points. Neighbouring rolls such as 39 and 40 for side 0 pin where a roll switches from
    // turning down to going off the edge.
    const struct {
        int32_t side, roll;
        Points route;
    } cases[] = {
        {0, 39, {{rightEnd, 1}, {rightDown, 3}}},
        {0, 40, {{rightEnd, 1}, {offRight, 1}}},
        {0, 60, {{leftDown, 2}}},
        {1, 60, {{rightEnd, 1}, {rightDown, 3}}},
        {1, 39, {{rightEnd, 1}, {leftEnd, 0}, {leftDown, 2}}},
        {1, 59, {{rightEnd, 1}, {leftEnd, 0}, {offLeft, 0}}},
        {2, 0, {{leftEnd, 2}, {rightEnd, 1}, {rightDown, 3}}},
        {2, 45, {{leftEnd, 2}, {rightEnd, 1}, {offRight, 1}}},
        {2, 100, {{leftEnd, 2}, {offLeft, 0}}},
        {3, 10, {{rightEnd, 3}, {leftEnd, 0}, {leftDown, 2}}},
        {3, 50, {{rightEnd, 3}, {leftEnd, 0}, {offLeft, 0}}},
        {3, 60, {{rightEnd, 3}, {offRight, 1}}},
    };
    for (const auto& c : cases) {
        auto v = Make(c.side);
        time.Push({c.roll});
        v->BuildOutsideRoute();
        EXPECT_EQ(Route(*v), c.route) << "side " << c.side << " roll " << c.roll;
        // The remaining count has to match the number of points built, because the walk counts it
        // down.
        EXPECT_EQ(v->walk.routeRemaining, int32_t(c.route.size()));
    }
    // In through the gate and out to the right.
    auto v = Make(1);
    // An entering visitor turns in at the gate instead of choosing an end of the street. The route
    // runs from (500, 60) down to (490, 130), and its roll of 77 is still drawn.
    v->wishes.wishMode = CNpc::kEnteringGarden;
    time.Push({77});
    v->BuildOutsideRoute();
    EXPECT_EQ(Route(*v), (Points{{TVec2(500, 60), 1}, {TVec2(490, 90), 1}, {TVec2(490, 130), 1}}));
    // A leaving visitor first walks up out of the gate, from (670, 130) to the street. Roll 49
    // then takes it down on the right and roll 50 takes it off to the right.
    for (int32_t roll : {49, 50}) {
        auto out = Make(2);
        out->walk.leaving = true;
        time.Push({roll});
        out->BuildOutsideRoute();
        const Points tail = roll < 50 ? Points{{rightEnd, 1}, {rightDown, 3}} : Points{{rightEnd, 1}, {offRight, 1}};
        Points expected{{TVec2(670, 130), 2}, {TVec2(670, 90), 2}, {TVec2(660, 60), 2}};
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(Route(*out), expected) << roll;
    }
    // Each route build above took its single pushed roll, so none are left over.
    EXPECT_TRUE(time.rolls.empty());
}

TEST_F(StreetsTest, OnlyColumnTwentyFourOfTheTopStreetLetsVisitorsIn) {
    CNPCActionManager* m = Manager();
    m->values.wishToEnter = 100;
    m->maxVisitors = 3;
    CActionWalkOutSide* outside = CActionWalkOutSide::Instance();
    const struct {
        int32_t column, row;
        bool tutorial;
        int32_t maxVisitors;
        bool enters;
    } cases[] = {
        {24, 3, false, 3, true}, {23, 3, false, 3, false}, {25, 3, false, 3, false},
        {24, 3, true, 3, false}, {24, 3, false, 0, false}, {1, 40, false, 3, false},
    };
    for (const auto& c : cases) {
        auto v = Make(0);
        v->CreateBody();
        v->state = outside;
        v->walk.outsidePhase = 2;
        v->AddRoutePoint(TVec2(1520, 60), 1);
        // Puts the body near the centre of a 20-unit cell. Column 24, row 3 gives (485, 65).
        v->SetBodyPosition(TVec2(float(20 * c.column + 5), float(20 * c.row + 5)));
        garden->tutorial.on = c.tutorial;
        m->maxVisitors = c.maxVisitors;
        // The walk-outside action is shared, so its entry time is reset on each pass. That way a
        // previous case's entry cannot hold this one back.
        outside->nextEntryTime = 0;
        // A roll is drawn only when entry is possible. A roll of 100 against a wish to enter of
        // 100 is one that admits the visitor.
        const bool rolls = !c.tutorial && c.maxVisitors > 0 && c.column == 24;
        if (rolls) time.Push({100});
        outside->Execute(grid, v.get(), Cell(c.column, c.row));
        EXPECT_EQ(v->wishes.wishMode == CNpc::kEnteringGarden, c.enters) << c.column << "," << c.row;
        // The gate closes only for a visitor who enters. It is reopened so that the shared action
        // starts the next case open.
        EXPECT_EQ(outside->entryGateClosed, c.enters) << "the gate stays closed for the one who enters";
        outside->entryGateClosed = false;
        v->state = nullptr;
    }
    EXPECT_TRUE(time.rolls.empty());
}

TEST_F(StreetsTest, AnAdmittedVisitorPaysOnceEvenWhenTheWalkInIsQuick) {
    garden->CreateFixedScenery();
    CActionWalkOutSide* outside = CActionWalkOutSide::Instance();
    // Both a short and a long money-display time must still give exactly one ticket sale.
    for (int32_t showMoneyTime : {600, 60000}) {
        hud.calls.clear();
        values.initShowMoneyTime = showMoneyTime;
        auto v = Make(0);
        v->CreateBody();
        v->state = outside;
        v->wishes.wishMode = CNpc::kEnteringGarden;
        v->SetBodyPosition(TVec2(495, 60));
        v->position = TVec2(495, 60);
        outside->Enter(v.get(), nullptr);
        time.Push({0, 0});  // the route, then the next need search
        int32_t ticks = 0;
        // Ticks of 20 ms until the visitor leaves the street action, capped at 2000 ticks (40 s of
        // garden time) so a stuck walk fails instead of hanging.
        while (v->state == outside && ticks++ < 2000) {
            time.Advance(20);
            CMapCell* cell = v->BodyCell(grid);
            v->state->Execute(grid, v.get(), cell);
            if (v->state == outside) v->UpdateAction();
        }
        ASSERT_EQ(v->state, CActionVisit::Instance()) << showMoneyTime;
        EXPECT_EQ(v->wishes.wishMode, CNpc::kWandering);
        EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), "ShowSaleDollar(ticket)"), 1) << showMoneyTime;
        // The 60000 total time set in the constructor gives the new stay deadline.
        EXPECT_EQ(v->timers.stayDeadline, time.clock + 60000);
        v->state = nullptr;
    }
    // One entry is counted for each of the two passes.
    EXPECT_EQ(CStatistics::Instance().visitors.entered, 2);
}

TEST_F(StreetsTest, TurningToLeaveFreesTheCellButNotItsOccupant) {
    CNPCActionManager* m = Manager();
    m->BuildZones();
    auto v = Make(0);
    v->CreateBody();
    CMapCell* cell = Cell(30, 30);
    cell->occClass = CMapCell::kHole;
    cell->occId = 0;
    cell->visitor = v.get();
    v->cell = cell;
    v->wishes.wishMode = CNpc::kWandering;
    // A stay deadline of 0 with the clock at 10 means the stay is over, which is what makes the
    // move action turn the visitor to leave.
    v->timers.stayDeadline = 0;
    v->walk.path.status = CNpc::kPathWalking;
    v->state = CActionMoveNPC::Instance();
    time.clock = 10;
    CActionMoveNPC::Instance()->Execute(grid, v.get(), cell);
    EXPECT_EQ(v->wishes.wishMode, CNpc::kLeaving);
    EXPECT_TRUE(v->walk.leaving);
    EXPECT_EQ(cell->visitor, nullptr);
    EXPECT_EQ(v->cell, nullptr);
    EXPECT_EQ(cell->occClass, CMapCell::kHole) << "the occupant stays";
    EXPECT_EQ(v->walk.goalPoint, TVec2(CNpc::kExitX, CNpc::kExitY));
    EXPECT_EQ(v->state, CActionVisit::Instance());
    v->state = nullptr;
}

TEST_F(StreetsTest, WalkingFacesByTheSlopeOfItsStep) {
    auto v = Make(0);
    v->CreateBody();
    v->look.action = CNpc::kWalk;
    const struct {
        float dx, dy;
        // Steps of (20, 26) and (20, 27) bracket the slope where Right changes to Front. A zero
        // step falls to Back, and a straight-down step gives Front.
        int32_t facing;
    } cases[] = {{20, 26, CNpc::kRight}, {20, 27, CNpc::kFront}, {-20, 26, CNpc::kLeft}, {-20, -27, CNpc::kBack},
                 {0, 5, CNpc::kFront},   {0, 0, CNpc::kBack},    {20, 0, CNpc::kRight}};
    for (const auto& c : cases) {
        v->position = TVec2(100, 100);
        v->walk.nextWaypoint = TVec2(100 + c.dx, 100 + c.dy);
        v->UpdateFacing();
        EXPECT_EQ(v->look.facing, c.facing) << c.dx << "," << c.dy;
    }
    // Standing still in front of an item straight above it: Back.
    v->look.action = CNpc::kStand;
    v->walk.nextWaypoint = TVec2(100, 60);
    v->UpdateFacing();
    EXPECT_EQ(v->look.facing, CNpc::kBack);
    // A walk step of frame x speed towards the waypoint, the animation by facing.
    v->look.action = CNpc::kWalk;
    v->wishes.wishMode = CNpc::kOutside;
    v->walk.route.push_back(new CNpcRoutePoint{TVec2(200, 100), 1});
    v->walk.routeRemaining = 1;
    v->walk.needWaypoint = true;
    // A 50 ms frame times the 0.1 speed gives a 5-unit step, so the visitor moves from x 100 to
    // 105, facing the waypoint at x 200.
    time.frame = 50;
    v->UpdateWalk();
    EXPECT_FLOAT_EQ(v->position.x, 105.0f);
    EXPECT_EQ(v->look.facing, CNpc::kRight);
    EXPECT_EQ(v->look.bodySprite != nullptr, true);
}

}  // namespace
