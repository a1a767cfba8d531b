#pragma once

#include "platform/mail/UserPassProvider.h"

#include <QByteArray>

#include <memory>
#include <optional>

// One SASL login method. The client asks isReadyToStart(), sends "AUTH name" with the
// initial response (if any), and passes each decoded 334 challenge to answerChallenge().
// Responses are raw bytes; the client does the Base64.
class SaslMechanism
{
public:
    explicit SaslMechanism(std::shared_ptr<const UserPassProvider> credentials)
        : m_credentials(std::move(credentials))
    {}
    virtual ~SaslMechanism() = default;

    // The name in the server's AUTH list, e.g. "CRAM-MD5".
    [[nodiscard]] virtual QByteArray name() const = 0;
    // False when the method cannot start with the credentials at hand.
    [[nodiscard]] virtual bool isReadyToStart() const = 0;
    // Begins a fresh exchange; returns the response sent with the AUTH command, or nothing.
    [[nodiscard]] virtual std::optional<QByteArray> start() = 0;
    // Answers a challenge. Raises PostelloError when the challenge makes no sense; the
    // client then cancels the exchange.
    [[nodiscard]] virtual QByteArray answerChallenge(const QByteArray &challenge) = 0;
    // What the server said about a refused login beyond its reply (the JSON of a bearer
    // token's error challenge); empty for most methods.
    [[nodiscard]] virtual QString failureDetail() const { return {}; }

protected:
    [[nodiscard]] const QString &username() const { return m_credentials->username(); }
    [[nodiscard]] const QString &password() const { return m_credentials->password(); }

private:
    std::shared_ptr<const UserPassProvider> m_credentials;
};
