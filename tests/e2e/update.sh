#!/usr/bin/env bash
# The whole update under Xvfb with openbox: the publishing tool builds a
# server folder from a newer program folder, Python's http.server serves it
# on 127.0.0.1, the game's start-up check offers the changed files, the
# player keeps the choice and answers Yes, the updater installs the files
# and starts the game again, and the program folder then holds the new files.
# A second update, whose server goes away after the updater has fetched the
# first of two files, leaves the old files as they were. The restarted game
# says each time what the updater did. A third server signs with another key:
# the game says the update cannot be verified and keeps nothing; a fourth
# swaps a file after signing: the updater refuses it and the folder stays.
#
#   tests/e2e/update.sh [program folder]      (default build/pexo)
# The tools are taken from the build folder around it; screenshots of the
# new-version window go to build/screenshots.
set -euo pipefail
program=$(cd "${1:-build/pexo}" && pwd)
build=$(dirname "$program")
root=$(cd "$(dirname "$0")/../.." && pwd)
shots=${SHOTS_DIR:-$build/screenshots}
mkdir -p "$shots"
work=$(mktemp -d)
game="$work/old"
cp -r "$program" "$game"
cp -r "$program" "$work/new"
mkdir -p "$game/DAT"
"$build/tests/update_settings" "$game/DAT/nastavenia.dat"

source "$(dirname "$0")/lib/display.sh"
start_display
server=""
wm=""
cleanup() {
  for p in $(game_pids); do kill "$p" 2>/dev/null || true; done
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
start_window_manager

fail() {
  echo "update.sh: $1" >&2
  echo "--- game and updater output:" >&2
  cat "$work"/game*.log >&2 2>/dev/null || true
  exit 1
}
# The processes that run the game of the program folder under test.
game_pids() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$game/pexo_oxep" ] && echo "${p#/proc/}"
  done
  return 0
}
md5() { md5sum "$1" | cut -d' ' -f1; }
wait_for() {  # seconds, description, command...
  local seconds=$1 what=$2
  shift 2
  for _ in $(seq $((seconds * 10))); do "$@" && return 0; sleep 0.1; done
  fail "timed out waiting for: $what"
}
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
serve() {  # folder [--stop-after NAME]
  local port
  port=$(free_port)
  python3 "$root/tests/e2e/update_server.py" "$port" "$@" &
  server=$!
  export PEXO_UPDATE_URL="http://127.0.0.1:$port/pexo-oxep/upd/"
  wait_for 10 "the web server" python3 -c "import urllib.request; urllib.request.urlopen('$PEXO_UPDATE_URL' + 'upd.zip')" 2>/dev/null
}
# Starts the game, keeps the new-version window and answers Yes.
update_through_the_game() {  # log name, screenshot name
  "$game/pexo_oxep" >"$work/$1.log" 2>&1 &
  local nv box
  nv=$(wait_for_window 30 --onlyvisible --name "Informácie o novej verzii") ||
    fail "the new-version window did not appear"
  # Esc does nothing while the window is locked.
  xdotool windowactivate --sync "$nv" key Escape 2>/dev/null || xdotool key Escape
  sleep 1
  xdotool search --onlyvisible --name "Informácie o novej verzii" >/dev/null || fail "Esc closed the locked window"
  sleep 4.5
  import -window root "$shots/$2.png"
  echo "screenshot $shots/$2.png"
  xdotool windowactivate --sync "$nv" key Escape 2>/dev/null || xdotool key Escape
  box=$(wait_for_window 10 --onlyvisible --name "Aktualizácia programu") || fail "the question did not come"
  xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
}

# ---- first update: a changed program file and a new notes file
printf '\n# release 2\n' >>"$work/new/pexo_oxep"
printf '{\\rtf1 Novinky 2}' >"$work/new/novinky.rtf"
"$build/tools/pexo_publish" "$work/new" "$work/www/pexo-oxep/upd" --key "$root/tests/fixtures/update-signing.key" \
  --info "Nova verzia 2" --required pexo_oxep --describe "novinky.rtf=Co je nove" >/dev/null
serve "$work/www"
old_program=$(md5 "$game/pexo_oxep")
update_through_the_game game1 update-1-new-version
# The game closes itself for the updater.
installed() { [ "$(md5 "$game/pexo_oxep")" = "$(md5 "$work/new/pexo_oxep")" ]; }
running() { [ -n "$(game_pids)" ]; }
stopped() { [ -z "$(game_pids)" ]; }
wait_for 60 "the updater to install the new program file" installed
wait_for 30 "the game to start again" running
[ "$(md5 "$game/novinky.rtf")" = "$(md5 "$work/new/novinky.rtf")" ] || fail "novinky.rtf was not installed"
[ -x "$game/pexo_oxep" ] || fail "the program file is no longer executable"
[ ! -e "$game/TMP/update.dat" ] || fail "update.dat was left behind"
[ "$old_program" != "$(md5 "$game/pexo_oxep")" ] || fail "nothing changed"
wait_for_window 20 --onlyvisible --name "PEXO - OXEP" >/dev/null || fail "the restarted game shows no window"
# The restarted game says once what the updater did.
wait_for_window 20 --onlyvisible --name "^Aktualizácia programu$" >/dev/null ||
  fail "the restarted game did not say that the update was installed"
[ ! -e "$game/TMP/update_result.txt" ] || fail "the updater's outcome was not taken"
sleep 1
for p in $(game_pids); do kill "$p"; done
wait_for 10 "the restarted game to end" stopped
kill "$server"; wait "$server" 2>/dev/null || true
echo "first update installed"

# ---- second update: the server goes away after the first of two files
rm -rf "$work/new"
cp -r "$game" "$work/new"
rm -rf "$work/new/TMP"
printf '\n# release 3\n' >>"$work/new/pexo_oxep"
printf '{\\rtf1 Novinky 3}' >"$work/new/novinky.rtf"
"$build/tools/pexo_publish" "$work/new" "$work/www2/pexo-oxep/upd" --key "$root/tests/fixtures/update-signing.key" \
  >/dev/null
before_program=$(md5 "$game/pexo_oxep")
before_notes=$(md5 "$game/novinky.rtf")
serve "$work/www2" --stop-after pexo_oxep.zip
update_through_the_game game2 update-2-new-version
updater_done() { grep -q "^pexo_updater:" "$work/game2.log"; }
wait_for 90 "the updater to give up" updater_done
wait_for 30 "the game to start again" running
server_gone() { ! kill -0 "$server" 2>/dev/null; }
wait_for 30 "the server to go away" server_gone
[ "$(md5 "$game/pexo_oxep")" = "$before_program" ] || fail "the program file changed although the update failed"
[ "$(md5 "$game/novinky.rtf")" = "$before_notes" ] || fail "novinky.rtf changed although the update failed"
[ ! -e "$game/TMP/upd-new" ] && [ ! -e "$game/TMP/upd-old" ] || fail "the updater left its working folders"
grep -q "the program folder is as it was" "$work/game2.log" || fail "the updater did not report the failure"
wait_for_window 20 --onlyvisible --name "^Aktualizácia programu$" >/dev/null ||
  fail "the restarted game did not say that the update failed"
echo "second update failed and left the old files"
for p in $(game_pids); do kill "$p"; done
wait_for 10 "the game to end" stopped

# ---- third update: a server that signs with another key offers nothing
unchanged() {  # case, files of TMP that must not be there: the program folder holds what it held before
  local what=$1 f
  shift
  [ "$(md5 "$game/pexo_oxep")" = "$before_program" ] || fail "$what: the program file changed"
  [ "$(md5 "$game/novinky.rtf")" = "$before_notes" ] || fail "$what: novinky.rtf changed"
  for f in "$@"; do
    [ ! -e "$game/TMP/$f" ] || fail "$what: TMP/$f was kept"
  done
}
# The updater of the earlier updates ran from TMP and stays there.
rm -f "$game/TMP/updater32.exe"
"$build/tools/pexo_publish" keygen "$work/foreign.key" >/dev/null
"$build/tools/pexo_publish" "$work/new" "$work/www3/pexo-oxep/upd" --key "$work/foreign.key" >/dev/null
serve "$work/www3"
"$game/pexo_oxep" >"$work/game3.log" 2>&1 &
box=$(wait_for_window 30 --onlyvisible --name "^Chyba$") || fail "a foreign signature brought no message"
sleep 0.5
import -window root "$shots/update-3-not-signed.png"
echo "screenshot $shots/update-3-not-signed.png"
xdotool search --onlyvisible --name "Informácie o novej verzii" >/dev/null 2>&1 &&
  fail "a foreign signature was offered"
xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
unchanged "foreign signature" upd.zip upd.ini update.dat updater32.exe updater32.exe.zip
for p in $(game_pids); do kill "$p"; done
wait_for 10 "the game to end" stopped
kill "$server"; wait "$server" 2>/dev/null || true
echo "third update, signed with another key, was refused"

# ---- fourth update: a file swapped on the server after signing
"$build/tools/pexo_publish" "$work/new" "$work/www4/pexo-oxep/upd" --key "$root/tests/fixtures/update-signing.key" \
  >/dev/null
python3 - "$work/www4/pexo-oxep/upd/pexo_oxep.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("pexo_oxep", "#!/bin/sh\necho swapped\n")
PY
serve "$work/www4"
update_through_the_game game4 update-4-new-version
wait_for 90 "the updater to refuse the swapped file" grep -q "^pexo_updater:" "$work/game4.log"
wait_for 30 "the game to start again" running
wait_for_window 20 --onlyvisible --name "^Aktualizácia programu$" >/dev/null ||
  fail "the restarted game did not say that the update was refused"
grep -q "differs from the signed" "$work/game4.log" || fail "the updater did not refuse the swapped file"
unchanged "swapped file" upd.zip upd.ini update.dat upd-new upd-old
for p in $(game_pids); do kill "$p"; done
kill "$server"; wait "$server" 2>/dev/null || true
echo "fourth update, a file swapped after signing, was refused by the updater"
echo "update.sh: all checks passed"
