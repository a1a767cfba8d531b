#!/usr/bin/env bash
# Runs a command on a virtual X11 screen with a window manager, as a desktop user would see
# the program: Xvfb (1280x1024, 24 bit) with openbox, QT_QPA_PLATFORM=xcb.
#   bench/under-xvfb.sh build/bench-bin/bench_import --benchmark_filter=RealWindow
# Needs the Debian packages xvfb and openbox.
set -euo pipefail

display=${XVFB_DISPLAY:-:$((90 + RANDOM % 100))}
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    [[ -n "${wm:-}" ]] && kill "$wm" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT

export DISPLAY=$display
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    [[ -e /tmp/.X11-unix/X${display#:} ]] && break
    sleep 0.1
done
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5

QT_QPA_PLATFORM=xcb "$@"
