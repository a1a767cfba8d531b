#!/usr/bin/python3
"""A real SMTP server (aiosmtpd) for the tests, on 127.0.0.1.

  smtp_server.py --outdir DIR [--port N] [--tls none|starttls|implicit --cert PEM --key PEM]
                 [--auth PLAIN,LOGIN,CRAM-MD5,CRAM-SHA1 --user U --password P]
                 [--reject ADDRESS,...] [--tempfail ADDRESS=N,...] [--break-data ADDRESS=N,...]
                 [--no-reply ADDRESS,...] [--hold ADDRESS,...] [--oauth-tokens FILE]
                 [--refuse-sender N=REPLY]

Listens on N (0: any free port) and prints "READY <port>" once it accepts connections.
Every message it accepts becomes DIR/NNNN.eml (the bytes after DATA, dots unstuffed) and
DIR/NNNN.json: {"mail_from", "rcpt_tos", "tls", "sni", "tls_version", "helo",
"auth_mechanism", "auth_user"}.
AUTH is offered over plain connections too, so tests can log in without TLS.
XOAUTH2 and OAUTHBEARER (offered when named in --auth) check the bearer token against
--oauth-tokens, a JSON object {token: user} that the test OAuth server keeps current; a
refused token gets the error challenge {"status":"401",...} and then 535.
RCPT TO for a --reject address gets "550 5.1.1 Mailbox unavailable".
Misbehaviour for the tests of a mail's further tries, by the mail's recipient:
  --tempfail A=N    the first N mails to A are refused after their data with "451 4.3.0 ..."
  --break-data A=N  the first N mails to A lose the connection after the first line of data
  --no-reply A      mails to A are stored, then the connection closes without a reply
  --hold A          mails to A are stored, then no reply ever comes
  --refuse-sender N=REPLY  once N mails were taken, every MAIL FROM gets REPLY
                           (e.g. "421 4.7.0 Too many messages"); a 421 closes the connection
  --once-421 N      once N mails were taken, the next MAIL FROM (only that one) gets
                    "421 4.7.0 Try again later" and the connection closes
  --pipelining      offers PIPELINING (RFC 2920) in its EHLO reply
Each connection it takes adds a line to OUTDIR/connections.
It ends when its standard input closes (the test process went away) or on SIGTERM.
"""
import argparse
import asyncio
import base64
import hashlib
import hmac
import json
import logging
import os
import secrets
import signal
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword, MISSING


def counts(text):
    """"a@b=2,c@d=1" -> {"a@b": 2, "c@d": 1}"""
    out = {}
    for item in filter(None, text.split(",")):
        address, _, n = item.rpartition("=")
        out[address] = int(n)
    return out


def take_one(budget, envelope):
    """True (and one less left) when a recipient of the envelope still has some of `budget`."""
    for address in envelope.rcpt_tos:
        if budget.get(address, 0) > 0:
            budget[address] -= 1
            return True
    return False


class Recorder:
    def __init__(self, outdir, user, password, rejected=(), tempfail=None, no_reply=(), hold=()):
        self.outdir = outdir
        self.rejected = set(rejected)
        self.tempfail = tempfail or {}
        self.no_reply = set(no_reply)
        self.hold = set(hold)
        self.user = user.encode()
        self.password = password.encode()
        self.count = 0
        self.refuse_sender = None  # (mails taken, reply)
        self.once_421 = None  # mails taken before the one 421

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if self.once_421 is not None and self.count >= self.once_421:
            self.once_421 = None
            asyncio.get_running_loop().call_soon(server.transport.close)
            return "421 4.7.0 Try again later"
        if self.refuse_sender is not None and self.count >= self.refuse_sender[0]:
            reply = self.refuse_sender[1]
            if reply.startswith("421"):
                # closes once the reply went out (a closing transport sends what it holds)
                asyncio.get_running_loop().call_soon(server.transport.close)
            return reply
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.rejected:
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if take_one(self.tempfail, envelope):
            return "451 4.3.0 Temporary failure, try again later"
        self.count += 1
        base = os.path.join(self.outdir, "%04d" % self.count)
        ssl_object = server.transport.get_extra_info("ssl_object")
        info = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": ssl_object is not None,
            "helo": session.host_name,
            "sni": getattr(ssl_object, "postello_sni", None) if ssl_object else None,
            "tls_version": ssl_object.version() if ssl_object else None,
            "auth_mechanism": getattr(session, "postello_mechanism", None),
            "auth_user": (session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword)
                          else None),
        }
        with open(base + ".eml.tmp", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".json", "w") as f:
            json.dump(info, f)
        os.rename(base + ".eml.tmp", base + ".eml")  # the .eml appears last, complete
        if self.no_reply.intersection(envelope.rcpt_tos):
            server.transport.close()
            return "250 OK"  # never reaches the client
        if self.hold.intersection(envelope.rcpt_tos):
            await asyncio.sleep(3600)
        return "250 OK"

    def authenticate(self, server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == self.user
              and auth_data.password == self.password)
        if ok:
            session.postello_mechanism = mechanism
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    async def _cram(self, server, digest, name):
        challenge = ("<%s@postello.test>" % secrets.token_hex(8)).encode()
        response = await server.challenge_auth(challenge)
        if response is MISSING:
            return AuthResult(success=False, handled=True)
        user, _, mac = response.rpartition(b" ")
        expected = hmac.new(self.password, challenge, digest).hexdigest().encode()
        ok = user == self.user and hmac.compare_digest(mac, expected)
        if ok:
            server.session.postello_mechanism = name
        return AuthResult(success=ok, handled=False, auth_data=LoginPassword(user, b""))

    def _token_user(self, token):
        try:
            with open(self.oauth_tokens) as f:
                return json.load(f).get(token)
        except (OSError, ValueError, TypeError):
            return None

    async def _bearer(self, server, args, name, parse):
        if len(args) < 2:
            response = await server.challenge_auth("", encode_to_b64=False)
            if response is MISSING:
                return AuthResult(success=False, handled=True)
        else:
            try:
                response = base64.b64decode(args[1], validate=True)
            except ValueError:
                return AuthResult(success=False, handled=False)
        user, token = parse(response)
        owner = self._token_user(token) if token else None
        if owner is not None and (user is None or user == owner):
            server.session.postello_mechanism = name
            return AuthResult(success=True, handled=False, auth_data=LoginPassword(owner.encode(), b""))
        detail = json.dumps({"status": "401", "schemes": "bearer", "scope": "https://mail.example.test/"}).encode()
        await server.challenge_auth(detail)  # the client's answer (empty or ^A) ends the exchange
        return AuthResult(success=False, handled=False)

    async def auth_XOAUTH2(self, server, args):
        def parse(data):
            fields = dict(part.split(b"=", 1) for part in data.split(b"\x01") if b"=" in part)
            auth = fields.get(b"auth", b"")
            user = fields.get(b"user", b"").decode()
            return user, auth[7:].decode() if auth.startswith(b"Bearer ") else None
        return await self._bearer(server, args, "XOAUTH2", parse)

    async def auth_OAUTHBEARER(self, server, args):
        def parse(data):
            parts = data.split(b"\x01")
            gs2 = parts[0].split(b",")
            user = None
            for item in gs2:
                if item.startswith(b"a="):
                    user = item[2:].replace(b"=2C", b",").replace(b"=3D", b"=").decode()
            auth = next((p[5:] for p in parts[1:] if p.startswith(b"auth=")), b"")
            return user, auth[7:].decode() if auth.startswith(b"Bearer ") else None
        return await self._bearer(server, args, "OAUTHBEARER", parse)

    async def auth_CRAM__MD5(self, server, args):
        return await self._cram(server, hashlib.md5, "CRAM-MD5")

    async def auth_CRAM__SHA1(self, server, args):
        return await self._cram(server, hashlib.sha1, "CRAM-SHA1")


class BreakingSMTP(SMTP):
    """Loses the connection in the middle of a mail's data while `break_data` says so."""

    def __init__(self, *args, break_data=None, **kwargs):
        super().__init__(*args, **kwargs)
        self.break_data = break_data if break_data is not None else {}

    async def smtp_DATA(self, arg):
        if self.envelope.rcpt_tos and not arg and take_one(self.break_data, self.envelope):
            await self.push("354 End data with <CR><LF>.<CR><LF>")
            await self._reader.readuntil(b"\r\n")
            self.transport.abort()
            return
        await super().smtp_DATA(arg)


def main():
    warnings.simplefilter("ignore")  # aiosmtpd's own deprecation notes are no test output
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)  # refused handshakes are what tests want
    parser = argparse.ArgumentParser()
    parser.add_argument("--outdir", required=True)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--tls", choices=["none", "starttls", "implicit"], default="none")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--auth", default="")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--reject", default="")
    parser.add_argument("--tempfail", default="")
    parser.add_argument("--break-data", default="")
    parser.add_argument("--no-reply", default="")
    parser.add_argument("--hold", default="")
    parser.add_argument("--oauth-tokens", default="")
    parser.add_argument("--refuse-sender", default="")
    parser.add_argument("--once-421", type=int)
    parser.add_argument("--pipelining", action="store_true")
    args = parser.parse_args()

    context = None
    if args.tls != "none":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)

        def note_sni(ssl_object, name, _context):
            ssl_object.postello_sni = name
        context.sni_callback = note_sni
    offered = [m for m in args.auth.split(",") if m]
    listed = lambda text: [a for a in text.split(",") if a]
    recorder = Recorder(args.outdir, args.user, args.password, listed(args.reject), counts(args.tempfail),
                        listed(args.no_reply), listed(args.hold))
    recorder.oauth_tokens = args.oauth_tokens
    if args.refuse_sender:
        after, _, reply = args.refuse_sender.partition("=")
        recorder.refuse_sender = (int(after), reply)
    recorder.once_421 = args.once_421
    if args.pipelining:
        async def pipelining_ehlo(server, session, envelope, hostname, responses):
            session.host_name = hostname
            return responses[:-1] + ["250-PIPELINING", responses[-1]]
        recorder.handle_EHLO = pipelining_ehlo
    break_data = counts(args.break_data)  # one budget for every connection
    excluded = [m for m in ("PLAIN", "LOGIN", "CRAM-MD5", "CRAM-SHA1", "XOAUTH2", "OAUTHBEARER") if m not in offered]

    def factory():
        with open(os.path.join(args.outdir, "connections"), "a") as f:
            f.write("1\n")
        return BreakingSMTP(recorder,
                            break_data=break_data,
                            hostname="postello.test",
                            tls_context=context if args.tls == "starttls" else None,
                            authenticator=recorder.authenticate if offered else None,
                            auth_require_tls=False,
                            auth_exclude_mechanism=excluded)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        factory, host=args.host, port=args.port,
        ssl=context if args.tls == "implicit" else None))
    port = server.sockets[0].getsockname()[1]
    stop = loop.stop
    loop.add_signal_handler(signal.SIGTERM, stop)
    loop.add_reader(sys.stdin.fileno(), lambda: sys.stdin.buffer.read1(4096) or stop())
    print("READY %d" % port, flush=True)
    loop.run_forever()
    server.close()


if __name__ == "__main__":
    main()
