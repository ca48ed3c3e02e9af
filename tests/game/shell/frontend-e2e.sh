#!/usr/bin/env bash
# The front end end to end on an X server, as a player meets it on a first
# start: the splash, the new-gardener dialog, the main menu (its screenshot
# compared loosely with a reference taken from our own build), the options
# with a slider drag, a second gardener made from the player choice, the
# choice of the first one again, and Quit. A first start is full screen;
# Alt+Enter switches it to its 800x600 window, where the clicks land. Input
# comes from xdotool.
#
# Usage: frontend-e2e.sh BIN_FOLDER REFERENCE_PNG [SCREENSHOT_OUT]
# Exit status 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -euo pipefail

BIN="$1"
REFERENCE="$2"
SHOT_OUT="${3:-}"
EXE="$BIN/verdalune"
for tool in Xvfb xdotool xwd convert compare; do
  command -v "$tool" > /dev/null || { echo "frontend-e2e: $tool is missing: skipped"; exit 77; }
done

WORK="$(mktemp -d "${TMPDIR:-/tmp}/verdalune-e2e-XXXXXX")"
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

fail() {
  echo "frontend-e2e: FAILED: $*" >&2
  [ -f "${LOG:-}" ] && { echo "--- program log ---" >&2; cat "$LOG" >&2; }
  [ -s "$WORK/stderr.txt" ] && { echo "--- standard error ---" >&2; cat "$WORK/stderr.txt" >&2; }
  exit 1
}

. "$(dirname "$0")/../../../tools/xvfb-session.sh"
xvfb_fresh_home
xvfb_start

env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$EXE" > /dev/null 2> "$WORK/stderr.txt" &
GAME_PID=$!

# Screen point of a point of the game's 800x600 picture: the window's place
# plus the point.
OX=0
OY=0
at() { echo "$((OX + $1)) $((OY + $2))"; }
click() {
  # shellcheck disable=SC2046
  xdotool mousemove $(at "$1" "$2")
  sleep 0.2
  xdotool click 1
  sleep "${3:-1}"
}
alive() { kill -0 "$GAME_PID" 2> /dev/null || fail "the program ended early ($1)"; }
log_has() { grep -q "$1" "$LOG" 2> /dev/null; }
wait_log() {
  for _ in $(seq 1 400); do
    log_has "$1" && return 0
    alive "waiting for: $1"
    sleep 0.1
  done
  fail "the log never said: $1"
}

wait_log "GameMain: pumping"
sleep 1
xdotool key alt+Return
# The splash (2.5 s), then the menu, and the first start asks for a name.
sleep 4
alive "splash"
geometry="$(xdotool search --name Verdalune getwindowgeometry --shell | head -5)"
OX="$(echo "$geometry" | sed -n 's/^X=//p' | head -1)"
OY="$(echo "$geometry" | sed -n 's/^Y=//p' | head -1)"
[ -n "$OX" ] && [ -n "$OY" ] || fail "no game window found"
click 400 288 0.3
xdotool type --delay 80 "Anna"
xdotool key Return
sleep 2
alive "new gardener"

# The main menu. On a busy machine the dialog may still be closing or the menu
# still drawing when the first picture is taken: pictures are taken a second
# apart until one matches, for up to 10 s.
xdotool mousemove 0 0
sleep 1
menu_difference() {
  xwd -root -silent -out "$WORK/menu.xwd"
  convert "xwd:$WORK/menu.xwd" -crop "800x600+$OX+$OY" +repage "$WORK/menu.png"
  # Loose comparison: both at 200x150 and blurred, normalised RMSE under 0.08.
  # Petals, clouds and flowers move and the pointer may differ; blurred, they
  # count for about 0.03, while another screen (a dialog, the options) counts
  # for 0.14 or more.
  convert "$WORK/menu.png" -resize 200x150! -blur 0x2 "$WORK/menu-small.png"
  (compare -metric RMSE "$WORK/menu-small.png" "$WORK/ref-small.png" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p'
}
convert "$REFERENCE" -resize 200x150! -blur 0x2 "$WORK/ref-small.png"
matches() { awk -v d="$1" 'BEGIN { exit !(d != "" && d < 0.08) }'; }
for _ in $(seq 1 10); do
  difference="$(menu_difference)"
  matches "$difference" && break
  alive "main menu"
  sleep 1
done
[ -n "$SHOT_OUT" ] && cp "$WORK/menu.png" "$SHOT_OUT"
echo "frontend-e2e: main menu differs from the reference by $difference (RMSE, 0-1)"
matches "$difference" || fail "the main menu does not look like the reference"

# Options: drag the effects slider, then Done.
click 400 393
xdotool mousemove $(at 466 338) mousedown 1
sleep 0.3
xdotool mousemove $(at 500 338)
sleep 0.3
xdotool mousemove $(at 520 338) mouseup 1
sleep 0.5
click 400 427
alive "options"

# Player choice: a new gardener "Ben", then Anna again, OK.
click 100 69
click 254 414
xdotool type --delay 80 "Ben"
xdotool key Return
sleep 1.5
click 222 242 0.5
click 546 414
alive "player choice"

# Quit.
click 400 555 0
for _ in $(seq 1 50); do
  kill -0 "$GAME_PID" 2> /dev/null || break
  sleep 0.1
done
kill -0 "$GAME_PID" 2> /dev/null && fail "still running 5 s after Quit"
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" -eq 0 ] || fail "exit status $status"
log_has "GameMain: quit." || fail "the main loop did not end through its quit event"
if grep -iE "error|fail|#####" "$LOG" > "$WORK/errors.txt"; then
  fail "error lines in the log: $(cat "$WORK/errors.txt")"
fi
echo "frontend-e2e: passed"
