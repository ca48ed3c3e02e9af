#!/bin/sh
# The check script on a folder holding one fault of each kind: it must fail
# and list exactly the faults of expected.txt.
# Usage: check-values-faults.sh <lua5.1> <check-values.lua> <fixture folder>
lua="$1"; script="$2"; dir="$3"
out=$("$lua" "$script" "$dir/keys.txt" "$dir")
rc=$?
if [ "$rc" -ne 1 ]; then
    echo "expected exit code 1, got $rc"
    exit 1
fi
printf '%s\n' "$out" | diff -u "$dir/expected.txt" -
