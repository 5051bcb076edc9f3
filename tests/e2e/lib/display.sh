# Sourced by the real-program tests: an X display of their own.

# Starts Xvfb (of $screen_size, 1280x800 unless set) on the first free display number, exports DISPLAY and waits
# until our server answers (the lock file names its process: a server still
# ending on that number could answer in its place). Sets $xvfb. When another
# run takes the same number at the same moment, the next number is tried.
start_display() {
  local number=99 attempt
  for attempt in $(seq 20); do
    while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
    Xvfb ":$number" -screen 0 "${screen_size:-1280x800}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$number"
    for _ in $(seq 50); do
      kill -0 "$xvfb" 2>/dev/null || break
      if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$number-lock")" = "$xvfb" ] &&
        xdotool getmouselocation >/dev/null 2>&1; then
        return 0
      fi
      sleep 0.1
    done
    kill "$xvfb" 2>/dev/null || true
    number=$((number + 1))
  done
  echo "no X display could be started" >&2
  return 1
}

# openbox on that display, so that windows get frames, activation and the
# focus as on a desktop. Sets $wm.
start_window_manager() {
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
}

# Ends the window manager (when one runs) and the display.
stop_display() {
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  wm=""
  if [ -n "${xvfb:-}" ]; then
    kill "$xvfb" 2>/dev/null || true
    # Gone before the next run looks for a free display.
    wait "$xvfb" 2>/dev/null || true
  fi
  xvfb=""
}

# Prints the id of the first window that `xdotool search ARGS...` finds within
# $1 seconds; fails when none comes. `--sync` keeps one connection to the
# display and looks twice a second; it ends with an X error when a window (the
# splash) goes away while it looks through the windows, and is then simply
# started again. Asking with a new connection each time instead makes this X
# server now and then refuse the program's own connection at its start.
wait_for_window() {
  local deadline=$((SECONDS + $1)) found
  shift
  while [ "$SECONDS" -lt "$deadline" ]; do
    found=$(timeout $((deadline - SECONDS + 1)) xdotool search --sync "$@" 2>/dev/null | head -n 1) || true
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.2
  done
  return 1
}
