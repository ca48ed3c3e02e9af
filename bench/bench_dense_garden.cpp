// A garden as full of flowers as a player can make it, loaded from its file
// and played for a while, against an ordinary garden measured the same way
// in the same run. Both are made as a player's would be: a new garden (its
// fixed scenery, lake, tools and well), then a flower set down on every
// cell where one may stand (free ground with nothing under it and off the
// lake, the fence and the roads), all of them in the dense garden and the
// first 100 in the ordinary one, and written by the game's own saver.
//
// Each file is loaded by a fresh garden screen (save::LoadGame: read,
// check, place every item with its sprites and their scripts), then
// kFrames frames follow, each as the game's main loop makes one: the
// platform's tasks (the sprites' scripts) in the idle and the draw pass,
// then one tick of the garden (CGameWindow::Update).
//
// Counters: "dense_load_ms" and "plain_load_ms", the loads; "load_ratio",
// dense over ordinary; "dense_frame_max_ms", "plain_frame_max_ms" and
// "frame_ratio", the slowest frame of each and their ratio;
// "dense_frame_mean_ms" and "plain_frame_mean_ms"; "flowers", the dense
// garden's flowers. The goal: the dense garden answers a click within a
// second, so its load and its slowest frame stay well under that.
//
// The program works in its own folder, where the build puts the game's
// assets (without them no sprite would run a script). With
// --write-saves=FOLDER (or --write-saves FOLDER) it only writes the two
// gardens (dense.sav, plain.sav) into FOLDER, for a try of the real game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/GardenBenchEngine.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TTask.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/items/CItem.h"
#include "game/world/save/CSaveGame.h"
#include "game/world/screen/CGameWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int kPlainFlowers = 100;
constexpr int kFrames = 200;
constexpr int32_t kFlowerCategory = 20;
constexpr int32_t kFirstFlower = 80, kFlowerKinds = 8;

// Whether a flower may be set down on the cell, as the hand's placement
// check has it for a one-cell plant.
bool FlowerMayStand(CGameWindow& garden, int32_t x, int32_t y) {
    const CMapCell* cell = garden.grid.GetCell(x, y);
    return !CPathManager::IsBlocked(0, x, y, true) && !cell->HasOccupant() && !cell->HasUnder() && !cell->reserved;
}

// A new garden with up to `limit` flowers (every kind in turn) over the
// cells the saver keeps, written to `file`; answers the flowers placed, or
// -1 (and says so) when the file could not be written.
int WriteGarden(const char* file, int limit) {
    auto* garden = static_cast<CGameWindow*>(CGameWindow::Create());
    garden->saveFileName = file;
    save::NewGarden(*garden);
    int placed = 0;
    for (int32_t x = 2; x <= 74 && placed < limit; ++x)
        for (int32_t y = 4; y <= 76 && placed < limit; ++y) {
            if (!FlowerMayStand(*garden, x, y)) continue;
            garden->PlaceItem(y, x, CItem::kPlant, kFlowerCategory, kFirstFlower + placed % kFlowerKinds, 0);
            if (garden->grid.GetCell(x, y)->GetItem(0)) ++placed;
        }
    garden->tutorial.on = false;
    const bool written = save::SaveGame(*garden);
    if (!written) std::fprintf(stderr, "bench_dense_garden: %s was not written\n", file);
    garden->ClearAll();
    delete garden;
    return written ? placed : -1;
}

struct Run {
    double loadMs = 0, frameMaxMs = 0, frameMeanMs = 0;
};

// Loads the file into a fresh screen and plays kFrames frames.
Run LoadAndPlay(TPlatform* platform, const char* file) {
    Run run;
    auto* garden = static_cast<CGameWindow*>(CGameWindow::Create());
    garden->saveFileName = file;
    Clock::time_point start = Clock::now();
    save::LoadGame(*garden);
    run.loadMs = Millis(Clock::now() - start);
    if (!garden->saveExists) std::fprintf(stderr, "bench_dense_garden: %s was not loaded\n", file);
    garden->clock.autosaveOn = false;
    TTaskList* tasks = platform->GetTaskList();
    double total = 0;
    for (int i = 0; i < kFrames; ++i) {
        start = Clock::now();
        tasks->Run(0);
        tasks->Run(1);
        garden->Update();
        const double ms = Millis(Clock::now() - start);
        total += ms;
        run.frameMaxMs = std::max(run.frameMaxMs, ms);
    }
    run.frameMeanMs = total / kFrames;
    garden->ClearAll();
    delete garden;
    return run;
}

void BM_DenseGarden(benchmark::State& state) {
    static bench::GardenEngine engine("cindrel-bench-dense-garden");
    static const int flowers = WriteGarden("user:dense.sav", 1 << 30);
    WriteGarden("user:plain.sav", kPlainFlowers);
    Run dense, plain;
    int64_t runs = 0;
    for (auto _ : state) {
        const Run p = LoadAndPlay(engine.platform, "user:plain.sav");
        const Run d = LoadAndPlay(engine.platform, "user:dense.sav");
        plain.loadMs += p.loadMs;
        dense.loadMs += d.loadMs;
        plain.frameMeanMs += p.frameMeanMs;
        dense.frameMeanMs += d.frameMeanMs;
        plain.frameMaxMs = std::max(plain.frameMaxMs, p.frameMaxMs);
        dense.frameMaxMs = std::max(dense.frameMaxMs, d.frameMaxMs);
        ++runs;
    }
    for (Run* r : {&dense, &plain}) {
        r->loadMs /= double(runs);
        r->frameMeanMs /= double(runs);
    }
    state.counters["flowers"] = flowers;
    state.counters["dense_load_ms"] = dense.loadMs;
    state.counters["plain_load_ms"] = plain.loadMs;
    state.counters["load_ratio"] = plain.loadMs > 0 ? dense.loadMs / plain.loadMs : 0;
    state.counters["dense_frame_max_ms"] = dense.frameMaxMs;
    state.counters["plain_frame_max_ms"] = plain.frameMaxMs;
    state.counters["frame_ratio"] = plain.frameMaxMs > 0 ? dense.frameMaxMs / plain.frameMaxMs : 0;
    state.counters["dense_frame_mean_ms"] = dense.frameMeanMs;
    state.counters["plain_frame_mean_ms"] = plain.frameMeanMs;
    std::printf(
        "bench_dense_garden: %d flowers loaded in %.0f ms, %d in %.1f ms (ratio %.1f); slowest frame %.2f ms against "
        "%.2f ms (ratio %.1f), mean %.2f ms against %.2f ms\n",
        flowers, dense.loadMs, kPlainFlowers, plain.loadMs, state.counters["load_ratio"].value, dense.frameMaxMs,
        plain.frameMaxMs, state.counters["frame_ratio"].value, dense.frameMeanMs, plain.frameMeanMs);
}
BENCHMARK(BM_DenseGarden)->Unit(benchmark::kMillisecond)->Iterations(3);

// Copies an engine file out to a path of the system; false, with the
// reason on the standard error, when it could not be written there.
bool CopyOut(const char* file, const std::string& path) {
    std::error_code error;
    std::filesystem::copy_file(ResolvePath(file, true).CStr(), path, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error)
        std::fprintf(stderr, "bench_dense_garden: %s could not be written: %s\n", path.c_str(),
                     error.message().c_str());
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    // "--write-saves=FOLDER" or "--write-saves FOLDER"; a folder left out is
    // an error, not a run of the benchmark as if nothing had been asked.
    const char* kWrite = "--write-saves";
    const size_t kWriteLength = std::strlen(kWrite);
    std::string folder;
    bool writeSaves = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, kWrite) == 0) {
            writeSaves = true;
            if (i + 1 < argc) folder = argv[++i];
        } else if (std::strncmp(arg, kWrite, kWriteLength) == 0 && arg[kWriteLength] == '=') {
            writeSaves = true;
            folder = arg + kWriteLength + 1;
        }
    }
    if (writeSaves && folder.empty()) {
        std::fprintf(stderr, "bench_dense_garden: --write-saves needs a folder: --write-saves=FOLDER\n");
        return 2;
    }
    if (writeSaves) folder = std::filesystem::absolute(folder).string();
    std::error_code error;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
    if (!error) std::filesystem::current_path(self.parent_path(), error);
    if (!folder.empty()) {
        bench::GardenEngine engine("cindrel-bench-dense-garden");
        const int dense = WriteGarden("user:dense.sav", 1 << 30);
        const int plain = WriteGarden("user:plain.sav", kPlainFlowers);
        const bool ok = dense >= 0 && plain >= 0 && CopyOut("user:dense.sav", folder + "/dense.sav") &&
                        CopyOut("user:plain.sav", folder + "/plain.sav");
        if (!ok) {
            std::fprintf(stderr, "bench_dense_garden: the gardens were not written to %s\n", folder.c_str());
            return 1;
        }
        std::printf("bench_dense_garden: %d flowers in %s/dense.sav, %d in %s/plain.sav\n", dense, folder.c_str(),
                    plain, folder.c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
