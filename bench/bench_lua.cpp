// Script runtime benchmark: runs a fixed set of scripts through the VM and, in the same run,
// times Debian's lua5.1 on the same scripts. The counter "ratio" is our best time over lua5.1's
// best (below 1 means faster), "ratio_med" the same for the medians; "ours_ms"/"lua51_ms" are the
// best times of one run of the script and "*_med_ms" the medians.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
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
  bool ok = luaL_loadbuffer(L, source.data(), source.size(), chunkname.c_str()) == 0 &&
            lua_pcall(L, 0, 0, 0) == 0;
  if (!ok) error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
  lua_close(L);
  millis = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return ok;
}

// Wall time of `lua5.1 script` (or `lua5.1 -e ""` for an empty script) with its output
// discarded; negative when it cannot run.
double timeLua51(const std::string& script) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string prog = "lua5.1";
  std::string arg1 = script.empty() ? "-e" : script;
  std::string arg2 = "";
  char* argv[] = {prog.data(), arg1.data(), script.empty() ? arg2.data() : nullptr, nullptr};
  pid_t pid;
  auto start = Clock::now();
  int rc = posix_spawnp(&pid, "lua5.1", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  auto end = Clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Both sides are sampled once per iteration, one right after the other, so a busy spell on the
// machine lands on both; the comparison uses the same statistic (best and median) on each side.
// lua5.1's script time is its run less the start-up of an empty run sampled alongside it.
void BM_Script(benchmark::State& state, const char* name) {
  const std::string path = scriptPath(name);
  const std::string source = readFile(path);
  const std::string chunkname = std::string("@") + name + ".lua";
  std::string error;
  std::vector<double> ours, theirs, startup;
  bool haveLua51 = true;
  for (auto _ : state) {
    double millis = 0;
    if (!runOurs(source, chunkname, error, millis)) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(millis / 1000.0);
    ours.push_back(millis);
    if (!haveLua51) continue;
    const double run = timeLua51(path);
    const double empty = timeLua51("");
    if (run < 0 || empty < 0) {
      haveLua51 = false;
      continue;
    }
    theirs.push_back(run);
    startup.push_back(empty);
  }
  const double oursBest = *std::min_element(ours.begin(), ours.end());
  const double oursMedian = median(ours);
  state.counters["ours_ms"] = oursBest;
  state.counters["ours_med_ms"] = oursMedian;
  if (!haveLua51 || theirs.empty()) {
    std::fprintf(stderr, "bench_lua: lua5.1 could not run %s; no ratio reported\n", path.c_str());
    return;
  }
  const double start = *std::min_element(startup.begin(), startup.end());
  const double theirsBest = std::max(*std::min_element(theirs.begin(), theirs.end()) - start, 0.001);
  const double theirsMedian = std::max(median(theirs) - start, 0.001);
  state.counters["lua51_ms"] = theirsBest;
  state.counters["lua51_med_ms"] = theirsMedian;
  state.counters["ratio"] = oursBest / theirsBest;
  state.counters["ratio_med"] = oursMedian / theirsMedian;
}

}  // namespace

BENCHMARK_CAPTURE(BM_Script, calls, "calls")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, loops, "loops")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, tables, "tables")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, strings, "strings")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, patterns, "patterns")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, closures, "closures")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_Script, methods, "methods")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

BENCHMARK_MAIN();
