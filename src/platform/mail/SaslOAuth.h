#pragma once

#include "platform/mail/SaslMechanism.h"

#include <QString>

// The two bearer-token logins. The provider's user name is the mail account, its password
// the OAuth access token. A server that refuses the token sends an error challenge with a
// JSON detail ({"status":"401", ...}); the mechanism answers it as its RFC asks, so the
// server can send its final refusal, and keeps the detail for the error message.
class SaslBearerBase : public SaslMechanism
{
public:
    using SaslMechanism::SaslMechanism;
    [[nodiscard]] QString failureDetail() const override { return m_detail; }

protected:
    void noteErrorChallenge(const QByteArray &challenge);

private:
    QString m_detail;
};

// XOAUTH2 (Google, Microsoft): "user=" u ^A "auth=Bearer " token ^A ^A as the initial
// response; an error challenge is answered with an empty line.
class SaslXOAuth2 : public SaslBearerBase
{
public:
    using SaslBearerBase::SaslBearerBase;
    [[nodiscard]] QByteArray name() const override { return QByteArrayLiteral("XOAUTH2"); }
    [[nodiscard]] bool isReadyToStart() const override { return !username().isEmpty() && !password().isEmpty(); }
    [[nodiscard]] std::optional<QByteArray> start() override;
    [[nodiscard]] QByteArray answerChallenge(const QByteArray &challenge) override;
};

// OAUTHBEARER (RFC 7628): the GS2 header "n,a=user," then ^A "auth=Bearer " token ^A ^A;
// an error challenge is answered with a single ^A (RFC 7628, 3.2.3).
class SaslOAuthBearer : public SaslBearerBase
{
public:
    using SaslBearerBase::SaslBearerBase;
    [[nodiscard]] QByteArray name() const override { return QByteArrayLiteral("OAUTHBEARER"); }
    [[nodiscard]] bool isReadyToStart() const override { return !password().isEmpty(); }
    [[nodiscard]] std::optional<QByteArray> start() override;
    [[nodiscard]] QByteArray answerChallenge(const QByteArray &challenge) override;
};
