#!/usr/bin/env bash
# Start-up of the program to its first painted main window (settings loaded, a stored password
# among them) against a minimal Qt window of 1016 x 700 that only shows itself, in one
# hyperfine run; then the program's resident memory at that moment.
#   cmake --build --preset bench --target bench_startup_program bench_startup_minimal
#   bench/compare-startup.sh [RUNS]            # on $QT_QPA_PLATFORM (offscreen if unset)
#   tests/support/on-desktop.sh bench/compare-startup.sh   # on X11 with a window manager
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${BENCH_BIN:-$root/build-bench/bench-bin}
runs=${1:-30}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/data/Vornamen.csv" "$work/"
"$bin/bench_startup_program" --prepare "$work" 2>/dev/null

hyperfine --warmup 3 --runs "$runs" -N \
    -n minimal-window "$bin/bench_startup_minimal" \
    -n postello "$bin/bench_startup_program $work"

"$bin/bench_startup_program" --rss "$work" 2>&1 | grep rss_mb
