#!/bin/bash
# The animated main menu's processor time as a player meets it: Xvfb at
# 1024x768, SDL's x11 driver, the game in a window (Alt+Enter after the first
# start), a new gardener made so the menu runs without its dialog, the
# pointer over the menu, the settings as shipped (vsync on). Over SECONDS of
# the running menu it reports the process's CPU (user + system, all threads,
# as % of one core), the frames presented per second and the CPU per frame.
# Given a second build folder, the two builds run alternately ROUNDS times
# each in the one run and the medians are compared (new / old).
#
# Usage: bench/menu-cpu.sh BIN_DIR [OLD_BIN_DIR] [ROUNDS]
#   BIN_DIR holds verdalune and libbench_startup_hook.so (build/bin).
#   MENU_SECONDS (default 10) sets the sampled time.
# Needs Xvfb and xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."
NEW="$(cd "$1" && pwd)"
OLD="${2:+$(cd "$2" && pwd)}"
ROUNDS="${3:-3}"
SAMPLE="${MENU_SECONDS:-10}"
HOOK="$NEW/libbench_startup_hook.so"
[ -f "$HOOK" ] || { echo "menu-cpu: no $HOOK (build the bench_startup target)" >&2; exit 1; }
ROOT="$(mktemp -d)"
XVFB_PID=""
GAME_PID=""
fail() {
  echo "menu-cpu: $*" >&2
  exit 1
}
stop() {
  # Only the processes started here, by their ids.
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2> /dev/null; then kill -TERM "$GAME_PID" 2> /dev/null || true; fi
  sleep 1
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2> /dev/null; then kill -KILL "$GAME_PID" 2> /dev/null || true; fi
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2> /dev/null; then kill -TERM "$XVFB_PID" 2> /dev/null || true; fi
  wait 2> /dev/null || true
  GAME_PID=""
  XVFB_PID=""
}
trap 'stop; rm -rf "$ROOT"' EXIT
. tools/xvfb-session.sh

# One run of the build in $1: prints "cpu_percent fps cpu_ms_per_frame".
measure() {
  xvfb_start_counted_game "$1" "$HOOK"
  sleep 4
  xdotool key alt+Return
  sleep 3
  xdotool mousemove 500 400
  sleep 1
  xdotool type --delay 100 Mira
  xdotool key Return
  sleep 4
  xdotool mousemove 520 420
  sleep 2
  local t0 t1 f0 f1 n0 n1
  t0="$(awk '{print $14 + $15}' "/proc/$GAME_PID/stat")"
  f0="$(stat -c %s "$WORK/frames")"
  n0="$(date +%s%N)"
  sleep "$SAMPLE"
  t1="$(awk '{print $14 + $15}' "/proc/$GAME_PID/stat")"
  f1="$(stat -c %s "$WORK/frames")"
  n1="$(date +%s%N)"
  stop
  awk -v t=$((t1 - t0)) -v f=$((f1 - f0)) -v hz="$(getconf CLK_TCK)" -v ns=$((n1 - n0)) \
    'BEGIN { s = ns / 1e9; c = t / hz; printf "%.1f %.1f %.2f\n", 100 * c / s, f / s, f ? 1000 * c / f : 0 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "menu-cpu: load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
: > "$ROOT/new.txt"
: > "$ROOT/old.txt"
for round in $(seq 1 "$ROUNDS"); do
  if [ -n "$OLD" ]; then
    r="$(measure "$OLD")"
    echo "old round $round: cpu ${r%% *}% fps $(echo "$r" | cut -d' ' -f2) cpu/frame ${r##* } ms"
    echo "$r" >> "$ROOT/old.txt"
  fi
  r="$(measure "$NEW")"
  echo "new round $round: cpu ${r%% *}% fps $(echo "$r" | cut -d' ' -f2) cpu/frame ${r##* } ms"
  echo "$r" >> "$ROOT/new.txt"
done
newMs="$(cut -d' ' -f3 "$ROOT/new.txt" | median)"
newCpu="$(cut -d' ' -f1 "$ROOT/new.txt" | median)"
echo "menu-cpu: new median cpu ${newCpu}% of a core, ${newMs} ms per frame"
if [ -n "$OLD" ]; then
  oldMs="$(cut -d' ' -f3 "$ROOT/old.txt" | median)"
  oldCpu="$(cut -d' ' -f1 "$ROOT/old.txt" | median)"
  echo "menu-cpu: old median cpu ${oldCpu}% of a core, ${oldMs} ms per frame"
  awk -v a="$newMs" -v b="$oldMs" 'BEGIN { printf "menu-cpu: ratio (new / old, cpu per frame) %.3f\n", a / b }'
fi
echo "menu-cpu: load average after $(cut -d' ' -f1-3 /proc/loadavg)"
