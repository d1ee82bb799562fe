#!/usr/bin/env bash
# Runs the fuzz targets built in a fuzz build folder (see `make fuzz`).
#   fuzz/run.sh BUILD SECONDS    each target for SECONDS seconds; fails on any crash, hang or leak
#   fuzz/run.sh --merge BUILD    folds what the runs found into the committed corpus, minimised
#   fuzz/run.sh --against OLD BUILD SECONDS
#                                as the first, with each target of the fuzz build OLD (of another
#                                commit) run beside it in the same seconds from the same corpus,
#                                for the rates before and after a change
# Runs work on a copy: new inputs go to BUILD/corpus/<target>, crashes to BUILD/artifacts/, and
# the committed fuzz/corpus/<target> only seeds them. Targets run from the project folder, where
# the program finds its fonts and skin.
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."
targets=(expressions input binding raster selection png)

merge=0 against=
if [ "${1:-}" = "--merge" ]; then merge=1; shift; fi
if [ "${1:-}" = "--against" ]; then against=${2:?usage: fuzz/run.sh --against OLD BUILD SECONDS}; shift 2; fi
build=${1:?usage: fuzz/run.sh [--merge | --against OLD] BUILD [SECONDS]}
seconds=${2:-60}

# A leak or an undefined operation is a finding like a crash; one input may take a few seconds
# under the sanitizers, never twenty.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
flags=(-timeout=20 -max_len=4096 -rss_limit_mb=2048 -print_final_stats=1)

# libFuzzer's own merge takes inputs smallest first and keeps each that reaches a branch the ones
# before it did not, which leaves many small inputs that larger ones cover as well. This makes a
# smaller corpus of the inputs that merge kept: the ones written by hand (named, not a 40-digit
# hash) first, then again and again the input that reaches the most branches not reached yet,
# until none adds any. Reads lines "path<TAB>branch branch ..." and prints the chosen paths.
choose_cover() {
  awk -F '\t' '
    { path[NR] = $1; edges[NR] = $2; name = $1; sub(/.*\//, "", name)
      if (name !~ /^[0-9a-f]+$/ || length(name) != 40) take(NR) }
    function take(i,   e, m, k) {
      chosen[i] = 1; print path[i]
      m = split(edges[i], e, " "); for (k = 1; k <= m; ++k) covered[e[k]] = 1
    }
    END {
      while (1) {
        best = 0; gain = 0
        for (i = 1; i <= NR; ++i) {
          if (i in chosen) continue
          m = split(edges[i], e, " "); g = 0
          for (k = 1; k <= m; ++k) if (!(e[k] in covered)) ++g
          if (g > gain) { gain = g; best = i }
        }
        if (!best) break
        take(best)
      }
    }' "$1"
}

if [ "$merge" = 1 ]; then
  for t in "${targets[@]}"; do
    fuzzer="$build/fuzz/fuzz_$t"
    scratch=$(mktemp -d)
    mkdir -p "$scratch/merged" "$scratch/corpus" "$build/corpus/$t"
    "$fuzzer" "${flags[@]}" -use_counters=0 -merge=1 "$scratch/merged" "fuzz/corpus/$t" "$build/corpus/$t" \
      2>"$build/merge-$t.log" || { tail -n 20 "$build/merge-$t.log" >&2; rm -rf "$scratch"; exit 1; }
    # The candidates: the hand-written inputs, and the merge's choice less their copies.
    named=$(find "fuzz/corpus/$t" -maxdepth 1 -type f ! -regex '.*/[0-9a-f]\{40\}' | sort)
    named_sums=$(for f in $named; do sha1sum < "$f" | cut -c1-40; done)
    candidates=$named
    for f in "$scratch"/merged/*; do
      grep -qxF "$(basename "$f")" <<< "$named_sums" || candidates+=$'\n'"$f"
    done
    # Every branch each candidate reaches on its own: a merge of that one input into nothing
    # reports them all as new.
    while IFS= read -r input; do
      [ -n "$input" ] || continue
      # (A control file left from the previous input would be taken as a merge to resume.)
      rm -rf "$scratch/one" "$scratch/out" "$scratch/control"
      mkdir "$scratch/one" "$scratch/out" && cp "$input" "$scratch/one/"
      "$fuzzer" "${flags[@]}" -use_counters=0 -merge=1 -merge_control_file="$scratch/control" \
        "$scratch/out" "$scratch/one" </dev/null >/dev/null 2>&1 || true
      printf '%s\t%s\n' "$input" "$(awk '$1 == "COV" { $1 = $2 = ""; print }' "$scratch/control")"
    done <<< "$candidates" > "$scratch/coverage"
    choose_cover "$scratch/coverage" | while IFS= read -r input; do
      name=$(basename "$input")
      cp "$input" "$scratch/corpus/$name"
    done
    rm -rf "fuzz/corpus/$t"
    mv "$scratch/corpus" "fuzz/corpus/$t"
    rm -rf "$scratch"
    echo "fuzz $t: corpus merged into fuzz/corpus/$t ($(ls "fuzz/corpus/$t" | wc -l) inputs)"
  done
  exit 0
fi

# libFuzzer's final figures in a log: stat NAME LOG
stat() { grep -o "stat::$1: *[0-9]*" "$2" | grep -o '[0-9]*$' || echo "?"; }

passed=0 failed=0
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/artifacts"
  log="$build/fuzz-$t.log"
  echo "fuzz $t: running for $seconds s (log: $log)"
  old_run=
  if [ -n "$against" ] && [ -x "$against/fuzz/fuzz_$t" ]; then
    # The old build's new inputs go to a scratch folder: its corpus is not the one under test.
    old_corpus=$(mktemp -d)
    "$against/fuzz/fuzz_$t" "${flags[@]}" -max_total_time="$seconds" -artifact_prefix="$old_corpus/" \
      "$old_corpus" "fuzz/corpus/$t" >"$against/fuzz-$t.log" 2>&1 &
    old_run=$!
  fi
  if "$build/fuzz/fuzz_$t" "${flags[@]}" -max_total_time="$seconds" \
       -artifact_prefix="$build/artifacts/$t-" "$build/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(stat number_of_executed_units "$log")
    rate=$(stat average_exec_per_sec "$log")
    beside=
    if [ -n "$old_run" ]; then
      wait "$old_run" || true
      rm -rf "$old_corpus"
      old_rate=$(stat average_exec_per_sec "$against/fuzz-$t.log")
      beside="; $against beside it: $old_rate inputs/s, $(awk -v a="$rate" -v b="$old_rate" \
        'BEGIN { if (b > 0) printf "%.1f times", a / b; else printf "no rate" }')"
    fi
    echo "fuzz $t: $runs inputs in $seconds s ($rate inputs/s$beside), nothing found"
    passed=$((passed + 1))
  else
    if [ -n "$old_run" ]; then wait "$old_run" || true; rm -rf "$old_corpus"; fi
    echo "fuzz $t: FOUND A PROBLEM; the input is in $build/artifacts/, the report:" >&2
    grep -E -A 40 '^(==[0-9]+==ERROR|fuzz check failed|.*runtime error|ALARM|SUMMARY)' "$log" | head -n 60 >&2 ||
      tail -n 40 "$log" >&2
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
