#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a layer above its own. The layers, bottom
# up: platform, window, then recipients, config and sending (sending may use the other two),
# grid, app. sending shows its pipeline in three sub-layers: compose (the draft, its fields,
# the salutation, the preview, the MIME form of one mail), transport (handing one mail to
# the own SMTP client or to the system's mail program) above it, and run (the send run, its
# log, the resume question, the tries) above both. Each line below names a layer and the
# layers its files may include; "sending" stands for all of its sub-layers.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [platform]="platform"
  [window]="platform window"
  [recipients]="platform window recipients"
  [config]="platform window config"
  [sending/compose]="platform window recipients config sending/compose"
  [sending/transport]="platform window recipients config sending/compose sending/transport"
  [sending/run]="platform window recipients config sending/compose sending/transport sending/run"
  [grid]="platform window recipients config sending grid"
  [app]="platform window recipients config sending grid app"
)

# The layer of a path below src/ (a file or an included header): its first folder, and for
# sending its first two.
layerOf() {
  local path=$1 first rest
  first=${path%%/*}
  if [[ $first == sending ]]; then
    rest=${path#sending/}
    [[ $rest == */* ]] && { echo "sending/${rest%%/*}"; return; }
  fi
  echo "$first"
}

status=0
while IFS= read -r file; do
  layer=$(layerOf "${file#src/}")
  if [[ -z ${allowed[$layer]+set} ]]; then
    echo "$file: folder '$layer' belongs to no layer (add it to scripts/check-layers.sh)"
    status=1
    continue
  fi
  while IFS=: read -r line header; do
    target=$(layerOf "$header")
    if [[ " ${allowed[$layer]} " != *" $target "* && ! ( $target == sending/* && " ${allowed[$layer]} " == *" sending "* ) ]]; then
      echo "$file:$line: the $layer layer includes a header of the $target layer"
      status=1
    fi
  done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z]+/[^"]*"' "$file" \
             | sed -E 's/^([0-9]+):.*"([^"]+)"$/\1:\2/')
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

# The mailing and one mail's composition know nothing of the window: what shows or asks lives
# beside the window code, in the run or the app.
while IFS=: read -r file line _; do
  echo "$file:$line: the composition includes the window's operations (window/WindowOps.h)"
  status=1
done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"window/WindowOps\.h"' -r src/sending/compose || true)

[ "$status" -eq 0 ] && echo "Layers: every include points down or sideways within its layer."
exit "$status"
