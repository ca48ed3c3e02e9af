# Shared by the scripts that run the game on Xvfb (tools/xvfb-smoke.sh, bench/,
# tests/game/shell/frontend-e2e.sh); sourced, not run. The caller sets WORK
# (a scratch folder) and defines fail().

# A fresh home, as a new player has; LOG is where the game will write its log.
xvfb_fresh_home() {
  export HOME="$WORK/home"
  export XDG_DATA_HOME="$HOME/.local/share" XDG_STATE_HOME="$HOME/.local/state"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
  export XDG_RUNTIME_DIR="$WORK/runtime"
  mkdir -p "$HOME/Desktop" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  LOG="$XDG_DATA_HOME/Nimbrel/Verdalune/logfile.txt"
}

# Starts an Xvfb of XVFB_SIZE (default 1024x768) with the extra arguments
# given; Xvfb picks a free display number and writes it to the given
# descriptor. Sets XVFB_PID and DISPLAY.
xvfb_start() {
  # Emptied here, before Xvfb starts: the file of a server started earlier in
  # the same run still names that server's display, and on a busy machine the
  # wait below could read it before the new server's shell had opened the file.
  : > "$WORK/display"
  Xvfb -displayfd 3 -screen 0 "${XVFB_SIZE:-1024x768}x24" "$@" -nolisten tcp 3> "$WORK/display" 2> "$WORK/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$WORK/display" ] && break
    kill -0 "$XVFB_PID" 2> /dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    sleep 0.1
  done
  [ -s "$WORK/display" ] || fail "Xvfb gave no display number within 10 s"
  export DISPLAY=":$(head -n1 "$WORK/display")"
}

# For the benchmarks under bench/: starts the game of BIN_DIR ($1) on a
# fresh Xvfb and home in $ROOT/run (WORK), with the start-up hook ($2)
# counting its frames into $WORK/frames (one byte each); sets GAME_PID and
# returns once the game pumps events.
xvfb_start_counted_game() {
  export WORK="$ROOT/run"
  rm -rf "$WORK"
  mkdir -p "$WORK"
  xvfb_fresh_home
  xvfb_start
  env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LD_PRELOAD="$2" BENCH_FRAME_FD=7 \
    "$1/verdalune" > "$WORK/out.txt" 2>&1 7> "$WORK/frames" &
  GAME_PID=$!
  for _ in $(seq 1 600); do
    grep -q "GameMain: pumping" "$LOG" 2> /dev/null && return 0
    kill -0 "$GAME_PID" 2> /dev/null || fail "the program ended during start-up"
    sleep 0.1
  done
}
