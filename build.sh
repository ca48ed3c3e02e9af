#!/usr/bin/env bash
# Sets up a Debian 12 machine for building, builds, and then either starts
# the game (./build.sh play) or runs every test (./build.sh test: the style
# and layer checks, the smoke test on an X server, the fuzz targets and the
# unit tests of the Lua host, the window toolkit and the garden under clang's
# address and undefined-behaviour checks, then CTest; a table of each stage's
# time ends the run). ./build.sh asan runs every test under those checks;
# ./build.sh tsan runs the threaded tests with clang's thread checks.
set -euo pipefail
cd "$(dirname "$0")"

# Stage times: `stage <name> <command...>` runs one stage of the run and notes its wall time
# and the processor time (user + system) its processes used; the run prints them as a table
# when it ends, failed or not. Processor time is the guide on a busy machine: it hardly
# depends on the load, and on N idle cores a parallel stage takes about CPU / N of wall time.
STAGES=()
CLK_TCK="$(getconf CLK_TCK)"
RUN_START="$EPOCHREALTIME"

children_ticks() {
  # utime, stime, cutime, cstime of this shell (fields 14 to 17 of /proc/self/stat); the
  # processes a stage starts count here once they are waited for.
  local stat
  stat="$(< /proc/$$/stat)"
  stat="${stat##*) }"
  local f=($stat)
  echo $((f[11] + f[12] + f[13] + f[14]))
}

stage() {
  local name="$1" rc=0
  shift
  local t0="$EPOCHREALTIME" c0
  c0="$(children_ticks)"
  # Run apart and waited for: a command run as "cmd || ..." would lose set -e inside it.
  "$@" &
  wait $! || rc=$?
  local c1
  c1="$(children_ticks)"
  STAGES+=("$name|$t0|$EPOCHREALTIME|$((c1 - c0))|$rc")
  return "$rc"
}

usecs() { local t="${1/./}"; echo $((10#$t)); }
tenths() { printf '%d.%d' $(($1 / 10)) $(($1 % 10)); }

print_stages() {
  ((${#STAGES[@]})) || return 0
  local total_cpu=0 row name t0 t1 ticks rc now
  now="$EPOCHREALTIME"
  {
    echo
    printf '%-30s %8s %8s\n' "stage ($(nproc) cores)" "wall s" "cpu s"
    for row in "${STAGES[@]}"; do
      IFS='|' read -r name t0 t1 ticks rc <<< "$row"
      total_cpu=$((total_cpu + ticks))
      printf '%-30s %8s %8s %s\n' "$name" "$(tenths $((($(usecs "$t1") - $(usecs "$t0")) / 100000)))" \
        "$(tenths $((ticks * 10 / CLK_TCK)))" "$([ "$rc" = 0 ] || echo "FAILED (status $rc)")"
    done
    printf '%-30s %8s %8s\n' "whole run" "$(tenths $((($(usecs "$now") - $(usecs "$RUN_START")) / 100000)))" \
      "$(tenths $((total_cpu * 10 / CLK_TCK)))"
    printf 'load average at the end: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
  } >&2
}

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 mesa-utils
  libpng-dev libjpeg62-turbo-dev libopenjp2-7-dev zlib1g-dev
  libogg-dev libvorbis-dev libsqlite3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format lua5.1 xdg-utils ccache python3
  xvfb x11-apps imagemagick xdotool
  libfreetype-dev fonts-dejavu-core
  libcairo2-dev
  openssl
  # The desktop's secret store (libsecret's headers), and a keyring daemon
  # on a private bus for its test.
  libsecret-1-dev dbus-daemon gnome-keyring
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# CI (which sets CI=true) holds our own code to 0 warnings; elsewhere a newer
# compiler's new warnings do not stop a player's build.
werror() { [ "${CI:-}" = true ] && echo ON || echo OFF; }

# ccache keeps compiled objects between runs and between checkouts: paths under the checkout
# are hashed relative to it, and the working folder is left out, so a fresh clone elsewhere
# (CI's) finds what another clone compiled. Settings of ccache's own config still apply.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# The libraries whose unit tests the test command runs under the sanitizers (the garden's:
# world, inhabitants, interface; the engine's Lua host and window toolkit). Their test programs
# are built in build-san/ only; build/ makes them on request (cmake --build build --target
# test_verdalune_world), so they are not compiled twice. The longest-running come first: their
# shards start first, and the short ones at the end keep every core busy until the last ends.
SAN_TESTS=(verdalune_world verdalune_inhabitants verdalune_interface cindrel_ui cindrel_script)

# Both build folders are unity builds: each library and test program compiles its files
# UNITY_BATCH at a time as one unit, so the headers they share (the standard library's,
# GoogleTest's, the engine's) are parsed once per batch instead of once per file; parsing is
# most of a file's compile. UNITY_BATCH=0 compiles file by file (the quicker rebuild after a
# one-file change while working on a library).
UNITY=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE="${UNITY_BATCH:-8}")
[ "${UNITY_BATCH:-8}" = 0 ] && UNITY=(-DCMAKE_UNITY_BUILD=OFF)

# build/ is optimised with line tables only (-g1): it is what the game runs, and a crash
# report names file and line from them, while full debug information made up a third of
# the compile time and most of the link time. For a debugger, configure a folder of
# your own with -DCMAKE_BUILD_TYPE=RelWithDebInfo. The test programs' own sources (test bodies
# and fixtures, not the code they test) compile at -Og: in half the time of -O2, with the same
# warnings.
configure() {
  local IFS=';'
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -g1 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -g1 -DNDEBUG" -DVERDALUNE_WERROR="$(werror)" -DVERDALUNE_TEST_COMPILE_OPTIONS=-Og \
    -DVERDALUNE_TESTS_NOT_IN_ALL="${SAN_TESTS[*]}" "${UNITY[@]}"
}

build() {
  configure
  cmake --build build -j "$(nproc)"
}

# Every test of build/. The GoogleTest programs run in a few shards each (see run_shards), the
# other tests (scripts, checks, the end-to-end runs on Xvfb, which carry no label) through
# CTest. The test programs of SAN_TESTS are not built there (they ran under the checks).
# `ctest --test-dir build -R <name>` still runs any single test on its own.
main_tests() {
  local programs=() p failed=0
  for p in build/bin/test_*; do
    [ -x "$p" ] || continue
    [[ " ${SAN_TESTS[*]/#/test_} " == *" ${p##*/} "* ]] && continue
    programs+=("${p##*/}")
  done
  run_shards build "" "${programs[@]}" || failed=1
  local IFS='|'
  ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600 -LE . \
    -E "^test_(${SAN_TESTS[*]})_NOT_BUILT\$" || failed=1
  return "$failed"
}

# The generators and the content they make from the recipes under art/ and sound/.
build_content() { cmake --build build -j "$(nproc)" --target artgen_content soundgen_content; }

# Every C and C++ file of the checkout must be as .clang-format lays it out
# (the Lua runtime has a .clang-format of its own, which clang-format finds),
# and no leftover of a merge or an editor (*.orig, *.rej, *~) may be tracked.
check_format() {
  local files=()
  if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    tools/check-leftovers.sh >&2 || return 1
    while IFS= read -r -d '' f; do [ -f "$f" ] && files+=("$f"); done \
      < <(git ls-files -z --cached --others --exclude-standard -- '*.h' '*.cpp' '*.c')
  else
    while IFS= read -r -d '' f; do files+=("$f"); done \
      < <(find . -path './build*' -prune -o \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print0)
  fi
  if ! printf '%s\0' "${files[@]}" | xargs -0 -n 64 clang-format --dry-run -Werror; then
    echo "These files differ from .clang-format; run clang-format -i on them." >&2
    return 1
  fi
}

# The sanitizer build, build-san/: clang with address and undefined-behaviour checks and
# libFuzzer's coverage, at -O1 with line tables for the reports. One compile of the engine and
# the game serves both the fuzz targets and the unit tests run under the checks. The test
# programs' own sources (the test bodies and fixtures, not the code they test) keep both checks
# but compile at -O0 and without the fuzzer's coverage, which nothing fuzzes: optimising them
# under the checks took four times as long as compiling them, most of this build's time, for a
# few per cent of the tests' run time.
san_configure() {
  CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELEASE="-O1 -gline-tables-only -DNDEBUG" \
    -DVERDALUNE_TEST_COMPILE_OPTIONS="-O0;-fno-sanitize=fuzzer-no-link" \
    -DVERDALUNE_FUZZ=ON -DVERDALUNE_BENCH=OFF -DVERDALUNE_WERROR="$(werror)" "${UNITY[@]}"
}

# The fuzz targets and the test programs of SAN_TESTS (all test programs with "all").
san_build() {
  local targets
  mapfile -t targets < <(fuzz_targets)
  if [ "${1:-}" = all ]; then
    targets+=(all)
  else
    for l in "${SAN_TESTS[@]}"; do targets+=("test_$l"); done
  fi
  cmake --build build-san -j "$(nproc)" --target "${targets[@]}"
}

# Runs a command of build-san/ under the checks; any finding, a leak included, fails it.
san_env() {
  # Mesa's EGL library and software driver stay loaded for the whole run: SDL
  # unloads them when it closes its display, and what they still held then
  # shows as leaks with no stack to name them.
  local keep=(libEGL_mesa.so.0)
  local driver="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
  [ -f "$driver" ] && keep+=("$driver")
  LD_PRELOAD="${keep[*]}" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_init_order=1:detect_leaks=1}" \
    LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan-suppressions.txt}" \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
    "$@"
}

# Every test of build-san/ through CTest, one process per test.
san_ctest() { san_env ctest --test-dir build-san --output-on-failure -j "$(nproc)" --timeout 1800 "$@"; }

# Runs GoogleTest programs of <folder>/bin in shards (GoogleTest's GTEST_SHARD_INDEX), many tests
# to a process: one process per test, as CTest runs them, spends more processor time starting
# programs (the checked ones take 0.5 s each) than most tests take. Every machine cuts each program
# into the same TEST_SHARDS shards (4 unless set) and runs each shard's tests in the same shuffled
# order (GTEST_SHUFFLE with the seed test_seed prints), whatever its core count; only the number of
# shards at a time follows the cores. So a test that leaves state behind for a later test of its
# process (a key held, a setting, a file) fails alike on a laptop and on CI, and the order changes
# from commit to commit. <runner> (a function, or "") runs each shard. Each shard's output goes to
# <folder>/test-shards/; a failed shard's end is printed, with the failed tests' names and the
# command that runs that shard again.
TEST_SHARDS="${TEST_SHARDS:-4}"

# The shuffle's seed: TEST_SEED when set, else one derived from the checked-out commit (1 to
# 99999; 0 would ask GoogleTest for a seed from the clock), 1 outside a git checkout.
test_seed() {
  local head
  if [ -n "${TEST_SEED:-}" ]; then
    echo "$TEST_SEED"
  elif head="$(git rev-parse --short=7 HEAD 2> /dev/null)"; then
    echo $((16#$head % 99999 + 1))
  else
    echo 1
  fi
}

run_shards() {
  local folder="$1" runner="$2" failed=0 p i seed
  shift 2
  seed="$(test_seed)"
  echo "$folder: each GoogleTest program in $TEST_SHARDS shards, shuffled with seed $seed" \
    "(TEST_SEED=$seed TEST_SHARDS=$TEST_SHARDS repeat this run)"
  rm -rf "$folder/test-shards"
  mkdir -p "$folder/test-shards"
  for p in "$@"; do
    for ((i = 0; i < TEST_SHARDS; i++)); do
      run_shard "$folder" "$runner" "$p" "$i" "$TEST_SHARDS" "$seed" &
      while (($(jobs -rp | wc -l) >= $(nproc))); do wait -n || failed=1; done
    done
  done
  while (($(jobs -rp | wc -l) > 0)); do wait -n || failed=1; done
  return "$failed"
}

run_shard() {
  local folder="$1" runner="$2" log="$1/test-shards/$3-$4.log"
  GTEST_SHARD_INDEX="$4" GTEST_TOTAL_SHARDS="$5" GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="$6" GTEST_BRIEF=1 \
    $runner timeout 1800 "$folder/bin/$3" > "$log" 2>&1 && return 0
  tail -200 "$log"
  echo "$3 (shard $4 of $5, seed $6) failed; its output: $log"
  local under=""
  [ -z "$runner" ] || under=" under the settings of $runner (build.sh)"
  echo "Run that shard again$under with:"
  echo "  GTEST_SHARD_INDEX=$4 GTEST_TOTAL_SHARDS=$5 GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$6 $folder/bin/$3"
  echo "Run one test on its own with: ctest --test-dir $folder -R '<Suite.Test>' --output-on-failure"
  return 1
}

# The unit tests of SAN_TESTS under the checks (any finding, a leak included, fails a shard).
# The content the generators made in build/ (the same recipe gives the same bytes) serves
# here too, linked in, so the tests that read it see the game's own art.
san_tests() {
  [ -d build/bin/assets ] && cp -rln build/bin/assets/. build-san/bin/assets/
  run_shards build-san san_env "${SAN_TESTS[@]/#/test_}"
}

# Every unit test in build-san/ under the checks.
asan() {
  san_configure
  san_build all
  san_ctest
}

# libFuzzer targets (tests/fuzz), built in build-san/.
# Each target first replays its kept inputs (tests/fuzz/corpus/<target>: inputs that once
# found a fault), then fuzzes from a fixed seed for at most FUZZ_RUNS inputs or FUZZ_SECONDS
# seconds, whichever ends first. The fixed seed keeps runs alike from machine to machine
# (not identical: addresses differ from run to run). For a longer search, raise both or set
# FUZZ_SEED to another number. FUZZ_SECONDS defaults to a share of a budget of about two
# minutes of wall time for all targets, one per core: 30 s each on 8 cores, 16 s on 2.
fuzz_targets() { for src in tests/fuzz/fuzz_*.cpp; do basename "$src" .cpp; done; }

fuzz() {
  san_configure
  san_build
  fuzz_run
}

fuzz_run() {
  local targets
  mapfile -t targets < <(fuzz_targets)
  # The targets run side by side, one per core.
  local failed=0 cores
  cores="$(nproc)"
  local share=$((120 * cores / ${#targets[@]}))
  export FUZZ_SECONDS="${FUZZ_SECONDS:-$((share < 10 ? 10 : share > 30 ? 30 : share))}"
  for t in "${targets[@]}"; do
    fuzz_one "$t" &
    while (( $(jobs -rp | wc -l) >= $(nproc) )); do wait -n || failed=1; done
  done
  while (( $(jobs -rp | wc -l) > 0 )); do wait -n || failed=1; done
  return "$failed"
}

fuzz_one() {
  local t="$1" kept="tests/fuzz/corpus/$1" work="build-san/corpus/$1"
  rm -rf "$work"
  mkdir -p "$work" "$kept"
  echo "Fuzzing $t (seed ${FUZZ_SEED:-1}, ${FUZZ_RUNS:-200000} inputs or ${FUZZ_SECONDS:-30} s)"
  build-san/bin/"$t" -seed="${FUZZ_SEED:-1}" -runs="${FUZZ_RUNS:-200000}" \
    -max_total_time="${FUZZ_SECONDS:-30}" -timeout=20 -rss_limit_mb=4096 -print_final_stats=0 \
    -artifact_prefix="build-san/$t-" "$work" "$kept" 2> "build-san/$t.log" \
    || { tail -50 "build-san/$t.log"; echo "$t: fuzzing found a fault"; return 1; }
}

# The threaded tests (sound mixer, sound manager and streams, threads and locks,
# HTTP workers, hiscore requests, the exit upload) in build-tsan/, built by clang
# with thread checks. Slow and not part of the test command; run it after
# changing code that threads share.
tsan() {
  local runs=(
    "test_platform_dsound:*"
    "test_platform_win32:Win32Handles.*:Win32Sync.*"
    "test_cindrel_media:SoundManagerTest.*:SoundStreamTest.*:SoundSpooler.*"
    "test_cindrel_services:SimpleHttp.*:HiscoresTest.*:ExitStatisticsTest.*"
    "test_cindrel_app:SoundLink.*"
  )
  local targets=()
  for r in "${runs[@]}"; do targets+=("${r%%:*}"); done
  CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVERDALUNE_BENCH=OFF -DVERDALUNE_SANITIZE=thread -DVERDALUNE_WERROR="$(werror)"
  cmake --build build-tsan -j "$(nproc)" --target "${targets[@]}"
  # The single-instance test forks a second copy of a threaded program, which
  # the thread checker refuses unless told to let the copy start threads.
  local failed=0
  for r in "${runs[@]}"; do
    TSAN_OPTIONS="${TSAN_OPTIONS:-second_deadlock_stack=1:die_after_fork=0}" \
      build-tsan/bin/"${r%%:*}" --gtest_filter="${r#*:}" || failed=1
  done
  return "$failed"
}

mode="${1:-play}"
stage "apt (missing packages)" install_missing
case "$mode" in
  play)
    build
    shift || true
    exec build/bin/verdalune "$@"
    ;;
  test)
    trap print_stages EXIT
    stage "format check" check_format
    stage "layer check" tools/check-layers.sh
    stage "configure" configure
    stage "content (generators, recipes)" build_content
    stage "build" cmake --build build -j "$(nproc)"
    stage "smoke on Xvfb" tools/xvfb-smoke.sh build
    stage "sanitizer configure" san_configure
    stage "sanitizer build" san_build
    stage "fuzz run" fuzz_run
    stage "unit tests under the checks" san_tests
    stage "unit tests and checks (build/)" main_tests
    ;;
  fuzz)
    fuzz
    ;;
  asan)
    asan
    ;;
  tsan)
    tsan
    ;;

  smoke)
    build
    tools/xvfb-smoke.sh build
    ;;
  build)
    build
    ;;
  *)
    echo "usage: $0 [play|test|build|fuzz|smoke|asan|tsan]" >&2
    exit 2
    ;;
esac
