// The path grid and routes: the start-up layers against an independent
// rendering of their rules, the cost look-up, the blocked test, stamps, the
// layer of a request, straight lines, the look-ahead, the exit from a blocked
// run and a search that walks around blocked ground.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/screen/CGameWindowState.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/game/world/fakes/TestItem.h"
#include "tests/harness/TestHarness.h"

namespace {

using worldtest::FakeGardenerLink;
using worldtest::FakeHudLink;
using worldtest::TestItem;

// Each test gets a fresh garden and a path manager created after it; `paths` does not own the
// manager and goes stale whenever a test calls Release, so any test that rebuilds the manager must
// reassign it.
class PathGridTest : public ::testing::Test {
protected:
    // The log is opened first so that building the garden and the manager can already write to the
    // test directory. Release before Instance discards any manager an earlier test left behind.
    void SetUp() override {
        InitLog(testharness::TestDir().c_str());
        garden = std::make_unique<CGameWindowState>();
        CPathManager::Release();
        paths = CPathManager::Instance();
    }
    // Removing the "scripts/path.lua" alias matters because the search test installs it, and
    // WithoutAWalkingGridASearchFindsNoPath relies on there being no walking grid. The log is
    // closed last, after everything that could write to it is gone.
    void TearDown() override {
        CPathManager::Release();
        CPlayerActionManager::Release();
        CGameLogic::Release();
        GetFileAliasMap().erase("scripts/path.lua");
        garden.reset();
        InitLog(nullptr);
    }
    // A path along the given cells, walking from `current`.
    static CMovePath PathThrough(const std::vector<TVec2>& cells, int32_t current) {
        // ResetPath clears every other field first, so the path holds only what is set here.
        // `last` is the index of the final waypoint: six cells give 5, and an empty list gives -1.
        CMovePath path;
        CPathManager::ResetPath(&path);
        path.idle = false;
        path.waypoints = cells;
        path.last = int32_t(cells.size()) - 1;
        path.current = current;
        return path;
    }
    // Blocks one cell on a layer (a one-cell stamp).
    static void Block(int32_t x, int32_t y, int32_t layer) {
        // Stamping every cell with a fresh CMapCell is how StampsCoverTheirFootprint lays a base
        // value on the whole layer, so this stamp stays within one cell.
        CMapCell single;
        CPathManager::StampFootprint(x, y, &single, CPathManager::kBlocked, layer);
    }

    std::unique_ptr<CGameWindowState> garden;
    CPathManager* paths = nullptr;
};

TEST_F(PathGridTest, StartLayersMatchAnIndependentRenderingOfFenceAndLake) {
    const std::string command = std::string("python3 ") + testharness::DataDir() +
                                "/../game/world/render_path_layers.py " + testharness::DataDir() + "/garden/lake.txt";
    // This needs python3 on the PATH. The script prints one text line per tag and row.
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    // pclose returns the script's exit status, so a failed render stops the test before its empty
    // output could look like a pass.
    ASSERT_EQ(pclose(pipe), 0) << command;

    // Each line holds a tag, a row number and 80 values. Tag "T" is compared against the garden's
    // terrain. For any other tag the second character is the layer digit, so a tag ending in '2'
    // is checked against layer 2.
    std::istringstream lines(text);
    std::string line;
    int rows = 0, mismatches = 0;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string tag, rowText;
        in >> tag >> rowText;
        const int32_t y = std::atoi(rowText.c_str());
        for (int32_t x = 0; x < 80; ++x) {
            // The value stays -2 when a line has fewer than 80 numbers, so a short line shows up
            // as mismatches.
            int32_t expected = -2;
            in >> expected;
            const int32_t actual =
                tag == "T" ? garden->grid.GetCell(x, y)->terrain : CPathManager::GetGridValue(x, y, tag[1] - '0');
            // Only the first five mismatches are printed to keep the output readable, but every
            // mismatch is counted for the final check.
            if (actual != expected && ++mismatches <= 5)
                ADD_FAILURE() << tag << " at (" << x << ", " << y << "): " << actual << ", rendered " << expected;
        }
        ++rows;
    }
    // Four tags, terrain plus layers 0 to 2, each with 80 rows.
    EXPECT_EQ(rows, 4 * 80);
    EXPECT_EQ(mismatches, 0);
}

TEST_F(PathGridTest, GridValues) {
    const struct {
        int32_t x, y, layer, cost;
    } cases[] = {
        {80, 5, 0, -1},
        {-1, 5, 0, -1},
        {5, -1, 1, -1},
        {5, 80, 1, -1},
        {10, 10, 3, -1},
        {0, 0, 2, 12},
        {10, 10, 2, 10},
        {10, 10, 1, 100},
        {10, 10, 0, 100},
        // The bottom edge is fenced like the other three; for the visitors
        // also the row the back wall's picture covers, not for the gardener.
        {10, 73, 1, 100},
        {10, 74, 0, 100},
        {10, 74, 1, 12},
        {10, 74, 2, 12},
        {10, 75, 1, 12},
        {10, 79, 2, 12},
        {73, 10, 0, 100},
        {74, 10, 0, 12},
    };
    // Anything off the 80 x 80 grid reads -1, and so does layer 3 (the case at (10, 10)).
    for (const auto& c : cases)
        EXPECT_EQ(CPathManager::GetGridValue(c.x, c.y, c.layer), c.cost) << c.x << ", " << c.y << " layer " << c.layer;
}

TEST_F(PathGridTest, BlockedGround) {
    FakeHudLink hud;
    // IsBlocked reads the hover marker through the HUD link, so the fake has to be installed
    // before any query.
    hud.Install();
    // A tree standing on blocked ground, a road on blocked ground, a tree in
    // the fenced row 76.
    CMapCell* tree = garden->grid.GetCell(10, 10);
    tree->occClass = 2;
    tree->occCategory = 21;
    // The occupant fields are set by hand and then layer 0 is stamped, so the grid cost and the
    // occupant record agree.
    Block(10, 10, 0);
    CMapCell* road = garden->grid.GetCell(12, 10);
    road->occClass = 3;
    road->occId = 51;
    Block(12, 10, 0);
    // This fenced cell gets an occupant but no stamp.
    garden->grid.GetCell(10, 76)->occClass = 2;

    const struct {
        int32_t x, y;
        bool everyCell, hover, blocked;
    } cases[] = {
        {75, 10, false, false, true},  // right of column 74
        {-1, 10, false, false, true},  {40, 40, false, false, true},  {40, 40, true, false, true},  // the lake
        {10, 10, false, false, false}, {10, 10, true, false, true},                                 // the tree
        {12, 10, false, false, true},  {20, 20, false, false, false},                               // road; ground
        {10, 76, false, false, false},  // an occupied cell down to row 76...
        {10, 76, false, true, true},    // ...unless the hover marker shows
        {10, 75, false, false, true},   // empty fenced ground
    };
    // The tree's stamped cell counts as free unless everyCell is set, while the road's stamped
    // cell is blocked either way. The occupied fenced cell (10, 76) is free until the hover marker
    // shows. Hover is set before each query because IsBlocked reads it on every call.
    for (const auto& c : cases) {
        hud.pointer.hoverMarkerVisible = c.hover;
        EXPECT_EQ(CPathManager::IsBlocked(0, c.x, c.y, c.everyCell), c.blocked)
            << "(" << c.x << ", " << c.y << ") every " << c.everyCell << " hover " << c.hover;
    }
}

TEST_F(PathGridTest, StampsCoverTheirFootprint) {
    const struct {
        int32_t size, value, x, y;
        int32_t left, top, right, bottom;  // the cells the stamp writes
    } cases[] = {
        {80, 100, 10, 10, 10, 10, 13, 11},  // plain ground starts at (x, y)
        {80, 1, 10, 10, 9, 10, 12, 11},     // anything else one column left
        {160, 12, 10, 10, 9, 9, 12, 12},   {160, 10, 10, 10, 10, 10, 13, 13},
        {360, 12, 10, 10, 7, 7, 14, 14},   {360, 100, 10, 10, 10, 10, 17, 17},
        {210, 12, 10, 10, 10, 10, 25, 11}, {40, 2, 11, 11, 11, 11, 12, 12},
        {20, 12, 10, 10, 10, 10, 10, 10},  {400, 12, 10, 10, 10, 10, 10, 10},
        {360, 12, 78, 78, 75, 75, 79, 79},  // a damaged save's size is clipped at the edge
        {80, 12, 0, 79, 0, 79, 2, 79},
    };
    constexpr int32_t kBase = 5;
    // Before each case every cell of layer 1 is restamped with kBase, so nothing from the previous
    // case leaks into this one.
    for (const auto& c : cases) {
        CMapCell single;
        for (int32_t x = 0; x < 80; ++x)
            for (int32_t y = 0; y < 80; ++y) CPathManager::StampFootprint(x, y, &single, kBase, 1);
        CMapCell cell;
        cell.occSize = c.size;
        // StampFootprint returns the rightmost column it wrote. For example, size 80 with value
        // 100 at (10, 10) covers columns 10 to 13 and returns 13. Size 360 at (78, 78) would run
        // past the edge, so it is clipped to 75..79.
        EXPECT_EQ(CPathManager::StampFootprint(c.x, c.y, &cell, c.value, 1), c.right) << "size " << c.size;
        int32_t wrong = 0;
        for (int32_t x = 0; x < 80; ++x) {
            for (int32_t y = 0; y < 80; ++y) {
                const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                // Below the visitors' last row the wall's fence stays, stamped or not.
                const int32_t expected = y > CPathManager::kLastVisitorRow ? CPathManager::kBlocked
                                         : inside                          ? c.value
                                                                           : kBase;
                // At most three failures are printed per case.
                if (CPathManager::GetGridValue(x, y, 1) != expected && ++wrong <= 3)
                    ADD_FAILURE() << "size " << c.size << " value " << c.value << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(PathGridTest, AGrownFlowerStampsFromTheRowOfItsTile) {
    TestItem flower(2, 20, 80);
    CMapCell* cell = garden->grid.GetCell(11, 11);
    cell->occSize = 40;
    cell->item1 = &flower;
    // The manager is rebuilt for each stage so the earlier stage's stamp is gone before the next
    // one is written.
    for (int32_t stage : {2, 3}) {
        CPathManager::Release();
        CPathManager::Instance();
        flower.stage = stage;
        CPathManager::StampFootprint(11, 11, cell, 7, 1);
        // From stage 3 the stamp moves up a row: it reaches (11, 10) and no longer (12, 12). At
        // stage 2 it is the other way round.
        EXPECT_EQ(CPathManager::GetGridValue(11, 10, 1), stage >= 3 ? 7 : 100) << "stage " << stage;
        EXPECT_EQ(CPathManager::GetGridValue(12, 12, 1), stage >= 3 ? 100 : 7) << "stage " << stage;
    }
    // The cell's pointer to the stack flower is cleared before the flower goes out of scope.
    cell->item1 = nullptr;
}

TEST_F(PathGridTest, TheRequestsLayerFollowsTheDistanceUnlessRoadBlind) {
    // The first step of every line below is cell (11, 10).
    const struct {
        float distance;
        int32_t roadBlind, blockedLayer, answer;
    } cases[] = {
        {830, 0, 1, 2}, {830, 0, 2, 1}, {831, 0, 2, 2}, {831, 0, 1, 1}, {2000, 1, 0, 2}, {2000, 1, 2, 1},
    };
    CActionRecord record;
    record.clickPos = TVec2(77, 88);
    // A blocked answer copies this record's clickPos into detourPoint, so there must be a current
    // record.
    CPlayerActionManager::Instance()->currentRecord = &record;
    // The manager is rebuilt for each case so only that case's stamp is present. The answer is 2
    // exactly when the checked layer is the blocked one. That layer is 1 up to 830 pixels, 2 from
    // 831, and 0 whenever the request is road-blind, whatever the distance. For example, 831 with
    // layer 2 blocked answers 2.
    for (const auto& c : cases) {
        CPathManager::Release();
        paths = CPathManager::Instance();
        Block(11, 10, c.blockedLayer);
        CMovePath path;
        CPathManager::ResetPath(&path);
        const int32_t answer =
            paths->RequestPath(false, TVec2(210, 210), TVec2(210 + c.distance, 210), &path, this, c.roadBlind);
        EXPECT_EQ(answer, c.answer) << c.distance << " road-blind " << c.roadBlind << " blocked on " << c.blockedLayer;
        EXPECT_EQ(path.blockedAhead, c.answer == 2);
        EXPECT_EQ(paths->detourPoint, c.answer == 2 ? TVec2(77, 88) : TVec2());
        EXPECT_EQ(paths->requester, this);
    }
    // The record lives on the stack, so the manager's pointer to it is cleared before the test
    // returns.
    CPlayerActionManager::Instance()->currentRecord = nullptr;
}

TEST_F(PathGridTest, StraightLines) {
    CMovePath path;
    CPathManager::ResetPath(&path);
    // When start and goal are the same, the path is marked arrived with no waypoints and `last` at
    // -1.
    paths->BuildStraightPath(TVec2(50, 50), TVec2(50, 50), &path);
    EXPECT_TRUE(path.arrived);
    EXPECT_TRUE(path.waypoints.empty());
    EXPECT_EQ(path.last, -1);

    CMovePath line;
    CPathManager::ResetPath(&line);
    // The waypoints are cells, a pixel divided by 20. The goal (90, 50) lands in cell (4, 2), and
    // the start cell (0, 0) is not listed.
    paths->BuildStraightPath(TVec2(10, 10), TVec2(90, 50), &line);
    EXPECT_EQ(line.waypoints, (std::vector<TVec2>{{1, 1}, {2, 2}, {3, 2}, {4, 2}}));
    EXPECT_EQ(line.last, 3);
    EXPECT_FALSE(line.arrived);

    // A goal less than a step away is reached in one step.
    CMovePath step;
    CPathManager::ResetPath(&step);
    // The goal (25, 3) lands in cell (1, 0), so a goal less than one step away still gives one
    // waypoint.
    paths->BuildStraightPath(TVec2(10, 10), TVec2(25, 3), &step);
    EXPECT_EQ(step.waypoints, (std::vector<TVec2>{{1, 0}}));
}

TEST_F(PathGridTest, LookAheadWindow) {
    const std::vector<TVec2> row = {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}};
    const struct {
        int32_t layer, current, blockedX;
        bool stops;
    } cases[] = {
        {0, 1, 13, true},                      // the gardener looks two waypoints ahead
        {1, 1, 13, false},                     // everyone else one
        {1, 1, 12, true},  {0, 0, 11, false},  // at the start only the current one counts
        {0, 0, 10, true},  {0, 3, 14, true},   // remaining 2: offset 1 only
    };
    CActionRecord record;
    record.clickPos = TVec2(5, 6);
    CPlayerActionManager::Instance()->currentRecord = &record;
    // The offset is the blocked cell minus the current index. Layer 0 stops at offset 2, while
    // layer 1 needs offset 1. At index 0 only offset 0 stops, and with two waypoints left layer 0
    // checks offset 1 only.
    for (const auto& c : cases) {
        CPathManager::Release();
        paths = CPathManager::Instance();
        Block(c.blockedX, 10, c.layer);
        CMovePath path = PathThrough(row, c.current);
        paths->CheckBlockedAhead(c.layer, &path);
        const std::string what = "layer " + std::to_string(c.layer) + " current " + std::to_string(c.current) +
                                 " blocked " + std::to_string(c.blockedX);
        EXPECT_EQ(path.status == CMovePath::kStop, c.stops) << what;
        // On a clear check the path moves on one waypoint. A stop keeps it where it was.
        EXPECT_EQ(path.current, c.stops ? c.current : c.current + 1) << what;
        // Only the gardener's layer 0 records blockedAhead when it stops.
        EXPECT_EQ(path.blockedAhead, c.stops && c.layer == 0) << what;
    }
    CPlayerActionManager::Instance()->currentRecord = nullptr;
    // No case blocks the goal cell (15, 10), so none of them asks to undo the command.
    EXPECT_FALSE(CGameLogic::Instance()->undoCurrentRequested);
}

TEST_F(PathGridTest, ABlockedGoalAsksToUndoTheCommand) {
    // Only the last waypoint is blocked, so the look-ahead from index 0 stops without reaching it,
    // yet the blocked goal still raises the undo request and goalBlocked.
    Block(15, 10, 0);
    CMovePath path = PathThrough({{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}}, 0);
    paths->CheckBlockedAhead(0, &path);
    EXPECT_EQ(path.status, CMovePath::kStop);
    EXPECT_TRUE(CGameLogic::Instance()->undoCurrentRequested);
    EXPECT_TRUE(CPlayerActionManager::Instance()->goalBlocked);

    // A path at its end stops and forgets what was ahead.
    CMovePath done = PathThrough({{3, 3}}, 0);
    done.blockedAhead = true;
    // A path with one waypoint is already at its last index, so it stops and the stale
    // blockedAhead is cleared.
    paths->CheckBlockedAhead(0, &done);
    EXPECT_EQ(done.status, CMovePath::kStop);
    EXPECT_FALSE(done.blockedAhead);
}

TEST_F(PathGridTest, ExitFromABlockedRun) {
    Block(11, 10, 0);
    Block(12, 10, 0);
    CMovePath path = PathThrough({{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}}, 1);
    // With waypoints 1 and 2 blocked, current moves to index 3, the first free waypoint after the
    // run, and the call returns (14, 10).
    EXPECT_EQ(paths->FindExitFromBlockedRun(0, &path), TVec2(14, 10));
    EXPECT_EQ(path.current, 3);

    // No way off: the gardener stops in his cell.
    FakeGardenerLink gardener;
    gardener.Install();
    garden->gardener = reinterpret_cast<CGardenerBase*>(0x1);
    gardener.position = TVec2(105, 47);
    CMovePath trapped = PathThrough({{10, 10}, {11, 10}, {12, 10}}, 1);
    // No waypoint after the run is free, so the call returns the gardener's own cell: (105, 47)
    // divided by 20 is (5, 2). It also tells him to stop and marks the path kStop.
    EXPECT_EQ(paths->FindExitFromBlockedRun(0, &trapped), TVec2(5, 2));
    EXPECT_TRUE(gardener.stop);
    EXPECT_EQ(trapped.status, CMovePath::kStop);
    // The gardener pointer is cleared so the garden is not left holding it.
    garden->gardener = nullptr;
}

TEST_F(PathGridTest, WaypointPositions) {
    FakeGardenerLink gardener;
    gardener.Install();
    gardener.moveTarget = TVec2(333, 444);
    CMovePath path = PathThrough({{3, 4}, {5, 6}}, 0);
    // A waypoint maps to its cell centre: (3, 4) becomes (3 * 20 + 10, 4 * 20 + 10) = (70, 90).
    EXPECT_EQ(paths->GetWaypointPosition(0, &path), TVec2(70, 90));
    path.current = 1;
    EXPECT_EQ(paths->GetWaypointPosition(1, &path), TVec2(110, 130));
    // On layer 0 at the last waypoint, the gardener's move target is returned instead of the
    // centre.
    EXPECT_EQ(paths->GetWaypointPosition(0, &path), TVec2(333, 444)) << "the gardener's last step";
    path.blockedAhead = true;
    // With blockedAhead set, the last waypoint goes back to its cell centre.
    EXPECT_EQ(paths->GetWaypointPosition(0, &path), TVec2(110, 130));
}

TEST_F(PathGridTest, ASearchWalksAroundBlockedGround) {
    // A 16 x 16 node grid; a wall on column 8 from row 4 to row 12 stands
    // between start and goal.
    const std::string script = testharness::TestDir() + "/path.lua";
    ASSERT_TRUE(testharness::WriteFile(script,
                                       "grid = {tileSize = 20, w = 16, h = 16, node = {}}\n"
                                       "local n = 1\n"
                                       "for y = 0, 15 do for x = 0, 15 do\n"
                                       "  grid.node[n] = {x * 20, y * 20}; n = n + 1\n"
                                       "end end\n"));
    // The alias makes the manager read this file as its walking grid. The manager is rebuilt after
    // the alias is set so the new one sees it.
    GetFileAliasMap()["scripts/path.lua"] = script.c_str();
    CPathManager::Release();
    paths = CPathManager::Instance();
    // The start (70, 150) is in cell (3, 7) and the goal (250, 150) is in cell (12, 7). Row 7 of
    // column 8 is walled, so a straight line cannot be used.
    for (int32_t y = 4; y <= 12; ++y) Block(8, y, 1);

    CPathManager::ResetPath(&paths->workPath);
    // A searching request also answers 2, but it leaves no requester behind and reports through
    // the listener.
    EXPECT_EQ(paths->RequestPath(true, TVec2(70, 150), TVec2(250, 150), &paths->workPath, this, 0), 2);
    EXPECT_EQ(paths->requester, nullptr);
    ASSERT_NE(paths->listener, nullptr);
    EXPECT_EQ(paths->listener->mStatus, Quel::AStarListener::kFound);
    const std::vector<TVec2>& cells = paths->workPath.waypoints;
    ASSERT_GE(cells.size(), 2u);
    EXPECT_EQ(cells.front(), TVec2(3, 7));
    EXPECT_EQ(cells.back(), TVec2(12, 7));
    EXPECT_EQ(paths->workPath.last, int32_t(cells.size()) - 1);
    EXPECT_EQ(paths->foundLast, int32_t(cells.size()) - 1);
    // No waypoint reads the cost 12 on layer 1, and neighbouring waypoints differ by at most one
    // in each axis, so the route steps from cell to cell.
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_NE(CPathManager::GetGridValue(int32_t(cells[i].x), int32_t(cells[i].y), 1), 12)
            << "waypoint " << i << " at " << cells[i].x << ", " << cells[i].y;
        if (i > 0) {
            EXPECT_LE(std::abs(cells[i].x - cells[i - 1].x), 1.0f);
            EXPECT_LE(std::abs(cells[i].y - cells[i - 1].y), 1.0f);
        }
    }
    // ReleaseSearch frees both the listener and the found nodes.
    paths->ReleaseSearch();
    EXPECT_EQ(paths->listener, nullptr);
    EXPECT_EQ(paths->foundNodes, nullptr);
}

TEST_F(PathGridTest, WithoutAWalkingGridASearchFindsNoPath) {
    CMovePath path;
    CPathManager::ResetPath(&paths->workPath);
    // Without the alias there is no walking grid. The request still answers 2, the listener
    // reports kNoPath, and workPath stays empty.
    EXPECT_EQ(paths->RequestPath(true, TVec2(70, 150), TVec2(250, 150), &path, this, 0), 2);
    ASSERT_NE(paths->listener, nullptr);
    EXPECT_EQ(paths->listener->mStatus, Quel::AStarListener::kNoPath);
    EXPECT_TRUE(paths->workPath.waypoints.empty());
    EXPECT_EQ(paths->foundNodes, nullptr);
}

TEST_F(PathGridTest, ResetPathEmptiesTheRoute) {
    CMovePath path = PathThrough({{1, 1}, {2, 2}}, 1);
    path.status = 2;
    path.spareWord = 4;
    path.moverWords[2] = 9;
    path.counter = 7;
    path.startPoint = TVec2(3, 4);
    path.targetPoint = TVec2(5, 6);
    // ResetPath moves the old startPoint into resetPoint, sets counter back to 1 rather than 0,
    // and zeroes everything else shown here.
    CPathManager::ResetPath(&path);
    EXPECT_TRUE(path.idle);
    EXPECT_TRUE(path.waypoints.empty());
    EXPECT_EQ(path.last, -1);
    EXPECT_EQ(path.current, 0);
    EXPECT_EQ(path.status, 0);
    EXPECT_EQ(path.spareWord, 0);
    EXPECT_EQ(path.moverWords[2], 0);
    EXPECT_EQ(path.counter, 1);
    EXPECT_EQ(path.resetPoint, TVec2(3, 4));
    EXPECT_EQ(path.targetPoint, TVec2());
}

// The search turn belongs to whoever took it: another mover neither takes it
// nor gives it back, and the holder may take it again.
TEST_F(PathGridTest, TheSearchTurnIsHeldByItsTakerUntilItGivesItBack) {
    int gardener = 0, visitor = 0;
    EXPECT_FALSE(paths->IsBusy());
    // A null taker is refused and the turn stays free.
    EXPECT_FALSE(paths->TakeTurn(nullptr));
    EXPECT_TRUE(paths->TakeTurn(&visitor));
    EXPECT_TRUE(paths->TakeTurn(&visitor));
    EXPECT_FALSE(paths->TakeTurn(&gardener));
    // A release by someone who does not hold the turn is ignored.
    paths->ReleaseTurn(&gardener);
    EXPECT_EQ(paths->TurnHolder(), &visitor);
    paths->ReleaseTurn(&visitor);
    EXPECT_FALSE(paths->IsBusy());
    EXPECT_TRUE(paths->TakeTurn(&gardener));
}

}  // namespace
