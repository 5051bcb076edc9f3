#!/usr/bin/env bash
# Runs every test: set-up, configure, build, unit tests, the sanitizer build of
# the engine and its unit tests, window tests and the real-program tests.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

jobs=$(nproc)

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

echo "== unit and window tests"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 300)

echo "== engine unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPEXO_ENGINE_ONLY=ON \
  -DPEXO_SANITIZE=ON -DPEXO_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j "$jobs" --target unit_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ./build-asan/tests/unit_tests --gtest_brief=1

if [ -d tests/e2e ] && ls tests/e2e/*.sh >/dev/null 2>&1; then
  echo "== real-program tests"
  for t in tests/e2e/*.sh; do
    echo "-- $t"
    bash "$t" build/pexo
  done
fi
echo "== all tests passed"
