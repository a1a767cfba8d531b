#!/usr/bin/env bash
# Sends the same mails (1 MB attachment, implicit TLS, login, one connection per mail) with
# our client (bench_smtp_send) and with nodemailer to one local aiosmtpd, and prints both
# times and their ratio. Not part of the tests: it needs node and npm.
#
#   bench/compare-smtp.sh [RUNS]        RUNS rounds of both (default 1)
#
# Environment: BUILD_DIR (default build), MESSAGES (default 200).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
runs=${1:-1}
messages=${MESSAGES:-200}
bench_bin=$build/bench-bin/bench_smtp_send
node_dir=$root/bench/nodemailer

if [[ ! -x $bench_bin ]]; then
    echo "compare-smtp.sh: $bench_bin is missing; build it with" >&2
    echo "  cmake --preset bench && cmake --build --preset bench --target bench_smtp_send" >&2
    exit 1
fi
if [[ ! -d $node_dir/node_modules/nodemailer ]]; then
    npm ci --prefix "$node_dir" --no-audit --no-fund >/dev/null
fi

work=$(mktemp -d)
server_pid=
cleanup() {
    if [[ -n $server_pid ]]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A test CA and a certificate for localhost / 127.0.0.1 that it signed.
ssl() { openssl "$@" >/dev/null 2>&1; }
ssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 \
    -subj "/CN=Postello Bench CA" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" -keyout "$work/ca.key" -out "$work/ca.pem"
ssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=localhost" \
    -keyout "$work/server.key" -out "$work/server.csr"
printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\n' >"$work/server.ext"
ssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial \
    -days 1 -extfile "$work/server.ext" -out "$work/server.pem"

attachment="$work/Preisliste 2024.pdf"
head -c 1048576 /dev/urandom >"$attachment"

mkdir "$work/mails"
# The server stops when its standard input closes, so it cannot outlive this script.
coproc SERVER { exec /usr/bin/python3 "$root/tests/support/smtp_server.py" --outdir "$work/mails" \
    --tls implicit --cert "$work/server.pem" --key "$work/server.key" \
    --auth PLAIN --user anna --password geheim; }
server_pid=$SERVER_PID
read -r -t 30 ready port <&"${SERVER[0]}" || true
if [[ ${ready:-} != READY ]]; then
    echo "compare-smtp.sh: aiosmtpd did not start (is python3-aiosmtpd installed?)" >&2
    exit 1
fi

# Every mail must have arrived; then the folder is emptied for the next client.
check_received() {
    local got
    got=$(find "$work/mails" -name '*.eml' | wc -l)
    if [[ $got -ne $messages ]]; then
        echo "compare-smtp.sh: $1 delivered $got of $messages mails" >&2
        exit 1
    fi
    find "$work/mails" -type f -delete
}

# Each prints "<wall ms> <cpu ms>": the client's own time, and the processor time its
# process used (user + system), which the server's share of the two cores does not blur.
TIMEFORMAT='%U %S'
cpu_ms() { awk '{ printf "%.0f", ($1 + $2) * 1000 }' "$1"; }
ticks=$(getconf CLK_TCK)
server_cpu_ms() { awk -v t="$ticks" '{ printf "%.0f", ($14 + $15) * 1000 / t }' "/proc/$server_pid/stat"; }

run_ours() {
    { time POSTELLO_BENCH_SMTP_PORT=$port POSTELLO_BENCH_CA_FILE=$work/ca.pem POSTELLO_BENCH_MESSAGES=$messages \
        POSTELLO_BENCH_ATTACHMENT=$attachment "$bench_bin" --benchmark_format=json >"$work/ours.json" 2>/dev/null; } \
        2>"$work/ours.time"
    /usr/bin/python3 -c '
import json, sys
run = json.load(open(sys.argv[1]))["benchmarks"][0]
if run.get("error_occurred"):
    sys.exit("bench_smtp_send: " + run.get("error_message", "failed"))
print("%.0f" % run["real_time"])' "$work/ours.json" | tr -d '\n'
    echo " $(cpu_ms "$work/ours.time")"
}

run_nodemailer() {
    { time SMTP_PORT=$port CA_FILE=$work/ca.pem MESSAGES=$messages ATTACHMENT=$attachment \
        node "$node_dir/send-bench.js" >"$work/node.out"; } 2>"$work/node.time"
    sed -n 's/.* in \([0-9]*\) ms.*/\1/p' "$work/node.out" | tr -d '\n'
    echo " $(cpu_ms "$work/node.time")"
}

echo "$messages mails with a 1 MB attachment each, implicit TLS, one connection per mail, aiosmtpd on port $port"
printf '%-6s %-26s %-26s %6s %6s\n' "" "Postello ms (cpu/server)" "nodemailer ms (cpu/server)" "ratio" "cpu"
for ((run = 1; run <= runs; ++run)); do
    before=$(server_cpu_ms)
    read -r ours ours_cpu < <(run_ours) || true
    [[ -n ${ours:-} ]] || exit 1
    check_received "bench_smtp_send"
    middle=$(server_cpu_ms)
    read -r theirs theirs_cpu < <(run_nodemailer) || true
    [[ -n ${theirs:-} ]] || exit 1
    check_received "nodemailer"
    after=$(server_cpu_ms)
    printf 'run %-2d %6d (%5d/%5d)        %6d (%5d/%5d)        %6s %6s\n' \
        "$run" "$ours" "$ours_cpu" $((middle - before)) "$theirs" "$theirs_cpu" $((after - middle)) \
        "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')" \
        "$(awk -v a="$ours_cpu" -v b="$theirs_cpu" 'BEGIN { printf "%.2f", a / b }')"
done
echo "ms: wall time of the whole send; cpu: processor time of the client process; server: of aiosmtpd meanwhile"
echo "ratio = Postello / nodemailer (below 1: Postello is faster)"
