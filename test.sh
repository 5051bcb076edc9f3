#!/usr/bin/env bash
# Runs every test: set-up, configure, build, unit tests, the checks of the
# Debian package, the sanitizer build of the engine and its unit tests, a short
# run of every fuzzer, window tests, one brief run of the benchmarks and the
# real-program tests.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

jobs=$(nproc)

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

echo "== unit and window tests"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 300)

echo "== Debian package"
bash tests/package/check.sh build

echo "== engine unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPEXO_ENGINE_ONLY=ON \
  -DPEXO_SANITIZE=ON -DPEXO_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j "$jobs" --target unit_tests
# The two large samples over every shipped game type (every square against a
# brute force, thousands of puzzles solved step by step) run in the build
# above; here, ten times slower, the smaller solver tests cover the same code.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ./build-asan/tests/unit_tests --gtest_brief=1 \
  --gtest_filter=-Solver.AgreesWithTheBruteForceOnEveryShippedType:Deductions.FinishEverySingleSolutionPuzzleOfTheShippedTypes

echo "== fuzzers of the readers of outside bytes, 10 seconds each"
. tests/fuzz/lib.sh
fuzz_build "$jobs"
# Seeds are written fresh into a scratch folder, which the fuzzers also grow
# their corpora in; a crashing input is kept in build-fuzz/fuzz-findings.
fuzz_scratch=$(mktemp -d)
trap 'rm -rf "$fuzz_scratch"' EXIT
fuzz_seeds "$fuzz_scratch"
fuzzers=$(fuzz_names)
for name in $fuzzers; do
  if ! fuzz_run "$name" "$fuzz_scratch" 10 "$fuzz_scratch/$name.log"; then
    tail -n 60 "$fuzz_scratch/$name.log"
    echo "fuzz_$name failed; the input is in $fuzz_findings" >&2
    exit 1
  fi
  echo "-- fuzz_$name: $(fuzz_executions "$fuzz_scratch/$name.log") inputs"
done

echo "== benchmarks, each run briefly once so that their checks of results count"
bench_out=$(mktemp)
# The engine's, and the statistics window's opening (a Qt program, offscreen).
for bench in benchmarks bench_statistics_window; do
  QT_QPA_PLATFORM=offscreen ./build/tests/$bench --benchmark_min_time=0.01 --benchmark_out="$bench_out" \
    --benchmark_out_format=json
  if grep -q '"error_occurred": true' "$bench_out"; then
    grep -B2 -A2 '"error_message"' "$bench_out" >&2
    echo "a benchmark reported a wrong result" >&2
    exit 1
  fi
done
rm -f "$bench_out"

if [ -d tests/e2e ] && ls tests/e2e/*.sh >/dev/null 2>&1; then
  echo "== real-program tests"
  for t in tests/e2e/*.sh; do
    echo "-- $t"
    bash "$t" build/pexo
  done
fi
echo "== all tests passed"
