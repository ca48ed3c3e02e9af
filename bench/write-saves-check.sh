#!/bin/sh
# bench_dense_garden --write-saves to a folder that is not there, given as
# --write-saves=FOLDER and as --write-saves FOLDER: the program says the
# gardens were not written, and why, prints no success line, and ends with
# status 1. Without a folder it says one is needed and ends with status 2,
# running no benchmark.
# Usage: write-saves-check.sh BENCH_PROGRAM
set -u
missing="${TMPDIR:-/tmp}/no-such-folder-$$/gardens"
# Counts the cases, each failed once however many of its checks fail.
cases=0
failed=0
case_failed=0
fail() { echo "FAIL ($1): $2"; case_failed=1; }
done_case() { cases=$((cases + 1)); failed=$((failed + case_failed)); case_failed=0; }
for form in joined apart; do
  if [ "$form" = joined ]; then
    out=$("$1" --write-saves="$missing" 2>&1)
  else
    out=$("$1" --write-saves "$missing" 2>&1)
  fi
  status=$?
  echo "$out"
  [ "$status" -eq 1 ] || fail "$form" "status $status, not 1"
  echo "$out" | grep -q "flowers" && fail "$form" "a success line or a benchmark run for gardens not written"
  echo "$out" | grep -q "$missing/dense.sav could not be written: No such file or directory" ||
    fail "$form" "no reason given"
  [ -e "$missing" ] && fail "$form" "$missing was made"
  done_case
done
for form in "--write-saves" "--write-saves="; do
  out=$("$1" "$form" 2>&1)
  status=$?
  echo "$out"
  [ "$status" -eq 2 ] || fail "$form" "status $status, not 2"
  echo "$out" | grep -q "needs a folder" || fail "$form" "no word of the missing folder"
  echo "$out" | grep -q "flowers" && fail "$form" "the benchmark ran"
  done_case
done
echo "$((cases - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
