#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. POSTELLO_PRESET names the
# CMake preset (default: "default"; CI uses "ci", which fails at any compiler warning).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${POSTELLO_PRESET:-default}
scripts/install-deps.sh
scripts/check-layers.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
export QT_QPA_PLATFORM=offscreen
ctest --preset "$preset" -j2 "$@"
