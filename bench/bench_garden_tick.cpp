// One tick of the garden screen (CGameWindow::Update) on a full 80 x 80
// garden: every free 2 x 2 tile of the play area holds an item, in turn a
// flower, tree, bush or grass at each of its stages, a statue, a road, a
// hole, tools and litter; the gardener and the visitors take part when
// their libraries are linked and installed (the output says which). The
// tutorial is over, so the tick runs every step, and each tick advances the
// game clock by the timer's 8 ms.
//
// Counters: "mean_ms" and "max_ms", the mean and the slowest tick;
// "share_of_8ms", the mean's share of the 8 ms tick period; "ratio" and
// "max_ratio", the mean and the slowest tick against the mean of the
// baseline measured in the same run: a bare walk over both item layers of
// the 6,400 cells that reads each item's update flag. The goal is a mean of
// at most 0.5 ms on a quiet machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/GardenBenchEngine.h"
#include "engine/foundation/TFile.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CVisitorLink.h"
#include "game/world/screen/CGameWindow.h"
#include "game/world/values/CGameWindowValues.h"

namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A kind the filler puts into a tile: class code, category, id and the
// stage it is shown at (0: as placed).
struct Kind {
    int32_t classCode, category, id, stage;
};

std::vector<Kind> Kinds() {
    std::vector<Kind> kinds;
    for (int32_t id = 80; id <= 87; ++id)
        for (int32_t stage = 1; stage <= 5; ++stage) kinds.push_back({CItem::kPlant, 20, id, stage});
    for (int32_t id = 90; id <= 94; ++id)
        for (int32_t stage = 1; stage <= 6; ++stage) kinds.push_back({CItem::kPlant, 21, id, stage});
    for (int32_t id = 100; id <= 102; ++id)
        for (int32_t stage = 1; stage <= 5; ++stage) kinds.push_back({CItem::kPlant, 22, id, stage});
    kinds.push_back({CItem::kPlant, 23, 110, 0});
    kinds.push_back({CItem::kPlant, 23, 111, 0});
    for (int32_t id = 47; id <= 49; ++id) kinds.push_back({CItem::kBuilding, 30, id, 0});
    kinds.push_back({CItem::kBuilding, 31, 51, 0});
    kinds.push_back({CItem::kHole, 200, 0, 0});
    kinds.push_back({CItem::kTool, 11, 0, 0});
    kinds.push_back({CItem::kTool, 19, 0, 0});
    kinds.push_back({CItem::kLitter, 50, 0, 0});
    return kinds;
}

// Whether the 2 x 2 tile at (x, y) is free ground.
bool TileFree(CGameWindow& garden, int32_t x, int32_t y) {
    for (int32_t cx = x; cx <= x + 1; ++cx)
        for (int32_t cy = y; cy <= y + 1; ++cy)
            if (garden.grid.GetCell(cx, cy)->HasOccupant() || CPathManager::IsBlocked(0, cx, cy, true)) return false;
    return true;
}

// Fills every free tile of the play area; answers the number of items.
int Fill(CGameWindow& garden) {
    const std::vector<Kind> kinds = Kinds();
    size_t next = 0;
    int placed = 0;
    for (int32_t x = 2; x <= 72; x += 2) {
        for (int32_t y = 6; y <= 72; y += 2) {
            if (!TileFree(garden, x, y)) continue;
            const Kind& kind = kinds[next++ % kinds.size()];
            garden.PlaceItem(y, x, kind.classCode, kind.category, kind.id, 0);
            CItem* item = garden.grid.GetCell(x, y)->GetItem(0);
            if (!item) continue;
            ++placed;
            if (kind.stage > 0 && item->classCode == CItem::kPlant) {
                auto* plant = static_cast<CItemPlant*>(item);
                plant->stage = kind.stage;
                plant->SetAnimation(plant->StageAnimationName(kind.stage));
                plant->updatePending = true;
            }
        }
    }
    return placed;
}

// The baseline: both item layers of every cell, reading the update flag.
int BareWalk(CGameWindow& garden) {
    int pending = 0;
    for (int32_t x = 0; x < 80; ++x)
        for (int32_t y = 0; y < 80; ++y) {
            const CMapCell* cell = garden.grid.GetCell(x, y);
            if (const CItem* a = cell->GetItem(1); a && a->updatePending) ++pending;
            if (const CItem* b = cell->GetItem(2); b && b->updatePending) ++pending;
        }
    return pending;
}

void BM_GardenTick(benchmark::State& state) {
    static bench::GardenEngine engine("cindrel-bench-garden");
    auto* garden = static_cast<CGameWindow*>(CGameWindow::Create());
    const CGameWindowValues& values = CGameWindowValues::Get();
    garden->clock.timeToSave = 1 << 30;  // no autosave inside the timing
    garden->clock.nextSaveTime = 1 << 30;
    garden->clock.timeEndWeek = values.timeEndWeek;
    garden->clock.weekEndTime = values.timeEndWeek;
    garden->music.musicTime = values.musicTime;
    garden->view.distLimitCam = values.camera.distLimitCam;
    garden->view.acelerationCam = values.camera.acelerationCam;
    garden->birds.minInterval = values.birdInterval.min;
    garden->birds.maxInterval = values.birdInterval.max;
    garden->birds.speed = values.birdSpeed;
    garden->tutorial.on = false;
    garden->clock.autosaveOn = false;
    const int items = Fill(*garden);
    // The visitors' set-up of a new garden (its first visitors).
    if (CVisitorLink* visitors = CVisitorLink::Get()) visitors->Init();
    // Each tick is 8 ms of game clock, as at the screen's timer period, however
    // fast the ticks run here.
    TFrameTimer& timer = garden->GetFrameTimer();
    timer.mScale = 0.0f;
    auto tick = [&] {
        timer.mTotal += 8;
        garden->Update();
    };
    // A few seconds of garden first: the controller, the music, the first
    // visitors on their way.
    for (int i = 0; i < 500; ++i) tick();

    double total = 0, slowest = 0;
    int64_t ticks = 0;
    for (auto _ : state) {
        timer.mTotal += 8;
        const Clock::time_point start = Clock::now();
        garden->Update();
        const double ms = Millis(Clock::now() - start);
        total += ms;
        slowest = std::max(slowest, ms);
        ++ticks;
    }
    double baseline = 0;
    int pending = 0;
    const int walks = 2000;
    for (int i = 0; i < walks; ++i) {
        const Clock::time_point start = Clock::now();
        pending += BareWalk(*garden);
        baseline += Millis(Clock::now() - start);
    }
    benchmark::DoNotOptimize(pending);
    baseline /= walks;
    const double mean = ticks ? total / double(ticks) : 0;
    state.counters["items"] = items;
    state.counters["mean_ms"] = mean;
    state.counters["max_ms"] = slowest;
    state.counters["share_of_8ms"] = mean / 8.0;
    state.counters["baseline_ms"] = baseline;
    state.counters["ratio"] = baseline > 0 ? mean / baseline : 0;
    state.counters["max_ratio"] = baseline > 0 ? slowest / baseline : 0;
    std::printf(
        "bench_garden_tick: %d items; gardener %s, visitors %s; mean %.3f ms (%.1f %% of 8 ms), slowest %.3f ms, "
        "baseline walk %.4f ms\n",
        items, CGardenerLink::Get() ? "installed" : "not installed",
        CVisitorLink::Get() ? "installed" : "not installed", mean, mean / 8.0 * 100.0, slowest, baseline);
    garden->ClearAll();
    delete garden;
}
BENCHMARK(BM_GardenTick)->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
