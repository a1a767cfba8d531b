#pragma once

#include "platform/mail/ImapClient.h"
#include "sending/run/BounceFetch.h"

#include <functional>

class OAuthSession;

// Opens the sender's mailbox on `client`, the one way to it for fetching bounces and for the
// copy in Sent: sets the account's server, port and security (the rest of the client's set-up,
// such as a TLS handler, stays the caller's), connects unless connected, and logs in. The
// server's CAPABILITY chooses the mechanism: with the password LOGIN, or AUTHENTICATE PLAIN
// where the server refuses LOGIN; with an OAuth sign-in (account.oauth) XOAUTH2 or OAUTHBEARER with the
// access token of `oauth`, never LOGIN, so the token goes nowhere a password would.
//
// Before anything is sent, a grant that lacks the scope the mailbox needs ends the login
// (also when a renewal of the token tells so). A token the server refuses is renewed once
// and tried again; a second refusal ends the login. Both ask the user to sign in again.
// `stopped` ends a renewal under way and the connection (ErrorKind::Stopped).
//
// Raises PostelloError: what ImapClient::connectToServer() and login() raise; for OAuth
// SignInNeeded (mailboxScopeMissing, mailboxTokenRefused, and a refused or missing refresh
// token), OAuthSettings (no sign-in at hand), SaslNotSupported (mailboxNoTokenLogin), what
// OAuthSession::accessToken() raises.
void OpenMailbox(ImapClient &client, const ImapAccount &account, OAuthSession *oauth,
                 const std::function<bool()> &stopped = {});
