// Start-up benchmark: the time from starting the game's process to its first
// presented picture (the splash screen), and in the same run the time of a
// minimal SDL2 + OpenGL program that opens the same window, clears it and
// presents one frame. Both run with the offscreen video driver and the dummy
// audio driver, with a preloaded hook (startup/FirstFrameHook.cpp) that writes
// the clock at the first presented frame showing a picture and ends the
// process there. The two are run one right after the other in every iteration
// so that a busy spell lands on both.
// Counters: "game_ms"/"minimal_ms" the best wall times, "*_med_ms" the
// medians, "ratio" best over best, "ratio_med" median over median, and
// "cpu_ratio" the same for the processor time used up to that frame (user and
// system, which a loaded machine inflates less than wall time).
// The game's first frame comes after the event pump's first poll, which
// sleeps 500 ms (the hand-over to a portal host) before it returns any event,
// and nothing is drawn before that event; the minimal program has no such
// wait. "game_work_ms"/"game_work_med_ms" are the game's times less that
// sleep, and "work_ratio"/"work_ratio_med" compare them with the minimal
// program's.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Wall and processor milliseconds of one run; negative when it failed.
struct Run {
    double wall = -1, cpu = -1;
};

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// A fresh home for the game's settings, user data and lock file, shared by
// every run (a first run, not counted, makes the gardener's folders).
std::string home;

Run runToFirstFrame(const char* program) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> env;
    const char* const replaced[] = {
        "LD_PRELOAD=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "HOME=", "XDG_", "DISPLAY=", "WAYLAND_DISPLAY="};
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (std::none_of(std::begin(replaced), std::end(replaced), [&](const char* p) { return v.rfind(p, 0) == 0; }))
            env.push_back(v);
    }
    env.push_back(std::string("LD_PRELOAD=") + STARTUP_HOOK);
    env.push_back("BENCH_STARTUP_FD=" + std::to_string(fds[1]));
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("HOME=" + home);
    for (const char* xdg : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DESKTOP_DIR"})
        env.push_back(std::string(xdg) + "=" + home + "/" + xdg);
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, home.c_str());
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    const double start = nowMs();
    const int rc = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return {};
    }
    // The hook's line, or nothing when the program ends or hangs without a picture.
    std::string line;
    char buffer[64];
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 60000) > 0) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, size_t(n));
    }
    close(fds[0]);
    if (line.empty()) kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || line.empty()) return {};
    long long sec = 0;
    long nsec = 0;
    if (std::sscanf(line.c_str(), "%lld %ld", &sec, &nsec) != 2) return {};
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return {double(sec) * 1000.0 + double(nsec) / 1e6 - start, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The sleep of the event pump's first poll, which comes before any frame.
constexpr double kFirstPollWaitMs = 500.0;

void BM_FirstFrame(benchmark::State& state) {
    std::vector<double> gameWall, gameCpu, minWall, minCpu;
    for (auto _ : state) {
        const Run minimal = runToFirstFrame(STARTUP_MINIMAL);
        const Run game = runToFirstFrame(STARTUP_GAME);
        if (minimal.wall < 0 || game.wall < 0) {
            state.SkipWithError(minimal.wall < 0 ? "the minimal program showed no frame"
                                                 : "the game showed no splash screen");
            return;
        }
        state.SetIterationTime(game.wall / 1000.0);
        gameWall.push_back(game.wall);
        gameCpu.push_back(game.cpu);
        minWall.push_back(minimal.wall);
        minCpu.push_back(minimal.cpu);
    }
    state.counters["game_ms"] = best(gameWall);
    state.counters["game_med_ms"] = median(gameWall);
    state.counters["minimal_ms"] = best(minWall);
    state.counters["minimal_med_ms"] = median(minWall);
    state.counters["ratio"] = best(gameWall) / best(minWall);
    state.counters["ratio_med"] = median(gameWall) / median(minWall);
    state.counters["game_work_ms"] = best(gameWall) - kFirstPollWaitMs;
    state.counters["game_work_med_ms"] = median(gameWall) - kFirstPollWaitMs;
    state.counters["work_ratio"] = (best(gameWall) - kFirstPollWaitMs) / best(minWall);
    state.counters["work_ratio_med"] = (median(gameWall) - kFirstPollWaitMs) / median(minWall);
    state.counters["game_cpu_ms"] = median(gameCpu);
    state.counters["minimal_cpu_ms"] = median(minCpu);
    state.counters["cpu_ratio"] = median(gameCpu) / median(minCpu);
}

}  // namespace

BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

int main(int argc, char** argv) {
    char folder[] = "/tmp/bench_startup-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("bench_startup: mkdtemp");
        return 1;
    }
    home = folder;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Not counted: the game's first start makes its folders, and both
    // programs' files come into the page cache.
    runToFirstFrame(STARTUP_MINIMAL);
    if (runToFirstFrame(STARTUP_GAME).wall < 0) std::fprintf(stderr, "bench_startup: the game showed no splash\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
