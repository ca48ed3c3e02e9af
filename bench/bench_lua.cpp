// Script runtime benchmark: runs a fixed set of scripts through the VM and, in the same run,
// times Debian's lua5.1 on the same scripts. The counter "ratio" is our time over lua5.1's
// (below 1 means faster); "lua51_ms" and "ours_ms" are the times of one run of the script.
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

// One complete run in a fresh state; false with the message on failure.
bool runOurs(const std::string& source, const std::string& chunkname, std::string& error) {
  lua_State* L = lua_open();
  luaopen_base(L);
  luaopen_table(L);
  luaopen_string(L);
  luaopen_math(L);
  lua_register(L, "print", discard);  // the scripts print one checksum line
  lua_settop(L, 0);
  bool ok = luaL_loadbuffer(L, source.data(), source.size(), chunkname.c_str()) == 0 &&
            lua_pcall(L, 0, 0, 0) == 0;
  if (!ok) error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
  lua_close(L);
  return ok;
}

// Wall time of `lua5.1 args...` with its output discarded; negative when it cannot run.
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

// Best of a few runs, less the interpreter's start-up time.
double lua51Millis(const std::string& script) {
  static double startup = -2;
  if (startup == -2) {
    startup = 1e9;
    for (int i = 0; i < 5; i++) startup = std::min(startup, timeLua51(""));
  }
  if (startup < 0) return -1;
  double best = 1e9;
  for (int i = 0; i < 3; i++) {
    double t = timeLua51(script);
    if (t < 0) return -1;
    best = std::min(best, t);
  }
  return std::max(best - startup, 0.001);
}

void BM_Script(benchmark::State& state, const char* name) {
  const std::string path = scriptPath(name);
  const std::string source = readFile(path);
  const std::string chunkname = std::string("@") + name + ".lua";
  std::string error;
  double ours = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    if (!runOurs(source, chunkname, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    ours += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  ours /= double(state.iterations());
  state.counters["ours_ms"] = ours;
  const double theirs = lua51Millis(path);
  if (theirs > 0) {
    state.counters["lua51_ms"] = theirs;
    state.counters["ratio"] = ours / theirs;
  } else {
    std::fprintf(stderr, "bench_lua: lua5.1 could not run %s; no ratio reported\n", path.c_str());
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_Script, calls, "calls")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, loops, "loops")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, tables, "tables")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, strings, "strings")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, patterns, "patterns")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, closures, "closures")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Script, methods, "methods")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
