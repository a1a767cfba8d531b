#!/usr/bin/env bash
# Sends the same mailing through a local relay whose every answer takes a set delay (the
# round trip to a relay service; bench/delayed_relay.py) once by postello-send in relay mode
# and once by nodemailer's pool, with the same number of connections and mails per
# connection, and prints mails per minute for both, their ratio, and the round trips per mail
# (the reads the server answered, over the mails). The relay offers CHUNKING, so Postello sends
# with BDAT (nodemailer does not use it); CHUNKING=0 offers only PIPELINING. Not part of the tests: it needs node and
# npm, and takes about a minute.
#
#   bench/compare-relay-nodemailer.sh
#
# Environment: BUILD_DIR (default build-ci), MAILS (default 300), DELAY (ms, default 30),
# CONNECTIONS (default 1), PER_CONNECTION (default 100), CHUNKING (default 1).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-ci}
mails=${MAILS:-300}
delay=${DELAY:-30}
connections=${CONNECTIONS:-1}
per_connection=${PER_CONNECTION:-100}
relay_options=()
[[ ${CHUNKING:-1} == 0 ]] && relay_options=(--no-chunking)
send=$build/out/postello-send
node_dir=$root/bench/nodemailer
if [[ ! -x $send ]]; then
    echo "compare-relay-nodemailer.sh: $send is missing; build it first (cmake --build --preset ci --target postello-send)" >&2
    exit 1
fi
if [[ ! -d $node_dir/node_modules/nodemailer ]]; then
    npm ci --prefix "$node_dir" --no-audit --no-fund >/dev/null
fi

work=$(mktemp -d)
server_pid=
stop_server() {
    if [[ -n $server_pid ]]; then
        exec {server_in}>&- 2>/dev/null || true
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
        server_pid=
    fi
}
trap 'stop_server; rm -rf "$work"' EXIT

# A fresh server for each client: its counts start at nought. Sets $port.
start_server() {
    rm -rf "$work/out"
    mkdir "$work/out"
    coproc SERVER { exec /usr/bin/python3 "$root/bench/delayed_relay.py" --delay "$delay" --outdir "$work/out" "${relay_options[@]}"; }
    server_pid=$SERVER_PID
    server_in=${SERVER[1]}
    read -r -t 30 ready port <&"${SERVER[0]}" || true
    if [[ ${ready:-} != READY ]]; then
        echo "compare-relay-nodemailer.sh: the delayed relay did not start" >&2
        exit 1
    fi
}

# "<connections> <mails> <waits> <mails with BDAT>" once every mail arrived, each recipient once.
server_counts() {
    local got
    got=$(sort -u "$work/out/received" | wc -l)
    if [[ $got -ne $mails || $(wc -l <"$work/out/received") -ne $mails ]]; then
        echo "compare-relay-nodemailer.sh: $1 delivered $(wc -l <"$work/out/received") mails to $got of $mails recipients" >&2
        exit 1
    fi
    cat "$work/out/stats"
}

printf 'wir laden Sie herzlich zu unserem Sommerfest ein.\r\n\r\nViele Grüße\r\n' >"$work/text.txt"
for ((i = 1; i <= mails; ++i)); do
    printf 'Herr;Hans;Meier;;empfaenger%d@example.org;;;;;;;;;;;;;;;;;;;;\r\n' "$i"
done >"$work/list.csv"

start_server
printf '[Smtp0]\r\nServerName=127.0.0.1\r\nServerPort=%s\r\nSecurity=3\r\nServerUser=\r\nAbsender=absender@example.org\r\nMeinName=Bench\r\nSSL=1\r\nMailsProMinute=0\r\nEmpfaengerProTag=0\r\n' \
    "$port" >"$work/Postello.ini"
start=$(date +%s.%N)
XDG_DATA_HOME="$work/data" "$send" --addresses "$work/list.csv" --text "$work/text.txt" --subject "Sommerfest" \
    --config "$work/Postello.ini" --relay --per-connection "$per_connection" >/dev/null 2>"$work/postello.err" || {
    tail -n 5 "$work/postello.err" >&2
    exit 1
}
end=$(date +%s.%N)
ours_s=$(echo "$end - $start" | bc -l)
sleep 0.2
read -r ours_c ours_m ours_w ours_b < <(server_counts postello-send)
stop_server

start_server
node_ms=$(SMTP_PORT=$port MESSAGES=$mails CONNECTIONS=$connections PER_CONNECTION=$per_connection \
    node "$node_dir/pool-bench.js" | sed -n 's/.* in \([0-9]*\) ms.*/\1/p')
[[ -n $node_ms ]] || exit 1
sleep 0.2
read -r node_c node_m node_w node_b < <(server_counts nodemailer)
stop_server

awk -v n="$mails" -v d="$delay" -v k="$connections" -v p="$per_connection" \
    -v s1="$ours_s" -v c1="$ours_c" -v w1="$ours_w" -v s2="$node_ms" -v c2="$node_c" -v w2="$node_w" -v b1="$ours_b" -v b2="$node_b" -v ch="${CHUNKING:-1}" 'BEGIN {
    s2 /= 1000
    r1 = n / s1 * 60; r2 = n / s2 * 60
    printf "%d mails, %d ms a round trip, %d connection(s) of up to %d mails, CHUNKING %s\n", n, d, k, p, ch == 0 ? "not offered" : "offered"
    printf "postello-send --relay: %6.1f s, %3d connections: %6.0f mails a minute, %.2f round trips a mail (whole process), %d with BDAT\n", s1, c1, r1, w1 / n, b1
    printf "nodemailer pool:       %6.1f s, %3d connections: %6.0f mails a minute, %.2f round trips a mail, %d with BDAT\n", s2, c2, r2, w2 / n, b2
    printf "Postello / nodemailer: %.2f times the mails a minute\n", r1 / r2
}'
