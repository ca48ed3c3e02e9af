// One long path search of the garden's walkers: a 40 x 30 grid whose walls
// force a winding path from one corner to the other. The benchmark loop times
// Quel::AStar; the counters compare it with the plain form of the same search
// (open set scanned linearly, closed list scanned linearly), measured in the
// same run: "ours_us" and "linear_us" are the best times of one search,
// "ratio" ours over linear (below 1 means faster). The goal for one search is
// under 100 microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/script/TLuaObject.h"
#include "engine/script/TScript.h"
#include "engine/script/lua/lauxlib.h"
#include "game/shell/QuelAStar.h"
#include "tests/game/shell/AStarReference.h"

namespace {

constexpr int kWidth = 40, kHeight = 30;

// Walls every fifth column with a gap of two cells, alternately at the
// bottom and at the top, and a few single blocks between them.
int Cost(int x, int y, int) {
    if (x % 5 == 2) {
        const bool gapAtBottom = (x / 5) % 2 == 0;
        return (gapAtBottom ? y >= kHeight - 2 : y < 2) ? 1 : 12;
    }
    if ((x * 7 + y * 13 + 5) % 23 == 0) return 12;
    return 1 + (x + y) % 3;
}

class Walk : public Quel::AStarListener {
public:
    using Quel::AStarListener::AStarListener;
    ~Walk() override { delete mPath; }
    void OnSearchDone(std::vector<Quel::Node*>* path, int32_t status) override {
        delete mPath;
        mPath = path;
        mStatus = status;
    }
};

double Micros(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_AStarLongSearch(benchmark::State& state) {
    TScript script;
    std::string lua = "grid = {tileSize = 20, w = " + std::to_string(kWidth) + ", h = " + std::to_string(kHeight) +
                      ", node = {}} for r = 0, " + std::to_string(kHeight - 1) + " do for c = 0, " +
                      std::to_string(kWidth - 1) + " do table.insert(grid.node, {c * 20, r * 20}) end end";
    if (lua_dostring(script.GetState(), lua.c_str()) != 0) {
        state.SkipWithError("the grid script failed");
        return;
    }
    std::unique_ptr<TLuaTable> table(script.GetGlobalTable("grid"));
    Quel::GridNode grid(table.get());
    Quel::AStar finder(&grid, 0);
    finder.SetCostFunction(&Cost);
    Quel::Node* start = grid.NodeAt(0, 0);
    Quel::Node* goal = grid.NodeAt(kHeight - 1, kWidth - 1);

    auto ours = [&] {
        Walk walk(goal, start, false);
        finder.Request(&walk);
        finder.Update();  // back to idle
        benchmark::DoNotOptimize(walk.mPath);
        return walk.mPath ? walk.mPath->size() : 0;
    };
    const astarref::Result reference = astarref::Search(grid, &Cost, 0, start, goal);
    if (ours() != reference.path.size() || reference.status != 1) {
        state.SkipWithError("the two searches disagree");
        return;
    }

    for (auto _ : state) ours();

    // Best of several runs of each, interleaved so that a busy spell on the
    // machine lands on both.
    double bestOurs = 1e30, bestLinear = 1e30;
    for (int i = 0; i < 30; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        ours();
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(astarref::Search(grid, &Cost, 0, start, goal));
        auto t2 = std::chrono::steady_clock::now();
        bestOurs = std::min(bestOurs, Micros(t1 - t0));
        bestLinear = std::min(bestLinear, Micros(t2 - t1));
    }
    state.counters["ours_us"] = bestOurs;
    state.counters["linear_us"] = bestLinear;
    state.counters["ratio"] = bestOurs / bestLinear;
    state.counters["expansions"] = double(reference.expansions);
    state.counters["path_nodes"] = double(reference.path.size());
}
BENCHMARK(BM_AStarLongSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
