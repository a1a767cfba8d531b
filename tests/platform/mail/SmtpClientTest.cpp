// The SMTP client against a real server (aiosmtpd on 127.0.0.1) and, where a real server
// will not misbehave on request, against a scripted peer.
#include "platform/mail/MailErrors.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/SaslCram.h"
#include "platform/mail/SaslLogin.h"
#include "platform/mail/SaslOtp.h"
#include "platform/mail/SaslPlain.h"
#include "platform/mail/SaslSKey.h"
#include "platform/mail/SmtpClient.h"
#include "platform/system/Error.h"
#include "support/PythonMailParser.h"
#include "support/QtPrinters.h"
#include "support/ScriptedSmtpServer.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

MailMessage simpleMessage()
{
    MailMessage message;
    message.setFrom({QString(), QStringLiteral("absender@example.org")});
    message.setRecipients(MailAddress::parseList(QStringLiteral("Anna Schäfer <anna@example.org>")));
    message.setSubject(QStringLiteral("Grüße"));
    message.setBody({QStringLiteral("Liebe Anna,"), QStringLiteral("viele Grüße.")});
    return message;
}

// Runs `step` and returns the PostelloError it raised; fails the test when it raised none.
PostelloError errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const PostelloError &error) {
        return error;
    }
    ADD_FAILURE() << "no error raised";
    return PostelloError(QString(), QString());
}

class SmtpClientTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }

    // A plain client for 127.0.0.1:port with short limits, so a fault cannot hang the suite.
    static std::unique_ptr<SmtpClient> clientFor(quint16 port, const QString &host = QStringLiteral("127.0.0.1"))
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
};

TEST_F(SmtpClientTest, PlainSessionDeliversTheMessage)
{
    SmtpTestServer server;
    auto client = clientFor(server.port());
    client->connectToServer();
    MailMessage message = simpleMessage();
    message.setCcList({{QString(), QStringLiteral("cc@example.org")}});
    message.setBccList({{QString(), QStringLiteral("bcc@example.org")}});
    client->send(message);
    client->disconnect();

    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].mailFrom, "absender@example.org");
    EXPECT_EQ(mails[0].rcptTos, (QStringList{"anna@example.org", "cc@example.org", "bcc@example.org"}));
    EXPECT_FALSE(mails[0].tls);
    const QJsonObject parsed = PythonMailParser::parseFile(mails[0].path);
    EXPECT_EQ(PythonMailParser::header(parsed, "Subject"), QStringLiteral("Grüße"));
    EXPECT_EQ(PythonMailParser::header(parsed, "To"), QStringLiteral("Anna Schäfer <anna@example.org>"));
    EXPECT_EQ(parsed.value("text").toString(), QStringLiteral("Liebe Anna,\nviele Grüße.\n"));
    EXPECT_FALSE(mails[0].raw.contains("bcc@example.org"));
}

TEST_F(SmtpClientTest, LinesStartingWithADotArriveUnchanged)
{
    SmtpTestServer server;
    auto client = clientFor(server.port());
    client->connectToServer();
    MailMessage message = simpleMessage();
    message.setBody({QStringLiteral("."), QStringLiteral(".."), QStringLiteral(".Punkt am Anfang"),
                     QStringLiteral("Ende")});
    client->send(message);
    client->disconnect();
    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(PythonMailParser::parseFile(mails[0].path).value("text").toString(),
              QStringLiteral(".\n..\n.Punkt am Anfang\nEnde\n"));
}

TEST(DotStuffTest, DoublesLeadingDotsAndEndsLinesInCrLf)
{
    EXPECT_EQ(SmtpClient::dotStuff("a\r\n.\r\n..b\r\nc"), QByteArray("a\r\n..\r\n...b\r\nc\r\n"));
    EXPECT_EQ(SmtpClient::dotStuff(".x\ny\n"), QByteArray("..x\r\ny\r\n"));
    EXPECT_EQ(SmtpClient::dotStuff(""), QByteArray(""));
}

TEST_F(SmtpClientTest, ConnectionRefusedIsASocketError)
{
    quint16 freePort = 0;
    {
        ScriptedSmtpServer probe; // a port that was free a moment ago and is closed now
        freePort = probe.port();
    }
    auto client = clientFor(freePort);
    const PostelloError error = errorOf([&] { client->connectToServer(); });
    EXPECT_EQ(error.typeName(), MailError::Socket);
    EXPECT_FALSE(client->isConnected());
}

} // namespace
