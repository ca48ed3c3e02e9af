// Script runtime benchmark: runs a fixed set of scripts through the VM and, in the same run,
// times Debian's lua5.1 on the same scripts. Both run each script in a fresh process; a
// process's time is the processor time it used (user and system, from wait4), which a busy
// machine inflates far less than wall time, less the start-up of an empty run sampled
// alongside (best from best, median from median). The counter "ratio" is our best time over
// lua5.1's best (below 1 means faster), "ratio_med" the same for the medians, "ratio_wall"
// the best wall times' ratio; "ours_ms"/"lua51_ms" are the best script times, "*_med_ms" the
// medians, and "inproc_ms" our best time of a run inside this process. After the set, the
// whole set's ratios (sums of the bests, sums of the medians) are printed.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "engine/script/lua/lualib.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string scriptPath(const char* name) { return std::string(BENCH_DATA_DIR) + "/lua/" + name + ".lua"; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int discard(lua_State*) { return 0; }

// One complete run in a fresh state; false with the message on failure. `millis` is the time
// from loading the chunk to closing the state: lua5.1's own state creation and library set-up
// are taken out of its time (see Lua51Timer), so ours are left out here as well.
bool runOurs(const std::string& source, const std::string& chunkname, std::string& error, double& millis) {
    lua_State* L = lua_open();
    luaopen_base(L);
    luaopen_table(L);
    luaopen_string(L);
    luaopen_math(L);
    lua_register(L, "print", discard);  // the scripts print one checksum line
    lua_settop(L, 0);
    auto start = Clock::now();
    bool ok = luaL_loadbuffer(L, source.data(), source.size(), chunkname.c_str()) == 0 && lua_pcall(L, 0, 0, 0) == 0;
    if (!ok) error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_close(L);
    millis = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return ok;
}

// Times of one finished process: processor time (user and system) and wall time.
struct ProcessTime {
    double cpu = -1, wall = -1;
};

// Runs `program args...` with its output discarded; negative times when it cannot run.
ProcessTime timeProcess(std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    auto start = Clock::now();
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return {};
    auto end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return {ms(usage.ru_utime) + ms(usage.ru_stime), std::chrono::duration<double, std::milli>(end - start).count()};
}

// A run of `script` in a fresh process: lua5.1, or this program with kRunScript. An empty
// script starts the interpreter and runs nothing, which is the start-up taken off each run.
constexpr const char* kRunScript = "--run-script";
std::string selfPath;

ProcessTime timeLua51(const std::string& script) {
    if (script.empty()) return timeProcess({"lua5.1", "-e", ""});
    return timeProcess({"lua5.1", script});
}

ProcessTime timeOursProcess(const std::string& script) { return timeProcess({selfPath, kRunScript, script}); }

// The child side of timeOursProcess: runs the file (or nothing) in a fresh state.
int runScriptMain(const char* path) {
    std::string source, error;
    std::string chunkname = "=empty";
    if (*path != 0) {
        source = readFile(path);
        chunkname = std::string("@") + path;
    }
    double millis = 0;
    if (runOurs(source, chunkname, error, millis)) return 0;
    std::fprintf(stderr, "bench_lua: %s\n", error.c_str());
    return 1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Script time of a process-timed side: the best run less the best start-up sampled alongside,
// and the median run less the median start-up (a start-up that varies much, as a large
// program's does, would otherwise count its spread into the median script time).
struct ProcessSamples {
    std::vector<double> runs, startups;
    double best() const {
        return std::max(
            *std::min_element(runs.begin(), runs.end()) - *std::min_element(startups.begin(), startups.end()), 0.001);
    }
    double med() const { return std::max(median(runs) - median(startups), 0.001); }
};

// Best and median script times of both sides, kept per script for the whole set's figures.
struct ScriptFigures {
    double ours, oursMed, lua51, lua51Med;
};
std::map<std::string, ScriptFigures> figures;

// The ratio compares like with like: both interpreters run the script in a fresh process
// (start-up, page faults of a new heap and state creation on both sides), sampled one right
// after the other in every iteration so a busy spell on the machine lands on both, and the same
// statistic (best, median) is taken of each. The benchmark's own time is our in-process run,
// which is steadier for following small changes.
void BM_Script(benchmark::State& state, const char* name) {
    const std::string path = scriptPath(name);
    const std::string source = readFile(path);
    const std::string chunkname = std::string("@") + name + ".lua";
    std::string error;
    std::vector<double> inProcess;
    ProcessSamples ours, theirs, oursWall, theirsWall;
    bool compare = true;
    for (auto _ : state) {
        double millis = 0;
        if (!runOurs(source, chunkname, error, millis)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(millis / 1000.0);
        inProcess.push_back(millis);
        if (!compare) continue;
        const ProcessTime samples[] = {timeOursProcess(path), timeOursProcess(""), timeLua51(path), timeLua51("")};
        if (std::any_of(std::begin(samples), std::end(samples), [](const ProcessTime& t) { return t.cpu < 0; })) {
            compare = false;
            continue;
        }
        ours.runs.push_back(samples[0].cpu);
        ours.startups.push_back(samples[1].cpu);
        theirs.runs.push_back(samples[2].cpu);
        theirs.startups.push_back(samples[3].cpu);
        oursWall.runs.push_back(samples[0].wall);
        oursWall.startups.push_back(samples[1].wall);
        theirsWall.runs.push_back(samples[2].wall);
        theirsWall.startups.push_back(samples[3].wall);
    }
    state.counters["inproc_ms"] = *std::min_element(inProcess.begin(), inProcess.end());
    if (!compare || ours.runs.empty()) {
        std::fprintf(stderr, "bench_lua: lua5.1 or the script runner could not run %s; no ratio reported\n",
                     path.c_str());
        return;
    }
    state.counters["ours_ms"] = ours.best();
    state.counters["ours_med_ms"] = ours.med();
    state.counters["lua51_ms"] = theirs.best();
    state.counters["lua51_med_ms"] = theirs.med();
    state.counters["ratio"] = ours.best() / theirs.best();
    state.counters["ratio_med"] = ours.med() / theirs.med();
    state.counters["ratio_wall"] = oursWall.best() / theirsWall.best();
    figures[name] = {ours.best(), ours.med(), theirs.best(), theirs.med()};
}

// The whole set: sums of the best and of the median times, and the worst single script by
// each statistic.
void printWholeSet() {
    if (figures.empty()) return;
    double ours = 0, oursMed = 0, lua51 = 0, lua51Med = 0, worst = 0, worstMed = 0;
    std::string worstName, worstMedName;
    for (const auto& [name, f] : figures) {
        ours += f.ours;
        oursMed += f.oursMed;
        lua51 += f.lua51;
        lua51Med += f.lua51Med;
        if (f.ours / f.lua51 > worst) {
            worst = f.ours / f.lua51;
            worstName = name;
        }
        if (f.oursMed / f.lua51Med > worstMed) {
            worstMed = f.oursMed / f.lua51Med;
            worstMedName = name;
        }
    }
    std::printf(
        "Whole set (%zu scripts): ratio %.3f, ratio_med %.3f; highest script ratio %.3f (%s), "
        "highest ratio_med %.3f (%s)\n",
        figures.size(), ours / lua51, oursMed / lua51Med, worst, worstName.c_str(), worstMed, worstMedName.c_str());
}

}  // namespace

BENCHMARK_CAPTURE(BM_Script, calls, "calls")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, smallcalls, "smallcalls")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, methods, "methods")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, typemethods, "typemethods")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, loops, "loops")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, iterators, "iterators")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, tables, "tables")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, construct, "construct")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, closures, "closures")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, strings, "strings")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, patterns, "patterns")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, coroutines, "coroutines")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, bigarray, "bigarray")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, newkeys, "newkeys")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, strbuild, "strbuild")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, arith, "arith")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == kRunScript) return runScriptMain(argv[2]);
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    selfPath = n > 0 ? std::string(self, size_t(n)) : std::string(argv[0]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Every run of both interpreters on one processor (the children inherit it): on a virtual
    // machine some processors run a program far slower than others (one here took 1.75 times as
    // long on two of its eight), and a run that landed there would count against its side.
    const int cpu = sched_getcpu();
    cpu_set_t one;
    CPU_ZERO(&one);
    if (cpu >= 0) CPU_SET(cpu, &one);
    if (cpu < 0 || sched_setaffinity(0, sizeof one, &one) != 0)
        std::fprintf(stderr, "bench_lua: runs not held to one processor; the medians may spread\n");
    benchmark::RunSpecifiedBenchmarks();
    printWholeSet();
    benchmark::Shutdown();
    return 0;
}
