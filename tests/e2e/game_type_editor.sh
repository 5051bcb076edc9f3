#!/usr/bin/env bash
# The game-type editor through the real program: Program -> Manažér typov
# hier, one cage dragged with the mouse and one drawn from the keyboard, each
# chosen in the box of a label, a name typed; the figures of the levels come
# while the window keeps answering; Save writes DEF/moje_klietky.df5, and the
# game-type menu lists the new type at once: chosen there, it is applied.
# The editor is photographed into build/screenshots/game-type-editor-*.png.
#
#   tests/e2e/game_type_editor.sh [program folder]      (default build/pexo)
set -euo pipefail
program=$(cd "${1:-build/pexo}" && pwd)
shots=$(dirname "$program")/screenshots
mkdir -p "$shots"
source "$(dirname "$0")/lib/play.sh"
play_begin game-type-editor-failed

"$folder/pexo_oxep" >"$work/out.log" 2>&1 &
pid=$!
window=$(wait_for_window 20 --onlyvisible --name "PEXO - OXEP") || true
[ -n "$window" ] || { cat "$work/out.log" >&2; fail "the main window did not appear"; }
sleep 1
xdotool windowactivate --sync "$window"

# Program (Alt+P), its third item.
keys alt+p
keys Down Down Return
editor=$(wait_for_window 10 --onlyvisible --name "^Manažér typov hier\$") || fail "the editor did not open"
sleep 0.5
alive "opening the editor"

# Points in the editor's window: the board (its cells 44 pixels, at 60, 34
# with a margin of 2) and the controls.
at() { xdotool mousemove --window "$editor" "$1" "$2"; sleep 0.15; }
at_cell() { at $((62 + ($2 - 1) * 44 + 22)) $((36 + ($1 - 1) * 44 + 22)); }

# Cage A: pressed on 11 and dragged over 12 and 21.
at_cell 1 1
xdotool mousedown 1
sleep 0.1
at_cell 1 2
at_cell 1 1
at_cell 2 1
xdotool mouseup 1
sleep 0.3
# Cage B from the keyboard: the cursor from 21 down to 51, N starts a cage,
# right to 52 and the space bar adds it.
keys Down Down Down n Right space
alive "drawing"
# The box left of row 1 (its first cage is A), the box below column 1 (B is
# the second cage).
at 31 $((34 + 2 + 11 + 11))
xdotool click 1
sleep 0.3
keys Down Return
at $((60 + 2 + 22)) $((34 + 5 * 44 + 4 + 8 + 11))
xdotool click 1
sleep 0.3
keys Down Down Return
# The name.
at 586 17
xdotool click 1
sleep 0.2
xdotool type --delay 40 "Moje klietky"
sleep 3  # the figures of three levels are counted meanwhile
alive "counting the figures"
import -window root "$shots/game-type-editor-drawn.png"

# Save, then Close.
at 452 454
xdotool click 1
sleep 1
alive "saving"
[ -f "$folder/DEF/moje_klietky.df5" ] || fail "DEF/moje_klietky.df5 was not written"
import -window root "$shots/game-type-editor-saved.png"
at 694 454
xdotool click 1
sleep 0.5
xdotool search --onlyvisible --name "^Manažér typov hier\$" >/dev/null 2>&1 && fail "the editor did not close"

# The game-type menu (Alt+T) lists the new type among the shipped ones in the
# order of the file names: kriz, majster, male_klietky, moje_klietky.
xdotool windowactivate --sync "$window"
keys alt+t
import -window root "$shots/game-type-editor-menu.png"
keys Down Down Down Return
sleep 0.5
alive "choosing the new type"
title=$(xdotool getwindowname "$window")
case "$title" in
  *"Moje klietky"*) ;;
  *) fail "the new type was not applied: the caption is '$title'" ;;
esac
echo "a type drawn in the editor was saved and applied from the game-type menu"
