// The gardener on his way: walking steps, directions, the animation of each
// action, detours round buildings, a walk with no path and the dust effect.
#include <ostream>
#include <set>
#include <string>

#include "game/shell/QuelSprite.h"
#include "game/world/commands/ToolCommands.h"
#include "game/world/grid/GardenAccess.h"
#include "tests/game/inhabitants/gardener/GardenerFixture.h"

namespace gardenertest {
namespace {

class GardenerWalk : public GardenerFixture {
public:
    // Blocks cell (x, y) on the gardener's path layer, as a building does.
    static void Block(int32_t x, int32_t y) {
        CMapCell cell;
        CPathManager::StampFootprint(x, y, &cell, CPathManager::kBlocked, 0);
    }
    std::string Animation() { return player.bodySprite->GetAnimation().CStr(); }
};

TEST_F(GardenerWalk, AStepAsLongAsTheRestReachesTheTarget) {
    // The walk's last point: the special target the walking state names.
    CActionMove::Instance()->destination = TVec2(230, 210);
    for (int32_t frame : {99, 100}) {
        SCOPED_TRACE(frame);
        player.position = TVec2(200, 210);
        player.path.arrived = true;
        player.arrived = false;
        time.frame = frame;
        player.WalkStep();
        if (frame == 99) {
            EXPECT_FALSE(player.arrived);
            EXPECT_NEAR(player.position.x, 229.7f, 0.001f);
        } else {
            EXPECT_TRUE(player.arrived);
            EXPECT_EQ(player.path.status, 2);
            EXPECT_FALSE(player.path.arrived);
            EXPECT_EQ(player.GetSpritePosition(), TVec2(230, 210));
            EXPECT_EQ(player.position, TVec2(200, 210));  // not moved onto it
        }
    }
}

TEST_F(GardenerWalk, DirectionsAndAnimationsOfEachAction) {
    struct Direction {
        TVec2 d;
        const char* name;
    } directions[] = {
        {{10, 0}, "WalkRight"}, {{10, 19}, "WalkRight"}, {{10, 21}, "WalkDown"}, {{-10, 19}, "WalkLeft"},
        {{-10, -21}, "WalkUp"}, {{0, -5}, "WalkUp"},     {{0, 5}, "WalkDown"},
    };
    CActionMove::Instance();
    for (const Direction& c : directions) {
        player.position = TVec2(400, 400);
        player.path.arrived = true;
        CActionMove::Instance()->destination = TVec2(400 + c.d.x * 10, 400 + c.d.y * 10);
        player.action = CPlayer::kWalk;
        player.PlayActionAnimation();
        EXPECT_EQ(Animation(), c.name) << c.d.x << ", " << c.d.y;
    }

    struct Case {
        int32_t action, category, bagState;
        const char* name;
    } cases[] = {
        {0, 0, 0, "Stand"},
        {0, 11, 0, "StandShovel"},
        {0, 16, 1, "StandFullGarbage"},
        {0, 16, 3, "StandEmptyGarbage"},
        {0, 22, 0, "StandGift"},
        {0, 24, 0, "StandLemonade"},
        {0, 40, 0, "StandLemonade"},  // no suffix for it: the animation goes on
        {2, 11, 0, "Pick"},
        {6, 19, 0, "WateringUp"},
        {7, 19, 0, "WateringDown"},
        {8, 13, 0, "BuildTreeRoad"},
        {11, 14, 0, "BuildTreeRoad"},
        {12, 16, 0, "ThrowGarbage"},
        {99, 0, 0, "ThrowGarbage"},  // an unknown action keeps it too
    };
    for (const Case& c : cases) {
        if (c.category) {
            CItemTool* tool = Hold(c.category);
            tool->state = c.bagState;
        } else {
            delete player.carriedItem;
            player.carriedItem = nullptr;
        }
        player.action = c.action;
        player.PlayActionAnimation();
        EXPECT_EQ(Animation(), c.name) << "action " << c.action << " category " << c.category;
    }
    CItemTool* can = Hold(19);
    (void)can;
    player.position = TVec2(400, 400);
    CActionMove::Instance()->destination = TVec2(300, 400);
    player.action = CPlayer::kWalk;
    player.PlayActionAnimation();
    EXPECT_EQ(Animation(), "WalkLeftWatering");
}

TEST_F(GardenerWalk, StraightWalkArrivesAtTheClick) {
    Click(16, 10);
    ASSERT_EQ(queue->records.size(), 1u);
    ASSERT_EQ(queue->records[0]->code, kActionWalk);
    ASSERT_TRUE(TickUntilIdle());
    EXPECT_EQ(player.GetSpritePosition(), garden::CellCentre(16, 10));
    EXPECT_FALSE(CPathManager::Instance()->IsBusy());
}

TEST_F(GardenerWalk, DetourGoesRoundABuilding) {
    ASSERT_GT(CPathManager::Instance()->nodeGrid->GetWidth(), 0u) << "the walking grid did not load";
    for (int32_t y = 6; y <= 14; ++y) Block(13, y);
    Click(16, 10);
    std::set<std::pair<int32_t, int32_t>> visited;
    for (int32_t i = 0; i < 3000 && queue->state; ++i) {
        Tick();
        // The cells he steps on (a diagonal step may graze a corner).
        const TVec2 at = player.stepTarget;
        if (player.action == CPlayer::kWalk) visited.insert({int32_t(at.x) / 20, int32_t(at.y) / 20});
    }
    EXPECT_EQ(queue->state, nullptr);
    EXPECT_EQ(player.GetSpritePosition(), garden::CellCentre(16, 10));
    for (auto [x, y] : visited) EXPECT_NE(Cost(x, y, 0), CPathManager::kBlocked) << x << ", " << y;
    EXPECT_FALSE(gardener::PathFailure());
    EXPECT_FALSE(CPathManager::Instance()->IsBusy());
}

TEST_F(GardenerWalk, NoPathEndsTheWalkAndAsksForARebuild) {
    ASSERT_GT(CPathManager::Instance()->nodeGrid->GetWidth(), 0u);
    // The goal's ring is closed.
    for (int32_t x = 14; x <= 18; ++x)
        for (int32_t y = 8; y <= 12; ++y)
            if (x == 14 || x == 18 || y == 8 || y == 12) Block(x, y);
    Click(16, 10);
    bool failed = false;
    for (int32_t i = 0; i < 3000 && queue->state; ++i) {
        Tick();
        failed = failed || gardener::PathFailure();
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(queue->state, nullptr);
    EXPECT_FALSE(gardener::PathFailure());  // the dispatcher took it
    EXPECT_TRUE(CGameLogic::Instance()->cancelQueueRequested);
    EXPECT_FALSE(CPathManager::Instance()->IsBusy());
    EXPECT_NE(player.GetSpritePosition(), garden::CellCentre(16, 10));
}

// The world controller carries out the walk's call for a cancel: every
// order goes, the gardener keeps what he carries, and the player is told.
TEST_F(GardenerWalk, NoPathCallsOffTheOrdersWithAWordAndKeepsWhatHeCarries) {
    ASSERT_GT(CPathManager::Instance()->nodeGrid->GetWidth(), 0u);
    for (int32_t x = 14; x <= 18; ++x)
        for (int32_t y = 8; y <= 12; ++y)
            if (x == 14 || x == 18 || y == 8 || y == 12) Block(x, y);
    CItemTool* can = Hold(CItemTool::kWateringCan, 0, 5, 10);
    ASSERT_NO_FATAL_FAILURE(ClickThenWater(16, 10, 24, 10));
    EXPECT_TRUE(RunWorldUntilIdle());
    EXPECT_FALSE(Cell(24, 10)->reserved);
    EXPECT_EQ(player.carriedItem, can);
    EXPECT_TRUE(Logged("SetWarningKey(NoPath)"));
}

TEST_F(GardenerWalk, AnUnansweredDetourSearchIsAwaited) {
    ASSERT_GT(CPathManager::Instance()->nodeGrid->GetWidth(), 0u);
    // A closed ring round the goal: the search looks at the whole garden
    // before it answers that there is no path.
    for (int32_t x = 34; x <= 38; ++x)
        for (int32_t y = 8; y <= 12; ++y)
            if (x == 34 || x == 38 || y == 8 || y == 12) Block(x, y);
    Click(16, 10);
    Tick();  // the walking state runs
    CActionMove* move = CActionMove::Instance();
    ASSERT_EQ(queue->state, move);
    // A detour search that answers later, in steps of 500 expansions.
    CPathManager* paths = CPathManager::Instance();
    paths->ReleaseSearch();
    paths->search = new Quel::AStar(paths->nodeGrid, 0);
    paths->search->SetCostFunction(&CPathManager::GetGridValue);
    paths->listener = new MovePlayerAStarListener(paths->nodeGrid->NodeAtPoint(garden::CellCentre(36, 10)),
                                                  paths->nodeGrid->NodeAtPoint(player.position), true);
    paths->search->Request(paths->listener);
    ASSERT_TRUE(paths->TakeTurn(&player));
    move->awaitingSearch = true;
    player.path.status = 0;
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_FALSE(gardener::PathFailure());
    EXPECT_TRUE(move->awaitingSearch);
    EXPECT_EQ(paths->TurnHolder(), &player);
    EXPECT_EQ(queue->state, move);
    // It answers (no path) after a few more steps.
    for (int i = 0; i < 100 && move->awaitingSearch; ++i) Tick();
    EXPECT_TRUE(gardener::PathFailure());
    EXPECT_FALSE(move->awaitingSearch);
    EXPECT_FALSE(paths->IsBusy());
    EXPECT_EQ(paths->listener, nullptr);
    EXPECT_EQ(player.path.status, 2);
}

TEST_F(GardenerWalk, ARequestNoSearchServesFailsTheWalkInsteadOfWaitingForEver) {
    Click(16, 10);
    Tick();
    CActionMove* move = CActionMove::Instance();
    ASSERT_EQ(queue->state, move);
    CPathManager* paths = CPathManager::Instance();
    paths->ReleaseSearch();
    paths->listener = new MovePlayerAStarListener(nullptr, nullptr, true);
    ASSERT_TRUE(paths->TakeTurn(&player));
    move->awaitingSearch = true;
    player.path.status = 0;
    Tick();
    EXPECT_TRUE(gardener::PathFailure());
    EXPECT_FALSE(move->awaitingSearch);
    EXPECT_FALSE(paths->IsBusy());
    // The queue goes on: the walk ends and the gardener stands idle.
    EXPECT_TRUE(TickUntilIdle());
}

TEST_F(GardenerWalk, TheGardenerWaitsForAVisitorsSearchTurnAndWalksOnceItIsGivenBack) {
    int visitor = 0;
    CPathManager* paths = CPathManager::Instance();
    ASSERT_TRUE(paths->TakeTurn(&visitor));
    Click(16, 10);
    for (int i = 0; i < 20; ++i) Tick();
    EXPECT_EQ(queue->state, CActionWait::Instance());
    EXPECT_EQ(player.GetSpritePosition(), garden::CellCentre(10, 10));
    EXPECT_EQ(paths->TurnHolder(), &visitor);
    paths->ReleaseTurn(&visitor);
    ASSERT_TRUE(TickUntilIdle());
    EXPECT_EQ(player.GetSpritePosition(), garden::CellCentre(16, 10));
    EXPECT_FALSE(paths->IsBusy());
}

// A walk that found no path leaves no detour behind: the visitors, who are
// given no search while the gardener detours, are not held up by an idle
// gardener.
TEST_F(GardenerWalk, AFailedDetourLeavesNoDetourFlagBehind) {
    for (int32_t x = 14; x <= 18; ++x)
        for (int32_t y = 8; y <= 12; ++y)
            if (x == 14 || x == 18 || y == 8 || y == 12) Block(x, y);
    Click(16, 10);
    ASSERT_TRUE(TickUntilIdle());
    EXPECT_FALSE(player.path.blockedAhead);
    EXPECT_FALSE(CPathManager::Instance()->IsBusy());
    // The next order walks as usual.
    Click(10, 20);
    ASSERT_TRUE(TickUntilIdle());
    EXPECT_EQ(player.GetSpritePosition(), garden::CellCentre(10, 20));
}

// Something put or grown on an order's work point while the gardener walks
// there: the order is called off with a word naming it and gives back what
// it held, and the order queued after it is still carried out.
struct TakenSpot {
    const char* what;
    bool tree;  // else a statue
};
void PrintTo(const TakenSpot& spot, std::ostream* out) { *out << spot.what; }

class GardenerWalkTaken : public GardenerWalk, public ::testing::WithParamInterface<TakenSpot> {
public:
    // Well on his way to the current order, its work point is taken by a
    // tree or a statue.
    void TakeTheWorkPointOnTheWay(bool tree) {
        ASSERT_TRUE(TickUntil(CActionMove::Instance()));
        for (int32_t i = 0; i < 200 && player.action != CPlayer::kWalk; ++i) Tick();
        for (int32_t i = 0; i < 10; ++i) Tick();
        ASSERT_EQ(player.action, CPlayer::kWalk);
        const TVec2 work = queue->currentRecord->workPos;
        wx = int32_t(work.x) / garden::kCellPixels, wy = int32_t(work.y) / garden::kCellPixels;
        if (tree)
            Plant(CItemPlant::kTree, 90, wx, wy, 5);
        else
            Put(new CItemBuild(31, CItemBuild::kBearStatue), wx, wy);
        Block(wx, wy);
    }
    int32_t wx = 0, wy = 0;
};

TEST_P(GardenerWalkTaken, TheOrderSaysWhyAndTheNextIsDone) {
    ASSERT_GT(CPathManager::Instance()->nodeGrid->GetWidth(), 0u);
    CItemTool* can = Hold(CItemTool::kWateringCan, 0, 5, 10);
    Plant(CItemPlant::kFlower, 80, 24, 10, 5);
    Click(24, 10);
    Click(10, 20);
    ASSERT_EQ(queue->records.size(), 2u);
    ASSERT_EQ(queue->records[0]->code, kActionWaterPlant);
    ASSERT_NO_FATAL_FAILURE(TakeTheWorkPointOnTheWay(GetParam().tree));
    EXPECT_TRUE(RunWorldUntilIdle());
    EXPECT_TRUE(LoggedPrefix("SetWarningKey(GoalTaken, "));
    EXPECT_FALSE(Cell(24, 10)->reserved);
    EXPECT_EQ(player.carriedItem, can);
    EXPECT_EQ(can->quantity, 5);
    // The next order was carried out.
    EXPECT_EQ(player.GetSpritePosition(), garden::CellCentre(10, 20));
    items::ClearLayer(*Cell(wx, wy), 1, true);
}

// In the tutorial's watering step, a watering called off on the way did
// not water: the step waits for the next one.
TEST_P(GardenerWalkTaken, TheTutorialDoesNotCountTheOrderDone) {
    Hold(CItemTool::kWateringCan, 0, 5, 10);
    Plant(CItemPlant::kFlower, 80, 24, 10, 5);
    Click(24, 10);
    state.tutorial.on = true;
    state.tutorial.step = TString("WaterTree");
    state.tutorial.count = 2;
    state.tutorial.cell = Cell(24, 10);
    ASSERT_NO_FATAL_FAILURE(TakeTheWorkPointOnTheWay(GetParam().tree));
    EXPECT_TRUE(RunWorldUntilIdle());
    EXPECT_TRUE(LoggedPrefix("SetWarningKey(GoalTaken, "));
    EXPECT_STREQ(state.tutorial.step.CStr(), "WaterTree");
    EXPECT_EQ(state.tutorial.count, 2);
    state.tutorial.on = false;
    items::ClearLayer(*Cell(wx, wy), 1, true);
}

INSTANTIATE_TEST_SUITE_P(Spots, GardenerWalkTaken,
                         ::testing::Values(TakenSpot{"a tree grows there", true},
                                           TakenSpot{"a statue is put there", false}),
                         [](const ::testing::TestParamInfo<TakenSpot>& info) {
                             return std::string(info.param.tree ? "Tree" : "Statue");
                         });

// An elm just planted, the gardener still standing on its tile with empty
// hands; quick taps on the can lying off to the side and then on the elm's
// balloon, above its tile. He fetches the can (the elm's tile closes behind
// him) and waters the elm from beside its tile: the elm is the order's own
// target, never a reason to call the order off.
TEST_F(GardenerWalk, AnElmTappedOnItsBalloonAfterTheCanIsWateredFromBesideIt) {
    CItemPlant* elm = Plant(CItemPlant::kTree, 90, 28, 18, 1);
    elm->CreateSprites(Cell(28, 18));
    elm->RestoreTreeGround(18, 28, grid);
    StandAt(28, 19);
    delete player.carriedItem;
    player.carriedItem = nullptr;
    auto* can = new CItemTool(CItemTool::kWateringCan, 0);
    can->classCode = CItem::kTool;
    can->quantity = 5;
    can->capacity = 10;
    can->state = CItemTool::kUseOne;
    can->updatePending = false;
    Put(can, 18, 18);
    state.grid.AddGroundTool(can);
    queue->MarkCell(18, 18, 5, 10);
    Click(18, 18);
    ASSERT_EQ(queue->records.size(), 1u);
    ASSERT_EQ(queue->records[0]->code, kActionPick);
    state.grid.selectedCell = Cell(28, 18);
    ASSERT_TRUE(commands::ToolClick(state, Cell(28, 18), grid, 589, 336));
    ASSERT_EQ(queue->records.size(), 2u);
    ASSERT_EQ(queue->records[1]->code, kActionWaterPlant);
    EXPECT_TRUE(RunWorldUntilIdle());
    EXPECT_EQ(player.carriedItem, can);
    EXPECT_TRUE(elm->watered);
    EXPECT_FALSE(LoggedPrefix("SetWarningKey("));
    const TVec2 at = player.GetSpritePosition();
    const int32_t x = int32_t(at.x) / garden::kCellPixels, y = int32_t(at.y) / garden::kCellPixels;
    EXPECT_FALSE(x >= 28 && x <= 29 && y >= 18 && y <= 19) << "he waters from the elm's tile " << x << ", " << y;
}

// A blocked work point calls the order off only when what blocks it is not
// the order's own target (a tree's tile holds the tree in its top-left cell).
TEST_F(GardenerWalk, TheOrdersOwnTargetOnItsWorkPointDoesNotCallItOff) {
    Plant(CItemPlant::kTree, 90, 28, 18, 5);
    Put(new CItemBuild(31, CItemBuild::kBearStatue), 24, 10);
    struct Case {
        int32_t targetX, targetY, workX, workY;
        bool calledOff;
    } cases[] = {
        {28, 18, 29, 19, false},  // the elm's tile, the elm's order
        {28, 18, 28, 18, false},
        {24, 10, 29, 19, true},  // the elm stands where the statue's order works
        {28, 18, 24, 10, true},  // the statue stands where the elm's order works
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.targetX << "," << c.targetY << " at " << c.workX << "," << c.workY);
        CActionRecord record;
        record.cell = Cell(c.targetX, c.targetY);
        record.workPos = garden::CellCentre(c.workX, c.workY);
        queue->currentRecord = &record;
        queue->goalBlocked = false;
        CGameLogic::Instance()->undoCurrentRequested = false;
        EXPECT_EQ(gardenstate::ReportGoalBlocked(), c.calledOff);
        EXPECT_EQ(queue->goalBlocked, c.calledOff);
        EXPECT_EQ(CGameLogic::Instance()->undoCurrentRequested, c.calledOff);
        queue->currentRecord = nullptr;
    }
    CGameLogic::Instance()->undoCurrentRequested = false;
    queue->goalBlocked = false;
    items::ClearLayer(*Cell(24, 10), 1, true);
}

TEST_F(GardenerWalk, DustRisesOnceOverAHoleAndSettlesAfter) {
    auto* hole = new CItemHole(200);
    Put(hole, 12, 10);
    Click(18, 10);
    int32_t starts = 0;
    int32_t kind = 0;
    bool settled = false;
    for (int32_t i = 0; i < 3000 && queue->state; ++i) {
        Tick();
        const CActionMove* move = CActionMove::Existing();
        const int32_t now = move ? move->effectKind : 0;
        if (now == CActionMove::kDust && kind != CActionMove::kDust) ++starts;
        if (kind == CActionMove::kDust && now == CActionMove::kNoEffect && queue->state == CActionMove::Existing())
            settled = true;
        kind = now;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(settled);
}

}  // namespace
}  // namespace gardenertest
