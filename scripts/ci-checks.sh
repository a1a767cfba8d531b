#!/usr/bin/env bash
# The checks CI runs beside the README's test command: the Windows-only code compiled with
# mingw-w64 (syntax only, scripts/windows-syntax-check.sh), the whole suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer, then each libFuzzer target for a bounded
# time (POSTELLO_FUZZ_SECONDS, default 30) over its seeds in tests/fuzz/corpus, then the
# smallest case of each benchmark once, each within a time bound (scripts/bench-check.sh).
# Installs what they need once. A finding is kept as build-fuzz/artifacts/<target>-crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh clang libclang-rt-dev

fuzz_seconds=${POSTELLO_FUZZ_SECONDS:-30}
fuzz_targets=(address_file line_conversion ini_file list_files html_reader mailing_file merge_text bounce_report imap_response)

SECONDS=0
echo "== Windows-only code with mingw-w64"
scripts/windows-syntax-check.sh
echo "== Windows-only code: ${SECONDS} s"

SECONDS=0
echo "== Sanitizer build (address, undefined) and the whole suite"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize -j2
echo "== Sanitizer build and suite: ${SECONDS} s"

SECONDS=0
echo "== Fuzz targets, ${fuzz_seconds} s each"
cmake --preset fuzz >/dev/null
# Exactly the targets run below, so that a target added to the list is always built.
cmake --build --preset fuzz --target "${fuzz_targets[@]/#/fuzz_}"
# New inputs go to a scratch folder, so the seeds in the repository stay as they are; the
# targets' own files go to memory where there is some (the INI target syncs every write).
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p build-fuzz/artifacts
for target in "${fuzz_targets[@]}"; do
  mkdir -p "$scratch/$target"
  log=build-fuzz/artifacts/$target.log
  if ! TMPDIR="$scratch" build-fuzz/fuzz-bin/fuzz_"$target" -max_total_time="$fuzz_seconds" -timeout=10 \
      -artifact_prefix="build-fuzz/artifacts/$target-" "$scratch/$target" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$target found a fault; the input is in build-fuzz/artifacts/"
    exit 1
  fi
  echo "fuzz_$target: $(grep -E '^Done [0-9]+ runs' "$log" | tail -n 1)"
done
echo "== Fuzzing: ${SECONDS} s"

SECONDS=0
echo "== Benchmarks, the smallest case of each once"
scripts/bench-check.sh
echo "== Benchmarks: ${SECONDS} s"
