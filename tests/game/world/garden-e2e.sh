#!/usr/bin/env bash
# The garden end to end on an X server (Xvfb, SDL's x11 driver, an 800x600
# desktop so the full-screen picture maps one to one), as a new player meets
# it: a first gardener is named, "Tend a Garden" opens a new garden with its
# tutorial (no autosave while the tutorial runs); the tutorial is played to
# its end as a quick hand plays it (every click follows the pointer's move at
# once, with no frame drawn in between; the shop's tooltip shows under a
# resting pointer; the well clicked between its posts refills the can), the garden autosaves within its period, a SIGTERM (as a
# logout sends) ends the game at once without asking (and saves once more),
# and the next start opens the same garden again from its file, without the
# tutorial (a hole clicked while the gardener still fetches the seeds is
# sown after the fetch). The shop's tray sliding in under a resting pointer
# brings the tooltip of the item it puts there. In the tutorial the next targets tapped quickly while
# the gardener works (holes, seeds, waterings) are all carried out in turn,
# and a tap on a watering ring's place waters the seed it marks. At the bottom edge the garden scrolls only where the pointer is
# over the garden, not over the shop's tray. A quick put-down right after a
# purchase, on the lawn under the shop's tooltip, places the item; a slot
# clicked with a purchase in hand takes its item instead. A third start opens
# a grown bed (a file the game saved in its tests) in place of the player's:
# a refill and waterings queued at once are all carried out, also on a
# thirsty daisy whose head overlaps a dead neighbour, and the same points
# clicked with the pointer resting first water the same daisy. A fourth opens a daisy
# just below the well: a click on its balloon over the well waters it.
# The tutorial's progress, the gardener's dig-or-drop questions and the
# waterings are read from the program's log (each tap of the tutorial waits
# for the line of the action or question before it, however long a loaded
# machine takes); the places clicked are those of the new garden's tutorial
# at the camera's start.
# Input comes from xdotool; the screenshots are left in OUT when given.
#
# Usage: garden-e2e.sh BIN_FOLDER [OUT_FOLDER]
# Exit status 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -euo pipefail

BIN="$1"
OUT="${2:-}"
EXE="$BIN/verdalune"
for tool in Xvfb xdotool xwd convert compare; do
  command -v "$tool" > /dev/null || { echo "garden-e2e: $tool is missing: skipped"; exit 77; }
done

WORK="$(mktemp -d "${TMPDIR:-/tmp}/verdalune-garden-XXXXXX")"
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
  echo "garden-e2e: FAILED: $*" >&2
  [ -f "${LOG:-}" ] && { echo "--- program log ---" >&2; grep -v "ToolTipManager\|Missing string" "$LOG" >&2; }
  [ -s "$WORK/stderr.txt" ] && { echo "--- standard error ---" >&2; cat "$WORK/stderr.txt" >&2; }
  exit 1
}

. "$(dirname "$0")/../../../tools/xvfb-session.sh"

click() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep "${3:-1}"
}
# A quick hand: the click follows the pointer's move at once, with no frame
# drawn in between.
tap() { xdotool mousemove "$1" "$2" click 1; }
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
shot() {
  xwd -root -silent -out "$WORK/shot.xwd"
  convert "xwd:$WORK/shot.xwd" "$1"
  [ -z "$OUT" ] || cp "$1" "$OUT/"
}
# Normalised RMSE (0-1) of two pictures, or of one region (WxH+X+Y) of them.
difference() {
  local crop="${3:-800x600+0+0}"
  convert "$1" -crop "$crop" +repage -resize 200x150! -blur 0x2 "$WORK/a-small.png"
  convert "$2" -crop "$crop" +repage -resize 200x150! -blur 0x2 "$WORK/b-small.png"
  (compare -metric RMSE "$WORK/a-small.png" "$WORK/b-small.png" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p'
}
below() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d != "" && d < limit) }'; }
# The garden's save files.
saves() { find "$HOME" -name "*.sav" 2> /dev/null; }

start_game() {
  env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$EXE" > /dev/null 2> "$WORK/stderr.txt" &
  GAME_PID=$!
  wait_log "GameMain: pumping"
  sleep 4.5
  alive "splash"
}
# Opens the garden from the menu ("Tend a Garden": the loading note, then
# the garden) and waits for its picture to settle.
open_garden() {
  # On a loaded machine the menu may not be drawn yet: wait until it looks
  # like the menu of the first start before clicking (a click on the splash
  # is lost, and the check below would then take the menu for the garden).
  if [ -f "$WORK/menu-first.png" ]; then
    for _ in $(seq 1 120); do
      shot "$WORK/now.png"
      below "$(difference "$WORK/menu-first.png" "$WORK/now.png")" 0.1 && break
      alive "waiting for the menu"
      sleep 0.5
    done
  fi
  shot "$WORK/menu.png"
  [ -f "$WORK/menu-first.png" ] || cp "$WORK/menu.png" "$WORK/menu-first.png"
  click 400 279 0.5
  for _ in $(seq 1 40); do
    shot "$WORK/now.png"
    below "$(difference "$WORK/menu.png" "$WORK/now.png")" 0.1 || break
    alive "opening the garden"
    sleep 0.5
  done
  sleep 4
  shot "$1"
  below "$(difference "$WORK/menu.png" "$1")" 0.1 && fail "the garden did not open"
  alive "garden"
}
# Ends the game as a logout does: one SIGTERM, nobody to answer a question.
quit_game() {
  kill -TERM "$GAME_PID"
  for _ in $(seq 1 100); do
    kill -0 "$GAME_PID" 2> /dev/null || break
    sleep 0.1
  done
  kill -0 "$GAME_PID" 2> /dev/null && fail "still running 10 s after a SIGTERM"
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  [ "$status" -eq 0 ] || fail "exit status $status"
  log_has "GameMain: quit." || fail "the main loop did not end through its quit event"
  if grep -E "ERROR|Unhandled exception" "$LOG" > "$WORK/errors.txt"; then
    fail "error lines in the log: $(cat "$WORK/errors.txt")"
  fi
}

xvfb_fresh_home
XVFB_SIZE=800x600
xvfb_start

# --- a new garden -----------------------------------------------------------
start_game
click 400 284 0.3
xdotool type --delay 60 "Rosalind"
xdotool key Return
sleep 2
open_garden "$WORK/garden-new.png"
# The tutorial's panel shows (top left) over the lawn.
xdotool mousemove 700 450
sleep 3
shot "$WORK/garden-tutorial.png"
[ -z "$(saves)" ] || fail "a garden was saved while its tutorial runs"

# The tutorial played to its end as a quick hand plays it (taps).
steps() { grep -ac "Tutorial: step" "$LOG" 2> /dev/null || true; }
questions() { grep -ac "Gardener: asks to dig or drop" "$LOG" 2> /dev/null || true; }
# Taps a point (X Y) and waits up to 30 s until the count that the function
# COUNT prints has grown; else shots stuck.png and fails with REASON and the
# tutorial's last log line.
tap_until() {
  local x="$1" y="$2" count="$3" what="$4" reason="$5" before
  before="$("$count")"
  tap "$x" "$y"
  for _ in $(seq 1 300); do
    [ "$("$count")" -gt "$before" ] && return 0
    alive "tutorial: $what"
    sleep 0.1
  done
  shot "$WORK/stuck.png"
  fail "$reason: $what ($(grep -a "Tutorial:" "$LOG" | tail -n 1))"
}
# Taps a point and waits until the tutorial moves one action further.
advance() { tap_until "$1" "$2" steps "$3" "the tutorial did not move on after"; }
# Taps a point where the gardener is to ask whether to dig or to drop the
# shovel, and waits until he asks (on a loaded machine his walk there may
# take longer than on an idle one); then a second's look at the buttons:
# they take an answer only half a second after they came to their place
# (the game's guard against a click meant for the lawn), and the log line
# comes as they do.
asked_at() {
  tap_until "$1" "$2" questions "$3" "the gardener did not ask whether to dig after"
  sleep 1
}
wait_log 'Tutorial: step "PickShovel"'
sleep 2
advance 290 330 "the shovel"
# The first hole asks whether to dig or to drop the shovel: dig.
asked_at 450 330 "the first hole"
shot "$WORK/garden-digdrop.png"
advance 423 268 "the dig button"
# A quick hand taps the step's next targets 0.15 s apart while the gardener
# still carries out the first: each tap is kept and carried out in turn.
# Waits until the tutorial has moved N actions further.
moved_by() {
  local before="$1" n="$2" what="$3"
  for _ in $(seq 1 400); do
    [ "$(steps)" -ge $((before + n)) ] && return 0
    alive "tutorial: $what"
    sleep 0.1
  done
  shot "$WORK/stuck.png"
  fail "$what: not all carried out ($(grep -a "Tutorial:" "$LOG" | tail -n 1))"
}
quick_taps() {
  local first=1 at
  for at in "$@"; do
    [ "$first" = 1 ] || sleep 0.15
    first=0
    tap $at
  done
}
before="$(steps)"
quick_taps "490 330" "450 370" "490 370"
moved_by "$before" 3 "three holes tapped 0.15 s apart"
# The seeds, the first hole 0.4 s later (the gardener still fetches them),
# then the other three holes quickly: all four are sown.
before="$(steps)"
tap 370 370
sleep 0.4
quick_taps "450 330" "490 330" "450 370" "490 370"
moved_by "$before" 5 "the seeds and four holes tapped quickly"
# The can, and 0.3 s later (the gardener still fetches it) the well on the
# lawn that shows between its posts, below the roof and above the basin:
# that click is the well's, kept and carried out after the fetch.
before="$(steps)"
tap 330 370
sleep 0.3
tap 186 398
moved_by "$before" 2 "the can, then the well between its posts"
# Four waterings tapped 0.15 s apart on the places of the four rings as the
# step marks them, each a pixel or so off the ring's middle as a hand
# taps it (the upper seeds' rings move up clear of the front seedlings'
# balloons, which reach over the middles of their tiles; the others show
# only as the run goes on): each tap waters the seed of its ring, each is
# an order at once.
sleep 1
before="$(steps)"
quick_taps "461 319" "501 319" "461 379" "501 379"
moved_by "$before" 4 "four waterings tapped quickly"
for cell in "22, 16" "24, 16" "22, 18" "24, 18"; do
  grep -aq "Watering: flower 80 at cell ($cell) watered" "$LOG" || fail "the seed at ($cell) was not watered"
done
advance 97 558 "the shop"
sleep 1
# The elm sprout's tooltip shows in this region and fills it with its pale
# card; the lawn and the pond there are far darker (mean 0.6 against 0.85).
TIP=200x80+520+430
tip_shows() {
  awk -v m="$(convert "$1" -crop $TIP +repage -format "%[fx:mean]" info:)" 'BEGIN { exit !(m > 0.75) }'
}
# The pointer jumps onto the elm sprout and rests: its tooltip shows within
# about half a second (a loaded machine draws fewer frames: look for 5 s).
# NAME.png is the caller's shot from before the pointer went there (no
# tooltip may show in it: a loaded machine may take longer to shoot the
# screen than the game takes to show the tooltip, so no shot after the move
# stands for "before"); NAME-tooltip.png is shot once the elm's tooltip
# shows. Fails with the reason given when it has not shown within 5 s.
elm_tooltip() {
  local name="$1" reason="$2"
  xdotool mousemove 537 535
  tip_shows "$WORK/$name.png" && fail "$name: a tooltip showed before the pointer came onto the elm sprout"
  for _ in $(seq 1 10); do
    sleep 0.5
    shot "$WORK/$name-tooltip.png"
    tip_shows "$WORK/$name-tooltip.png" && return 0
  done
  fail "$reason"
}
shot "$WORK/garden-shop.png"
elm_tooltip garden-shop "no tooltip 5 s after the pointer came to rest on a shop item"
advance 537 535 "the elm sprout"
sleep 0.5
shot "$WORK/garden-bought.png"
advance 650 370 "setting the sprout down"
advance 370 370 "the shovel again"
# A hole for the tree, away from the beds: the question again.
asked_at 570 370 "the tree's hole"
advance 543 310 "the dig button"
advance 650 370 "the sprout"
advance 570 370 "planting the sprout"
# The young tree right after the can: the click that locked the tutorial.
for at in "370 370" "570 370"; do advance $at "watering the tree at $at"; done
for at in "650 370" "530 210" "530 250" "530 290" "530 330" "530 370" "410 350" \
  "530 210" "530 250" "530 290" "530 330" "530 370"; do
  advance $at "road at $at"
done
advance 770 508 "the hand"
advance 350 510 "picking the grass seeds up"
advance 410 510 "setting them down"
advance 770 455 "the bin"
advance 410 510 "binning the grass seeds"
advance 97 498 "the overview"
sleep 2
xdotool key Escape
sleep 2
shot "$WORK/garden-howtoplay.png"
# The last step's OK ends the tutorial and is no click on the garden: the
# gardener stays where he stands.
tap 200 135
sleep 3
shot "$WORK/garden-tutorial-done.png"
# The player clicks the shop and goes straight for the elm sprout: the tray
# slides in under the resting pointer, and the item it brings there takes
# the pointer as if it had moved onto it: its tooltip shows.
shot "$WORK/garden-slid-under.png"
tap 97 558
elm_tooltip garden-slid-under "no tooltip on the item the tray brought under the resting pointer"
tap 97 558
xdotool mousemove 400 300
sleep 1.5
# A pointer resting at the bottom edge on the open shop's tray works the
# shop: the garden above it stays where it is. Beside the tray the same edge
# scrolls the garden south. The garden is compared below the card the shop
# shows a new item on (its top 200 rows): on a loaded machine the run comes
# later in the garden's day, and the first new item's card comes and goes
# while the pointer rests.
GARDEN=800x300+0+200
click 97 558 2
xdotool mousemove 400 590
sleep 1
shot "$WORK/garden-tray-rest.png"
sleep 3
shot "$WORK/garden-tray-later.png"
rested="$(difference "$WORK/garden-tray-rest.png" "$WORK/garden-tray-later.png" $GARDEN)"
echo "garden-e2e: the garden under a pointer resting on the tray changed by $rested (RMSE, 0-1)"
below "$rested" 0.05 || fail "the garden scrolled under a pointer resting on the shop's tray"
# A quick put-down right after a purchase lands where the player clicks,
# also on the lawn the item's tooltip covered a moment before: the pointer
# rests on the elm sprout (its tooltip shows over the lawn), buys it, and
# 0.3 s later a move and a click at once put it down under the tooltip.
SPOT=60x60+620+440
xdotool mousemove 537 535
sleep 1
shot "$WORK/garden-put-tip.png"
below "$(difference "$WORK/garden-tray-later.png" "$WORK/garden-put-tip.png" $SPOT)" 0.03 &&
  fail "the sprout's tooltip does not cover the lawn at 650,470"
xdotool click 1
sleep 0.3
tap 650 470
sleep 0.5
xdotool mousemove 400 590
sleep 1
shot "$WORK/garden-put-down.png"
put="$(difference "$WORK/garden-tray-later.png" "$WORK/garden-put-down.png" $SPOT)"
echo "garden-e2e: the lawn under the put-down click changed by $put"
below "$put" 0.03 && fail "a put-down click right after buying, under the shop's tooltip, placed nothing"
# A slot clicked while a bought item is in hand takes its item instead (the
# first is not paid): the item left of the well (the elm sprout, or a new
# item), then the well, put down on the lawn. The well's roof rises well
# above the cell clicked; no seed's or sprout's picture does. The well is
# found on the tray by its icon (as the tutorial's shop showed it in its
# last slot), the tray scrolled on until it shows: new items take their
# place in the list at the tray's opening or join its end while it is open,
# and on a loaded machine the run comes later in the garden's day, when the
# first new items have come and pushed the well along (the click meant for
# the well bought bush seeds).
ROOF=40x20+290+190
convert "$WORK/garden-shop-tooltip.png" -crop 40x30+582+522 +repage "$WORK/well-icon.png"
# Prints the x of the slot of the tray in the picture given that shows the
# well, or nothing.
slot_of_well() {
  local x d
  for x in 212 277 342 407 472 537 602; do
    convert "$1" -crop 40x30+$((x - 20))+522 +repage "$WORK/slot.png"
    d="$( (compare -metric RMSE "$WORK/well-icon.png" "$WORK/slot.png" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p')"
    below "$d" 0.05 && echo "$x" && return 0
  done
  return 0
}
xdotool mousemove 400 590
well=""
for _ in 1 2 3 4; do
  sleep 1
  shot "$WORK/garden-swap-before.png"
  well="$(slot_of_well "$WORK/garden-swap-before.png")"
  [ -n "$well" ] && break
  click 652 518 0
  xdotool mousemove 400 590
done
[ -n "$well" ] || fail "the well is not on the shop's tray"
[ "$well" -gt 212 ] || fail "the well shows in the tray's first slot: no item left of it"
tap $((well - 65)) 535
sleep 0.5
tap "$well" 535
sleep 0.5
tap 300 250
sleep 0.5
xdotool mousemove 400 590
# A loaded machine may draw the put-down late: look for up to 10 s.
for _ in $(seq 1 10); do
  sleep 1
  shot "$WORK/garden-swapped.png"
  below "$(difference "$WORK/garden-swap-before.png" "$WORK/garden-swapped.png" $ROOF)" 0.03 || break
done
swap="$(difference "$WORK/garden-swap-before.png" "$WORK/garden-swapped.png" $ROOF)"
echo "garden-e2e: above the cell of the second put-down the garden changed by $swap"
below "$swap" 0.03 && fail "a shop slot clicked with another purchase in hand did not take its item"
xdotool mousemove 740 595
sleep 3
shot "$WORK/garden-edge-scrolled.png"
scrolled="$(difference "$WORK/garden-tray-later.png" "$WORK/garden-edge-scrolled.png" $GARDEN)"
echo "garden-e2e: the bottom edge beside the tray changed the garden by $scrolled"
below "$scrolled" 0.05 && fail "the bottom edge beside the tray did not scroll the garden"
xdotool mousemove 400 300
sleep 1
# The autosave comes within its period (a minute) of the garden's clock.
for _ in $(seq 1 90); do
  [ -n "$(saves)" ] && break
  alive "waiting for the autosave"
  sleep 1
done
[ -n "$(saves)" ] || fail "no autosave within 90 s after the tutorial ended"
echo "garden-e2e: the tutorial played to its end; autosaved: $(saves)"
shot "$WORK/garden-saved.png"
SAVE_BEFORE="$(saves | xargs -r stat -c %Y.%s 2> /dev/null || true)"
sleep 1.2
quit_game
SAVE_AFTER="$(saves | xargs -r stat -c %Y.%s 2> /dev/null || true)"
[ "$SAVE_AFTER" != "$SAVE_BEFORE" ] || fail "the quit did not save the garden again"

# --- the next start -----------------------------------------------------------
start_game
open_garden "$WORK/garden-again.png"
xdotool mousemove 700 450
sleep 3
shot "$WORK/garden-again-later.png"
tutorial="$(difference "$WORK/garden-tutorial.png" "$WORK/garden-again-later.png" 360x260+0+0)"
# The garden of the file: no tutorial panel, the garden as it was saved.
below "$tutorial" 0.05 && fail "the reloaded garden shows the tutorial again"
# A loaded machine may still be opening it: look again for up to 30 s. The
# garden below the new-item card's place is compared: a card shown when the
# garden was shot before the quit need not show again.
garden="$(difference "$WORK/garden-saved.png" "$WORK/garden-again-later.png" $GARDEN)"
for _ in $(seq 1 30); do
  below "$garden" 0.08 && break
  alive "reloading the garden"
  sleep 1
  shot "$WORK/garden-again-later.png"
  garden="$(difference "$WORK/garden-saved.png" "$WORK/garden-again-later.png" $GARDEN)"
done
echo "garden-e2e: the reloaded garden differs from the saved one by $garden (RMSE, 0-1)"
below "$garden" 0.08 || fail "the reloaded garden does not look like the saved one"
quit_game

# --- a grown bed --------------------------------------------------------------
# The player's file replaced by a grown bed the game saved (GoldenSaveTest
# writes it): six daisies beside the well, the one at cell (22, 17) dead, the
# one below it thirsty (grown on (22, 19), sown on (22, 18), the cell the
# log names it by), its open head over the dead one's cell;
# the gardener holds the empty can. The view is the new garden's first, so
# the screen shows the world one to one. A quick hand queues a refill at the
# well and then two waterings of the thirsty daisy, one on its head over the
# dead one's cell, one on its own cell: each is carried out once the refill
# ahead of it has filled the can.
[ "$(saves | wc -l)" -eq 1 ] || fail "one save file expected, found: $(saves)"
cp "$(dirname "$0")/../../data/saves/grown_bed.sav" "$(saves)"
start_game
open_garden "$WORK/garden-bed.png"
BED_START="$EPOCHREALTIME"
tap 180 420
sleep 0.15
tap 450 352
sleep 0.15
tap 450 390
# Waits up to 30 s until the daisy at the cell ("x, y") has been watered
# N times; else fails, naming what was asked, with a screenshot.
waterings() { grep -ac "Watering: flower 80 at cell ($1) watered" "$LOG" 2> /dev/null || true; }
wait_waterings() {
  local cell="$1" n="$2" what="$3" picture="$4"
  for _ in $(seq 1 300); do
    [ "$(waterings "$cell")" -ge "$n" ] && return 0
    alive "$what"
    sleep 0.1
  done
  shot "$WORK/$picture"
  fail "$what: $(waterings "$cell") of $n waterings of the daisy at ($cell) done within 30 s" \
    "(screenshot: ${OUT:-(no OUT folder)}/$picture)"
}
wait_waterings "22, 18" 2 "two waterings of a thirsty daisy queued behind a refill" garden-bed-unwatered.png
echo "garden-e2e: the grown bed's thirsty daisy watered twice, $(awk -v a="$BED_START" -v b="$EPOCHREALTIME" \
  'BEGIN { printf "%.1f", b - a }') s after the clicks"
shot "$WORK/garden-bed-watered.png"
# The same points clicked by a slow hand (the pointer rests on each before
# the press, the hover mark drawn there) water the same daisy as the quick
# taps did, whatever the bed's two rows put in front of it; a refill first.
# Each point's own watering is waited for, so no queue stands behind it.
click 180 420 0.5
for at in "450 352" "450 390"; do
  done_before="$(waterings "22, 18")"
  click $at 0.5
  wait_waterings "22, 18" $((done_before + 1)) "a rested click at $at on the daisy the quick tap watered" \
    garden-bed-rested-unwatered.png
done
echo "garden-e2e: rested clicks watered the daisy the quick taps watered"
# A hand that moves on at once: the move onto the daisy, the click and the
# move away come in one batch of X events. The click is read where it was
# made (it was read where the move away left the pointer, on the lawn, and
# the daisy stayed dry); a refill first.
click 180 420 0.5
done_before="$(waterings "22, 18")"
xdotool mousemove 450 390 click 1 mousemove 700 520
wait_waterings "22, 18" $((done_before + 1)) "a click sent together with the move away after it" \
  garden-bed-moved-on-unwatered.png
echo "garden-e2e: a click sent with the move away after it watered the daisy"
quit_game

# --- a daisy just below the well ------------------------------------------------
# A file the game saved (GoldenSaveTest writes it): a thirsty daisy just below
# the well, its thirst balloon hanging over the well's cells, drawn in front
# of the well; the gardener holds a third of a can. A click on the balloon
# waters the daisy (it was taken as the well's, and the can refilled).
cp "$(dirname "$0")/../../data/saves/well_daisies.sav" "$(saves)"
start_game
open_garden "$WORK/garden-well.png"
tap 190 415
wait_waterings "8, 22" 1 "a click on the balloon over the well" garden-well-unwatered.png
echo "garden-e2e: the daisy below the well watered through its balloon over the well"
quit_game
# Alt+Enter on a desktop larger than the picture: the window is centred under
# the resting pointer, and X delivers a move from before the centring. The
# pointer rests on the pause menu's Options (the same button in the full-screen
# picture and in the window): a click without a move opens the options,
# not a spot of the panel 112,84 px off.
alt_enter_under_a_resting_pointer() {
  kill -TERM "$XVFB_PID"
  wait "$XVFB_PID" 2> /dev/null || true
  XVFB_SIZE=1024x768 xvfb_start
  start_game
  for _ in $(seq 1 120); do
    shot "$WORK/wide-menu.png"
    below "$(difference "$WORK/menu-first.png" "$WORK/wide-menu.png" 1024x768+0+0)" 0.1 && break
    alive "waiting for the menu on the wider desktop"
    sleep 0.5
  done
  click 512 357 0.5
  sleep 8
  alive "the garden on the wider desktop"
  xdotool mousemove 512 403
  sleep 1
  xdotool key alt+Return
  local panel=440x300+292+234 previous="" now=""
  # The window with the pause menu, once its picture has settled.
  for _ in $(seq 1 60); do
    sleep 0.5
    shot "$WORK/wide-paused.png"
    now="$(convert "$WORK/wide-paused.png" -crop $panel +repage -format "%[fx:mean]" info:)"
    [ -n "$previous" ] && awk -v a="$previous" -v b="$now" 'BEGIN { exit !(b > 0.3 && a == b) }' && break
    previous="$now"
    alive "waiting for the pause menu after Alt+Enter"
  done
  xdotool click 1
  sleep 2
  shot "$WORK/wide-clicked.png"
  local changed
  changed="$(difference "$WORK/wide-paused.png" "$WORK/wide-clicked.png" $panel)"
  echo "garden-e2e: a click under the resting pointer after Alt+Enter changed the panel by $changed (RMSE, 0-1)"
  below "$changed" 0.05 && fail "a click without a move after Alt+Enter did not reach the Options button under the pointer"
  quit_game
}
alt_enter_under_a_resting_pointer
echo "garden-e2e: passed"
