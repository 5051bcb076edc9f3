#!/usr/bin/env bash
# An error report in the real program under Xvfb: deal and start a game, save
# it to a place that cannot be written (the SAV folder is made a link to
# /sys, which takes no new files, not even from root). The report dialog must appear, the day's log file must hold the
# report with the stack of the failed write, OK closes the dialog, and the
# program still ends in order with exit code 0. Screenshots of the dialog with
# the details hidden and shown go to build/screenshots (or $SHOTS_DIR).
#
#   tests/e2e/exception_report.sh [program folder]      (default build/pexo)
set -euo pipefail
program=$(cd "${1:-build/pexo}" && pwd)
shots=${SHOTS_DIR:-$(dirname "$program")/screenshots}
mkdir -p "$shots"
work=$(mktemp -d)
cp -r "$program" "$work/pexo"
rm -rf "$work/pexo/SAV"
ln -s /sys "$work/pexo/SAV"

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
start_window_manager

"$work/pexo/pexo_oxep" >"$work/out.log" 2>&1 &
pid=$!

fail() {
  echo "$1" >&2
  cat "$work/out.log" >&2
  exit 1
}
alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended unexpectedly during: $1"; }
shot() { sleep 0.7; import -window root "$shots/$1.png"; echo "screenshot $shots/$1.png"; }
# The first visible window whose name matches, waiting up to 20 seconds.
find_window() { wait_for_window 20 --onlyvisible --name "$1" || true; }

window=$(find_window "PEXO - OXEP")
[ -n "$window" ] || fail "the main window did not appear"
# SAV leads into /sys, which nobody writes to: the start says so first.
warning=$(wait_for_window 10 --onlyvisible --name "^Upozornenie\$") || fail "no warning about the unwritable SAV"
xdotool windowactivate --sync "$warning" key Return 2>/dev/null || xdotool key Return
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT (X, Y are the frame's under openbox)
menu=$((HEIGHT - 400))  # the client area is 400 high below the menu bar
# Clicks at a point of the main window's client area, wherever its frame put it.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }
item() { echo $((menu + 10 + 22 * $1)); }  # the y of item k of an open menu

# File menu, New game; Start with the proposed name; one digit typed.
click 25 $((menu / 2))
click 40 "$(item 0)"
click 414 $((menu + 24))
sleep 0.5
xdotool key Return
sleep 0.3
click 125 $((menu + 186))
xdotool type 3
alive "starting a game"

# File menu, Save game: the save dialog proposes a name in SAV; take it.
click 25 $((menu / 2))
click 40 "$(item 1)"
sleep 1
xdotool key Return
alive "saving to /sys"

report=$(find_window "pexo_oxep - application error")
[ -n "$report" ] || fail "the report dialog did not appear"
sleep 1.5  # the details are built after the dialog appears
shot 11-report
log="$work/pexo/LOG/pexo_oxep-vynimka-$(date +%F).log"
[ -s "$log" ] || fail "the day's log file $log was not written"
for expected in "Exception class: pexo::InOutError" "Exception stack" "WriteFileReplacing" "onSaveGameTriggered" \
                "List of loaded modules:"; do
  grep -q "$expected" "$log" || fail "the log lacks \"$expected\""
done
[ "$(head -c 3 "$log" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] || fail "the log does not start with the byte-order mark"
cp "$log" "$shots/exception-report.log"

# Details shown, then OK (Alt+O) closes the dialog.
xdotool key alt+d
shot 12-report-details
xdotool key alt+o
sleep 0.5
alive "closing the report"
xdotool getwindowname "$report" >/dev/null 2>&1 && fail "the report dialog did not close with OK"

# The end: File menu, Exit; the question about saving is answered No.
xdotool windowactivate --sync "$window" 2>/dev/null || true
click 25 $((menu / 2))
xdotool key Up Return  # Exit, the menu's last item
sleep 0.5
xdotool key n
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after Exit"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"
echo "the save error was reported, logged in $(basename "$log"), and the program ended in order"
