#pragma once

#include "platform/oauth/TokenClient.h"

#include <QUrl>

#include <functional>

// The sign-in of a native app (RFC 8252) with the authorization-code flow and PKCE (RFC 7636,
// S256), through Qt Network Authorization: a listener on 127.0.0.1 (any free port) takes the
// redirect, `openBrowser` shows the provider's sign-in page, the code is exchanged with the
// one-time verifier. Waits in a local event loop until the tokens came, the time limit ran
// out or `cancelled` says so; those two raise ErrorKind::SignInCancelled, a refusal by the
// provider ErrorKind::OAuthProvider. No token or code appears in an error or a log line: the
// library's own logging is switched off for the sign-in.
struct BrowserSignInOptions
{
    std::function<void(const QUrl &)> openBrowser;
    int timeLimitMs = 5 * 60 * 1000;
    CancelCheck cancelled;
    // The page the browser shows once the provider sent it back to the program, in the
    // interface language.
    QString pageText;
};

[[nodiscard]] OAuthTokens signInWithBrowser(const OAuthConfig &config, const BrowserSignInOptions &options);

// PKCE helpers, open for the tests: a fresh verifier (43 to 128 unreserved characters) and
// its S256 challenge.
[[nodiscard]] QByteArray newCodeVerifier();
[[nodiscard]] QByteArray codeChallengeS256(const QByteArray &verifier);
