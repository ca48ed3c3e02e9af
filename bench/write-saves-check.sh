#!/bin/sh
# bench_dense_garden --write-saves to a folder that is not there: the
# program says the gardens were not written, and why, prints no success
# line, and ends with status 1.
# Usage: write-saves-check.sh BENCH_PROGRAM
set -u
missing="${TMPDIR:-/tmp}/no-such-folder-$$/gardens"
out=$("$1" --write-saves="$missing" 2>&1)
status=$?
echo "$out"
[ "$status" -eq 1 ] || { echo "FAIL: status $status, not 1"; exit 1; }
echo "$out" | grep -q "flowers in" && { echo "FAIL: a success line for gardens not written"; exit 1; }
echo "$out" | grep -q "$missing/dense.sav could not be written: No such file or directory" ||
  { echo "FAIL: no reason given"; exit 1; }
[ -e "$missing" ] && { echo "FAIL: $missing was made"; exit 1; }
echo "1 passed, 0 failed"
