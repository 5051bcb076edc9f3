#!/usr/bin/env bash
# Starts and ends the real program under Xvfb, each case in a scratch program
# folder of its own: a first start in an empty folder, a second copy refused
# with exit code 5, a start admitted after the first copy was killed, two
# folders side by side, a damaged game type ending the start with code 4, and
# SIGTERM ending a running game in order.
#
#   tests/e2e/start_up.sh [program folder]      (default build/pexo)
set -euo pipefail
program=$(cd "${1:-build/pexo}" && pwd)
damaged=$(dirname "$program")/tests/damaged_definition
work=$(mktemp -d)

source "$(dirname "$0")/lib/display.sh"
start_display
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $1" >&2; exit 1; }
# A program folder with everything the build made.
full_copy() { cp -r "$program" "$work/$1"; }
# Starts the copy in folder $1 in the background; its pid in $started.
start() { "$work/$1/pexo_oxep" >>"$work/$1.log" 2>&1 & started=$!; pids+=("$started"); }
# Waits up to 20 s for a visible window whose title matches $1.
await_window() { wait_for_window 20 --onlyvisible --name "$1" >/dev/null || fail "no window '$1'"; }
# Waits for process $1 to end within 20 s; its exit code in $code.
await_end() {
  for _ in $(seq 200); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$1" 2>/dev/null && fail "process $1 did not end"
  code=0
  { wait "$1"; } 2>/dev/null || code=$?
}
dismiss() { sleep 0.3; xdotool key Return; }
folders_ok() { for f in DEF INI SAV HLP DAT TMP LOG; do [ -d "$work/$1/$f" ] || fail "$1: folder $f missing"; done; }

echo "-- a first start in an empty folder"
mkdir "$work/empty"
cp "$program/pexo_oxep" "$work/empty/"
start empty
# Without game types and its language file the program says so in two
# messages and ends.
wait_for_window 20 --onlyvisible --class pexo_oxep >/dev/null || fail "no window"
sleep 0.5
for _ in $(seq 20); do kill -0 "$started" 2>/dev/null || break; xdotool key Return; sleep 0.5; done
await_end "$started"
[ "$code" = 0 ] || fail "empty folder: exit code $code"
folders_ok empty

echo "-- a second copy is refused and writes nothing"
full_copy a
start a
first=$started
await_window "PEXO - OXEP"
before=$(cd "$work/a" && find . | sort | md5sum)
start a
await_window "^Error$"
dismiss
await_end "$started"
[ "$code" = 5 ] || fail "second copy: exit code $code"
[ "$(cd "$work/a" && find . | sort | md5sum)" = "$before" ] || fail "the refused copy changed the folder"

echo "-- after the first copy is killed a new start is admitted"
kill -9 "$first"
await_end "$first"
start a
third=$started
await_window "PEXO - OXEP"
kill -0 "$third" || fail "the start after a kill was refused"

echo "-- two folders side by side"
full_copy b
start b
await_window "PEXO - OXEP"
sleep 1
kill -0 "$started" || fail "the copy in another folder was refused"
kill -TERM "$started" "$third"
await_end "$started"; [ "$code" = 0 ] || fail "b: exit code $code"
await_end "$third"; [ "$code" = 0 ] || fail "a: exit code $code"

echo "-- a damaged game type ends the start with code 4"
full_copy d
"$damaged" "$work/d/DEF/zly.df5"
start d
await_window "^Error$"
name=$(xdotool search --onlyvisible --name "^Error$" | head -n 1)
dismiss
await_end "$started"
[ "$code" = 4 ] || fail "damaged game type: exit code $code"
[ -s "$work/d/DAT/nastavenia.dat" ] || fail "damaged game type: the end steps did not run"
[ -n "$name" ] || fail "no message"

echo "-- SIGTERM ends a running game in order"
full_copy t
start t
window=$(wait_for_window 20 --onlyvisible --name "PEXO - OXEP") || fail "no main window"
eval "$(xdotool getwindowgeometry --shell "$window")"
menu=$((HEIGHT - 400))
click() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; sleep 0.4; }
click 25 $((menu / 2))               # File
click 40 $((menu + 10))              # New game
click 414 $((menu + 24))             # Start
sleep 0.5
xdotool key Return                   # the proposed name
sleep 1.5
kill -TERM "$started"
await_end "$started"
[ "$code" = 0 ] || fail "SIGTERM: exit code $code"
[ -s "$work/t/DAT/nastavenia.dat" ] || fail "SIGTERM: no settings"
[ -s "$work/t/DAT/stvorce.dat" ] || fail "SIGTERM: the register of the dealt square is empty"

echo "the program started and ended as it should in every case"
