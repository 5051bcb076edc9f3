#!/usr/bin/env bash
# Starts and ends the real program under Xvfb, each case in a scratch program
# folder of its own: a first start in an empty folder, a second copy refused
# with exit code 5, a start admitted after the first copy was killed, two
# folders side by side, a damaged game type ending the start with code 4,
# SIGTERM ending a running game in order, SIGTERM in the first moments of the
# start (one signal is enough) and during an update check's download that the
# server holds up (the program ends at once, not when the download gives up).
#
#   tests/e2e/start_up.sh [program folder]      (default build/pexo)
set -euo pipefail
program=$(cd "${1:-build/pexo}" && pwd)
damaged=$(dirname "$program")/tests/damaged_definition
update_settings=$(dirname "$program")/tests/update_settings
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
# Waits for process $1 to end within $2 seconds (20 unless given); its exit
# code in $code.
await_end() {
  for _ in $(seq $((${2:-20} * 10))); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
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

echo "-- SIGTERM in the first moments of the start ends it in order"
# Whether process $1 runs the program (not the shell before it) and has its
# handler of SIGTERM (bit 15 of the caught signals) in place; before that the
# default action ends any program. Read without starting a process, so the
# signal follows within a millisecond.
catches_sigterm() {
  local key value name=""
  while read -r key value; do
    [ "$key" = Name: ] && name=$value
    [ "$key" = SigCgt: ] && [ "$name" = pexo_oxep ] && return $((!((16#$value >> 14) & 1)))
  done 2>/dev/null <"/proc/$1/status"
  return 1
}
for delay in 0 0.002 0.005 0.01 0.02 0.05 0.1 0.3; do
  full_copy "early-$delay"
  start "early-$delay"
  deadline=$((SECONDS + 20))
  until catches_sigterm "$started"; do [ "$SECONDS" -lt "$deadline" ] || fail "after $delay s: no handler of SIGTERM"; done
  sleep "$delay"
  kill -TERM "$started"
  # One signal, and the end in order within a few seconds.
  await_end "$started" 5
  [ "$code" = 0 ] || fail "SIGTERM after $delay s: exit code $code"
  [ -s "$work/early-$delay/DAT/nastavenia.dat" ] || fail "SIGTERM after $delay s: no settings"
  [ -e "$work/early-$delay/DAT/stvorce.dat" ] || fail "SIGTERM after $delay s: no register"
done

echo "-- SIGTERM during a download the server holds up ends the program in order"
# A server that takes every request and answers two bytes a second: the
# first line of its output is its port, then a line for each request.
python3 - >"$work/trickle.out" <<'PYTHON' &
import socket, threading, time

def trickle(client):
    client.recv(65536)
    print("asked", flush=True)
    try:
        client.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n")
        while True:
            client.sendall(b"zz")
            time.sleep(1)
    except OSError:
        client.close()

server = socket.create_server(("127.0.0.1", 0))
print(server.getsockname()[1], flush=True)
while True:
    threading.Thread(target=trickle, args=(server.accept()[0],), daemon=True).start()
PYTHON
pids+=("$!")
for _ in $(seq 100); do [ -s "$work/trickle.out" ] && break; sleep 0.1; done
port=$(head -n 1 "$work/trickle.out")
[ -n "$port" ] || fail "the server did not start"
full_copy u
mkdir -p "$work/u/DAT"
# The player asked for the check at every start.
"$update_settings" "$work/u/DAT/nastavenia.dat"
PEXO_UPDATE_URL="http://127.0.0.1:$port/upd/" start u
for _ in $(seq 200); do grep -q asked "$work/trickle.out" && break; sleep 0.1; done
grep -q asked "$work/trickle.out" || fail "the game did not start its update check"
sleep 1.5
kill -TERM "$started"
await_end "$started" 5
[ "$code" = 0 ] || fail "SIGTERM during a download: exit code $code"
[ -e "$work/u/DAT/stvorce.dat" ] || fail "SIGTERM during a download: the end steps did not run"
[ ! -e "$work/u/TMP/upd.zip" ] && [ ! -e "$work/u/TMP/upd.zip.part" ] || fail "SIGTERM during a download: the download was kept"

echo "the program started and ended as it should in every case"
