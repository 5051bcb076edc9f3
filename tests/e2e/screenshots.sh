#!/usr/bin/env bash
# Plays the real program under Xvfb as a player would and takes screenshots:
# the main window before a game, during a game, the pause window and the
# solution window. Fails when the program does not start, dies on the way,
# when a click does not do what it should (the clock runs after Start, the
# pause window comes and goes, the solution window comes), or when it does not
# end in order (exit code 0, settings and register written).
# Then, with openbox as the window manager, it opens the help and the about
# window in Slovak, switches the language to Ukrainian (the program closes),
# starts again and takes the same windows in Ukrainian, and photographs the
# splash window with a download's progress in both languages.
#
#   tests/e2e/screenshots.sh [program folder]      (default build/pexo)
# The pictures go to build/screenshots (or $SHOTS_DIR).
set -euo pipefail
program=$(cd "${1:-build/pexo}" && pwd)
shots=${SHOTS_DIR:-$(dirname "$program")/screenshots}
mkdir -p "$shots"
work=$(mktemp -d)
cp -r "$program" "$work/pexo"

source "$(dirname "$0")/lib/display.sh"
start_display
pid=""
wm=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT

"$work/pexo/pexo_oxep" >"$work/out.log" 2>&1 &
pid=$!

alive() {
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program ended unexpectedly during: $1" >&2
    cat "$work/out.log" >&2
    exit 1
  fi
}
shot() { sleep 0.7; import -window root "$shots/$1.png"; echo "screenshot $shots/$1.png"; }
fail() { echo "$1" >&2; exit 1; }
# The visible windows of the program that are W x H pixels.
windows_of_size() {
  local w
  for w in $(xdotool search --onlyvisible --class pexo_oxep 2>/dev/null); do
    (
      eval "$(xdotool getwindowgeometry --shell "$w")"
      [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && echo "$w"
    ) || true
  done
}

window=$(wait_for_window 20 --onlyvisible --name "PEXO - OXEP") || true
[ -n "$window" ] || { alive "the wait for the main window"; echo "the main window did not appear" >&2; cat "$work/out.log" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
menu=$((HEIGHT - 400))  # the client area is 400 high below the menu bar
# The clock label (Label2), cut out of the screen into $work/$1.png.
clock_picture() { import -window root -crop 121x18+$((X + 513))+$((Y + menu + 88)) +repage "$work/$1.png"; }
# The number of pixels in which two pictures of the clock differ.
clock_change() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }
click() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; sleep 0.4; }
item() { echo $((menu + 10 + 22 * $1)); }  # the y of item k of an open menu
alive "start"
shot 01-start

# File menu, New game.
click 25 $((menu / 2))
click 40 "$(item 0)"
alive "new game"
# Start: the name prompt comes up; take the proposed name.
click 414 $((menu + 24))
sleep 0.5
xdotool key Return
sleep 0.3
alive "start of the clock"
clock_picture clock-started
# A few digits in the cells of the middle row (revealed cells ignore clicks).
for column in 125 180 235; do
  click "$column" $((menu + 186))
  xdotool type --delay 50 3
done
click 180 $((menu + 232))
xdotool type 4
sleep 1.2
alive "typing"
shot 02-playing
clock_picture clock-later
[ "$(clock_change clock-started clock-later)" != 0 ] || fail "the clock did not run after Start"
[ -z "$(windows_of_size 283 255)" ] || fail "a pause window is up before Pause"

# Pause, then OK on the pause window, which covers the board and its walls
# (283 x 255) and has the focus on OK.
click 501 $((menu + 64))
alive "pause"
shot 03-pause
[ -n "$(windows_of_size 283 255)" ] || fail "the pause window did not appear after Pause"
xdotool key Return
alive "end of the pause"
sleep 0.3
[ -z "$(windows_of_size 283 255)" ] || fail "the pause window did not go after its OK"

# The solution may be shown after thirty seconds of play.
sleep 31
click 25 $((menu / 2))
sleep 0.3
click 40 "$(item 3)"
alive "show solution"
shot 04-solution
[ -n "$(xdotool search --onlyvisible --name "5x5" 2>/dev/null)" ] || fail "the solution window did not appear"

# The end: File menu, Exit; the question about saving is answered No.
click 25 $((menu / 2))
xdotool key Up  # Exit, the menu's last item
sleep 0.3
xdotool key Return
sleep 0.5
xdotool key n
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not end after Exit" >&2
  exit 1
fi
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "the program ended with exit code $status" >&2; exit 1; }
for file in DAT/nastavenia.dat DAT/stvorce.dat; do
  [ -s "$work/pexo/$file" ] || { echo "$file was not written at the end" >&2; exit 1; }
done
echo "the program played, paused, showed the solution and ended in order"

# ---- Help, about and the language menu, with a window manager.
start_window_manager
start() {
  "$work/pexo/pexo_oxep" >"$work/out.log" 2>&1 &
  pid=$!
  window=$(wait_for_window 20 --onlyvisible --name "PEXO - OXEP") || true
  [ -n "$window" ] || { alive "the wait for the main window"; echo "the main window did not appear" >&2; cat "$work/out.log" >&2; exit 1; }
  sleep 1
  xdotool windowactivate --sync "$window"
}
# Opens menu k of the menu bar (0 = File) from the keyboard.
menu_key() {
  xdotool windowactivate --sync "$window"
  sleep 0.2
  xdotool key alt
  sleep 0.2
  for _ in $(seq "$1"); do xdotool key Right; done
  xdotool key Down
  sleep 0.3
}
ended() {
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then echo "the program did not end after $1" >&2; exit 1; fi
  status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || { echo "the program ended with exit code $status after $1" >&2; exit 1; }
}
help_and_about() {
  xdotool key F1
  help=$(wait_for_window 10 --onlyvisible --name "$2 - PEXO - OXEP") || true
  [ -n "$help" ] || { echo "the help window did not appear in $1" >&2; exit 1; }
  alive "help in $1"
  shot "$(printf %02d "$3")-help-$1"
  # A link of the contents page, then back.
  xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Return
  sleep 0.3
  shot "$(printf %02d $(($3 + 1)))-help-$1-link"
  xdotool key alt+F4
  sleep 0.3
  menu_key 4      # Program (after File, Game type, Difficulty, Moves)
  xdotool key Return  # About
  sleep 0.5
  alive "about in $1"
  shot "$(printf %02d $(($3 + 2)))-about-$1"
  xdotool key Escape
  sleep 0.3
}

start
help_and_about svk "Pomoc" 5
# Language, the last item (Ukrainian); Yes to the question closes the program.
menu_key 5  # Language
for _ in $(seq 6); do xdotool key Down; done
xdotool key Return
sleep 0.5
alive "the language question"
shot 08-language-question
xdotool key Return
ended "the change of language"

start
help_and_about ukr "Довідка" 9
xdotool windowactivate --sync "$window"
xdotool key alt+F4
ended "closing the Ukrainian window"
kill "$wm" 2>/dev/null || true
wm=""

# ---- The splash window with a download's progress.
splash_window="$(dirname "$program")/tests/splash_window"
if [ -x "$splash_window" ]; then
  for language in 0 6; do  # Slovak, Ukrainian
    "$splash_window" "$work/pexo" "$language" >/dev/null 2>&1 &
    pid=$!
    sleep 1
    alive "the splash window"
    shot "$((12 + language / 6))-splash-$language"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
  done
fi
echo "help, about, the language menu and the splash window shown in Slovak and Ukrainian"
