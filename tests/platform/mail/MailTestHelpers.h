#pragma once

#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpClient.h"
#include "platform/system/PostelloError.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Runs `step` and returns the PostelloError it raised; fails the test when it raised none.
inline PostelloError errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const PostelloError &error) {
        return error;
    }
    ADD_FAILURE() << "no error raised";
    return PostelloError(ErrorKind::Protocol, QString());
}

inline MailMessage simpleMessage()
{
    MailMessage message;
    message.setFrom({QString(), QStringLiteral("absender@example.org")});
    message.setRecipients(MailAddress::parseList(QStringLiteral("Anna Schäfer <anna@example.org>")));
    message.setSubject(QStringLiteral("Grüße"));
    message.setBody({QStringLiteral("Liebe Anna,"), QStringLiteral("viele Grüße.")});
    return message;
}

// A client for host:port without login, with short limits so that a fault cannot hang the suite.
inline std::unique_ptr<SmtpClient> clientFor(quint16 port, const QString &host = QStringLiteral("127.0.0.1"))
{
    auto client = std::make_unique<SmtpClient>();
    client->setHost(host);
    client->setPort(port);
    client->setAuthType(satNone);
    client->setConnectTimeout(10000);
    client->setReadTimeout(10000);
    client->setDataEndTimeout(10000);
    return client;
}

// Connects, sends and says QUIT.
inline void sendOnce(SmtpClient &client, const MailMessage &message = simpleMessage())
{
    client.connectToServer();
    client.send(message);
    client.disconnect();
}
