# Sourced by the real-program tests: an X display of their own.

# Starts Xvfb on the first free display number, exports DISPLAY and waits
# until the server answers. Sets $xvfb.
start_display() {
  local number=99
  while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
  Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=":$number"
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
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
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
}
