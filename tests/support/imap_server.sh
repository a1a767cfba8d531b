#!/usr/bin/env bash
# A real IMAP server for the tests: Debian's Dovecot on 127.0.0.1 with a configuration folder
# of its own. Writes the configuration into DIR and runs Dovecot in the foreground until it
# is ended (SIGTERM). One account USER / PASSWORD, Maildir under DIR/home, the special
# folders Sent, Drafts, Junk and Trash made at the first login. With AUTH_SOCKET and
# SOCKET_USER, Dovecot also checks logins for a mail server (Postfix's smtpd_sasl_type
# dovecot) over that socket, which only SOCKET_USER may use.
# With INTROSPECTION_URL the account also logs in with an OAuth 2.0 access token (XOAUTH2,
# OAUTHBEARER): Dovecot's oauth2 passdb asks that endpoint (RFC 7662, POST) about each token
# and takes it when it is active, names USER and, with SCOPE, holds that scope (AUTH_SOCKET
# and SOCKET_USER may be empty then).
#   imap_server.sh DIR CERT KEY USER PASSWORD PLAIN_PORT TLS_PORT [AUTH_SOCKET SOCKET_USER
#                  [INTROSPECTION_URL [SCOPE]]]
set -euo pipefail
dir=$1 cert=$2 key=$3 user=$4 password=$5 plain_port=$6 tls_port=$7
auth_socket=${8:-} socket_user=${9:-}
introspection=${10:-} scope=${11:-}
mkdir -p "$dir/run" "$dir/state" "$dir/home"

# Dovecot does not give mail to root: as root the mail belongs to its own user.
if [ "$(id -u)" -eq 0 ]; then
  mail_user=dovecot login_user=dovenull internal_user=dovecot
  chown -R dovecot: "$dir/home"
  chmod 755 "$dir"
else
  mail_user=$(id -un) login_user=$(id -un) internal_user=$(id -un)
fi
uid=$(id -u "$mail_user") gid=$(id -g "$mail_user")

printf '%s:{PLAIN}%s\n' "$user" "$password" > "$dir/passwd"
mechanisms="plain login"
oauth_passdb=""
if [ -n "$introspection" ]; then
  mechanisms="plain login xoauth2 oauthbearer"
  {
    echo "introspection_mode = post"
    echo "introspection_url = $introspection"
    echo "username_attribute = username"
    echo "active_attribute = active"
    echo "active_value = true"
    [ -z "$scope" ] || echo "scope = $scope"
  } > "$dir/oauth2.conf"
  oauth_passdb="passdb {
  driver = oauth2
  mechanisms = xoauth2 oauthbearer
  args = $dir/oauth2.conf
}"
fi
cat > "$dir/dovecot.conf" <<CONF
base_dir = $dir/run
state_dir = $dir/state
log_path = $dir/dovecot.log
instance_name = postello-test-$$
protocols = imap
listen = 127.0.0.1
ssl = yes
ssl_cert = <$cert
ssl_key = <$key
ssl_min_protocol = TLSv1.2
disable_plaintext_auth = yes
auth_mechanisms = $mechanisms
auth_failure_delay = 0
default_login_user = $login_user
default_internal_user = $internal_user
default_internal_group = $(id -gn "$internal_user")
first_valid_uid = 1
$oauth_passdb
passdb {
  driver = passwd-file
  mechanisms = plain login
  args = scheme=PLAIN username_format=%u $dir/passwd
}
userdb {
  driver = static
  args = uid=$uid gid=$gid home=$dir/home/%u
}
mail_location = maildir:~/Maildir
namespace inbox {
  inbox = yes
  separator = /
  mailbox Sent {
    special_use = \\Sent
    auto = create
  }
  mailbox Drafts {
    special_use = \\Drafts
    auto = create
  }
  mailbox Junk {
    special_use = \\Junk
    auto = create
  }
  mailbox Trash {
    special_use = \\Trash
    auto = create
  }
  mailbox Bounces {
    auto = create
  }
}
service imap-login {
  inet_listener imap {
    address = 127.0.0.1
    port = $plain_port
  }
  inet_listener imaps {
    address = 127.0.0.1
    port = $tls_port
    ssl = yes
  }
}
service stats {
  unix_listener stats-reader {
    mode = 0666
  }
  unix_listener stats-writer {
    mode = 0666
  }
}
CONF
if [ -n "$auth_socket" ]; then
  cat >> "$dir/dovecot.conf" <<CONF
service auth {
  unix_listener $auth_socket {
    mode = 0600
    user = $socket_user
  }
}
CONF
fi
exec /usr/sbin/dovecot -F -c "$dir/dovecot.conf"
