#!/usr/bin/env bash
# Kills a writer of the settings file and of a saved game with SIGKILL at
# random moments, many times: the file left behind must always be whole (the
# old one or the new one), never half written.
set -euo pipefail
build=$(cd "$(dirname "${1:-build/pexo}")" && pwd)
writer="$build/tests/write_loop"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for kind in settings game; do
  file="$work/$kind.dat"
  "$writer" "$kind" "$file" & pid=$!
  sleep 0.3  # the first file is whole before the first kill
  kill -9 "$pid"; wait "$pid" 2>/dev/null || true
  for round in $(seq 1 40); do
    "$writer" "$kind" "$file" & pid=$!
    sleep "0.0$((RANDOM % 9 + 1))"
    kill -9 "$pid"; wait "$pid" 2>/dev/null || true
    if ! "$writer" "check-$kind" "$file"; then
      echo "after kill $round the $kind file is not whole" >&2
      exit 1
    fi
  done
  leftovers=$(find "$work" -name "*.tmp~" | wc -l)
  if [ "$leftovers" -gt 1 ]; then
    echo "killed writers left $leftovers temporary files" >&2
    exit 1
  fi
  echo "$kind: 40 kills, the file always whole"
done
