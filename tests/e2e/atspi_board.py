#!/usr/bin/env python3
"""Reads the running game through AT-SPI, as a screen reader does.

    atspi_board.py cells [--expect-digit CODE DIGIT]

Finds the application named pexo_oxep on the accessibility bus, walks its
main window and prints every object of the board: the 25 cells (their role,
states and name) and the sums beside the board. Fails unless each cell is
listed once with a name that says its row and column ("Riadok 2, stĺpec 3:
..."), and, with --expect-digit, unless the cell CODE (row and column, "23")
names DIGIT as what it holds. Waits up to 20 seconds for the program to
appear on the bus and for the names to be there.
"""
import re
import sys
import time

import pyatspi

CELL = re.compile(r"^Riadok (\d), stĺpec (\d): (.+)$")
SUM = re.compile(r"^(Klietka|Hlavná|Vedľajšia) .*")


def find_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "pexo_oxep":
            return app
    return None


def walk(node, depth=0):
    """Every object below node, depth first, with its depth."""
    if node is None or depth > 40:
        return
    yield node, depth
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:  # an object that went away while we read
            continue
        yield from walk(child, depth + 1)


def board_objects():
    app = find_application()
    if app is None:
        return None, []
    found = []
    for node, _ in walk(app):
        try:
            name = node.name or ""
        except Exception:
            continue
        if CELL.match(name) or SUM.match(name):
            found.append(node)
    return app, found


def describe(node):
    states = node.getState().getStates()
    shown = [pyatspi.stateToString(s) for s in states
             if s in (pyatspi.STATE_FOCUSED, pyatspi.STATE_ENABLED, pyatspi.STATE_SHOWING)]
    description = node.description or ""
    return "%-14s %-32s %s%s" % (node.getRoleName(), ",".join(shown), node.name,
                                  " | " + description if description else "")


def main():
    expect = None
    if "--expect-digit" in sys.argv:
        at = sys.argv.index("--expect-digit")
        expect = (sys.argv[at + 1], sys.argv[at + 2])
    deadline = time.time() + 20
    while True:
        app, found = board_objects()
        cells = {}
        for node in found:
            match = CELL.match(node.name)
            if match:
                cells.setdefault(match.group(1) + match.group(2), []).append(node)
        complete = len(cells) == 25 and all(len(v) == 1 for v in cells.values())
        expected = expect is None or (expect[0] in cells and
                                      CELL.match(cells[expect[0]][0].name).group(3).startswith(expect[1]))
        if complete and expected:
            break
        if time.time() > deadline:
            print("FAIL: %s on the bus; %d cells named: %s" %
                  ("pexo_oxep" if app else "no pexo_oxep", len(cells), sorted(cells)), file=sys.stderr)
            for node in found:
                print("  " + describe(node), file=sys.stderr)
            return 1
        time.sleep(0.5)
    print("application %s: %d board objects" % (app.name, len(found)))
    for node in found:
        print("  " + describe(node))
    return 0


if __name__ == "__main__":
    sys.exit(main())
