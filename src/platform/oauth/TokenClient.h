#pragma once

#include "platform/oauth/OAuthConfig.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <utility>

// What a token endpoint hands out. The access token lives in memory only; the refresh token
// is stored protected like the password.
struct OAuthTokens
{
    QString accessToken;
    QString refreshToken; // empty when the provider kept the old one
    QDateTime expiresAt;  // UTC
    // The scopes granted as the provider named them (at most MaxScopeLength characters);
    // empty when it named none, which means the ones asked for (RFC 6749, 5.1).
    QString scope;

    static constexpr qsizetype MaxScopeLength = 4096;
};

// The scopes a sign-in granted: those the tokens name, else the ones `asked` for.
[[nodiscard]] QString grantedScopes(const OAuthTokens &tokens, const OAuthConfig &asked);

// A provider's "scope" as kept: single spaces, cut at OAuthTokens::MaxScopeLength.
[[nodiscard]] QString boundedScope(const QString &scope);

// The answer of a device authorization endpoint (RFC 8628, 3.2).
struct DeviceAuthorization
{
    QString deviceCode;
    QString userCode;
    QString verificationUri;
    QString verificationUriComplete; // empty when the provider gives none
    int expiresIn = 0;               // seconds
    int interval = 5;                // seconds between two polls
};

// Says whether the user gave up waiting (a Cancel button, Ctrl+C); asked between waits.
using CancelCheck = std::function<bool()>;

// Talks to the provider's endpoints over HTTPS (plain HTTP only to this machine itself, for
// the loopback tests). Every call waits in a local event loop with a time limit; failures
// raise PostelloError of a sign-in kind of ErrorKind whose message names the endpoint and the
// provider's error code and description, never a token or a code.
namespace TokenClient {

// Time limit of one request.
inline constexpr int RequestTimeoutMs = 60 * 1000;

// True for https, and for http to 127.0.0.1, ::1 or localhost.
[[nodiscard]] bool isAllowedEndpoint(const QUrl &url);

// Raises ErrorKind::OAuthProvider unless `tokenType` is "Bearer" (any case), the only kind of
// token this program knows how to present; a missing type is taken as Bearer.
void requireBearer(const QString &tokenType, const QString &host);

// POSTs the form to the endpoint and returns its JSON answer, also for an error status
// whose body is JSON (the caller reads "error"). Follows a redirect only to the same scheme,
// host and port (OAuthNetworkAccess). Raises for an unusable endpoint, a redirect to another
// address, a network failure, a time-out or an answer that is no JSON object.
[[nodiscard]] QJsonObject postForm(const QString &endpoint, const QList<std::pair<QString, QString>> &form,
                                   const CancelCheck &cancelled = {});

// The tokens of a successful token response; raises for an error response ("invalid_grant"
// as SignInNeeded) and for a token type other than Bearer.
[[nodiscard]] OAuthTokens tokensFrom(const QJsonObject &answer, const QString &endpoint);

// A new access token for the refresh token (RFC 6749, 6), asking for `config.scopes`. A refused refresh token raises
// SignInNeeded; `cancelled` ends the wait for the answer at once (ErrorKind::SignInCancelled).
[[nodiscard]] OAuthTokens refresh(const OAuthConfig &config, const QString &refreshToken,
                                  const CancelCheck &cancelled = {});

// Starts the device authorization grant.
[[nodiscard]] DeviceAuthorization startDeviceAuthorization(const OAuthConfig &config);

// Polls the token endpoint at the given interval until the user has approved the code
// elsewhere (tokens), refused it, or the code expired (raised), or `cancelled` says so.
[[nodiscard]] OAuthTokens pollDeviceTokens(const OAuthConfig &config, const DeviceAuthorization &device,
                                           const CancelCheck &cancelled = {});

} // namespace TokenClient
