#!/usr/bin/env bash
# Start-up time and memory of the game against a bare Qt Widgets window (a
# menu bar and 25 line edits), measured in one run, interleaved: the time
# from exec to the X server mapping the main window (the splash does not
# count) and the resident memory once it has been shown for half a second.
# Prints the median of RUNS runs of each (default 21: a single start varies
# by a fifth and more) after a warm-up.
#
#   tests/bench/startup.sh [build folder] [runs]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-21}
work=$(mktemp -d)
cp -r "$build/pexo" "$work/pexo"

source "$(dirname "$0")/../e2e/lib/display.sh"
start_display
trap 'stop_display; rm -rf "$work"' EXIT

game() { "$build/tests/map_wait" "PEXO - OXEP" 500 "$work/pexo/pexo_oxep" 2>/dev/null; }
minimal() { "$build/tests/map_wait" "minimal Qt window" 500 "$build/tests/bench_minimal_window" 2>/dev/null; }

game >/dev/null
minimal >/dev/null
: >"$work/game.txt"
: >"$work/minimal.txt"
for _ in $(seq "$runs"); do
  game >>"$work/game.txt"
  minimal >>"$work/minimal.txt"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
gt=$(cut -d' ' -f1 "$work/game.txt" | median)
mt=$(cut -d' ' -f1 "$work/minimal.txt" | median)
gm=$(cut -d' ' -f2 "$work/game.txt" | median)
mm=$(cut -d' ' -f2 "$work/minimal.txt" | median)
echo "start-up, median of $runs runs each, interleaved"
printf '  %-22s %8s %10s\n' "" "map (ms)" "RSS (MB)"
awk -v gt="$gt" -v mt="$mt" -v gm="$gm" -v mm="$mm" 'BEGIN {
  printf "  %-22s %8.1f %10.1f\n", "game (main window)", gt, gm / 1024
  printf "  %-22s %8.1f %10.1f\n", "minimal Qt window", mt, mm / 1024
  printf "  time ratio %.2f, memory difference %.1f MB\n", gt / mt, (gm - mm) / 1024
}'
