#!/usr/bin/env bash
# Whole-process peak memory and time of postello-send on hostile inputs of a run: a
# suppression list with one 200 MB line, a named pipe as the suppression list, and a plain
# mail text of 130 MB without attachments (the size limit is 20 MB). Each is a dry run of the
# four-row test list. Give another program to compare builds:
#   bench/hostile-run-inputs.sh [path/to/postello-send]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build-ci/out/postello-send}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data
printf '[Smtp0]\r\nServerName=127.0.0.1\r\nServerPort=25\r\nAbsender=einladung@example.org\r\nSSL=1\r\n' >"$work/Postello.ini"
head -c $((200 * 1024 * 1024)) /dev/zero | tr '\0' 'a' >"$work/suppress-200mb-line.txt"
mkfifo "$work/suppress-fifo.txt"
{ echo 'Hallo,'; head -c $((130 * 1024 * 1024)) /dev/zero | tr '\0' 'x'; echo; } >"$work/text-130mb.txt"

run() {
    local name=$1
    shift
    rm -rf "$work/eml"
    local status=0
    timeout 120 /usr/bin/time -f '%M %e' -o "$work/time" "$program" --addresses "$root/tests/data/cli/adressen.csv" \
        --subject Test --config "$work/Postello.ini" --dry-run "$work/eml" "$@" >/dev/null 2>"$work/err" || status=$?
    local mails
    mails=$(ls "$work/eml" 2>/dev/null | grep -c '\.eml$' || true)
    if [ "$status" = 124 ]; then
        printf '%-22s status %-3s (killed after 120 s)  mails %s\n' "$name" "$status" "$mails"
    else
        read -r kb seconds < <(tail -n 1 "$work/time")
        printf '%-22s status %-3s peak %6d MB  %6.2f s  mails %s  %s\n' "$name" "$status" $((kb / 1024)) "$seconds" \
            "$mails" "$(tail -n 1 "$work/err" | cut -c1-100)"
    fi
}

run suppress-200mb-line --text "$root/tests/data/cli/mailtext.txt" --suppress "$work/suppress-200mb-line.txt"
run suppress-fifo --text "$root/tests/data/cli/mailtext.txt" --suppress "$work/suppress-fifo.txt"
run text-130mb --text "$work/text-130mb.txt"
