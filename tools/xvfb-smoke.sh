#!/usr/bin/env bash
# Smoke test of the built program on an X server, as a desktop player runs it:
# Xvfb with SDL's x11 video driver. It checks that the program
#   - starts and reaches its main loop,
#   - idles at low CPU (under IDLE_LIMIT percent of one core, default 20, over
#     the quietest IDLE_SECONDS of its first SETTLE_SECONDS),
#   - ends within 2 seconds of SIGTERM with exit status 0,
#   - writes no error line to its log,
# and leaves a screenshot of the X screen in the build folder
# (xvfb-smoke.xwd, and xvfb-smoke.png when ImageMagick's convert exists).
#
# Usage: tools/xvfb-smoke.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD="${1:-build}"
EXE="$BUILD/bin/verdalune"
IDLE_LIMIT="${IDLE_LIMIT:-20}"
IDLE_SECONDS=3
START_TIMEOUT=40

fail() {
  echo "xvfb-smoke: FAILED: $*" >&2
  if [ -n "${LOG:-}" ] && [ -f "$LOG" ]; then
    echo "--- program log ---" >&2
    cat "$LOG" >&2
    echo >&2
  fi
  if [ -n "${WORK:-}" ] && [ -s "$WORK/stderr.txt" ]; then
    echo "--- program standard error ---" >&2
    cat "$WORK/stderr.txt" >&2
  fi
  exit 1
}

[ -x "$EXE" ] || fail "$EXE is missing; build first"
command -v Xvfb > /dev/null || fail "Xvfb is not installed (Debian package xvfb)"

WORK="$(mktemp -d "${TMPDIR:-/tmp}/verdalune-xvfb-XXXXXX")"
XVFB_PID=""
GAME_PID=""
cleanup() {
  # Only the two processes started here, by their ids.
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2> /dev/null; then kill -KILL "$GAME_PID" 2> /dev/null || true; fi
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2> /dev/null; then kill -TERM "$XVFB_PID" 2> /dev/null || true; fi
  wait 2> /dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

. tools/xvfb-session.sh
xvfb_fresh_home
# A white root window makes the game's window stand out in the screenshot.
xvfb_start -wr

# The program, with the termination signals at their default action whatever
# this shell inherited, on the x11 driver and without a sound device.
env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$EXE" > "$WORK/stdout.txt" 2> "$WORK/stderr.txt" &
GAME_PID=$!

for _ in $(seq 1 $((START_TIMEOUT * 10))); do
  grep -q "GameMain: pumping" "$LOG" 2> /dev/null && break
  kill -0 "$GAME_PID" 2> /dev/null || fail "the program ended during start-up"
  sleep 0.1
done
grep -q "GameMain: pumping" "$LOG" 2> /dev/null || fail "the main loop did not start within $START_TIMEOUT s"

# Idle CPU: user and system time of the whole process. The first seconds load
# the splash and then the main menu under the first-start dialog, which is work,
# not idling; so the process is sampled each second for SETTLE_SECONDS and the
# quietest IDLE_SECONDS in a row count. A program that never goes quiet (a busy
# loop, a frame drawn as fast as it can) still shows it in every window.
ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
HZ="$(getconf CLK_TCK)"
SETTLE_SECONDS=12
samples=("$(ticks)")
stamps=("$(date +%s%N)")
for _ in $(seq 1 "$SETTLE_SECONDS"); do
  sleep 1
  kill -0 "$GAME_PID" 2> /dev/null || fail "the program ended while idling"
  samples+=("$(ticks)")
  stamps+=("$(date +%s%N)")
done
percent=""
for ((i = 0; i + IDLE_SECONDS <= SETTLE_SECONDS; i++)); do
  j=$((i + IDLE_SECONDS))
  p="$(awk -v t=$((samples[j] - samples[i])) -v hz="$HZ" -v ns=$((stamps[j] - stamps[i])) \
    'BEGIN { printf "%.1f", 100 * (t / hz) / (ns / 1e9) }')"
  if [ -z "$percent" ] || awk -v a="$p" -v b="$percent" 'BEGIN { exit !(a < b) }'; then percent="$p"; fi
done
echo "xvfb-smoke: idle CPU ${percent}% of one core over ${IDLE_SECONDS} s (limit ${IDLE_LIMIT}%)"

# The screenshot, for checks of what is drawn.
if command -v xwd > /dev/null; then
  xwd -root -silent -display "$DISPLAY" -out "$BUILD/xvfb-smoke.xwd" || fail "xwd could not take the screenshot"
  if command -v convert > /dev/null; then
    convert "xwd:$BUILD/xvfb-smoke.xwd" "$BUILD/xvfb-smoke.png" || fail "convert could not write the PNG"
  fi
  echo "xvfb-smoke: screenshot in $BUILD/xvfb-smoke.xwd"
else
  echo "xvfb-smoke: xwd is not installed (Debian package x11-apps): no screenshot"
fi

awk -v p="$percent" -v l="$IDLE_LIMIT" 'BEGIN { exit !(p < l) }' || fail "idle CPU ${percent}% is not under ${IDLE_LIMIT}%"

# SIGTERM ends it cleanly within 2 seconds.
kill -TERM "$GAME_PID"
for _ in $(seq 1 20); do
  kill -0 "$GAME_PID" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$GAME_PID" 2> /dev/null; then fail "still running 2 s after SIGTERM"; fi
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
grep -q "GameMain: quit." "$LOG" || fail "the main loop did not end through its quit event"
if grep -iE "error|fail" "$LOG" > "$WORK/errors.txt"; then
  fail "error lines in the log: $(cat "$WORK/errors.txt")"
fi
echo "xvfb-smoke: passed (idle ${percent}%, clean exit on SIGTERM)"
