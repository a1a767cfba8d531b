#pragma once

#include "platform/mail/SaslMechanism.h"

#include <QCryptographicHash>

// CRAM-MD5 (RFC 2195) and CRAM-SHA1: "user hex(HMAC(password, challenge))".
class SaslCram : public SaslMechanism
{
public:
    // CRAM-MD5 starts whatever the user name; CRAM-SHA1 needs one.
    [[nodiscard]] static std::unique_ptr<SaslCram> md5(std::shared_ptr<const UserPassProvider> credentials);
    [[nodiscard]] static std::unique_ptr<SaslCram> sha1(std::shared_ptr<const UserPassProvider> credentials);

    [[nodiscard]] QByteArray name() const override { return m_name; }
    [[nodiscard]] bool isReadyToStart() const override;
    [[nodiscard]] std::optional<QByteArray> start() override { return std::nullopt; }
    [[nodiscard]] QByteArray answerChallenge(const QByteArray &challenge) override;

private:
    SaslCram(std::shared_ptr<const UserPassProvider> credentials, QByteArray name,
             QCryptographicHash::Algorithm algorithm, bool needsUsername);

    QByteArray m_name;
    QCryptographicHash::Algorithm m_algorithm;
    bool m_needsUsername;
};
