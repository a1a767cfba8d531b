#pragma once

#include "platform/mail/SaslMechanism.h"

// PLAIN (RFC 4616): "\0user\0password" as the initial response.
class SaslPlain : public SaslMechanism
{
public:
    using SaslMechanism::SaslMechanism;
    [[nodiscard]] QByteArray name() const override { return QByteArrayLiteral("PLAIN"); }
    [[nodiscard]] bool isReadyToStart() const override { return !username().isEmpty(); }
    [[nodiscard]] std::optional<QByteArray> start() override;
    [[nodiscard]] QByteArray answerChallenge(const QByteArray &challenge) override;
};
