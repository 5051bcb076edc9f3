#!/usr/bin/env bash
# The recovery copy of a game in progress, through the real program: a game
# started from the keyboard with two digits, a pencil mark and a note, ended
# by SIGTERM, leaves DAT/rozohrana_hra.sav (80000 bytes) and its marks file
# with that board and note. The next start asks whether to go on with it;
# Yes takes it back, stopped and still unsaved: SIGHUP then writes the copy
# anew with the same game, and closing asks whether to save, where No removes
# the copy. No at the start's question removes it as well. The question is
# photographed into build/screenshots/recovery-question.png.
#
#   tests/e2e/recovery.sh [program folder]      (default build/pexo)
set -euo pipefail
program=$(cd "${1:-build/pexo}" && pwd)
shots=$(dirname "$program")/screenshots
mkdir -p "$shots"
source "$(dirname "$0")/lib/play.sh"
play_begin recovery-failed
copy=$folder/DAT/rozohrana_hra.sav
note="poznamka z testu"

# Starts the program; its pid in $pid, its main window in $window.
start() {
  "$folder/pexo_oxep" >"$work/out.log" 2>&1 &
  pid=$!
  window=$(wait_for_window 20 --onlyvisible --name "PEXO - OXEP") || true
  [ -n "$window" ] || { cat "$work/out.log" >&2; fail "the main window did not appear"; }
}
# Waits up to 10 s for the visible window titled exactly $1.
await_question() {
  wait_for_window 10 --onlyvisible --name "^$1\$" >/dev/null || fail "no question '$1'"
  sleep 0.3
}
# Waits up to 10 s until the window titled $1 has gone and the main window
# has the focus again.
await_answered() {
  for _ in $(seq 100); do
    if ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 &&
      [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; then
      sleep 0.2
      return 0
    fi
    sleep 0.1
  done
  fail "the question '$1' did not go after its answer"
}
# Waits up to 20 s for the program to end ($1 says after what); it must end
# with exit code 0.
await_end() {
  for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after $1"
  local code=0
  { wait "$pid"; } 2>/dev/null || code=$?
  pid=""
  [ "$code" = 0 ] || { cat "$work/out.log" >&2; fail "exit code $code after $1"; }
}
# One line about the saved-game record $1: its size, the revealed cells and
# the entries row by row, a hash of the game (player, clock, game type,
# revealed cells, definition and solution) and the notes, their line ends
# shown as "|".
describe() {
  python3 - "$1" <<'PY'
import hashlib, sys
data = open(sys.argv[1], "rb").read()
givens = "".join("1" if b else "0" for b in data[8784:8809])
entries = "".join(str(b) for b in data[9346:9371])
game = hashlib.md5(data[512:584] + data[8784:9090]).hexdigest()
notes = data[592:592 + 4096].rstrip(b"\0").decode("latin-1").replace("\r\n", "|")
print(len(data), givens, entries, game, notes)
PY
}

echo "-- a game in progress ended by SIGTERM"
start
xdotool windowactivate --sync "$window"
sleep 0.5
# New game and Start with the proposed name; the cursor is then in the first
# empty cell: 1 there, 2 in the next one, and the pencil mark 4 in the third.
keys ctrl+n
keys space
await_question "Zadajte meno hráča"
keys Return
await_answered "Zadajte meno hráča"
keys 1 Tab 2 F2 Tab 4 F2
# A note in the notes box (client area x 368..780, y 170..302).
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
menu=$((HEIGHT - 400))  # the client area is 400 high below the menu bar
xdotool mousemove --sync $((X + 574)) $((Y + menu + 236)) click 1
sleep 0.3
xdotool type --delay 40 "$note"
sleep 1
alive "typing"
kill -TERM "$pid"
await_end "SIGTERM"
[ -f "$copy" ] || fail "no recovery copy after SIGTERM"
read -r size givens entries _ notes < <(describe "$copy")
[ "$size" = 80000 ] || fail "the recovery copy has $size bytes, not 80000"
# What was typed, in the cells that are not revealed, in row order.
want_entries="" want_marks="" empty=0
for i in $(seq 0 24); do
  digit=0 mark=""
  if [ "${givens:$i:1}" = 0 ]; then
    empty=$((empty + 1))
    case $empty in 1) digit=1 ;; 2) digit=2 ;; 3) mark=4 ;; esac
  fi
  want_entries+=$digit
  [ "$i" = 0 ] || want_marks+=";"
  want_marks+=$mark
done
[ "$empty" -ge 3 ] || fail "fewer than three cells to fill: $givens"
[ "$entries" = "$want_entries" ] || fail "the copy's entries are $entries, typed were $want_entries (revealed $givens)"
[ "$notes" = "$note|" ] || fail "the copy's notes are '$notes', not '$note'"
[ -f "$copy.marks" ] || fail "no marks file beside the recovery copy"
marks=$(sed -n 2p "$copy.marks" | tr -d '\r')
[ "$marks" = "$want_marks" ] || fail "the copy's marks are '$marks', not '$want_marks'"
first=$(describe "$copy")
cp "$copy" "$work/first.sav"
cp "$copy.marks" "$work/first.sav.marks"
echo "recovery copy: entries $entries, marks $marks, notes '$note'"

echo "-- Yes takes the game back; SIGHUP writes the copy anew from it"
start
await_question "Nedohraná hra"
import -window root "$shots/recovery-question.png"
alive "the recovery question"
keys Return
await_answered "Nedohraná hra"
sleep 0.5  # a clock that ran would move in this time (it ticks 4 times a second)
kill -HUP "$pid"
await_end "SIGHUP"
[ -f "$copy" ] || fail "no recovery copy after SIGHUP: the game did not come back"
# Newer than our copy of the first one: written anew from the board.
[ "$copy" -nt "$work/first.sav" ] || fail "the recovery copy was not written anew at SIGHUP"
again=$(describe "$copy")
# The same player, clock (a game taken back stands still), board and notes.
[ "$again" = "$first" ] || fail "the game came back otherwise: '$again', was '$first'"
cmp -s "$copy.marks" "$work/first.sav.marks" || fail "the pencil marks came back otherwise: $(sed -n 2p "$copy.marks" 2>&1)"

echo "-- the game taken back is unsaved: closing asks, and No removes the copy"
start
await_question "Nedohraná hra"
keys Return
await_answered "Nedohraná hra"
keys alt+s k
await_question "Uložiť hru"
keys n
await_end "No at the save question"
[ ! -e "$copy" ] && [ ! -e "$copy.marks" ] || fail "the recovery copy is left after No at the save question"

echo "-- No at the start's question removes the copy"
cp "$work/first.sav" "$copy"
cp "$work/first.sav.marks" "$copy.marks"
start
await_question "Nedohraná hra"
keys n
await_answered "Nedohraná hra"
[ ! -e "$copy" ] && [ ! -e "$copy.marks" ] || fail "the recovery copy is left after No at the question"
kill -TERM "$pid"
await_end "SIGTERM without a game"
[ ! -e "$copy" ] || fail "a recovery copy was written without a game in progress"
echo "the game in progress was kept, offered, taken back and let go"
