#!/usr/bin/env bash
# postello-check on an Excel workbook of 64000 rows in ten columns against openpyxl reading
# the same file in read-only mode (Debian's python3-openpyxl), in one hyperfine run; then
# the resident memory of postello-check on it.
#   cmake --build --preset bench --target postello-check
#   bench/compare-workbook.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
runs=${1:-10}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$root/bench/make-workbook.py" "$work/addresses.xlsx"
cat >"$work/read.py" <<'PY'
import sys
import openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
for row in book.worksheets[0].iter_rows(values_only=True):
    pass
PY

hyperfine --warmup 1 --runs "$runs" -N \
    -n postello-check "$build/out/postello-check $work/addresses.xlsx" \
    -n openpyxl "/usr/bin/python3 $work/read.py $work/addresses.xlsx"
/usr/bin/time -f 'postello-check: %M KB resident at most' "$build/out/postello-check" "$work/addresses.xlsx" >/dev/null 2>"$work/time.txt" || true
tail -1 "$work/time.txt"
