#!/usr/bin/env bash
# Sets up a Debian 12 machine for building, builds, and then either starts
# the game (./build.sh play) or runs every test (./build.sh test: the smoke
# test on an X server, the fuzz targets, then CTest).
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 mesa-utils
  libpng-dev libjpeg62-turbo-dev libopenjp2-7-dev zlib1g-dev
  libogg-dev libvorbis-dev libsqlite3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev lua5.1 xdg-utils ccache
  xvfb x11-apps imagemagick xdotool
  libfreetype-dev fonts-dejavu-core
  libcairo2-dev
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

build() {
  local args=(-S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
  cmake "${args[@]}"
  cmake --build build -j "$(nproc)"
}

# libFuzzer targets (tests/fuzz) in their own clang build with address checks.
# Each target first replays its kept inputs (tests/fuzz/corpus/<target>: inputs that once
# found a fault), then fuzzes from a fixed seed for at most FUZZ_RUNS inputs or FUZZ_SECONDS
# seconds, whichever ends first. The fixed seed keeps runs alike from machine to machine
# (not identical: addresses differ from run to run). For a longer search, raise both or set
# FUZZ_SEED to another number.
fuzz() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVERDALUNE_FUZZ=ON -DVERDALUNE_BENCH=OFF
  local targets=()
  for src in tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
  cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"
  # The targets run side by side, one per core.
  local failed=0
  for t in "${targets[@]}"; do
    fuzz_one "$t" &
    while (( $(jobs -rp | wc -l) >= $(nproc) )); do wait -n || failed=1; done
  done
  while (( $(jobs -rp | wc -l) > 0 )); do wait -n || failed=1; done
  return "$failed"
}

fuzz_one() {
  local t="$1" kept="tests/fuzz/corpus/$1" work="build-fuzz/corpus/$1"
  rm -rf "$work"
  mkdir -p "$work" "$kept"
  echo "Fuzzing $t (seed ${FUZZ_SEED:-1}, ${FUZZ_RUNS:-200000} inputs or ${FUZZ_SECONDS:-30} s)"
  build-fuzz/bin/"$t" -seed="${FUZZ_SEED:-1}" -runs="${FUZZ_RUNS:-200000}" \
    -max_total_time="${FUZZ_SECONDS:-30}" -timeout=20 -rss_limit_mb=4096 -print_final_stats=0 \
    -artifact_prefix="build-fuzz/$t-" "$work" "$kept" 2> "build-fuzz/$t.log" \
    || { tail -50 "build-fuzz/$t.log"; echo "$t: fuzzing found a fault"; return 1; }
}

mode="${1:-play}"
install_missing
case "$mode" in
  play)
    build
    shift || true
    exec build/bin/verdalune "$@"
    ;;
  test)
    tools/check-layers.sh
    build
    tools/xvfb-smoke.sh build
    fuzz
    cd build
    ctest --output-on-failure -j "$(nproc)" --timeout 600
    ;;
  fuzz)
    fuzz
    ;;
  smoke)
    build
    tools/xvfb-smoke.sh build
    ;;
  build)
    build
    ;;
  *)
    echo "usage: $0 [play|test|build|fuzz|smoke]" >&2
    exit 2
    ;;
esac
