#include "platform/oauth/OAuthSession.h"

void OAuthSession::setSignIn(const OAuthConfig &config, const QString &refreshToken, const QString &grantedScopes)
{
    if (config == m_config && refreshToken == m_refreshToken.value())
        return;
    m_config = config;
    m_granted = grantedScopes.isEmpty() ? assumedGrant(config).simplified() : grantedScopes;
    m_clientSecret = config.clientSecret;
    m_refreshToken = refreshToken;
    forgetAccessToken();
}

void OAuthSession::adopt(const OAuthTokens &tokens)
{
    m_accessToken = tokens.accessToken;
    m_expiresAt = tokens.expiresAt;
    if (!tokens.scope.isEmpty())
        m_granted = tokens.scope;
    if (!tokens.refreshToken.isEmpty() && tokens.refreshToken != m_refreshToken.value()) {
        m_refreshToken = tokens.refreshToken;
        if (m_store)
            m_store(m_refreshToken.value());
    }
}

void OAuthSession::forgetAccessToken()
{
    m_accessToken = QString();
    m_expiresAt = {};
}

QString OAuthSession::accessToken(const CancelCheck &cancelled)
{
    if (!m_accessToken.value().isEmpty() && m_expiresAt.isValid()
        && QDateTime::currentDateTimeUtc().addSecs(RenewMarginSeconds) < m_expiresAt)
        return m_accessToken.value();
    return renew(cancelled);
}

QString OAuthSession::renew(const CancelCheck &cancelled)
{
    forgetAccessToken();
    OAuthConfig asked = m_config;
    asked.scopes = renewalScopes(m_config, m_granted);
    adopt(TokenClient::refresh(asked, m_refreshToken.value(), cancelled));
    return m_accessToken.value();
}
