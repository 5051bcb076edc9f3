#!/usr/bin/env bash
# Long runs of every fuzzer: tests/fuzz/long.sh [seconds] [jobs] builds the
# fuzzers as ./test.sh does and runs each for `seconds` (600 unless given),
# `jobs` at a time (1 unless given), at the lowest priority. Their corpora
# grow in build-fuzz/fuzz-corpus across runs; findings are kept in
# build-fuzz/fuzz-findings. Prints each fuzzer's number of executed inputs
# and fails when any fuzzer found a crash or hang.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/fuzz/lib.sh

seconds=${1:-600}
jobs=${2:-1}
case "$seconds$jobs" in *[!0-9]*) echo "usage: $0 [seconds] [jobs]" >&2; exit 2 ;; esac

fuzz_build "$(nproc)"
corpus="$fuzz_build_dir/fuzz-corpus"
logs="$fuzz_build_dir/fuzz-logs"
mkdir -p "$corpus" "$logs"
fuzz_seeds "$corpus"

run_one() {
  if nice -n 19 bash -c ". tests/fuzz/lib.sh && fuzz_run $1 $corpus $seconds $logs/$1.log"; then
    echo "-- fuzz_$1: $(fuzz_executions "$logs/$1.log") inputs, no finding"
  else
    echo "-- fuzz_$1: FAILED after $(fuzz_executions "$logs/$1.log") inputs; log $logs/$1.log" >&2
    return 1
  fi
}

names=$(fuzz_names)
echo "== $(echo "$names" | wc -w) fuzzers, $seconds s each, $jobs at a time"
failed=0
running=0
for name in $names; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_one "$name" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done

echo "== executed inputs"
for name in $names; do
  printf '%-20s %s\n' "fuzz_$name" "$(fuzz_executions "$logs/$name.log")"
done
if [ "$failed" -ne 0 ]; then
  echo "findings are in $fuzz_findings" >&2
  exit 1
fi
echo "== no findings"
