#!/usr/bin/env bash
# A whole game through the real window, from the keyboard as a player would:
# a fresh program folder, a game type and a difficulty chosen through the
# menus, New game, the game saved (its solution is read from the saved game),
# Start with a name of our own, every missing digit typed, the win, and the
# end. Then the history holds one more 104-byte record with that name, the
# game type and a solving time, and the settings and the register are written.
# Screenshots go to build/screenshots/whole-game-*.png.
#
#   tests/e2e/whole_game.sh [program folder]      (default build/pexo)
set -euo pipefail
program=$(cd "${1:-build/pexo}" && pwd)
shots=$(dirname "$program")/screenshots
mkdir -p "$shots"
source "$(dirname "$0")/lib/play.sh"
play_begin whole-game-failed
shot() { sleep 0.5; import -window root "$shots/whole-game-$1.png"; }
title() { xdotool getwindowname "$window"; }

"$folder/pexo_oxep" >"$work/out.log" 2>&1 &
pid=$!
window=$(wait_for_window 20 --onlyvisible --name "PEXO - OXEP") || true
[ -n "$window" ] || fail "the main window did not appear"
xdotool windowactivate --sync "$window"
sleep 0.5
history=$folder/DAT/hry.dat
before=$( [ -e "$history" ] && stat -c %s "$history" || echo 0)

# The game type: the fifth of the menu (Riadky), by its menu key and arrows.
first_title=$(title)
keys alt+t Down Down Down Down Return
alive "choosing a game type"
[ "$(title)" != "$first_title" ] || fail "the game type did not change: $(title)"
game_type=${first_title%% -->*}
game_type=$(title)
game_type=${game_type#*--> }
# The difficulty: the first level the game type offers.
keys alt+o Return
alive "choosing a difficulty"
# Our name in the settings (Program -> Settings; its name box is the third
# control, after two check boxes), so that every Start of this game takes it.
keys alt+p n
await_dialog "settings dialog"
keys Tab Tab ctrl+a
xdotool type --delay 40 "Skusobny hrac"
shot 1-settings
keys Escape
alive "settings"
# New game; the focus is then on the Start button, and the name prompt
# takes our name.
keys ctrl+n
shot 2-dealt
keys space
await_dialog "name prompt"
keys ctrl+a
xdotool type --delay 40 "Skusobny hrac"
keys Return
alive "start"
# File -> Save game under a name of our own, and its solution.
save_and_read_solution whole-game
# Saving ends the clock's run; Start again (its button, by the mouse): the
# name now comes from the settings.
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
menu=$((HEIGHT - 400))  # the client area is 400 high below the menu bar
xdotool mousemove --sync $((X + 414)) $((Y + menu + 24)) click 1
sleep 1
shot 3-start-again
alive "starting again"
# Every cell that is not revealed, in row order: a digit, then Tab.
typed=0
for i in $(seq 0 24); do
  [ "${givens:$i:1}" = 1 ] && continue
  xdotool key --delay 60 "${solution:$i:1}"
  typed=$((typed + 1))
  [ $i -lt 24 ] && xdotool key --delay 60 Tab
done
[ "$typed" -gt 0 ] || fail "no cell to fill"
sleep 1
alive "typing the solution"
shot 4-won
# The win message; then File -> Exit.
keys Return
keys alt+s k
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  # A question on the way out (save the game?) is answered No.
  keys n
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
fi
kill -0 "$pid" 2>/dev/null && fail "the program did not end"
code=0
{ wait "$pid"; } 2>/dev/null || code=$?
pid=""
[ "$code" = 0 ] || fail "exit code $code"

after=$(stat -c %s "$history" 2>/dev/null || echo 0)
[ $((after - before)) = 104 ] || fail "the history grew by $((after - before)) bytes, not one record"
python3 - "$history" "$game_type" <<'PY' || fail "the history record is not the game just won"
import struct, sys
data = open(sys.argv[1], "rb").read()[-104:]
def short_string(at):
    return data[at + 1:at + 1 + data[at]].decode("cp1250")
game, player = short_string(8), short_string(41)
duration = struct.unpack_from("<d", data, 88)[0]
print(f"history: {player!r} solved {game!r} in {duration * 86400:.0f} s")
sys.exit(0 if player == "Skusobny hrac" and game == sys.argv[2] and duration > 0 else 1)
PY
[ -s "$folder/DAT/nastavenia.dat" ] || fail "the settings were not written"
[ -s "$folder/DAT/stvorce.dat" ] || fail "the register was not written"
echo "a whole game was played from the keyboard and recorded"
