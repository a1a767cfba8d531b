#!/usr/bin/env bash
# A real mail server for the tests: Debian's Postfix on 127.0.0.1 with a configuration folder,
# queue and data folder of its own under DIR, nothing system-wide. Writes the configuration
# and runs Postfix's master in the foreground until it is ended (SIGTERM).
#
# - Submission on SMTP_PORT (127.0.0.1 only) with a login, which Postfix asks Dovecot over
#   AUTH_SOCKET (smtpd_sasl_type dovecot); without a login it takes no mail at all.
# - DOMAIN is its one domain, delivered by Postfix's virtual agent into Maildirs under
#   MAILBOX_BASE (LOCAL/Maildir/ for each LOCAL part named), as user MAIL_UID:MAIL_GID, where
#   Dovecot reads them. Every recipient of DOMAIN is taken at RCPT TO; a mail to a mailbox that
#   does not exist is bounced afterwards, with Postfix's own delivery report to the sender.
# - Nothing leaves the machine: any other domain is refused at RCPT TO, and no transport that
#   could send out is configured.
# Postfix's master needs root. Its programs come from $POSTELLO_POSTFIX_ROOT (default
# /opt/postello-tests/postfix, where scripts/install-deps.sh unpacks them), else from an
# installed postfix package.
#   postfix_server.sh DIR MAILBOX_BASE AUTH_SOCKET DOMAIN SMTP_PORT MAIL_UID MAIL_GID LOCAL...
set -euo pipefail
dir=$1 mailbox_base=$2 auth_socket=$3 domain=$4 smtp_port=$5 mail_uid=$6 mail_gid=$7
shift 7

root=${POSTELLO_POSTFIX_ROOT:-/opt/postello-tests/postfix}
if [ ! -x "$root/usr/lib/postfix/sbin/master" ]; then
  if [ -x /usr/lib/postfix/sbin/master ]; then
    root=/
  else
    echo "postfix_server.sh: no Postfix in $root (scripts/install-deps.sh unpacks it)" >&2
    exit 1
  fi
fi
root=${root%/}
libs=$root/usr/lib/postfix
if [ "$(id -u)" -ne 0 ]; then
  echo "postfix_server.sh: Postfix's master runs only as root" >&2
  exit 1
fi

conf=$dir/conf queue=$dir/queue data=$dir/data
mkdir -p "$conf" "$data"
chmod 755 "$dir"
# The queue as Postfix's own set-up makes it (postfix-files), but without any group access:
# no program here is setgid postdrop.
for sub in active bounce corrupt defer deferred flush hold incoming maildrop private public saved trace; do
  mkdir -p "$queue/$sub"
  chown postfix: "$queue/$sub"
  chmod 700 "$queue/$sub"
done
mkdir -p "$queue/pid"
chown root: "$queue" "$queue/pid"
chmod 755 "$queue"
chown postfix: "$data"
chmod 700 "$data"

: > "$conf/mailboxes"
for local in "$@"; do
  printf '%s@%s %s/Maildir/\n' "$local" "$domain" "$local" >> "$conf/mailboxes"
done

# The unpacked copy finds its libraries through LD_LIBRARY_PATH, which master passes on to
# its daemons only when told to.
environment="MAIL_CONFIG MAIL_DEBUG MAIL_LOGTAG TZ LANG=C"
[ "$root" = "" ] || environment="$environment LD_LIBRARY_PATH=$libs"

cat > "$conf/main.cf" <<CONF
compatibility_level = 3.6
queue_directory = $queue
data_directory = $data
daemon_directory = $root/usr/lib/postfix/sbin
command_directory = $root/usr/sbin
shlib_directory = $libs
meta_directory = $root/etc/postfix
import_environment = $environment
mail_owner = postfix
setgid_group = postdrop
maillog_file_prefixes = $dir
maillog_file = $dir/postfix.log

myhostname = mail.$domain
mydomain = $domain
myorigin = \$mydomain
inet_interfaces = 127.0.0.1
inet_protocols = ipv4
mynetworks = 127.0.0.1/32
mydestination =
local_recipient_maps =
local_transport = error:5.1.1 no local delivery here
default_transport = error:5.7.1 no mail leaves this test server
relay_transport = error:5.7.1 no mail leaves this test server
relay_domains =
fast_flush_domains =
alias_maps =
alias_database =
biff = no
smtp_dns_support_level = disabled
smtpd_banner = \$myhostname ESMTP
smtputf8_enable = no

virtual_mailbox_domains = $domain
virtual_mailbox_base = $mailbox_base
virtual_mailbox_maps = texthash:$conf/mailboxes
virtual_uid_maps = static:$mail_uid
virtual_gid_maps = static:$mail_gid
virtual_minimum_uid = 1
# Accepted at RCPT TO, bounced by the virtual agent, as large providers do.
smtpd_reject_unlisted_recipient = no

smtpd_sasl_auth_enable = yes
smtpd_sasl_type = dovecot
smtpd_sasl_path = $auth_socket
smtpd_sasl_security_options = noanonymous
smtpd_relay_restrictions = permit_sasl_authenticated, reject
smtpd_recipient_restrictions = reject_unauth_destination
CONF

cat > "$conf/master.cf" <<CONF
# service   type  private unpriv  chroot  wakeup  maxproc command
127.0.0.1:$smtp_port inet n     -       n       -       -       smtpd
cleanup     unix  n       -       n       -       0       cleanup
qmgr        unix  n       -       n       300     1       qmgr
rewrite     unix  -       -       n       -       -       trivial-rewrite
bounce      unix  -       -       n       -       0       bounce
defer       unix  -       -       n       -       0       bounce
trace       unix  -       -       n       -       0       bounce
verify      unix  -       -       n       -       1       verify
proxymap    unix  -       -       n       -       -       proxymap
error       unix  -       -       n       -       -       error
retry       unix  -       -       n       -       -       error
discard     unix  -       -       n       -       -       discard
virtual     unix  -       n       n       -       -       virtual
anvil       unix  -       -       n       -       1       anvil
scache      unix  -       -       n       -       1       scache
postlog     unix-dgram n  -       n       -       1       postlogd
CONF

export LD_LIBRARY_PATH=$libs
exec "$root/usr/lib/postfix/sbin/master" -c "$conf" -d
