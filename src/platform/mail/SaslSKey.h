#pragma once

#include "platform/mail/SaslMechanism.h"

// SKEY (RFC 2222): sends the user name, answers "<sequence> <seed>" with the 64-bit
// S/KEY one-time password (MD4) of the password.
class SaslSKey : public SaslMechanism
{
public:
    using SaslMechanism::SaslMechanism;
    [[nodiscard]] QByteArray name() const override { return QByteArrayLiteral("SKEY"); }
    // MD4 is always at hand, so SKEY starts whatever the user name.
    [[nodiscard]] bool isReadyToStart() const override { return true; }
    [[nodiscard]] std::optional<QByteArray> start() override { return username().toUtf8(); }
    [[nodiscard]] QByteArray answerChallenge(const QByteArray &challenge) override;
};
