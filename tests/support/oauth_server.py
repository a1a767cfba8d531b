#!/usr/bin/python3
"""A small OAuth 2.0 provider for the tests, on 127.0.0.1 only.

  oauth_server.py --tokens FILE [--client-id ID] [--user USER] [--access-lifetime SECONDS]
                  [--client-secret SECRET] [--google] [--withhold SCOPE]

Prints "READY <port>" once it listens. Endpoints:
  GET  /authorize      the browser step: checks client_id, a loopback redirect_uri and an S256
                       code_challenge, "signs in" USER at once and redirects with code and state
  POST /token          grant_type authorization_code (checks the PKCE verifier and the redirect),
                       refresh_token (a new access token and a rotated refresh token) and the
                       device code grant
  POST /device         device authorization (RFC 8628)
  POST /device/approve user_code=...: what the user does on the other device
  POST /introspect     token=... (RFC 7662, as Dovecot's oauth2 passdb asks): {"active": true,
                       "username": USER, "scope": the token's scopes} or {"active": false}
  POST /admin/expire   every access token handed out stops being valid (the SMTP server refuses it)
  POST /admin/revoke   every refresh token is revoked
  GET  /admin/stats    {"refreshes": n, "codes": n, "requests": n, "introspections": n,
                       "refresh_scopes": [the scope of each refresh request]}
                       (requests: to /token and /device)
  POST /admin/misbehave a hostile provider from now on, by the form's fields:
                       redirect=URL [status=307]: /token and /device answer with that redirect
                       (/token/moved and /device/moved are the endpoints themselves);
                       echo=1: a refused refresh token is named in the error_description;
                       token_type=TYPE: tokens are handed out as that type
--client-secret: the code exchange and the refresh need this client_secret (missing:
invalid_request "client_secret is missing.", wrong: invalid_client "Unauthorized"), as Google's
token endpoint does for "Desktop app" clients.
Scopes: a sign-in grants the scopes it asked for ("mail" when it asked for none), less the one
of --withhold (the user or the organisation did not consent to it); the token answer names them
without offline_access, as Microsoft's does. A refresh grants the scopes it asks for, and refuses
(invalid_scope) one that asks for a scope its sign-in was not granted; without a scope it keeps
the grant.
--google: as Google is documented to behave: the device endpoint refuses the mail scope
(invalid_scope); a refresh hands out a new access token only and keeps the refresh token; a
refresh token expires 7 days after its sign-in (an app in the status "Testing"); a revoked or
expired refresh token is refused with Google's text.
POST /admin/advance seconds=N moves the provider's clock on by N seconds (refresh tokens age).
FILE holds the valid access tokens as {token: user}; the test SMTP server reads it.
Ends when its standard input closes or on SIGTERM.
"""
import argparse
import base64
import hashlib
import json
import os
import secrets
import signal
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlencode, urlsplit


class Provider:
    def __init__(self, tokens_file, client_id, user, lifetime, client_secret="", google=False, withhold=""):
        self.lock = threading.Lock()
        self.withhold = withhold
        self.client_secret = client_secret
        self.google = google
        self.tokens_file = tokens_file
        self.client_id = client_id
        self.user = user
        self.lifetime = lifetime
        self.codes = {}      # code -> (challenge, redirect_uri, scope asked for)
        self.refresh = {}    # refresh token -> (user, time of its sign-in, scopes granted)
        self.clock = 0       # seconds added to the real time by /admin/advance
        self.refresh_lifetime = 7 * 24 * 3600 if google else None
        self.access = {}     # access token -> user
        self.access_scope = {}  # access token -> its scopes
        self.devices = {}    # device code -> {"user_code", "approved", "scope"}
        self.stats = {"refreshes": 0, "codes": 0, "requests": 0, "introspections": 0, "refresh_scopes": []}
        self.misbehave = {}
        self.save()

    def save(self):
        tmp = self.tokens_file + ".tmp"
        with open(tmp, "w") as f:
            json.dump(self.access, f)
        os.replace(tmp, self.tokens_file)

    def now(self):
        return time.time() + self.clock

    def grant(self, asked):
        """The scopes a sign-in that asked for `asked` is granted."""
        words = asked.split() or ["mail"]
        return [w for w in words if w != self.withhold]

    def issue(self, user, granted, with_refresh=True, signed_in=None):
        access = "at-" + secrets.token_urlsafe(24)
        self.access[access] = user
        named = " ".join(w for w in granted if w != "offline_access")
        self.access_scope[access] = named
        self.save()
        answer = {"access_token": access, "token_type": self.misbehave.get("token_type", "Bearer"),
                  "expires_in": self.lifetime, "scope": named}
        if with_refresh:
            refresh = "rt-" + secrets.token_urlsafe(24)
            self.refresh[refresh] = (user, self.now() if signed_in is None else signed_in, granted)
            answer["refresh_token"] = refresh
        return answer

    def take_refresh(self, token):
        """(user, time of its sign-in, grant) of a valid refresh token, or None. Google keeps
        the token; others rotate it."""
        entry = self.refresh.get(token)
        if entry is None:
            return None
        user, signed_in, granted = entry
        if self.refresh_lifetime is not None and self.now() - signed_in > self.refresh_lifetime:
            del self.refresh[token]
            return None
        if not self.google:
            del self.refresh[token]
        return entry


def is_loopback_redirect(uri):
    parts = urlsplit(uri)
    return parts.scheme == "http" and parts.hostname in ("127.0.0.1", "localhost", "::1")


def s256(verifier):
    return base64.urlsafe_b64encode(hashlib.sha256(verifier.encode()).digest()).rstrip(b"=").decode()


class Handler(BaseHTTPRequestHandler):
    provider = None

    def log_message(self, *args):
        pass  # no request lines in the test output

    def reply(self, status, body=None, headers=()):
        data = json.dumps(body).encode() if body is not None else b""
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if body is not None:
            self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def error(self, code, description=""):
        self.reply(400, {"error": code, "error_description": description})

    def form(self):
        length = int(self.headers.get("Content-Length", "0"))
        return {k: v[0] for k, v in parse_qs(self.rfile.read(length).decode()).items()}

    def do_GET(self):
        p = self.provider
        parts = urlsplit(self.path)
        query = {k: v[0] for k, v in parse_qs(parts.query).items()}
        if parts.path.startswith(("/token", "/device")):
            with p.lock:
                p.stats["requests"] += 1
        if parts.path == "/admin/stats":
            return self.reply(200, p.stats)
        if parts.path != "/authorize":
            return self.reply(404, {"error": "not_found"})
        redirect = query.get("redirect_uri", "")
        if query.get("client_id") != p.client_id or not is_loopback_redirect(redirect):
            return self.error("invalid_request", "unknown client or redirect")
        if query.get("response_type") != "code" or query.get("code_challenge_method") != "S256" \
                or len(query.get("code_challenge", "")) < 43:
            target = redirect + "?" + urlencode({"error": "invalid_request",
                                                 "error_description": "PKCE S256 required",
                                                 "state": query.get("state", "")})
            return self.reply(302, None, [("Location", target)])
        code = "code-" + secrets.token_urlsafe(16)
        with p.lock:
            p.codes[code] = (query["code_challenge"], redirect, query.get("scope", ""))
        target = redirect + "?" + urlencode({"code": code, "state": query.get("state", "")})
        self.reply(302, None, [("Location", target)])

    def do_POST(self):
        p = self.provider
        path = urlsplit(self.path).path
        form = self.form()
        with p.lock:
            if path == "/admin/expire":
                p.access.clear()
                p.save()
                return self.reply(200, {})
            if path == "/admin/advance":
                p.clock += int(form.get("seconds", "0"))
                return self.reply(200, {})
            if path == "/admin/misbehave":
                p.misbehave.update(form)
                return self.reply(200, {})
            if path == "/introspect":
                p.stats["introspections"] += 1
                token = form.get("token", "")
                if token not in p.access:
                    return self.reply(200, {"active": False})
                return self.reply(200, {"active": True, "username": p.access[token],
                                        "scope": p.access_scope.get(token, ""), "client_id": p.client_id})
            if path in ("/token", "/device", "/token/moved", "/device/moved"):
                p.stats["requests"] += 1
            if path in ("/token", "/device") and "redirect" in p.misbehave:
                return self.reply(int(p.misbehave.get("status", "307")), None,
                                  [("Location", p.misbehave["redirect"])])
            if path.endswith("/moved"):
                path = path[:-len("/moved")]
            if path == "/admin/revoke":
                p.refresh.clear()
                return self.reply(200, {})
            if path == "/device":
                if form.get("client_id") != p.client_id:
                    return self.error("invalid_client", "unknown client")
                if p.google:
                    return self.error("invalid_scope", "Invalid device flow scope: " + form.get("scope", ""))
                device_code = "dc-" + secrets.token_urlsafe(16)
                user_code = "%04d-%04d" % (secrets.randbelow(10000), secrets.randbelow(10000))
                p.devices[device_code] = {"user_code": user_code, "approved": False, "scope": form.get("scope", "")}
                host = "http://127.0.0.1:%d" % self.server.server_address[1]
                return self.reply(200, {"device_code": device_code, "user_code": user_code,
                                        "verification_uri": host + "/device/verify",
                                        "expires_in": 600, "interval": 1})
            if path == "/device/approve":
                for device in p.devices.values():
                    if device["user_code"] == form.get("user_code"):
                        device["approved"] = True
                        return self.reply(200, {})
                return self.reply(404, {"error": "unknown_code"})
            if path != "/token":
                return self.reply(404, {"error": "not_found"})
            if form.get("client_id") != p.client_id:
                return self.error("invalid_client", "unknown client")
            grant = form.get("grant_type")
            if p.client_secret and grant in ("authorization_code", "refresh_token"):
                if "client_secret" not in form:
                    return self.error("invalid_request", "client_secret is missing.")
                if form["client_secret"] != p.client_secret:
                    return self.error("invalid_client", "Unauthorized")
            if grant == "authorization_code":
                entry = p.codes.pop(form.get("code", ""), None)
                if entry is None:
                    return self.error("invalid_grant", "unknown or used code")
                challenge, redirect, asked = entry
                if form.get("redirect_uri") != redirect:
                    return self.error("invalid_grant", "redirect_uri differs")
                if s256(form.get("code_verifier", "")) != challenge:
                    return self.error("invalid_grant", "PKCE verification failed")
                p.stats["codes"] += 1
                return self.reply(200, p.issue(p.user, p.grant(asked)))
            if grant == "refresh_token":
                p.stats["refresh_scopes"].append(form.get("scope", ""))
                token = form.get("refresh_token", "")
                entry = p.refresh.get(token)
                asked = form.get("scope", "").split()
                if entry is not None and any(w not in entry[2] for w in asked):
                    return self.error("invalid_scope", "the scopes asked for were not all granted")
                entry = p.take_refresh(token)
                if entry is None:
                    if p.misbehave.get("echo"):
                        return self.error("invalid_grant", "bad token " + form.get("refresh_token", ""))
                    return self.error("invalid_grant", "Token has been expired or revoked." if p.google
                                      else "refresh token revoked or unknown")
                user, signed_in, granted = entry
                p.stats["refreshes"] += 1
                # The new refresh token keeps the grant and the time of the sign-in.
                answer = p.issue(user, granted, with_refresh=not p.google, signed_in=signed_in)
                if asked:
                    p.access_scope[answer["access_token"]] = " ".join(w for w in asked if w != "offline_access")
                    answer["scope"] = p.access_scope[answer["access_token"]]
                return self.reply(200, answer)
            if grant == "urn:ietf:params:oauth:grant-type:device_code":
                device = p.devices.get(form.get("device_code", ""))
                if device is None:
                    return self.error("expired_token")
                if not device["approved"]:
                    return self.error("authorization_pending")
                del p.devices[form["device_code"]]
                return self.reply(200, p.issue(p.user, p.grant(device["scope"])))
            return self.error("unsupported_grant_type")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tokens", required=True)
    parser.add_argument("--client-id", default="postello-test-client")
    parser.add_argument("--user", default="anna@example.test")
    parser.add_argument("--access-lifetime", type=int, default=3600)
    parser.add_argument("--client-secret", default="")
    parser.add_argument("--google", action="store_true")
    parser.add_argument("--withhold", default="")
    args = parser.parse_args()
    Handler.provider = Provider(args.tokens, args.client_id, args.user, args.access_lifetime,
                                args.client_secret, args.google, args.withhold)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("READY %d" % server.server_address[1], flush=True)
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    while sys.stdin.buffer.read1(4096):
        pass
    server.shutdown()


if __name__ == "__main__":
    main()
