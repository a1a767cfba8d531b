#!/usr/bin/env bash
# Peak memory and time of whole processes on the hostile inputs of tests/data/hostile: each
# workbook and vCard through postello-check, each mail text through a dry run of postello-send
# to a list of two rows. Every run is held to an address space of $LIMIT_MB (default 3072)
# and $TIMEOUT_S seconds (default 120), so that a reader without a budget fails here rather
# than taking the machine. Prints one line per file: exit status, peak resident MB, seconds,
# and the last line the program wrote on standard error.
#   bench/hostile-inputs.sh [BIN_DIR]        (default build/out)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/out}")
limit_mb=${LIMIT_MB:-3072}
timeout_s=${TIMEOUT_S:-120}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 tests/data/hostile/make-hostile.py --large "$work/large" >/dev/null
printf 'Vorname;Nachname;E-Mail\nAnna;Alt;anna@example.org\nBernd;Berg;bernd@example.org\n' >"$work/list.csv"
printf '[Smtp0]\r\nServerName=127.0.0.1\r\nServerPort=25\r\nAbsender=team@example.org\r\nSSL=1\r\n' >"$work/Postello.ini"
export XDG_DATA_HOME=$work/data

measure() { # name, then the command
  local name=$1
  shift
  local status=0
  prlimit --as=$((limit_mb * 1024 * 1024)) -- timeout "$timeout_s" /usr/bin/time -v -o "$work/time" "$@" \
    >"$work/out" 2>"$work/err" || status=$?
  local rss secs said
  rss=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$work/time" 2>/dev/null || true)
  secs=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + p[i]; printf "%.2f", s}' "$work/time" 2>/dev/null || true)
  [ "$status" = 124 ] && secs=">$timeout_s"
  said=$(grep -v '^\s*$' "$work/err" | grep -v 'Command terminated by signal' | tail -n 1 | cut -c1-110)
  printf '%-42s exit %-4s %7s MB %8s s  %s\n' "$name" "$status" "${rss:--}" "${secs:--}" "$said"
}

for f in tests/data/hostile/*.ods tests/data/hostile/*.xlsx tests/data/hostile/*.vcf "$work"/large/*.ods "$work"/large/*.xlsx; do
  measure "$(basename "$f")" "$bin/postello-check" "$f"
done
for f in "$work"/large/*.html "$work"/large/*.md; do
  rm -rf "$work/eml"
  measure "$(basename "$f")" "$bin/postello-send" --config "$work/Postello.ini" --addresses "$work/list.csv" \
    --text "$f" --subject Test --dry-run "$work/eml"
done
