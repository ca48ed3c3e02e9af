#!/bin/bash
# The garden as a player meets it, on Xvfb with SDL's x11 driver (the first
# start is full screen: the 800x600 picture scaled to the whole screen), a
# new gardener made, "Tend a Garden", the tutorial skipped, then a scripted
# round of play repeated (play_round below).
#
# Two modes:
#   memory BIN_DIR [MINUTES]  the resident memory (RSS, and its anonymous
#       part) of the main menu, of the garden 30 s after the tutorial is
#       skipped and then after every minute of play, up to MINUTES
#       (default 30), with the largest figure seen in the garden.
#   cpu BIN_DIR [ROUNDS]  the garden's process processor time (user + system,
#       all threads, % of one core) over one scripted minute (GARDEN_SECONDS)
#       and its frames per second; then, on the same screen, a minimal
#       program of ours (bench_garden_minimal) that presents an 800x600
#       textured picture scaled to the screen at the game's measured frame
#       rate for as long. Their ratio (game / minimal) is the figure; ROUNDS
#       (default 3) pairs are run and the medians compared.
# Both print the load average before and after.
#
# BIN_DIR holds verdalune, libbench_startup_hook.so and bench_garden_minimal
# (build/bin). GARDEN_SCREEN (default 1024x768) sets the screen.
# Needs Xvfb, xdotool and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
MODE="${1:-}"
[ "$MODE" = memory ] || [ "$MODE" = cpu ] || {
  echo "usage: bench/garden.sh memory|cpu BIN_DIR [MINUTES|ROUNDS]" >&2
  exit 2
}
BIN="$(cd "$2" && pwd)"
ARG="${3:-}"
SCREEN="${GARDEN_SCREEN:-1024x768}"
SAMPLE="${GARDEN_SECONDS:-60}"
HOOK="$BIN/libbench_startup_hook.so"
MINIMAL="$BIN/bench_garden_minimal"
[ -f "$HOOK" ] || { echo "garden: no $HOOK (build the bench_startup target)" >&2; exit 1; }
[ "$MODE" = memory ] || [ -x "$MINIMAL" ] || { echo "garden: no $MINIMAL (build bench_garden_minimal)" >&2; exit 1; }
ROOT="$(mktemp -d)"
XVFB_PID=""
GAME_PID=""
MIN_PID=""
fail() {
  echo "garden: $*" >&2
  exit 1
}
# Only the processes started here, by their ids.
end_pid() {
  if [ -n "$1" ] && kill -0 "$1" 2> /dev/null; then
    kill -TERM "$1" 2> /dev/null || true
    for _ in $(seq 1 20); do
      kill -0 "$1" 2> /dev/null || break
      sleep 0.1
    done
    kill -0 "$1" 2> /dev/null && kill -KILL "$1" 2> /dev/null || true
  fi
}
stop() {
  end_pid "$GAME_PID"
  end_pid "$MIN_PID"
  end_pid "$XVFB_PID"
  wait 2> /dev/null || true
  GAME_PID=""
  MIN_PID=""
  XVFB_PID=""
}
trap 'stop; rm -rf "$ROOT"' EXIT
. tools/xvfb-session.sh
export XVFB_SIZE="$SCREEN"

# The picture's place on the screen: scaled with its proportions kept and
# centred.
SW="${SCREEN%x*}"
SH="${SCREEN#*x}"
read -r SCALE OX OY < <(awk -v w="$SW" -v h="$SH" 'BEGIN {
  s = (w / 800 < h / 600) ? w / 800 : h / 600
  printf "%f %d %d\n", s, (w - 800 * s) / 2, (h - 600 * s) / 2 }')
# Moves the pointer to (X, Y) of the 800x600 picture.
to() { xdotool mousemove "$(awk -v x="$1" -v s="$SCALE" -v o="$OX" 'BEGIN { printf "%d", o + x * s }')" \
  "$(awk -v y="$2" -v s="$SCALE" -v o="$OY" 'BEGIN { printf "%d", o + y * s }')"; }
click() {
  to "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep "${3:-1}"
}
alive() { kill -0 "$GAME_PID" 2> /dev/null || fail "the game ended early ($1)"; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Resident memory of a process in MB: total and anonymous.
rss() { awk '/^VmRSS:/ { t = $2 } /^RssAnon:/ { a = $2 } END { printf "%.1f MB (anonymous %.1f MB)", t / 1024, a / 1024 }' "/proc/$1/status"; }
rss_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

shot() {
  xwd -root -silent -out "$WORK/shot.xwd"
  convert "xwd:$WORK/shot.xwd" -resize 200x150! -blur 0x2 "$1"
}
# Normalised RMSE (0-1) of two shots.
difference() { (compare -metric RMSE "$1" "$2" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p'; }
changed() { awk -v d="$(difference "$1" "$2")" 'BEGIN { exit !(d != "" && d >= 0.1) }'; }

# Starts the game on a fresh Xvfb and home, names a gardener and waits in
# the main menu.
start_to_menu() {
  xvfb_start_counted_game "$BIN" "$HOOK"
  sleep 4.5
  # The first gardener named; a busy machine may drop the typing (the
  # dialog then asks for a name: its OK is pressed and the name typed again).
  local named=no
  for _ in 1 2 3; do
    sleep 2
    shot "$WORK/dialog.png"
    click 400 284 0.5
    xdotool type --delay 80 "Rosalind"
    xdotool key Return
    to 520 420
    sleep 6
    shot "$WORK/after.png"
    changed "$WORK/dialog.png" "$WORK/after.png" && named=yes && break
    alive "naming the gardener"
    xdotool key Return
  done
  [ "$named" = yes ] || fail "the first gardener could not be named"
  sleep 2
  alive "main menu"
}


# "Tend a Garden" (asked again when a busy machine let the menu miss the
# first click), the tutorial skipped through its prompt, 30 s of the garden
# left alone.
open_garden() {
  shot "$WORK/menu.png"
  local opened=no
  for _ in 1 2 3; do
    click 400 279 0.5
    for _ in $(seq 1 40); do
      shot "$WORK/now.png"
      changed "$WORK/menu.png" "$WORK/now.png" && opened=yes && break
      alive "opening the garden"
      sleep 0.5
    done
    [ "$opened" = yes ] && break
  done
  [ "$opened" = yes ] || fail "the garden did not open"
  sleep 10
  to 700 450
  sleep 2
  click 200 225 1
  click 125 225 2
  to 700 450
  alive "garden"
  sleep 30
}

# One round of play, about 25 s: the pointer across the lawn, the shop
# slid up and a shovel bought and used once (the gardener walks over and
# digs), the honours page opened and closed, the game paused and resumed.
ROUND=0
play_round() {
  local x
  ROUND=$((ROUND + 1))
  for x in 150 300 450 600 650 500 350 200; do
    to "$x" 330
    sleep 0.4
  done
  click 97 558 2 # the shop slides up
  to 350 536
  sleep 1
  click 210 536 1 # a shovel in hand
  click $((200 + (ROUND * 97) % 400)) $((250 + (ROUND * 53) % 200)) 1
  xdotool key Escape
  click 97 558 2 # the shop slides down
  click 420 300 1 # the lawn, nothing in hand
  click 97 498 2  # the honours page
  xdotool key Escape
  sleep 1
  click 762 82 2 # paused
  click 400 250 2 # back to the garden
  to 700 450
  sleep 3
}

# Plays until SECONDS have passed from now.
play_for() {
  local end=$(($(date +%s) + $1))
  while [ "$(date +%s)" -lt "$end" ]; do
    alive "playing"
    play_round
  done
}

echo "garden: load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores, screen $SCREEN"
if [ "$MODE" = memory ]; then
  MINUTES="${ARG:-30}"
  start_to_menu
  echo "garden: main menu $(rss "$GAME_PID")"
  open_garden
  echo "garden: garden 30 s after the tutorial $(rss "$GAME_PID")"
  most="$(rss_mb "$GAME_PID")"
  for minute in $(seq 1 "$MINUTES"); do
    play_for 60
    echo "garden: after $minute min of play $(rss "$GAME_PID")"
    most="$(awk -v a="$most" -v b="$(rss_mb "$GAME_PID")" 'BEGIN { print ((b > a) ? b : a) }')"
  done
  echo "garden: largest garden RSS ${most} MB over $MINUTES min of play"
  stop
else
  ROUNDS="${ARG:-3}"
  hz="$(getconf CLK_TCK)"
  : > "$ROOT/ratios"
  : > "$ROOT/game"
  : > "$ROOT/minimal"
  for round in $(seq 1 "$ROUNDS"); do
    start_to_menu
    open_garden
    t0="$(ticks "$GAME_PID")"
    f0="$(stat -c %s "$WORK/frames")"
    n0="$(date +%s%N)"
    play_for "$SAMPLE"
    t1="$(ticks "$GAME_PID")"
    f1="$(stat -c %s "$WORK/frames")"
    n1="$(date +%s%N)"
    end_pid "$GAME_PID"
    GAME_PID=""
    read -r gcpu fps < <(awk -v t=$((t1 - t0)) -v f=$((f1 - f0)) -v hz="$hz" -v ns=$((n1 - n0)) \
      'BEGIN { s = ns / 1e9; printf "%.1f %.1f\n", 100 * t / hz / s, f / s }')
    # The minimal program on the same screen at the same rate, sampled
    # after its first second.
    "$MINIMAL" "$fps" "$((SAMPLE + 3))" > "$WORK/minimal.txt" 2>&1 &
    MIN_PID=$!
    sleep 1.5
    kill -0 "$MIN_PID" 2> /dev/null || fail "the minimal program ended: $(cat "$WORK/minimal.txt")"
    t0="$(ticks "$MIN_PID")"
    n0="$(date +%s%N)"
    sleep "$SAMPLE"
    t1="$(ticks "$MIN_PID")"
    n1="$(date +%s%N)"
    end_pid "$MIN_PID"
    MIN_PID=""
    mcpu="$(awk -v t=$((t1 - t0)) -v hz="$hz" -v ns=$((n1 - n0)) 'BEGIN { printf "%.1f", 100 * t / hz / (ns / 1e9) }')"
    ratio="$(awk -v a="$gcpu" -v b="$mcpu" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }')"
    echo "garden: round $round: game cpu ${gcpu}% at ${fps} fps, minimal cpu ${mcpu}%, ratio $ratio"
    echo "$gcpu" >> "$ROOT/game"
    echo "$mcpu" >> "$ROOT/minimal"
    echo "$ratio" >> "$ROOT/ratios"
    stop
  done
  median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  echo "garden: median game cpu $(median < "$ROOT/game")%, minimal $(median < "$ROOT/minimal")%, ratio $(median < "$ROOT/ratios") (goal at most 2.5)"
fi
echo "garden: load average after $(cut -d' ' -f1-3 /proc/loadavg)"
