// Loading a saved garden full of tools, each file loaded by a fresh garden
// screen (save::LoadGame: read, parse, place every tool with its
// sprites and their scripts): one tool record on every cell of the area the
// game saves from (columns 2 to 74, rows 4 to 76: 5,329 records, the most a
// file can place), the same file cut to its first 100 records, and one tool
// on every cell of the 76 x 76 updated area (5,776 records), which the
// reader refuses.
//
// Counters: "full_ms", the load of the 5,329 tools; "small_ms", the load of
// the 100; "per_item_full_us" and "per_item_small_us", each per record;
// "ratio", the cost of a record in the full garden against its cost in the
// small one, measured in the same run (near 1: a record costs the same
// however many sprites the garden already holds); "refused_ms", the
// 5,776-record file read, refused and kept aside. The goal is an answer
// within 2 s for either file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/GardenBenchEngine.h"
#include "engine/foundation/TFile.h"
#include "game/world/save/CSaveFile.h"
#include "game/world/save/CSaveGame.h"
#include "game/world/screen/CGameWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A garden file with `count` watering cans, one a cell of the columns and
// rows given, column by column.
std::vector<uint8_t> ToolFile(int count, int32_t firstColumn, int32_t lastColumn, int32_t firstRow, int32_t lastRow) {
    save::CSaveFile f;
    f.scene = save::CSceneValues{false, 400, 300, 800, 640, 60000, 300000};
    for (int32_t x = firstColumn; x <= lastColumn && int(f.items.size()) < count; ++x)
        for (int32_t y = firstRow; y <= lastRow && int(f.items.size()) < count; ++y) {
            save::CItemRecord r;
            r.classCode = 1;
            r.category = 19;
            r.x = x;
            r.y = y;
            r.animationName = "anim/watering";
            r.currentAnimation = "DoAnim";
            r.first[0] = 1;
            r.first[1] = 19;
            r.first[3] = 20;
            r.shapeCode = r.lastShapeCode = 70;
            r.tool = save::CToolTail{false, 0, 5, 0};
            f.items.push_back(r);
        }
    f.player.animation = "Idle";
    f.player.x = 400;
    f.player.y = 300;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!save::WriteSaveFile(f, &bytes, &error)) std::fprintf(stderr, "bench_save_load: %s\n", error.c_str());
    return bytes;
}

// One load of the file by a fresh screen, in milliseconds.
double Load(const std::vector<uint8_t>& bytes, bool refused = false) {
    FileWriteReplace("user:bench.sav", bytes.data(), bytes.size());
    auto* garden = static_cast<CGameWindow*>(CGameWindow::Create());
    garden->saveFileName = "user:bench.sav";
    const Clock::time_point start = Clock::now();
    save::LoadGame(*garden);
    const double ms = Millis(Clock::now() - start);
    if (garden->saveExists == refused)
        std::fprintf(stderr, "bench_save_load: the file was %s\n", refused ? "not refused" : "not loaded");
    garden->ClearAll();
    delete garden;
    return ms;
}

void BM_SaveLoad(benchmark::State& state) {
    static bench::GardenEngine engine("cindrel-bench-save-load");
    const int kFull = 73 * 73, kSmall = 100, kCrafted = 76 * 76;
    const std::vector<uint8_t> full = ToolFile(kFull, 2, 74, 4, 76), small = ToolFile(kSmall, 2, 74, 4, 76),
                               crafted = ToolFile(kCrafted, 2, 77, 2, 77);
    double fullMs = 0, smallMs = 0, refusedMs = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        smallMs += Load(small);
        fullMs += Load(full);
        refusedMs += Load(crafted, true);
        ++runs;
    }
    fullMs /= double(runs);
    smallMs /= double(runs);
    refusedMs /= double(runs);
    const double perFull = fullMs * 1000.0 / kFull, perSmall = smallMs * 1000.0 / kSmall;
    state.counters["full_ms"] = fullMs;
    state.counters["small_ms"] = smallMs;
    state.counters["per_item_full_us"] = perFull;
    state.counters["per_item_small_us"] = perSmall;
    state.counters["ratio"] = perSmall > 0 ? perFull / perSmall : 0;
    state.counters["refused_ms"] = refusedMs;
    std::printf(
        "bench_save_load: %d tools (%zu bytes) in %.0f ms, %d tools in %.1f ms; per tool %.1f us against %.1f us; "
        "%d tools (%zu bytes) refused in %.1f ms\n",
        kFull, full.size(), fullMs, kSmall, smallMs, perFull, perSmall, kCrafted, crafted.size(), refusedMs);
}
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
