#!/usr/bin/env bash
# Sends the same mailing through postello-send to one local aiosmtpd (plain, no login), once
# as for a mailbox (one connection per mail, the fixed waits after each mail) and once in
# relay mode (--relay: one connection for many mails, PIPELINING offered by the server), and
# prints mails per minute for both, the connections each opened, and their ratio.
# Not part of the tests: the normal mode takes about 3 s a mail. Against nodemailer over a
# line with a round trip: bench/compare-relay-nodemailer.sh.
#
#   bench/compare-relay.sh
#
# Environment: BUILD_DIR (default build-ci), MAILS (relay mode, default 1000), NORMAL_MAILS
# (the normal mode, default 20; its rate does not depend on the count), PER_CONNECTION
# (default 100).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-ci}
mails=${MAILS:-1000}
normal_mails=${NORMAL_MAILS:-20}
per_connection=${PER_CONNECTION:-100}
send=$build/out/postello-send
if [[ ! -x $send ]]; then
    echo "compare-relay.sh: $send is missing; build it first (cmake --build --preset ci --target postello-send)" >&2
    exit 1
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

mkdir "$work/mails"
coproc SERVER { exec /usr/bin/python3 "$root/tests/support/smtp_server.py" --outdir "$work/mails" --pipelining; }
server_pid=$SERVER_PID
read -r -t 30 ready port <&"${SERVER[0]}" || true
if [[ ${ready:-} != READY ]]; then
    echo "compare-relay.sh: aiosmtpd did not start (is python3-aiosmtpd installed?)" >&2
    exit 1
fi

printf '[Smtp0]\r\nServerName=127.0.0.1\r\nServerPort=%s\r\nSecurity=3\r\nServerUser=\r\nAbsender=absender@example.org\r\nMeinName=Bench\r\nSSL=1\r\nMailsProMinute=0\r\nEmpfaengerProTag=0\r\n' \
    "$port" >"$work/Postello.ini"
printf 'wir laden Sie herzlich zu unserem Sommerfest ein.\r\n\r\nViele Grüße\r\n' >"$work/text.txt"
list() {
    local n=$1 i
    for ((i = 1; i <= n; ++i)); do
        printf 'Herr;Hans;Meier;;empfaenger%d@example.org;;;;;;;;;;;;;;;;;;;;\r\n' "$i"
    done >"$work/list-$n.csv"
}

# Prints "<mails> <seconds> <connections>" for one run; every mail must have arrived.
run() {
    local n=$1; shift
    list "$n"
    find "$work/mails" -type f -delete
    rm -rf "$work/data"
    local start end got connections
    start=$(date +%s.%N)
    XDG_DATA_HOME="$work/data" "$send" --addresses "$work/list-$n.csv" --text "$work/text.txt" \
        --subject "Sommerfest" --config "$work/Postello.ini" "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    got=$(find "$work/mails" -name '*.eml' | wc -l)
    connections=$(wc -l <"$work/mails/connections")
    if [[ $got -ne $n ]]; then
        echo "compare-relay.sh: $* delivered $got of $n mails" >&2
        exit 1
    fi
    echo "$n $(echo "$end - $start" | bc -l) $connections"
}

read -r n1 s1 c1 < <(run "$normal_mails")
read -r n2 s2 c2 < <(run "$mails" --relay --per-connection "$per_connection")
# The relay mode with a connection for each mail: what the reuse of one connection is worth.
read -r n3 s3 c3 < <(run "$mails" --relay --per-connection 1)
awk -v n1="$n1" -v s1="$s1" -v c1="$c1" -v n2="$n2" -v s2="$s2" -v c2="$c2" -v n3="$n3" -v s3="$s3" -v c3="$c3" 'BEGIN {
    r1 = n1 / s1 * 60; r2 = n2 / s2 * 60; r3 = n3 / s3 * 60
    printf "normal:                  %5d mails in %6.1f s, %4d connections: %6.0f mails a minute (1000 mails: %.0f min)\n", n1, s1, c1, r1, 1000 / r1
    printf "relay, 1 per connection: %5d mails in %6.1f s, %4d connections: %6.0f mails a minute (1000 mails: %.1f s)\n", n3, s3, c3, r3, 1000 / r3 * 60
    printf "relay:                   %5d mails in %6.1f s, %4d connections: %6.0f mails a minute (1000 mails: %.1f s)\n", n2, s2, c2, r2, 1000 / r2 * 60
    printf "relay / normal: %.0f times the mails a minute; one connection for %d mails / one each: %.1f times\n", r2 / r1, n2 / c2, r2 / r3
}'
