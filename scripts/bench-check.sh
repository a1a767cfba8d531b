#!/usr/bin/env bash
# Builds the benchmarks (preset bench, into build-bench/) and runs the smallest case of each
# once, so that a benchmark that hangs or fails is caught; asserts nothing about time. Each
# run has a time bound (POSTELLO_BENCH_TIMEOUT seconds, default 120) and prints how long it
# took. The whole-process comparisons run with one timed run each; bench/compare-smtp.sh is
# left out, as it fetches nodemailer from npm.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh python3-openpyxl

bound=${POSTELLO_BENCH_TIMEOUT:-120}
bin=$root/build-bench/bench-bin
export QT_QPA_PLATFORM=offscreen

cmake --preset bench >/dev/null
cmake --build --preset bench --target bench_text bench_grid bench_import bench_mail bench_merge bench_sendlog \
  bench_smtp_send bench_startup_minimal bench_startup_program postello-check

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p build-bench/bench-logs
failed=()

# NAME COMMAND...: runs COMMAND in the scratch folder within the bound; its output goes to
# build-bench/bench-logs/NAME.log and is shown when it fails. A case that reports an error
# (SkipWithError) fails too: Google Benchmark still ends with status 0 then.
run() {
  local name=$1 log=build-bench/bench-logs/$1.log start status=0 took
  shift
  start=$(date +%s%N)
  (cd "$scratch" && timeout --kill-after=10 "$bound" "$@") >"$log" 2>&1 || status=$?
  took=$((($(date +%s%N) - start) / 1000000))
  if [ "$status" -eq 0 ] && ! grep -q 'ERROR OCCURRED' "$log"; then
    printf '%s: ok, %d.%03d s\n' "$name" $((took / 1000)) $((took % 1000))
  else
    tail -n 40 "$log"
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
      echo "$name: did not end within $bound s"
    else
      echo "$name: failed (status $status)"
    fi
    failed+=("$name")
  fi
}

# One iteration of each case, at its smallest size: the look for rows sent before runs in the
# log of 100000 lines, not in the one of a million. (The two sorts and the two dry runs are of
# one size each, by another column and with and without fields.)
once=(--benchmark_min_time=0 --benchmark_repetitions=1)
run bench_text "$bin/bench_text" "${once[@]}"
run bench_grid "$bin/bench_grid" "${once[@]}"
run bench_import "$bin/bench_import" "${once[@]}"
run bench_mail "$bin/bench_mail" "${once[@]}"
run bench_merge "$bin/bench_merge" "${once[@]}"
run bench_sendlog env POSTELLO_BENCH_DIR="$scratch" "$bin/bench_sendlog" "${once[@]}" \
  '--benchmark_filter=^(BM_LogOneMail|BM_FindEarlierSendsInALongLog)$'
run bench_smtp_send "$bin/bench_smtp_send" "${once[@]}"
run compare-startup "$root/bench/compare-startup.sh" 1
run compare-check "$root/bench/compare-check.sh" 1
run compare-workbook "$root/bench/compare-workbook.sh" 1

if [ ${#failed[@]} -gt 0 ]; then
  echo "Benchmarks that failed or hung: ${failed[*]} (logs in build-bench/bench-logs/)"
  exit 1
fi
