// One tick of the visitor manager with the full pool of 48 visitors inside
// a furnished garden (statues, fountains, kiosks, benches, cans and roads),
// all wandering, searching paths with the real path manager and looking
// ahead. Each tick advances the garden clock by the timer's 8 ms.
//
// Output: the mean, 99th-percentile and slowest tick in ms, each as a share
// of the 8 ms tick and as a ratio to the mean of a baseline measured in the
// same run (a flat loop doing the same walking step and view-rectangle reads
// for 48 walkers over plain arrays); and the time and memory of building the
// pool with every visitor's body, each also as a ratio to 48 scripted
// sprites made in the same run (one sprite with its own animation script per
// visitor). Goals on a quiet machine of this class: a mean tick of at most
// 0.2 ms and a slowest tick, path search included, of at most 2 ms; the pool
// in at most 150 ms and 15 MB.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/media/TAnimatedSprite.h"
#include "engine/media/TAnimatedTexture.h"
#include "game/inhabitants/InstallInhabitants.h"
#include "game/inhabitants/visitors/CNPCActionManager.h"
#include "game/inhabitants/visitors/CNState.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/world/InstallWorld.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"

namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The garden's draw from a fixed seed sequence and a clock the bench moves.
class BenchTime final : public CGardenTime {
public:
    int32_t GetGameClock() override { return clock; }
    int32_t GetFrameTime() override { return frame; }
    int32_t RandomInt(int32_t lo, int32_t hi) override {
        return CGameWindowState::RandomIntFromSeed(uint32_t(seeds()), lo, hi);
    }
    int32_t clock = 0;
    int32_t frame = 8;
    std::mt19937 seeds{2026};
};

struct Stats {
    double mean = 0, p99 = 0, max = 0;
};

Stats Summarise(std::vector<double> ticks) {
    Stats s;
    for (double t : ticks) s.mean += t;
    s.mean /= double(ticks.size());
    std::sort(ticks.begin(), ticks.end());
    s.p99 = ticks[size_t(double(ticks.size() - 1) * 0.99)];
    s.max = ticks.back();
    return s;
}

// The baseline: 48 walkers stepping towards waypoints over plain arrays and
// reading a 12 x 6 view rectangle of a plain cost grid each tick.
Stats Baseline(int32_t ticks) {
    std::vector<int32_t> grid(80 * 80, 100);
    std::mt19937 rng(7);
    struct Walker {
        float x, y, gx, gy;
    };
    std::vector<Walker> walkers(48);
    for (Walker& w : walkers) w = {float(rng() % 1400 + 60), float(rng() % 1400 + 100), 800, 800};
    std::vector<double> times;
    volatile int64_t sink = 0;
    for (int32_t t = 0; t < ticks; ++t) {
        const auto start = Clock::now();
        int64_t seen = 0;
        for (Walker& w : walkers) {
            float dx = w.gx - w.x, dy = w.gy - w.y;
            const float len = std::sqrt(dx * dx + dy * dy);
            if (len > 0.5f) {
                w.x += dx / len * 0.4f;
                w.y += dy / len * 0.4f;
            } else {
                w.gx = float(rng() % 1400 + 60);
                w.gy = float(rng() % 1400 + 100);
            }
            const int32_t cx = int32_t(w.x / 20), cy = int32_t(w.y / 20);
            for (int32_t x = cx - 6; x <= cx + 5; ++x)
                for (int32_t y = cy; y <= cy + 5; ++y)
                    if (x >= 0 && x < 80 && y >= 0 && y < 80) seen += grid[size_t(x * 80 + y)];
        }
        sink = sink + seen;
        times.push_back(Millis(Clock::now() - start));
    }
    return Summarise(times);
}

// The time and heap growth of making and starting n animated sprites of the
// coin, each running its animation script in a state of its own.
struct Cost {
    double ms = 0, kib = 0;
};

Cost ScriptedSprites(size_t n) {
    std::vector<std::shared_ptr<TAnimatedSprite>> sprites;
    const size_t before = mallinfo2().uordblks;
    const auto start = Clock::now();
    for (size_t i = 0; i < n; ++i) {
        sprites.push_back(TAnimatedSprite::Create(0));
        sprites.back()->SetImage(TAnimatedTexture::Get("anim/Dollar", "", ""));
        sprites.back()->Play("DoAnim");
    }
    return {Millis(Clock::now() - start), double(mallinfo2().uordblks - before) / 1024.0};
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string dir = (std::filesystem::temp_directory_path() / "cindrel-bench-visitors").string();
    for (const char* sub : {"/user", "/common", "/desktop"}) std::filesystem::create_directories(dir + sub);
    InitLog(dir.c_str());
    auto* platform = new TPlatform(CreatePlatformImpl(nullptr, nullptr, "--multiple", 1, true));
    SetDataFolders((dir + "/user").c_str(), (dir + "/common").c_str(), (dir + "/desktop").c_str());
    InstallWorld();
    InstallInhabitants();
    BenchTime time;
    CGardenTime::Set(&time);

    auto garden = std::make_unique<CGameWindowState>();
    garden->tutorial.on = false;
    CPathManager::Instance();
    garden->CreateFixedScenery();
    CNPCActionManager* manager = CNPCActionManager::Instance();

    // The baseline: one scripted sprite per visitor (the coin's picture is
    // loaded before and held, as the pool's pictures are shared).
    const auto coin = TAnimatedTexture::Get("anim/Dollar", "", "");
    const Cost scripted = ScriptedSprites(48);

    // The pool: 48 visitors with their bodies. A body whose kind was not
    // made before loads its pictures too; the others only make sprites.
    const size_t before = mallinfo2().uordblks;
    const auto poolStart = Clock::now();
    manager->Init();
    std::vector<double> bodyMs;
    for (CNpc* v : manager->visitors) {
        const auto bodyStart = Clock::now();
        v->CreateBody();
        bodyMs.push_back(Millis(Clock::now() - bodyStart));
    }
    const double poolMs = Millis(Clock::now() - poolStart);
    std::sort(bodyMs.begin(), bodyMs.end());
    const double poolKiB = double(mallinfo2().uordblks - before) / 1024.0;

    // Furnishing: statues, fountains, kiosks, benches, cans, road tiles.
    const int32_t pieces[][4] = {{30, 20, 30, 47}, {44, 16, 30, 48}, {20, 30, 30, 49}, {50, 30, 30, 40},
                                 {60, 50, 30, 41}, {38, 12, 33, 61}, {16, 50, 33, 60}, {26, 14, 31, 52},
                                 {46, 24, 31, 52}, {34, 17, 31, 53}, {22, 22, 31, 54}, {40, 60, 30, 47},
                                 {10, 64, 30, 48}, {66, 14, 30, 49}, {30, 40, 31, 51}, {32, 40, 31, 51}};
    for (const auto& p : pieces) garden->PlaceItem(p[1], p[0], CItem::kBuilding, p[2], p[3], 0);
    // Everyone inside, wandering, staying for good.
    std::mt19937 rng(3);
    for (CNpc* v : manager->visitors) {
        TVec2 at;
        do {
            at = TVec2(float((rng() % 70 + 3) * 20 + 10), float((rng() % 68 + 7) * 20 + 10));
        } while (CPathManager::GetGridValue(int32_t(at.x / 20), int32_t(at.y / 20), 1) == CPathManager::kBlocked);
        v->position = at;
        v->SetBodyPosition(at);
        v->wishes.wishMode = CNpc::kWandering;
        v->state = CActionVisit::Instance();
        v->timers.stayDeadline = INT_MAX / 2;
    }
    manager->releasePending = false;
    manager->releaseEnabled = false;

    constexpr int32_t kWarm = 2000, kTicks = 20000;
    std::vector<double> ticks;
    for (int32_t t = 0; t < kWarm + kTicks; ++t) {
        time.clock += 8;
        garden->clock.gameClock = time.clock;
        const auto start = Clock::now();
        manager->Update(garden->grid.cells);
        if (t >= kWarm) ticks.push_back(Millis(Clock::now() - start));
    }
    const Stats s = Summarise(ticks);
    const Stats base = Baseline(kTicks);
    int32_t walking = 0;
    for (CNpc* v : manager->visitors) walking += v->look.action == CNpc::kWalk;
    std::printf("visitor tick, 48 visitors (%d walking at the end), %d ticks\n", walking, kTicks);
    std::printf("  mean %.4f ms (%.1f%% of 8 ms, %.1fx baseline)\n", s.mean, 100 * s.mean / 8, s.mean / base.mean);
    std::printf("  p99  %.4f ms (%.1f%% of 8 ms, %.1fx baseline)\n", s.p99, 100 * s.p99 / 8, s.p99 / base.mean);
    std::printf("  max  %.4f ms (%.1f%% of 8 ms, %.1fx baseline)\n", s.max, 100 * s.max / 8, s.max / base.mean);
    std::printf("baseline (flat walk and view reads): mean %.4f ms\n", base.mean);
    std::printf("pool of 48 with bodies: %.1f ms (%.1fx baseline), %.0f KiB (%.1fx baseline)\n", poolMs,
                poolMs / scripted.ms, poolKiB, poolKiB / scripted.kib);
    std::printf("  a body: median %.2f ms, slowest %.1f ms\n", bodyMs[bodyMs.size() / 2], bodyMs.back());
    std::printf("baseline (48 scripted sprites): %.1f ms, %.0f KiB\n", scripted.ms, scripted.kib);
    std::printf("goal: mean <= 0.2 ms %s, slowest <= 2 ms %s, pool <= 150 ms %s and 15 MB %s\n",
                s.mean <= 0.2 ? "met" : "NOT met", s.max <= 2.0 ? "met" : "NOT met", poolMs <= 150 ? "met" : "NOT met",
                poolKiB <= 15 * 1024 ? "met" : "NOT met");

    CNPCActionManager::Release();
    garden.reset();
    CPathManager::Release();
    CGardenTime::Set(nullptr);
    // The platform lives to the end of the process, as in the game.
    (void)platform;
    return 0;
}
