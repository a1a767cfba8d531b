#!/usr/bin/env bash
# Runs a test program on a desktop of its own: a virtual X display (Xvfb) with the openbox
# window manager, the program on Qt's xcb platform, so that xdotool can drive it as a person
# does. Usage: on-desktop.sh PROGRAM [ARGUMENTS...]
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  for tool in xvfb-run openbox xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "on-desktop.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
  done
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$0" --inside "$@"
fi
shift

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
# The window manager announces itself on the root window once it manages the screen.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

export QT_QPA_PLATFORM=xcb
"$@"
