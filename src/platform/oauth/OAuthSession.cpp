#include "platform/oauth/OAuthSession.h"

void OAuthSession::setSignIn(const OAuthConfig &config, const QString &refreshToken)
{
    if (config == m_config && refreshToken == m_refreshToken.value())
        return;
    m_config = config;
    m_clientSecret = config.clientSecret;
    m_refreshToken = refreshToken;
    forgetAccessToken();
}

void OAuthSession::adopt(const OAuthTokens &tokens)
{
    m_accessToken = tokens.accessToken;
    m_expiresAt = tokens.expiresAt;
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
    adopt(TokenClient::refresh(m_config, m_refreshToken.value(), cancelled));
    return m_accessToken.value();
}
