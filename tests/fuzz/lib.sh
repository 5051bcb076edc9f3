# Shared by ./test.sh and tests/fuzz/long.sh (sourced from the top of the
# checkout): building the fuzzers, writing their seeds and running one.

fuzz_build_dir=build-fuzz
fuzz_findings="$fuzz_build_dir/fuzz-findings"
fuzz_regressions=tests/fuzz/regressions

# Configures and builds every fuzzer and the seed writer, with $1 jobs.
fuzz_build() {
  CC=clang CXX=clang++ cmake -S . -B "$fuzz_build_dir" -G Ninja -DPEXO_ENGINE_ONLY=ON -DPEXO_FUZZ=ON \
    -DPEXO_BENCHMARKS=OFF >/dev/null
  cmake --build "$fuzz_build_dir" -j "$1" --target pexo_fuzzers
}

# The fuzzers the build made, one a line; a new fuzzer cannot be left out.
fuzz_names() {
  local names
  names=$(cat "$fuzz_build_dir/fuzzers.list")
  [ -n "$names" ] || { echo "$fuzz_build_dir/fuzzers.list names no fuzzer" >&2; return 1; }
  echo "$names"
}

# Writes every fuzzer's seeds into $1/<name>; one without seeds starts empty.
fuzz_seeds() {
  "./$fuzz_build_dir/tests/fuzz/fuzz_seeds" "$1"
  local name
  for name in $(fuzz_names); do mkdir -p "$1/$name"; done
}

# Runs fuzzer $1 for $3 seconds, growing the corpus $2/$1, log to $4. The
# inputs of past findings in tests/fuzz/regressions/$1 run first, once each
# and outside the corpus (a large one would make the fuzzer try inputs that
# large); a crashing or hanging input goes to build-fuzz/fuzz-findings. Fails
# when it finds one.
fuzz_run() {
  local name=$1 corpus=$2/$1 seconds=$3 log=$4
  local fuzzer="./$fuzz_build_dir/tests/fuzz/fuzz_$name"
  local limits=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$fuzz_findings/$name-")
  mkdir -p "$corpus" "$fuzz_findings"
  : >"$log"
  if [ -d "$fuzz_regressions/$name" ]; then
    local inputs=()
    for input in "$fuzz_regressions/$name"/*; do [ -f "$input" ] && inputs+=("$input"); done
    if [ "${#inputs[@]}" -gt 0 ]; then "$fuzzer" "${limits[@]}" "${inputs[@]}" >>"$log" 2>&1 || return 1; fi
  fi
  "$fuzzer" "$corpus" -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 >>"$log" 2>&1
}

# The number of inputs a finished run executed, from its log $1.
fuzz_executions() {
  sed -n 's/^stat::number_of_executed_units: *//p' "$1"
}
