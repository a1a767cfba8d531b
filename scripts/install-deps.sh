#!/usr/bin/env bash
# Installs, once, the Debian packages that building, running and testing Postello need, and
# any further packages named on the command line (e.g. the CI checks' clang).
# Idempotent: does nothing when everything is already there.
#
# The tests' mail system also needs Debian's Postfix. Its package cannot be installed beside
# msmtp-mta (both are the system's mail transport agent, and the tests need msmtp as the
# system's sendmail), and an installed Postfix would be the machine's mail server. So its
# package is only fetched by apt (which checks it against the signed archive) and unpacked into
# a folder of its own, $POSTELLO_POSTFIX_ROOT (default /opt/postello-tests/postfix), with no
# setuid or setgid file; its accounts "postfix" and "postdrop" are made as the package makes
# them. Nothing there is started, nothing listens: the tests start their own instances
# (tests/support/postfix_server.sh), each with its own configuration folder.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-networkauth-dev libgl-dev qt6-translations-l10n
  libssl-dev openssl libgmime-3.0-dev libsimpleini-dev libmd4c-dev libzip-dev libexpat1-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-liberation
  python3-aiosmtpd msmtp-mta dovecot-imapd
  libsasl2-2 libicu72 libdb5.3 libnsl2 adduser
  xvfb xauth imagemagick hyperfine
  openbox xdotool x11-utils desktop-file-utils dpkg-dev file
  "$@"
)

postfix_root=${POSTELLO_POSTFIX_ROOT:-/opt/postello-tests/postfix}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
postfix_missing=0
[ -x "$postfix_root/usr/lib/postfix/sbin/master" ] && getent passwd postfix >/dev/null &&
  getent group postdrop >/dev/null || postfix_missing=1
[ ${#missing[@]} -eq 0 ] && [ $postfix_missing -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  updated=1
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ $postfix_missing -eq 1 ]; then
  echo "Unpacking Debian's postfix into $postfix_root"
  getent group postdrop >/dev/null || "${sudo_cmd[@]}" addgroup --system postdrop
  getent passwd postfix >/dev/null ||
    "${sudo_cmd[@]}" adduser --system --group --home /nonexistent --no-create-home --disabled-password postfix
  download=$(mktemp -d)
  trap 'rm -rf "$download"' EXIT
  chmod 755 "$download"
  getent passwd _apt >/dev/null && "${sudo_cmd[@]}" chown _apt "$download"
  if ! (cd "$download" && apt-get download -qq postfix); then
    [ $updated -eq 1 ] || "${sudo_cmd[@]}" apt-get update -qq
    (cd "$download" && apt-get download -qq postfix)
  fi
  "${sudo_cmd[@]}" rm -rf "$postfix_root.new"
  "${sudo_cmd[@]}" mkdir -p "$postfix_root.new"
  "${sudo_cmd[@]}" dpkg-deb -x "$download"/postfix_*.deb "$postfix_root.new"
  # postdrop and postqueue come setgid; nothing of this copy may raise anyone's rights.
  "${sudo_cmd[@]}" chmod -R u-s,g-s,go-w "$postfix_root.new"
  "${sudo_cmd[@]}" rm -rf "$postfix_root"
  "${sudo_cmd[@]}" mv "$postfix_root.new" "$postfix_root"
fi
