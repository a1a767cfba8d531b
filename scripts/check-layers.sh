#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a layer above its own. The layers, bottom
# up: platform, window, then recipients, config and sending (sending may use the other two),
# grid, app. Each line below names a layer and the layers its files may include.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [platform]="platform"
  [window]="platform window"
  [recipients]="platform window recipients"
  [config]="platform window config"
  [sending]="platform window recipients config sending"
  [grid]="platform window recipients config sending grid"
  [app]="platform window recipients config sending grid app"
)

status=0
while IFS= read -r file; do
  layer=${file#src/}
  layer=${layer%%/*}
  if [[ -z ${allowed[$layer]+set} ]]; then
    echo "$file: folder '$layer' belongs to no layer (add it to scripts/check-layers.sh)"
    status=1
    continue
  fi
  while IFS=: read -r line target; do
    if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
      echo "$file:$line: the $layer layer includes a header of the $target layer"
      status=1
    fi
  done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z]+/' "$file" \
             | sed -E 's/^([0-9]+):.*"([a-z]+)\/$/\1:\2/')
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

[ "$status" -eq 0 ] && echo "Layers: every include points down or sideways within its layer."
exit "$status"
