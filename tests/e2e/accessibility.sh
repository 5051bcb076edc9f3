#!/usr/bin/env bash
# The real program as a screen reader meets it: a session bus of its own with
# the accessibility bus of at-spi2-core, the game started with Qt's AT-SPI
# bridge on, a game dealt and started from the keyboard, and the tree read
# back through AT-SPI (tests/e2e/atspi_board.py, pyatspi): the board's 25
# cells are listed with names that say their row, column and content, and
# after a digit typed the focused cell's name says it. A screenshot of the
# focused cell goes to build/screenshots/accessibility-board.png.
#
#   tests/e2e/accessibility.sh [program folder]      (default build/pexo)
set -euo pipefail
program=$(cd "${1:-build/pexo}" && pwd)

# Everything below runs on a session bus that ends with the script.
# (The bus daemon's complaint that it may not raise its file limit is left out.)
if [ -z "${PEXO_A11Y_SESSION:-}" ]; then
  PEXO_A11Y_SESSION=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep --line-buffered -v "^dbus-daemon\[" >&2)
fi

shots=$(dirname "$program")/screenshots
mkdir -p "$shots"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/play.sh"
# Debian's Python holds pyatspi (its GObject bindings come from the system).
python=/usr/bin/python3
[ -x "$python" ] || python=python3
play_begin accessibility-failed

launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || fail "at-spi-bus-launcher not found (package at-spi2-core)"
"$launcher" --launch-immediately >/dev/null 2>&1 &
bus=$!
trap 'kill "$bus" 2>/dev/null || true; play_end' EXIT
# The launcher takes its name on the session bus once the accessibility bus
# is up (asking for the name alone starts nothing).
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" && break
  sleep 0.1
done

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$folder/pexo_oxep" >"$work/out.log" 2>&1 &
pid=$!
window=$(wait_for_window 20 --onlyvisible --name "PEXO - OXEP") || true
[ -n "$window" ] || fail "the main window did not appear"
xdotool windowactivate --sync "$window"
sleep 0.5

# New game, Start (the name prompt takes the proposed name): the first empty
# cell has the focus.
keys ctrl+n
keys space
await_dialog "name prompt"
keys Return
alive "starting a game"
sleep 0.5
"$python" "$here/atspi_board.py" || fail "the board's cells are not all named through AT-SPI"

# A digit in the focused cell: its name says it.
focused=$("$python" - <<'PY'
import pyatspi
desktop = pyatspi.Registry.getDesktop(0)
def walk(node):
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i))
for app in desktop:
    if app is not None and app.name == "pexo_oxep":
        for node in walk(app):
            if node.getState().contains(pyatspi.STATE_FOCUSED) and node.name.startswith("Riadok"):
                print(node.name.split(":")[0].replace("Riadok ", "").replace(", stĺpec ", ""))
PY
)
[[ $focused =~ ^[1-5][1-5]$ ]] || fail "no board cell has the focus through AT-SPI: '$focused'"
keys 3
import -window root "$shots/accessibility-board.png"
"$python" "$here/atspi_board.py" --expect-digit "$focused" 3 >/dev/null ||
  fail "the cell $focused does not say its digit through AT-SPI"
alive "reading the tree"
echo "accessibility: the 25 cells are named through AT-SPI; cell $focused says its digit"
