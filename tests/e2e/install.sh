#!/usr/bin/env bash
# Installs the build into a scratch prefix and starts the installed game
# through its command: the program folder, the desktop file and the icons are
# where a desktop looks for them, the game makes its data folders beside the
# installed executable, and ends in order (settings and register written).
#
#   tests/e2e/install.sh [program folder]      (default build/pexo)
set -euo pipefail
program=$(cd "${1:-build/pexo}" && pwd)
build=$(dirname "$program")
prefix=$(mktemp -d)

source "$(dirname "$0")/lib/display.sh"
start_display
game=""
cleanup() {
  [ -n "$game" ] && kill -9 "$game" 2>/dev/null || true
  stop_display
  rm -rf "$prefix"
}
trap cleanup EXIT
fail() { echo "FAIL: $1" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
folder=$prefix/lib/pexo-oxep
for f in pexo_oxep pexo_updater libhelp.so DEF/zaciatocnik.df5 INI/texty_svk.ini INI/texty_ukr.ini HLP/help_eng.ths \
    share/applications/pexo-oxep.desktop share/icons/hicolor/48x48/apps/pexo-oxep.png \
    share/icons/hicolor/scalable/apps/pexo-oxep.svg; do
  case $f in share/*) path=$prefix/$f ;; *) path=$folder/$f ;; esac
  [ -e "$path" ] || fail "not installed: $f"
done
[ -x "$prefix/bin/pexo-oxep" ] || fail "no command bin/pexo-oxep"
grep -qx "Exec=$folder/pexo_oxep %f" "$prefix/share/applications/pexo-oxep.desktop" || fail "desktop file names another program"
grep -qx "Icon=pexo-oxep" "$prefix/share/applications/pexo-oxep.desktop" || fail "desktop file names another icon"

# Started through the command, from another folder: the data folders come
# beside the installed executable, not in the current folder.
(cd / && exec "$prefix/bin/pexo-oxep") >"$prefix/game.log" 2>&1 &
game=$!
wait_for_window 20 --onlyvisible --name "PEXO - OXEP" >/dev/null || fail "no main window"
for f in SAV DAT TMP LOG; do [ -d "$folder/$f" ] || fail "data folder $f missing beside the executable"; done
kill -TERM "$game"
for _ in $(seq 200); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
code=0
{ wait "$game"; } 2>/dev/null || code=$?
game=""
[ "$code" = 0 ] || fail "exit code $code"
[ -s "$folder/DAT/nastavenia.dat" ] || fail "settings not written"
[ -e "$folder/DAT/stvorce.dat" ] || fail "register not written"
echo "the installed game runs from its own folder and ends in order"
