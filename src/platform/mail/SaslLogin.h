#pragma once

#include "platform/mail/SaslMechanism.h"

// LOGIN: the user name answers the first challenge, the password the second.
class SaslLogin : public SaslMechanism
{
public:
    using SaslMechanism::SaslMechanism;
    [[nodiscard]] QByteArray name() const override { return QByteArrayLiteral("LOGIN"); }
    [[nodiscard]] bool isReadyToStart() const override { return !username().isEmpty(); }
    [[nodiscard]] std::optional<QByteArray> start() override;
    [[nodiscard]] QByteArray answerChallenge(const QByteArray &challenge) override;

private:
    int m_step = 0;
};
