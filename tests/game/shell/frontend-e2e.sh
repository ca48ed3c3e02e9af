#!/usr/bin/env bash
# The front end end to end on an X server, as a player meets it on a first
# start, which is full screen: the picture is scaled to the desktop, and every
# click goes where the player sees the thing (so a wrong pointer mapping
# misses). Two desktops:
#   1024x768: the new-gardener dialog stays as it is while it waits; a name
#     that looks like Lua code; the main menu's screenshot compared loosely
#     with a reference from our own build; the options (a slider dragged and
#     cancelled with Escape, dragged again and kept with Done); a second,
#     accented gardener from the player choice; the first one chosen again;
#     Alt+Enter held (it switches once) to a window and a click under the
#     resting pointer; Escape on the main menu quits. Started again, Return
#     held over the splash ends the splash and nothing more.
#   1280x720 (bars left and right): an accented name, the options opened and
#     cancelled, and Quit clicked.
# After each run the stored preferences are read back.
# Input comes from xdotool.
#
# Usage: frontend-e2e.sh BIN_FOLDER REFERENCE_PNG [SCREENSHOT_OUT [PREFS_DUMP]]
# Exit status 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -euo pipefail

BIN="$1"
REFERENCE="$2"
SHOT_OUT="${3:-}"
PREFS_DUMP="${4:-$BIN/verdalune_prefs_dump}"
EXE="$BIN/verdalune"
for tool in Xvfb xdotool xwd convert compare; do
  command -v "$tool" > /dev/null || { echo "frontend-e2e: $tool is missing: skipped"; exit 77; }
done
# The game keeps its players per install: the folder it runs from.
INSTALL_KEY="$(dirname "$(readlink -f "$EXE")")/"

WORK="$(mktemp -d "${TMPDIR:-/tmp}/verdalune-e2e-XXXXXX")"
XVFB_PID=""
GAME_PID=""
stop_all() {
  # Only the two processes started here, by their ids.
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2> /dev/null; then kill -KILL "$GAME_PID" 2> /dev/null || true; fi
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2> /dev/null; then kill -TERM "$XVFB_PID" 2> /dev/null || true; fi
  wait 2> /dev/null || true
  GAME_PID=""
  XVFB_PID=""
}
cleanup() {
  stop_all
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "frontend-e2e: FAILED (${RUN:-}): $*" >&2
  [ -f "${LOG:-}" ] && { echo "--- program log ---" >&2; cat "$LOG" >&2; }
  [ -s "$WORK/stderr.txt" ] && { echo "--- standard error ---" >&2; cat "$WORK/stderr.txt" >&2; }
  exit 1
}

. "$(dirname "$0")/../../../tools/xvfb-session.sh"

# Screen point of a point of the game's 800x600 picture shown full screen:
# scaled by the smaller of the two ratios and centred.
at() {
  awk -v w="$SCREEN_W" -v h="$SCREEN_H" -v x="$1" -v y="$2" 'BEGIN {
    s = w / 800; if (h / 600 < s) s = h / 600
    printf "%d %d\n", (w - 800 * s) / 2 + x * s, (h - 600 * s) / 2 + y * s }'
}
click() {
  # shellcheck disable=SC2046
  xdotool mousemove $(at "$1" "$2")
  sleep 0.2
  xdotool click 1
  sleep "${3:-1}"
}
drag() {
  # shellcheck disable=SC2046
  xdotool mousemove $(at "$1" "$2") mousedown 1
  sleep 0.3
  # shellcheck disable=SC2046
  xdotool mousemove $(at "$(((${1} + ${3}) / 2))" "$2")
  sleep 0.3
  # shellcheck disable=SC2046
  xdotool mousemove $(at "$3" "$2") mouseup 1
  sleep 0.5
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
# The screen as a PNG.
shot() {
  xwd -root -silent -out "$WORK/shot.xwd"
  convert "xwd:$WORK/shot.xwd" "$1"
}
# Normalised RMSE (0-1) of two pictures, both made 200x150 and blurred:
# petals and clouds drift, and that must not count.
difference() {
  convert "$1" -resize 200x150! -blur 0x2 "$WORK/a-small.png"
  convert "$2" -resize 200x150! -blur 0x2 "$WORK/b-small.png"
  (compare -metric RMSE "$WORK/a-small.png" "$WORK/b-small.png" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p'
}
below() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d != "" && d < limit) }'; }
# Whether the main menu is on the screen: pictures are taken a second apart
# until one matches the reference, for up to 10 s, as a busy machine may still
# be closing a window. Sets MENU_DIFF.
menu_shown() {
  xdotool mousemove 0 0
  sleep 1
  for _ in $(seq 1 10); do
    shot "$WORK/screen.png"
    convert "$WORK/screen.png" -resize 800x600! "$WORK/menu.png"
    MENU_DIFF="$(difference "$WORK/menu.png" "$REFERENCE")"
    below "$MENU_DIFF" 0.08 && return 0
    alive "main menu"
    sleep 1
  done
  return 1
}
# 1 when the picture is shown in a window (the desktop's corner is black),
# 0 when full screen (at 1024x768 the picture fills the desktop).
windowed() {
  xwd -root -silent -out "$WORK/corner.xwd"
  convert "xwd:$WORK/corner.xwd" -crop 4x4+2+2 -format '%[fx:mean<0.02?1:0]' info:
}
# Clicks at (x, y) and waits, for up to 10 s, until the screen changes: on a
# busy machine a window may take a while to open, and typing must not start
# before it is there.
click_opens() {
  shot "$WORK/before.png"
  click "$1" "$2" 0.3
  for _ in $(seq 1 20); do
    shot "$WORK/after.png"
    below "$(difference "$WORK/before.png" "$WORK/after.png")" 0.03 || return 0
    alive "$3"
    sleep 0.5
  done
  fail "nothing opened after clicking for $3"
}

# A fresh player on a fresh X server of the given size; the game starts full
# screen, as on every first start.
start_run() {
  RUN="$1"
  SCREEN_W="${1%x*}"
  SCREEN_H="${1#*x}"
  rm -rf "$WORK/home" "$WORK/runtime" "$WORK/display"
  XVFB_SIZE="$1"
  xvfb_fresh_home
  xvfb_start
  env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$EXE" > /dev/null 2> "$WORK/stderr.txt" &
  GAME_PID=$!
  wait_log "GameMain: pumping"
  # The splash (2.5 s), then the menu, and over it the new-gardener dialog.
  sleep 4.5
  alive "splash"
}
end_run() {
  for _ in $(seq 1 50); do
    kill -0 "$GAME_PID" 2> /dev/null || break
    sleep 0.1
  done
  kill -0 "$GAME_PID" 2> /dev/null && fail "still running 5 s after Quit"
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  [ "$status" -eq 0 ] || fail "exit status $status"
  log_has "GameMain: quit." || fail "the main loop did not end through its quit event"
  if grep -iE "error|fail|#####" "$LOG" > "$WORK/errors.txt"; then
    fail "error lines in the log: $(cat "$WORK/errors.txt")"
  fi
  "$PREFS_DUMP" "$(dirname "$LOG")" "$INSTALL_KEY" > "$WORK/prefs.txt" || fail "the preferences could not be read"
  stop_all
}
# Types "Zoë". xdotool sends a letter the keymap lacks ("ë") on a key it
# binds for the moment, holds it down for half the delay and unbinds it
# after the release; a game that reads the press after the unbinding sees no
# letter (no player's keyboard changes under his fingers). A machine loaded
# with other work took more than 0.2 s to read it: the key is held 0.5 s,
# below the X server's repeat delay (0.66 s; held longer, the letter repeats).
xdotool_type_zoe() {
  xdotool type --delay 400 "Zo"
  xdotool type --delay 1000 "ë"
}
prefs_has() { grep -qxF "$1" "$WORK/prefs.txt" || fail "the preferences lack '$1': $(cat "$WORK/prefs.txt")"; }

# --- 1024x768 -------------------------------------------------------------------
start_run 1024x768
# A dialog left open stays as it is: its soft shadow must not darken. A
# loaded machine may not have shown its window yet after the 4.5 s (the
# screen is black for seconds): the first shot is the first of two a second
# apart that match and are not black (for up to 60 s); a shadow that
# darkened frame by frame never settles.
lit() { awk -v m="$(convert "$1" -format "%[fx:mean]" info:)" 'BEGIN { exit !(m > 0.2) }'; }
shot "$WORK/dialog-1.png"
settled=0
for _ in $(seq 1 60); do
  sleep 1
  shot "$WORK/dialog-2.png"
  if lit "$WORK/dialog-2.png" && below "$(difference "$WORK/dialog-1.png" "$WORK/dialog-2.png")" 0.01; then
    settled=1 && break
  fi
  cp "$WORK/dialog-2.png" "$WORK/dialog-1.png"
  alive "the new-gardener dialog"
done
[ "$settled" = 1 ] || fail "the screen did not settle within 60 s of the start"
sleep 20
shot "$WORK/dialog-2.png"
still="$(difference "$WORK/dialog-1.png" "$WORK/dialog-2.png")"
echo "frontend-e2e: the waiting dialog changed by $still in 20 s (RMSE, 0-1)"
below "$still" 0.03 || fail "the waiting dialog's pixels changed"

HOSTILE="x'}) DeleteUser(0) --"
click 400 284 0.3
xdotool type --delay 60 "$HOSTILE"
xdotool key Return
sleep 2
alive "new gardener"

# The main menu, compared with the reference.
shown=0
menu_shown && shown=1
[ -n "$SHOT_OUT" ] && cp "$WORK/menu.png" "$SHOT_OUT"
echo "frontend-e2e: main menu differs from the reference by $MENU_DIFF (RMSE, 0-1)"
[ "$shown" = 1 ] || fail "the main menu does not look like the reference"

# Options: the effects slider moved, then Escape: nothing kept. Again, moved
# down, then Done: kept.
click 400 329
shot "$WORK/options-full.png"
drag 468 314 520
xdotool key Escape
sleep 1
click 400 329
drag 468 314 330
click 300 435
alive "options"

# Player choice: a new gardener with an accented name, then the first one
# chosen again, OK.
click_opens 105 70 "the gardener list"
click_opens 262 403 "a new gardener"
xdotool_type_zoe
xdotool key Return
sleep 1.5
click 216 240 0.5
click 538 403
alive "player choice"

# Alt+Enter under a resting pointer: the window takes the picture at 1:1,
# centred, and the pointer keeps its place on the picture (the player's hand
# did not move): it is put on the same point of the options button in the
# window (not left at its desktop place, nor at its old point in the window
# shifted by the window's place), and a click there without a move opens
# the options. Back in full screen it stands on that point again.
# The keys are held for 2.4 s, so the X server repeats Enter: the display
# switches once and stays a window (each repeat used to switch it again).
# shellcheck disable=SC2046
xdotool mousemove $(at 400 329)
sleep 0.5
modes=""
xdotool keydown alt keydown Return
for _ in $(seq 1 8); do
  sleep 0.3
  modes="$modes$(windowed)"
done
xdotool keyup Return keyup alt
for _ in $(seq 1 3); do
  sleep 0.5
  modes="$modes$(windowed)"
done
echo "frontend-e2e: held Alt+Enter, full screen (0) or window (1) every 0.3-0.5 s: $modes"
[[ "$modes" =~ ^0*1+$ ]] || fail "a held Alt+Enter did not switch to a window exactly once: $modes"
# Waits up to 20 s (a loaded machine takes seconds over a switch) until the
# pointer stands at (X, Y), and checks that it still stands there a second
# later; else fails naming WHAT.
pointer_at() {
  local now=""
  for _ in $(seq 1 40); do
    now="$(xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p')"
    [ "$now" = "$1 $2" ] && break
    alive "$3"
    sleep 0.5
  done
  [ "$now" = "$1 $2" ] && sleep 1 &&
    now="$(xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p')"
  [ "$now" = "$1 $2" ] || fail "$3: the pointer is at ($now), not at ($1 $2)"
}
# The point (400, 329) of the picture: the window's (112, 84) plus it.
pointer_at 512 413 "after Alt+Enter to a window"
xdotool click 1
options=""
for _ in $(seq 1 20); do
  sleep 0.5
  shot "$WORK/after.png"
  convert "$WORK/after.png" -crop 800x600+112+84 +repage "$WORK/window.png"
  options="$(difference "$WORK/options-full.png" "$WORK/window.png")"
  below "$options" 0.08 && break
  alive "options after Alt+Enter"
done
echo "frontend-e2e: after Alt+Enter the window differs from the options by $options (RMSE, 0-1)"
below "$options" 0.08 || fail "a click under the resting pointer after Alt+Enter did not open the options"
xdotool key Escape
sleep 1
xdotool key alt+Return
sleep 3
# The same point of the picture at 1.28 desktop pixels a picture pixel.
pointer_at 512 421 "after Alt+Enter back to full screen"

# Escape on the main menu quits.
xdotool key Escape
end_run
prefs_has "curuser=0"
prefs_has "fullscreen=1"
grep -q "^user 0: name=x'}) DeleteUser( soundlevel=[0-6][0-9]\?[0-9]\? musiclevel=750$" "$WORK/prefs.txt" ||
  fail "gardener 0 is not stored as typed with the lower effects level: $(cat "$WORK/prefs.txt")"
grep -q "^user 1: name=Zoë " "$WORK/prefs.txt" || fail "gardener 1 is not Zoë: $(cat "$WORK/prefs.txt")"

# Started again by the same player: Return held over the splash (the X server
# repeats it) ends the splash and leaves the main menu up. The key's
# character used to reach the menu and press its default button, opening
# the garden.
RUN="1024x768, started again"
rm -f "$WORK/display" "$LOG"
xvfb_start
env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$EXE" > /dev/null 2> "$WORK/stderr.txt" &
GAME_PID=$!
wait_log "GameMain: pumping"
sleep 0.5
xdotool keydown Return
sleep 2
xdotool keyup Return
sleep 2
menu_shown || fail "Return held over the splash left the main menu (differs by $MENU_DIFF)"
xdotool key Escape
end_run

# --- 1280x720 -------------------------------------------------------------------
start_run 1280x720
click 400 284 0.3
xdotool_type_zoe
click 400 407 2
click 400 329
click 500 435
alive "options"
click 400 479 0
end_run
prefs_has "curuser=0"
prefs_has "user 0: name=Zoë soundlevel=750 musiclevel=750"

echo "frontend-e2e: passed"
