#!/usr/bin/env bash
# Times the test command as a new machine meets it: a fresh clone of this checkout's HEAD in a
# fixed scratch folder, `./build.sh test` held to CORES processors (default 2: the first two), with
# an empty ccache folder unless WARM=1 (then the usual cache). It prints build.sh's stage table
# (wall and processor time per stage), the load average before and after, and keeps the clone
# and its log when the run fails.
#
# Usage: tools/measure-test.sh            two cores, cold cache
#        CORES=8 WARM=1 tools/measure-test.sh
#        CPUS=6,7 tools/measure-test.sh   these processors (a list for taskset), cold cache
set -euo pipefail
cd "$(dirname "$0")/.."

CORES="${CORES:-2}"
CPUS="${CPUS:-0-$((CORES - 1))}"
# One fixed folder: the unity builds' generated sources include their files by absolute path, so
# ccache finds a warm run's objects only for a checkout at the same place (as a CI workspace is).
ROOT="${TMPDIR:-/tmp}/verdalune-measure"
rm -rf "$ROOT"
mkdir -p "$ROOT"
git clone -q --no-hardlinks . "$ROOT/clone"
git -C "$ROOT/clone" checkout -q "$(git rev-parse HEAD)"
if [ "${WARM:-0}" != 1 ]; then
  mkdir -p "$ROOT/ccache"
  export CCACHE_DIR="$ROOT/ccache"
fi
echo "measure-test: $ROOT/clone on processors $CPUS, ccache ${CCACHE_DIR:-as configured}"
echo "measure-test: load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
rc=0
(cd "$ROOT/clone" && taskset -c "$CPUS" ./build.sh test) > "$ROOT/log" 2>&1 || rc=$?
# The stage table is the end of the log.
sed -n '/^stage (/,$p' "$ROOT/log"
if [ "$rc" = 0 ]; then
  rm -rf "$ROOT"
  echo "measure-test: passed"
else
  echo "measure-test: FAILED (status $rc); the clone and its log stay in $ROOT" >&2
fi
exit "$rc"
