#!/usr/bin/env bash
# postello-check on the import benchmark's list of 64000 recipients against Python's C csv
# module that only splits the same file into fields, in one hyperfine run.
#   cmake --build --preset bench --target postello-check bench_import
#   bench/compare-check.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
runs=${1:-20}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench-bin/bench_import" --write-addresses "$work/addresses.csv"
cat >"$work/split.py" <<'PY'
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    for row in csv.reader(f, delimiter=';'):
        pass
PY

hyperfine --warmup 2 --runs "$runs" -N \
    -n postello-check "$build/out/postello-check $work/addresses.csv" \
    -n python-csv "/usr/bin/python3 $work/split.py $work/addresses.csv"
