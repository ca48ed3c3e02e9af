// Cost of one idle pass over a task list: every idle event and every draw
// pass walks the platform's list, most tasks not due.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TTask.h"

namespace {

uint32_t gNow = 0;
uint32_t Now() { return gNow; }

class Tick : public TAnimTask {
public:
    bool Step() override {
        ++steps;
        return true;
    }
    long steps = 0;
};

void BM_IdlePass(benchmark::State& state) {
    SetEngineTimeSource(&Now);
    TTaskList list;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* t = new Tick;
        t->Schedule(8 + static_cast<uint32_t>(i % 50), true, false, false);  // periods like the report screens'
        list.Add(t);
    }
    for (auto _ : state) {
        ++gNow;
        list.Run(0);
    }
    state.SetItemsProcessed(state.iterations() * count);
    SetEngineTimeSource(nullptr);
}
BENCHMARK(BM_IdlePass)->Arg(16)->Arg(256)->Arg(4096);

// The same pass as the game meets it: each task lies among the blocks of
// its sprite, and the list's order is not the order of the tasks in memory.
void BM_IdlePassScattered(benchmark::State& state) {
    SetEngineTimeSource(&Now);
    TTaskList list;
    const int count = static_cast<int>(state.range(0));
    std::vector<Tick*> tasks;
    std::vector<std::unique_ptr<char[]>> sprites;
    for (int i = 0; i < count; ++i) {
        tasks.push_back(new Tick);
        sprites.emplace_back(new char[512 + 64 * (i % 7)]);
    }
    std::mt19937 shuffle(7);
    std::shuffle(tasks.begin(), tasks.end(), shuffle);
    for (int i = 0; i < count; ++i) {
        tasks[size_t(i)]->Schedule(8 + static_cast<uint32_t>(i % 50), true, false, false);
        list.Add(tasks[size_t(i)]);
    }
    for (auto _ : state) {
        ++gNow;
        list.Run(0);
    }
    state.SetItemsProcessed(state.iterations() * count);
    SetEngineTimeSource(nullptr);
}
BENCHMARK(BM_IdlePassScattered)->Arg(4096)->Arg(16384);

}  // namespace

BENCHMARK_MAIN();
