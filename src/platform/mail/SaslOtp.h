#pragma once

#include "platform/mail/SaslMechanism.h"

// OTP (RFC 2444): sends "\0user", answers "otp-<md4|md5|sha1> <sequence> <seed> ..." with
// "hex:" and the RFC 2289 one-time password of the password.
class SaslOtp : public SaslMechanism
{
public:
    using SaslMechanism::SaslMechanism;
    [[nodiscard]] QByteArray name() const override { return QByteArrayLiteral("OTP"); }
    [[nodiscard]] bool isReadyToStart() const override { return !username().isEmpty(); }
    [[nodiscard]] std::optional<QByteArray> start() override { return '\0' + username().toUtf8(); }
    [[nodiscard]] QByteArray answerChallenge(const QByteArray &challenge) override;
};
