#!/usr/bin/env bash
# The game at twice its size, as the setting "window size" 200 % asks, on a
# 1920x1080 screen with a window manager: the main window is on the screen
# and twice its design size, and a game is played to the win from the
# keyboard (the digits and Tab; Start again by one click, as a player would).
# Screenshot: build/screenshots/scale-200.png.
#
#   tests/e2e/window_scale.sh [program folder]      (default build/pexo)
set -euo pipefail
program=$(cd "${1:-build/pexo}" && pwd)
build=$(dirname "$program")
shots=$build/screenshots
mkdir -p "$shots"
screen_size=1920x1080
source "$(dirname "$0")/lib/play.sh"
play_begin scale-failed
mkdir -p "$folder/DAT"
"$build/tests/update_settings" "$folder/DAT/nastavenia.dat" window-scale 200

"$folder/pexo_oxep" >"$work/out.log" 2>&1 &
pid=$!
window=$(wait_for_window 20 --onlyvisible --name "PEXO - OXEP") || true
[ -n "$window" ] || fail "the main window did not appear"
xdotool windowactivate --sync "$window"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
# The client area is 785 x 400 below the menu bar at 100 %.
[ "$WIDTH" = 1570 ] || fail "the window is $WIDTH wide, not 2 x 785"
[ "$HEIGHT" -ge 800 ] || fail "the window is $HEIGHT high, less than 2 x 400"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1920 ] && [ $((Y + HEIGHT)) -le 1080 ] ||
  fail "the window ($X,$Y ${WIDTH}x$HEIGHT) is not inside the screen"
menu=$((HEIGHT - 800))

# New game and Start; the name prompt keeps the proposed name.
keys ctrl+n space
await_dialog "name prompt"
keys Return
alive "start"
# File -> Save game, to read its solution.
save_and_read_solution scaled
# Start again: its button, at twice its place.
xdotool mousemove --sync $((X + 2 * 414)) $((Y + menu + 2 * 24)) click 1
sleep 1
alive "starting again"
import -window root "$shots/scale-200.png"
for i in $(seq 0 24); do
  [ "${givens:$i:1}" = 1 ] && continue
  xdotool key --delay 60 "${solution:$i:1}"
  [ $i -lt 24 ] && xdotool key --delay 60 Tab
done
await_dialog "win message"
keys Return
keys alt+s k
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end"
pid=""
[ "$(stat -c %s "$folder/DAT/hry.dat" 2>/dev/null || echo 0)" = 104 ] || fail "the win is not in the history"
echo "window_scale.sh: at 200 % the window fits the screen and a game was won from the keyboard"
