// Grid A*: the grid built from its Lua table, the neighbour order, paths
// checked against a breadth-first search and against the plain linear-scan
// form of the search, the incremental timeline and the request queue.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/TLog.h"
#include "engine/script/TLuaObject.h"
#include "engine/script/TScript.h"
#include "engine/script/lua/lauxlib.h"
#include "game/shell/QuelAStar.h"
#include "tests/game/shell/AStarReference.h"
#include "tests/harness/TestHarness.h"

namespace {

using Quel::AStar;
using Quel::AStarListener;
using Quel::GridNode;
using Quel::Node;

// Every AStar in this file is built with this context; Cost counts any call that carries another
// one, and TearDown requires that count to be zero.
constexpr int kContext = 7;
// All cells start at cost 1; a cost of 12 marks a blocked cell, as the Reachable search and the
// IsWalkable checks below treat it; 64 by 64 covers every grid built here.
int gCost[64][64];      // [y][x] of the 20-unit cells
int gWrongContext = 0;  // calls with another context
int gCostCalls = 0;

// Coordinates outside the table give cost 0 and are not treated as blocked; gCostCalls lets a test
// count how many cost lookups a search makes.
int Cost(int x, int y, int context) {
    ++gCostCalls;
    if (context != kContext) ++gWrongContext;
    if (x < 0 || y < 0 || x >= 64 || y >= 64) return 0;
    return gCost[y][x];
}

// The destructor deletes the last path that OnSearchDone handed over; on failure that path is
// nullptr, and deleting it does nothing.
class Listener : public AStarListener {
public:
    using AStarListener::AStarListener;
    ~Listener() override { delete mPath; }
    void OnSearchDone(std::vector<Node*>* path, int32_t status) override {
        mPath = path;
        mStatus = status;
        // Counting deliveries lets the tests require that each request is answered exactly once.
        ++mCalls;
    }
    int mCalls = 0;
};

class AStarTest : public ::testing::Test {
protected:
    // The log, the cost table, the counters and a fresh Lua state are reset for each test, so no
    // grid or costs carry over from an earlier one.
    void SetUp() override {
        InitLog(testharness::TestDir().c_str());
        for (auto& row : gCost)
            for (int& c : row) c = 1;
        gWrongContext = 0;
        gCostCalls = 0;
        script = std::make_unique<TScript>();
    }
    void TearDown() override {
        EXPECT_EQ(gWrongContext, 0);
        // The grid is released before the script whose table it was built from.
        grid.reset();
        script.reset();
        InitLog(nullptr);
    }

    // A grid from Lua text assigned to "grid".
    GridNode* Grid(const std::string& lua) {
        lua_State* L = script->GetState();
        // A Lua error fails the test but still goes on to read "grid"; the table wrapper is freed
        // once the GridNode has been built from it.
        EXPECT_EQ(lua_dostring(L, lua.c_str()), 0) << lua;
        std::unique_ptr<TLuaTable> table(script->GetGlobalTable("grid"));
        grid = std::make_unique<GridNode>(table.get());
        return grid.get();
    }
    // A w x h grid of 20-unit tiles with a node in every cell for which
    // `present` is true (all when empty).
    GridNode* FullGrid(int w, int h, const std::vector<bool>& present = {}) {
        std::ostringstream lua;
        lua << "grid = {tileSize = 20, w = " << w << ", h = " << h << ", node = {";
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                if (present.empty() || present[size_t(r * w + c)])
                    lua << "{" << c * 20 + 3 << "," << r * 20 + 19 << "},";
        lua << "}}";
        return Grid(lua.str());
    }
    // One complete search by a new finder on the grid.
    std::unique_ptr<Listener> Find(GridNode* g, Node* goal, Node* start) {
        // The request is made with the non-incremental flag, so the whole search runs inside
        // Request; the local finder can then be destroyed while the listener keeps the path.
        AStar finder(g, kContext);
        finder.SetCostFunction(&Cost);
        auto request = std::make_unique<Listener>(goal, start, false);
        finder.Request(request.get());
        EXPECT_EQ(request->mCalls, 1);
        return request;
    }
    std::vector<std::pair<int, int>> Cells(const std::vector<Node*>& path) const {
        std::vector<std::pair<int, int>> out;
        // Cells are given as (row, column), from y and x divided by 20, which suits the 20-unit
        // grids used with it.
        for (Node* n : path) out.emplace_back(int(n->GetPosition().y) / 20, int(n->GetPosition().x) / 20);
        return out;
    }

    std::unique_ptr<TScript> script;
    std::unique_ptr<GridNode> grid;
};

TEST_F(AStarTest, GridTakesListedPointsIntoTheirCells) {
    // A tile size of 20.9 and a width of 4.7 are cut down to 20 and 4; (45, 59.9) and (46, 41)
    // both fall into row 2, column 2, and the later point wins.
    GridNode* g = Grid(
        "grid = {tileSize = 20.9, w = 4.7, h = 3, node = {{-5, 10}, {45, 59.9}, {46, 41}, {80, 0}, {0, 60}, {-25, 0}, "
        "{}}}");
    EXPECT_EQ(g->GetWidth(), 4u);
    EXPECT_EQ(g->GetHeight(), 3u);
    EXPECT_EQ(g->GetTileSize(), 20u);
    ASSERT_NE(g->NodeAt(0, 0), nullptr);  // (-5, 10) and the empty point {} both land here
    // A node's position is the corner of its cell and not the listed point: cell (0, 0) gives (0,
    // 0), and row 2, column 2 gives (40, 40).
    EXPECT_EQ(g->NodeAt(0, 0)->GetPosition(), TVec2(0, 0));
    // (46, 41) replaced (45, 59.9) in row 2, column 2.
    ASSERT_NE(g->NodeAt(2, 2), nullptr);
    EXPECT_EQ(g->NodeAt(2, 2)->GetPosition(), TVec2(40, 40));
    EXPECT_EQ(g->NodeAtPoint(TVec2(59.5f, 40)), g->NodeAt(2, 2));
    int nodes = 0;
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t c = 0; c < 4; ++c) nodes += g->NodeAt(r, c) != nullptr;
    // (80, 0) falls in column 4 and (0, 60) in row 3, both past the 4 by 3 grid; -25 / 20 gives
    // column -1.
    EXPECT_EQ(nodes, 2);  // (80, 0), (0, 60) and (-25, 0) lie outside
    // uint32_t(-1) is a huge row, and NodeAt returns nullptr for it.
    EXPECT_EQ(g->NodeAt(uint32_t(-1), 0), nullptr);
    EXPECT_EQ(g->NodeAtPoint(TVec2(-30, 0)), nullptr);

    int32_t row = 0, column = 0;
    // -5 / 20 lands in column 0, not -1, the same cell the node list put it in.
    g->PointToCell(TVec2(-5, 10), &row, &column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
}

TEST_F(AStarTest, GridWithoutNodesOrSizeIsEmpty) {
    EXPECT_EQ(Grid("grid = {tileSize = 20, w = 3, h = 3}")->NodeAt(1, 1), nullptr);
    GridNode* g = Grid("grid = {w = 3, h = 3, node = {{0, 0}, {1e30, 5}}}");
    // Without a tile size the size is 0, so no point maps to a cell, even (0, 0) or one at 1e30.
    EXPECT_EQ(g->NodeAt(0, 0), nullptr);  // tile size 0: no point has a cell
    EXPECT_EQ(g->NodeAtPoint(TVec2(0, 0)), nullptr);
    // A grid built from no table at all has width 0.
    GridNode empty(nullptr);
    EXPECT_EQ(empty.GetWidth(), 0u);
}

TEST_F(AStarTest, NeighboursComeInTheFixedOrder) {
    GridNode* g = FullGrid(3, 3);
    Node* buffer[8];
    g->GetNeighbours(g->NodeAt(1, 1), buffer, true);
    // Neighbours come in row-major order around the centre, skipping the centre itself; a search
    // that tries them in this order breaks ties the same way every time.
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
    EXPECT_EQ(Cells(std::vector<Node*>(buffer, buffer + 8)), expected);

    // Without diagonals, only the four side neighbours are given, in the same row-major order, and
    // a nullptr ends the list in the buffer.
    g->GetNeighbours(g->NodeAt(1, 1), buffer, false);
    EXPECT_EQ(Cells(std::vector<Node*>(buffer, buffer + 4)),
              (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {1, 2}, {2, 1}}));
    EXPECT_EQ(buffer[4], nullptr);

    // At a corner only three neighbours exist, and the nullptr after them marks the end.
    g->GetNeighbours(g->NodeAt(0, 0), buffer, true);
    EXPECT_EQ(Cells(std::vector<Node*>(buffer, buffer + 3)),
              (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(buffer[3], nullptr);
}

// What a breadth-first search over the walkable cells (8 neighbours, cost
// not 12) says about reachability from start to goal.
bool Reachable(const GridNode& g, Node* start, Node* goal) {
    std::set<Node*> seen{start};
    std::deque<Node*> queue{start};
    Node* buffer[8];
    while (!queue.empty()) {
        Node* n = queue.front();
        queue.pop_front();
        if (n == goal) return true;
        g.GetNeighbours(n, buffer, true);
        for (Node* m : buffer) {
            if (!m) break;
            const TVec2 p = m->GetPosition();
            if (Cost(int(p.x / 20), int(p.y / 20), kContext) == 12 || !seen.insert(m).second) continue;
            queue.push_back(m);
        }
    }
    return false;
}

TEST_F(AStarTest, RandomGridsAgreeWithBreadthFirstSearchAndTheLinearForm) {
    // A fixed seed makes every round repeat exactly, so a failing round can be run again.
    std::mt19937 rng(20261214);
    int found = 0, missing = 0;
    for (int round = 0; round < 150; ++round) {
        // Widths run from 4 to 17 and heights from 3 to 12; about one cell in ten has no node.
        const int w = 4 + int(rng() % 14), h = 3 + int(rng() % 10);
        std::vector<bool> present(size_t(w * h));
        for (size_t i = 0; i < present.size(); ++i) present[i] = rng() % 10 != 0;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const int roll = int(rng() % 100);
                // Some rounds with varied costs, so that records get re-parented.
                gCost[r][c] = roll < 28 ? 12 : (round % 2 ? 1 + roll % 5 : 1);
            }
        GridNode* g = FullGrid(w, h, present);
        AStar finder(g, kContext);
        finder.SetCostFunction(&Cost);
        for (int pick = 0; pick < 4; ++pick) {
            Node* start = g->NodeAt(rng() % uint32_t(h), rng() % uint32_t(w));
            Node* goal = g->NodeAt(rng() % uint32_t(h), rng() % uint32_t(w));
            if (!start || !goal) continue;
            // Odd picks are incremental, so they need Update calls before the listener is told.
            Listener request(goal, start, pick % 2 == 1);
            finder.Request(&request);
            while (request.mCalls == 0) finder.Update();
            // One more Update takes the finder from its finished request back to idle, so the next
            // Request starts at once.
            finder.Update();  // back to idle
            ASSERT_EQ(request.mCalls, 1);

            // The reference is the linear-scan form of the same search; it must agree on the
            // status, on how many records were closed, and on the path itself.
            const astarref::Result ref = astarref::Search(*g, &Cost, kContext, start, goal);
            EXPECT_EQ(request.mStatus, ref.status);
            EXPECT_EQ(finder.GetClosedCount(), ref.expansions);

            const bool reachable = Reachable(*g, start, goal);
            // Status 1 means a path was found and 2 means none; this must match breadth-first
            // reachability.
            ASSERT_EQ(request.mStatus, reachable ? 1 : 2) << "round " << round;
            if (!reachable) {
                EXPECT_EQ(request.mPath, nullptr);
                ++missing;
                continue;
            }
            ++found;
            const std::vector<Node*>& path = *request.mPath;
            EXPECT_EQ(path, ref.path);
            ASSERT_FALSE(path.empty());
            // Paths run from the goal back to the start; each step moves at most one tile in each
            // direction and is never zero.
            EXPECT_EQ(path.front(), goal);
            EXPECT_EQ(path.back(), start);
            for (size_t i = 0; i + 1 < path.size(); ++i) {
                const TVec2 d = path[i]->GetPosition() - path[i + 1]->GetPosition();
                EXPECT_LE(std::abs(d.x), 20.0f);
                EXPECT_LE(std::abs(d.y), 20.0f);
                EXPECT_NE(d, TVec2(0, 0));
                const TVec2 p = path[i]->GetPosition();
                // Every node on the path except the start has to be on an unblocked cell.
                EXPECT_NE(gCost[int(p.y) / 20][int(p.x) / 20], 12);
            }
        }
    }
    // The rounds cover both outcomes.
    EXPECT_GT(found, 50);
    EXPECT_GT(missing, 20);
}

TEST_F(AStarTest, SameCellGivesAOneNodePath) {
    GridNode* g = FullGrid(3, 3);
    gCostCalls = 0;
    auto request = Find(g, g->NodeAt(1, 1), g->NodeAt(1, 1));
    ASSERT_EQ(request->mStatus, 1);
    EXPECT_EQ(*request->mPath, std::vector<Node*>{g->NodeAt(1, 1)});
    // With start equal to goal, the search ends at the first record, and only the start's cost is
    // looked up.
    EXPECT_EQ(gCostCalls, 1) << "only the start's record asked for its cost";
}

TEST_F(AStarTest, MissingStartOrGoalEndsAtOnce) {
    // The centre cell has no node, so a start there, like one outside the grid, resolves to
    // nullptr.
    GridNode* g = FullGrid(3, 3, {true, true, true, true, false, true, true, true, true});
    AStar finder(g, kContext);
    finder.SetCostFunction(&Cost);
    for (Node* start : {g->NodeAtPoint(TVec2(-30, 5)), g->NodeAtPoint(TVec2(25, 25))}) {
        Listener request(g->NodeAt(0, 0), start, true);
        finder.Request(&request);
        // A request with a missing start is answered inside Request with status 2 and no path,
        // even when it was asked for as incremental.
        EXPECT_EQ(request.mCalls, 1);
        EXPECT_EQ(request.mStatus, 2);
        EXPECT_EQ(request.mPath, nullptr);
        finder.Update();
    }
    EXPECT_EQ(finder.GetCurrentRequest(), nullptr);
}

TEST_F(AStarTest, EqualFExpandsTheEarlierRecordFirst) {
    // From the top middle to the bottom middle round a blocked centre: the
    // left and right detours tie; the left one was inserted first.
    GridNode* g = FullGrid(3, 3);
    gCost[1][1] = 12;
    auto request = Find(g, g->NodeAt(2, 1), g->NodeAt(0, 1));
    ASSERT_EQ(request->mStatus, 1);
    // Both detours cost the same; the left cell (1, 0) comes earlier in the neighbour order and is
    // expanded first, so the path goes through it.
    EXPECT_EQ(Cells(*request->mPath), (std::vector<std::pair<int, int>>{{2, 1}, {1, 0}, {0, 1}}));
}

TEST_F(AStarTest, DiagonalBetweenTwoBlockedCellsIsTaken) {
    GridNode* g = FullGrid(2, 2);
    // The search does not check corners: the diagonal step from (0, 0) to (1, 1) is taken although
    // both side cells are blocked.
    gCost[0][1] = gCost[1][0] = 12;
    auto request = Find(g, g->NodeAt(1, 1), g->NodeAt(0, 0));
    ASSERT_EQ(request->mStatus, 1);
    EXPECT_EQ(Cells(*request->mPath), (std::vector<std::pair<int, int>>{{1, 1}, {0, 0}}));
    EXPECT_FALSE(g->NodeAt(0, 1)->IsWalkable());
    EXPECT_TRUE(g->NodeAt(1, 1)->IsWalkable());
}

TEST_F(AStarTest, IncrementalSearchRunsFiveHundredExpansionsPerUpdate) {
    // 1,200 reachable cells and a blocked goal: every cell is expanded.
    GridNode* g = FullGrid(41, 30);
    for (int r = 0; r < 30; ++r) gCost[r][40] = 12;
    AStar finder(g, kContext);
    finder.SetCostFunction(&Cost);
    // The starting pool size is ceil(1230 / 2), which is 615.
    EXPECT_EQ(finder.GetPoolSize(), 615u);  // half of 41 x 30, rounded up
    Listener request(g->NodeAt(15, 40), g->NodeAt(0, 0), true);
    finder.Request(&request);
    // An incremental request runs 500 expansions inside Request and 500 more on each Update: 500,
    // then 1000, then the last 200, when it ends with status 2.
    EXPECT_EQ(finder.GetClosedCount(), 500u);
    EXPECT_EQ(request.mStatus, 0);
    finder.Update();
    EXPECT_EQ(finder.GetClosedCount(), 1000u);
    EXPECT_EQ(request.mStatus, 0);
    finder.Update();
    EXPECT_EQ(finder.GetClosedCount(), 1200u);
    EXPECT_EQ(request.mStatus, 2);
    EXPECT_EQ(request.mCalls, 1);
    EXPECT_GE(finder.GetPoolSize(), 1200u);  // grown for this search

    // The grown pool serves the next search without growing again.
    const size_t pool = finder.GetPoolSize();
    // This Update makes the finder idle, so the next non-incremental request runs inside Request,
    // with the pool already large enough.
    finder.Update();
    Listener again(g->NodeAt(15, 40), g->NodeAt(29, 0), false);
    finder.Request(&again);
    EXPECT_EQ(again.mStatus, 2);
    EXPECT_EQ(finder.GetPoolSize(), pool);
}

TEST_F(AStarTest, QueuedRequestsStartOnePerUpdate) {
    GridNode* g = FullGrid(5, 5);
    AStar finder(g, kContext);
    finder.SetCostFunction(&Cost);
    Listener first(g->NodeAt(4, 4), g->NodeAt(0, 0), false);
    Listener second(g->NodeAt(0, 4), g->NodeAt(4, 0), false);
    Listener third(g->NodeAt(2, 2), g->NodeAt(0, 0), false);
    finder.Request(&first);
    // An idle finder starts the first request inside Request, and a non-incremental one is
    // finished there.
    EXPECT_EQ(first.mStatus, 1);  // delivered inside Request
    finder.Request(&second);
    finder.Request(&third);
    EXPECT_EQ(second.mCalls + third.mCalls, 0);
    // While a request is in progress, later requests wait in the queue instead of starting.
    EXPECT_EQ(finder.GetQueueLength(), 2u);

    // Each Update moves to the next queued request, and a non-incremental one finishes during that
    // same Update.
    finder.Update();
    EXPECT_EQ(second.mStatus, 1);
    EXPECT_EQ(third.mCalls, 0);
    EXPECT_EQ(finder.GetCurrentRequest(), &second);
    finder.Update();
    EXPECT_EQ(third.mStatus, 1);
    // After the last request is done, one more Update clears the current request.
    finder.Update();
    EXPECT_EQ(finder.GetCurrentRequest(), nullptr);
    finder.Update();  // idle stays idle

    // An idle finder starts a new request at once.
    Listener fourth(g->NodeAt(1, 1), g->NodeAt(3, 3), false);
    finder.Request(&fourth);
    EXPECT_EQ(fourth.mStatus, 1);
    EXPECT_EQ(first.mCalls + second.mCalls + third.mCalls + fourth.mCalls, 4);
}

TEST_F(AStarTest, CostCellsUseTheFixedTwentyUnitDivisor) {
    // Tiles of 40 units: the node of column 1 lies at x = 40, which the cost
    // function sees as cell 2.
    GridNode* g = Grid("grid = {tileSize = 40, w = 3, h = 1, node = {{0, 0}, {40, 0}, {80, 0}}}");
    gCost[0][2] = 12;
    EXPECT_EQ(Find(g, g->NodeAt(0, 2), g->NodeAt(0, 0))->mStatus, 2);
    EXPECT_FALSE(g->NodeAt(0, 1)->IsWalkable());
}

}  // namespace
