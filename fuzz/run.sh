#!/usr/bin/env bash
# Runs the fuzz targets built in a fuzz build folder (see `make fuzz`).
#   fuzz/run.sh BUILD SECONDS    each target for SECONDS seconds; fails on any crash, hang or leak
#   fuzz/run.sh --merge BUILD    folds what the runs found into the committed corpus, minimised
# Runs work on a copy: new inputs go to BUILD/corpus/<target>, crashes to BUILD/artifacts/, and
# the committed fuzz/corpus/<target> only seeds them. Targets run from the project folder, where
# the program finds its fonts and skin.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(expressions input)

merge=0
if [ "${1:-}" = "--merge" ]; then merge=1; shift; fi
build=${1:?usage: fuzz/run.sh [--merge] BUILD [SECONDS]}
seconds=${2:-60}

# A leak or an undefined operation is a finding like a crash; one input may take a few seconds
# under the sanitizers, never twenty.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
flags=(-timeout=20 -max_len=4096 -rss_limit_mb=2048 -print_final_stats=1)

if [ "$merge" = 1 ]; then
  for t in "${targets[@]}"; do
    fresh=$(mktemp -d)
    "$build/fuzz/fuzz_$t" "${flags[@]}" -merge=1 "$fresh" "fuzz/corpus/$t" "$build/corpus/$t" 2>"$build/merge-$t.log" ||
      { tail -n 20 "$build/merge-$t.log" >&2; rm -rf "$fresh"; exit 1; }
    rm -rf "fuzz/corpus/$t"
    mkdir -p "fuzz/corpus/$t"
    cp "$fresh"/* "fuzz/corpus/$t/"
    rm -rf "$fresh"
    echo "fuzz $t: corpus merged into fuzz/corpus/$t ($(ls "fuzz/corpus/$t" | wc -l) inputs)"
  done
  exit 0
fi

passed=0 failed=0
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/artifacts"
  log="$build/fuzz-$t.log"
  echo "fuzz $t: running for $seconds s (log: $log)"
  if "$build/fuzz/fuzz_$t" "${flags[@]}" -max_total_time="$seconds" \
       -artifact_prefix="$build/artifacts/$t-" "$build/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $t: $runs inputs in $seconds s, nothing found"
    passed=$((passed + 1))
  else
    echo "fuzz $t: FOUND A PROBLEM; the input is in $build/artifacts/, the report:" >&2
    grep -E -A 40 '^(==[0-9]+==ERROR|fuzz check failed|.*runtime error|ALARM|SUMMARY)' "$log" | head -n 60 >&2 ||
      tail -n 40 "$log" >&2
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
