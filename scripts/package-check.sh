#!/usr/bin/env bash
# Makes the Debian package and tries it as a person would: checks its contents and its menu
# entry, installs it on this machine (dependencies through apt), runs the installed
# postello-check, a postello-send dry run and the window's start as a user whose
# configuration folder is empty, and removes the package again. For CI, which runs as root;
# elsewhere it uses sudo. It refuses to run where postello is installed already.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "package-check: $*" >&2; exit 1; }
step() { echo "== $*"; }

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
dpkg-query -W -f='${Status}' postello 2>/dev/null | grep -q "install ok installed" \
  && fail "postello is installed on this machine already; remove it first"

scripts/install-deps.sh
cmake --preset default >/dev/null

step "Making the package"
rm -f build/postello_*.deb
cmake --build --preset default --target package
debs=(build/postello_*_"$(dpkg --print-architecture)".deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in build/, found: ${debs[*]}"
deb=$(realpath "${debs[0]}")
dpkg-deb --info "$deb"

step "Checking its contents"
contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
for path in /usr/bin/postello /usr/bin/postello-send /usr/bin/postello-check \
            /usr/share/postello/Vornamen.csv /usr/share/postello/Beispiel-Adressen.csv \
            /usr/share/postello/Beispiel-Mailtext.txt /usr/share/applications/postello.desktop \
            /usr/share/icons/hicolor/scalable/apps/postello.svg \
            /usr/share/man/man1/postello-send.1.gz /usr/share/man/man1/postello-check.1.gz; do
  grep -qx "$path" <<<"$contents" || fail "$path is missing from the package"
done
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libqt6widgets6 libgmime-3.0-0 libssl3 qt6-translations-l10n; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

work=$(mktemp -d)
home="$work/home"
cleanup() {
  if dpkg-query -W -f='${Status}' postello 2>/dev/null | grep -q "install ok installed"; then
    "${sudo_cmd[@]}" apt-get remove --purge -y -qq postello >/dev/null || true
  fi
  "${sudo_cmd[@]}" rm -rf "$work"
}
trap cleanup EXIT

step "Checking the menu entry"
dpkg-deb --extract "$deb" "$work/extracted"
desktop-file-validate "$work/extracted/usr/share/applications/postello.desktop"

step "Installing"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
for program in postello postello-send postello-check; do
  [ "$(command -v "$program")" = "/usr/bin/$program" ] || fail "$program is not /usr/bin/$program"
done

# A user of its own (nobody) with an empty home: no configuration folder yet.
mkdir -p "$home"
"${sudo_cmd[@]}" chown -R nobody:nogroup "$work"
as_user() {
  "${sudo_cmd[@]}" setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}

step "postello-check as that user"
as_user postello-check /usr/share/postello/Beispiel-Adressen.csv >"$work/installed.tsv" 2>"$work/installed.err"
# The installed copy reads the share folder's first-name table: the same rows as the build.
build/out/postello-check data/Beispiel-Adressen.csv >"$work/built.tsv" 2>/dev/null
cmp -s "$work/installed.tsv" "$work/built.tsv" || { diff "$work/built.tsv" "$work/installed.tsv" || true; fail "the installed postello-check reads the list differently"; }
rows=$(wc -l <"$work/installed.tsv")
[ "$rows" -gt 0 ] || fail "no recipient accepted"
cut -f2 "$work/installed.tsv" | grep -qx Frau || fail "no salutation code found: Vornamen.csv was not read"
echo "$rows recipients, as the build reads them"

step "postello-send dry run as that user"
send() {
  as_user postello-send --addresses /usr/share/postello/Beispiel-Adressen.csv \
    --text /usr/share/postello/Beispiel-Mailtext.txt --subject "Sommerfest" --form 1 --title --dry-run "$1"
}
# With no settings at all there is no sender address: the run stops before the first mail
# and says which setting to fix.
status=0
send "$home/out" 2>"$work/send.err" || status=$?
[ "$status" -eq 2 ] || { cat "$work/send.err"; fail "the dry run without settings ended with $status, not 2"; }
grep -q "Absender-Adresse" "$work/send.err" || { cat "$work/send.err"; fail "no word about the sender address"; }
[ "$(find "$home/out" -name '*.eml' 2>/dev/null | wc -l)" -eq 0 ] || fail "mails written without a sender"
[ -z "$(find "$home" -mindepth 1 -path "$home/out" -prune -o -print)" ] \
  || fail "the command-line programs wrote into the user's home: $(find "$home" -mindepth 1 -not -path "$home/out*")"
echo "stopped before the first mail: no sender address"

step "The user's settings in ~/.config/Postello"
as_user mkdir -p "$home/.config/Postello"
as_user sh -c "printf '[Smtp0]\nAbsender=ci-absender@example.org\nMeinName=CI\n' >'$home/.config/Postello/Postello.ini'"
send "$home/out2" 2>"$work/send.err" || { cat "$work/send.err"; fail "the dry run with settings failed"; }
mails=$(find "$home/out2" -name '*.eml' | wc -l)
[ "$mails" -eq "$rows" ] || fail "$mails mails written for $rows recipients"
grep -q "^Sehr geehrte" "$home/out2/00001.eml" || fail "the first mail has no formal salutation"
grep -q "^From: CI <ci-absender@example.org>" "$home/out2/00001.eml" || fail "the installed copy did not read ~/.config/Postello/Postello.ini"
echo "$mails mails written, sender taken from ~/.config/Postello/Postello.ini"

step "The window's start as that user"
as_user rm -rf "$home/.config"
as_user sh -c "echo \$\$ >'$work/window.pid'; exec env QT_QPA_PLATFORM=offscreen postello" >/dev/null 2>&1 &
for _ in $(seq 100); do
  [ -d "$home/.config/Postello" ] && [ -s "$work/window.pid" ] && break
  sleep 0.1
done
# The window runs until it is closed; it has done its start once the folder is there.
[ -s "$work/window.pid" ] && "${sudo_cmd[@]}" kill "$(cat "$work/window.pid")" 2>/dev/null || true
wait || true
[ "$(stat -c %a "$home/.config/Postello" 2>/dev/null)" = 700 ] || fail "the window made no private ~/.config/Postello"
[ ! -e /usr/bin/Postello.ini ] || fail "a Postello.ini appeared in /usr/bin"
echo "~/.config/Postello made, owner only"

step "Removing"
"${sudo_cmd[@]}" apt-get remove --purge -y -qq postello
for path in /usr/bin/postello /usr/share/postello /usr/share/applications/postello.desktop; do
  [ ! -e "$path" ] || fail "$path is left after the removal"
done
echo "package-check: the package builds, installs, runs and goes again"
