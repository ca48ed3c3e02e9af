#!/usr/bin/env bash
# Feeds tools/check-leftovers.sh small checkouts: a clean one (with an
# untracked leftover) must pass, and each tracked leftover must fail, named.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/tools/check-leftovers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# A checkout with a tracked source file and an untracked leftover.
clean_checkout() {
  git init -q "$1"
  mkdir -p "$1/src"
  echo 'int main() {}' > "$1/src/main.cpp"
  echo 'old' > "$1/src/main.cpp.orig"
  git -C "$1" add src/main.cpp
}

clean_checkout "$work/clean"
if out="$(bash "$check" "$work/clean" 2>&1)"; then
  echo "ok   clean"
else
  echo "FAIL clean: the check failed on a clean checkout:"
  echo "$out"
  failures=$((failures + 1))
fi

for leftover in src/main.cpp.orig src/main.cpp.rej src/deep/main.cpp~ notes.md~; do
  name="$work/${leftover//\//_}"
  clean_checkout "$name"
  mkdir -p "$(dirname "$name/$leftover")"
  echo 'old' > "$name/$leftover"
  git -C "$name" add -f "$leftover"
  out="$(bash "$check" "$name" 2>&1)"
  rc=$?
  if [ $rc -ne 0 ] && grep -qxF "$leftover" <<< "$out"; then
    echo "ok   $leftover"
  else
    echo "FAIL $leftover: expected a failure naming it, got (exit $rc):"
    echo "$out"
    failures=$((failures + 1))
  fi
done

if [ $failures -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "every case behaved"
