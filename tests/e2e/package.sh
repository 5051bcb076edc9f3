#!/usr/bin/env bash
# The game as the Debian package installs it, run from the unpacked package
# under Xvfb with openbox. Its program folder marked read-only as the package
# manager leaves it, the game runs the installed way: with HOME and the XDG
# folders pointing into a scratch folder it makes its folders there, saves a
# game into $XDG_DATA_HOME/pexo-oxep/SAV, writes the settings and the
# register into DAT there, sends nothing to the update server, and answers
# the update menu item that the check is not offered; nothing in the program
# folder changes. The same folder made writable runs the portable way again,
# with its data folders beside the executable. The update message is
# photographed into build/screenshots/package-update-not-offered.png.
#
#   tests/e2e/package.sh [program folder]      (default build/pexo)
set -euo pipefail
program=$(cd "${1:-build/pexo}" && pwd)
build=$(dirname "$program")
shots=$build/screenshots
mkdir -p "$shots"
source "$(dirname "$0")/lib/play.sh"
play_begin package-failed
server=""
# The unpacked program folder is read-only; it is made writable again so
# that the scratch folder can go.
trap 'chmod -R u+w "$work" 2>/dev/null; [ -n "$server" ] && kill "$server" 2>/dev/null; play_end' EXIT

cmake --build "$build" --target package >"$work/package.log" 2>&1 ||
  { tail -n 30 "$work/package.log" >&2; fail "the package was not built"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
root=$work/root
dpkg-deb -x "$build/pexo-oxep_${version}_amd64.deb" "$root"
installed=$root/usr/lib/pexo-oxep
chmod -R a-w "$root/usr"
listing() { (cd "$installed" && find . -printf '%p %s %m %T@\n' | sort); }
before=$(listing)

export HOME=$work/home XDG_DATA_HOME=$work/xdg/data XDG_STATE_HOME=$work/xdg/state XDG_CACHE_HOME=$work/xdg/cache
mkdir -p "$HOME"
data=$XDG_DATA_HOME/pexo-oxep

# An update server that logs every request it gets.
mkdir -p "$work/www"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/www" 2>"$work/server.log" >/dev/null &
server=$!
export PEXO_UPDATE_URL=http://127.0.0.1:$port/upd/

# Starts the game through its command; the process in $pid, the window in $window.
start() {
  "$root/usr/games/pexo-oxep" "$@" >"$work/out.log" 2>&1 &
  pid=$!
  window=$(wait_for_window 20 --onlyvisible --name "PEXO - OXEP") || true
  [ -n "$window" ] || { cat "$work/out.log" >&2; fail "the main window did not appear"; }
  xdotool windowactivate --sync "$window"
  sleep 0.5
}
# Ends the game with SIGTERM; it must end in order.
end() {
  kill -TERM "$pid"
  for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  local code=0
  { wait "$pid"; } 2>/dev/null || code=$?
  pid=""
  [ "$code" = 0 ] || { cat "$work/out.log" >&2; fail "exit code $code"; }
}

# ---- installed: the player's files in the home folder
start
for made in "$data/SAV" "$data/DAT" "$data/DEF" "$XDG_STATE_HOME/pexo-oxep/LOG" "$XDG_CACHE_HOME/pexo-oxep/TMP"; do
  [ -d "$made" ] || fail "not made: ${made#"$work"/}"
done
keys ctrl+n space
await_dialog "name prompt"
keys Return
alive "the start of a game"
save_and_read_solution balik "$data/SAV"
case $saved in "$data/SAV/"*) ;; *) fail "saved elsewhere: $saved" ;; esac

keys alt+p k
box=$(wait_for_window 10 --onlyvisible --name "^Aktualizácia programu\$") || fail "the update item said nothing"
sleep 0.5
import -window root "$shots/package-update-not-offered.png"
keys Return
alive "the update item"
sleep 1
! grep -q '"GET ' "$work/server.log" || { cat "$work/server.log" >&2; fail "the installed copy asked the update server"; }
end
[ -s "$data/DAT/nastavenia.dat" ] || fail "settings not written into the data folder"
[ -e "$data/DAT/stvorce.dat" ] || fail "register not written into the data folder"
[ "$(listing)" = "$before" ] || { diff <(echo "$before") <(listing) >&2 || true; fail "the program folder changed"; }

# A saved game named on the command line opens in the installed copy too.
start "$saved"
alive "opening the saved game"
end

# ---- the same folder writable: portable, as a copy the player unpacked
chmod -R u+w "$root/usr"
rm -rf "$work/xdg"
start
for made in SAV DAT TMP LOG; do [ -d "$installed/$made" ] || fail "portable: $made missing beside the executable"; done
end
[ -s "$installed/DAT/nastavenia.dat" ] || fail "portable: settings not written beside the executable"
# (The single-instance guard keeps its record in $XDG_CACHE_HOME/pexo-oxep
# when there is no XDG_RUNTIME_DIR, in either way.)
for kept in "$XDG_DATA_HOME/pexo-oxep" "$XDG_STATE_HOME/pexo-oxep" "$XDG_CACHE_HOME/pexo-oxep/TMP"; do
  [ ! -e "$kept" ] || fail "portable: wrote into ${kept#"$work"/}"
done
echo "the packaged game keeps the player's files in the home folder, and runs portable from a writable folder"
