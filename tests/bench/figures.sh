#!/usr/bin/env bash
# Every figure of docs/performance.md in one run on this machine: the engine's
# benchmarks (definition read, dealing, aids, register, solver, puzzle codes
# and the puzzle of the day), the statistics of a large history and the
# opening of its window, and the start-up of the real program against the
# bare Qt window.
#
#   tests/bench/figures.sh [build folder]      (default build)
set -euo pipefail
build=${1:-build}
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
"$build/tests/benchmarks" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_filter='ReadDefinitionFile|MakePuzzle|AidList|FullRegister|DecideUniqueness|DeductionChain|PuzzleCode|MistypedCode|DealDailyPuzzle' 2>/dev/null |
  grep -E '^(Benchmark|BM_.*_median)'
echo
# The statistics window over 200,000 wins: the engine's part, then the opening.
"$build/tests/benchmarks" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_filter='ReadLargeHistory|SummariseHistory|TimesOfTheBusiestLevel|WinsPerWeek' 2>/dev/null |
  grep -E '^BM_.*_median'
QT_QPA_PLATFORM=offscreen "$build/tests/bench_statistics_window" --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '^BM_.*_median'
echo
"$(dirname "$0")/startup.sh" "$build"
