#pragma once

#include "platform/oauth/TokenClient.h"
#include "platform/system/Secrets.h"

#include <QDateTime>
#include <QString>

#include <functional>

// The sign-in of the running program: the provider's settings, the stored refresh token and
// the access token in memory (never written anywhere). accessToken() hands out the one it
// holds unless it runs out within RenewMargin, else it renews it first; renew() does so
// whatever the expiry, for a server that refused the token. A refresh token the provider
// rotates goes to the store callback, so the file keeps the newest one. It knows the scopes
// the sign-in granted (as stored with it, else the assumed grant of an older sign-in, and
// what each token answer names), so a renewal asks for no more than was granted and the
// mailbox is not tried with a token that cannot open it.
class OAuthSession
{
public:
    static constexpr int RenewMarginSeconds = 60;

    // A new configuration or refresh token forgets the access token in memory and takes
    // `grantedScopes` (empty: the assumed grant, assumedGrant()); the same sign-in keeps what
    // it knows.
    void setSignIn(const OAuthConfig &config, const QString &refreshToken, const QString &grantedScopes = {});
    [[nodiscard]] const OAuthConfig &config() const { return m_config; }
    [[nodiscard]] const QString &refreshToken() const { return m_refreshToken.value(); }
    [[nodiscard]] bool isSignedIn() const { return !m_refreshToken.value().isEmpty(); }
    // The scopes of the grant, space-separated.
    [[nodiscard]] const QString &grantedScopes() const { return m_granted; }
    // Whether the grant holds the scope the mailbox needs (true where none is known).
    [[nodiscard]] bool allowsMailbox() const { return grantHolds(m_granted, m_config.mailboxScope); }

    // Takes the tokens of a sign-in.
    void adopt(const OAuthTokens &tokens);

    // Raises PostelloError (ErrorKind::SignInNeeded when the refresh token is refused or
    // missing; ErrorKind::SignInCancelled when `cancelled` said so while a renewal waited).
    [[nodiscard]] QString accessToken(const CancelCheck &cancelled = {});
    [[nodiscard]] QString renew(const CancelCheck &cancelled = {});
    // Forgets the access token (e.g. after a failed renewal).
    void forgetAccessToken();

    void setRefreshTokenStore(std::function<void(const QString &)> store) { m_store = std::move(store); }

private:
    OAuthConfig m_config;
    // Known to Secrets::clean while the session holds them.
    HeldSecret m_clientSecret;
    HeldSecret m_refreshToken;
    HeldSecret m_accessToken;
    QDateTime m_expiresAt;
    QString m_granted;
    std::function<void(const QString &)> m_store;
};
