#!/usr/bin/env bash
# Installs, once, the Debian packages that building, running and testing Postello need, and
# any further packages named on the command line (e.g. the CI checks' clang).
# Idempotent: does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-networkauth-dev libgl-dev qt6-translations-l10n
  libssl-dev openssl libgmime-3.0-dev libsimpleini-dev libmd4c-dev libzip-dev libexpat1-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-liberation
  python3-aiosmtpd msmtp-mta dovecot-imapd
  xvfb xauth imagemagick hyperfine
  openbox xdotool x11-utils desktop-file-utils dpkg-dev file
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
