// TSSLEmail against a real aiosmtpd over TLS, and against a scripted peer for its clean-up.
#include "sending/transport/TSSLEmail.h"
#include "window/ErrorSentence.h"

#include "platform/system/PostelloError.h"
#include "platform/mail/PlainMessageBuilder.h"
#include "platform/mail/MailTestHelpers.h"
#include "platform/system/EventPump.h"
#include "support/OwnNetwork.h"
#include "support/PythonMailParser.h"
#include "support/QtPrinters.h"
#include "support/ScriptedSmtpServer.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"
#include "support/TestCertificates.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// A clock that moves 100 ms each time the window's events are pumped.
class SteppingPump : public EventPump
{
public:
    quint32 tickCount() override { return m_ticks; }
    void sleep(int milliseconds) override { m_ticks += static_cast<quint32>(milliseconds); }
    void processEvents() override
    {
        m_ticks += 100;
        ++pumps;
        QCoreApplication::processEvents();
    }
    int pumps = 0;

private:
    quint32 m_ticks = 0;
};

MailMessage composedMessage()
{
    PlainMessageBuilder builder;
    builder.addPlainTextLine(QStringLiteral("Sehr geehrte Frau Schäfer,"));
    builder.addPlainTextLine(QStringLiteral("anbei die Unterlagen."));
    MailMessage message = builder.newMessage();
    message.setFrom({QString(), QStringLiteral("absender@example.org")});
    message.setRecipients(MailAddress::parseList(QStringLiteral("anna@example.org")));
    message.setSubject(QStringLiteral("Unterlagen für Köln"));
    return message;
}

class TSSLEmailTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ensureCoreApplication();
        TestCertificates::trustTestCaInProcess();
    }
    static SmtpTestServer::Options tlsServer(SmtpTestServer::Tls tls, QStringList auth = {}, quint16 port = 0)
    {
        const auto &certs = TestCertificates::instance();
        return {.tls = tls, .certFile = certs.server().cert, .keyFile = certs.server().key, .auth = std::move(auth),
                .user = "anna", .password = "geheim", .port = port};
    }

    SteppingPump pump;
    QList<int> progress;
    std::function<void(int)> proBar = [this](int position) { progress.append(position); };
};

TEST_F(TSSLEmailTest, ConstructorsSetTheDefaults)
{
    const TSSLEmail empty;
    EXPECT_EQ(empty.edSMTPServer(), QString());
    EXPECT_EQ(empty.edSMTPPort(), 0);
    EXPECT_TRUE(empty.edSSLConnection());
    EXPECT_EQ(empty.edPriority(), mpNormal);
    EXPECT_TRUE(empty.edBody().isEmpty());
    EXPECT_TRUE(empty.edUserName().isEmpty() && empty.edPassword().isEmpty() && empty.edToEmail().isEmpty());

    const TSSLEmail given(QStringLiteral("mail.example.org"), 465, QStringLiteral("anna"), QStringLiteral("geheim"));
    EXPECT_EQ(given.edSMTPServer(), "mail.example.org");
    EXPECT_EQ(given.edSMTPPort(), 465);
    EXPECT_EQ(given.edUserName(), "anna");
    EXPECT_EQ(given.edPassword(), "geheim");
    EXPECT_TRUE(given.edSSLConnection());
}

TEST_F(TSSLEmailTest, ImplicitTlsOnAnyOtherPortWithSaslLogin)
{
    SmtpTestServer server(tlsServer(SmtpTestServer::Tls::Implicit, {"PLAIN", "LOGIN", "CRAM-MD5"}));
    TSSLEmail client(QStringLiteral("localhost"), server.port(), QStringLiteral("anna"), QStringLiteral("geheim"));
    client.SendEmailMitMsg(composedMessage(), proBar, pump);

    EXPECT_EQ(progress, QList<int>{70});
    EXPECT_GE(pump.pumps, 5); // the 500 ms wait let the window's events through
    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].authMechanism, "PLAIN");
    EXPECT_EQ(mails[0].rcptTos, QStringList{"anna@example.org"});
    const QJsonObject parsed = PythonMailParser::parseFile(mails[0].path);
    EXPECT_EQ(PythonMailParser::header(parsed, "Subject"), QStringLiteral("Unterlagen für Köln"));
    EXPECT_EQ(parsed.value("text").toString(), QStringLiteral("Sehr geehrte Frau Schäfer,\nanbei die Unterlagen.\n"));
}

TEST_F(TSSLEmailTest, Port587UpgradesWithStartTlsBeforeTheLogin)
{
    POSTELLO_SKIP_WITHOUT_OWN_NETWORK();
    const auto server = std::make_unique<SmtpTestServer>(tlsServer(SmtpTestServer::Tls::StartTls, {"LOGIN"}, 587));
    TSSLEmail client(QStringLiteral("localhost"), 587, QStringLiteral("anna"), QStringLiteral("geheim"));
    client.SendEmailMitMsg(composedMessage(), proBar, pump);
    const QList<ReceivedMail> mails = server->messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].authMechanism, "LOGIN");
}

TEST_F(TSSLEmailTest, SendEmailBuildsTheMessageFromItsProperties)
{
    SmtpTestServer server(tlsServer(SmtpTestServer::Tls::Implicit));
    TSSLEmail client;
    client.setEdSMTPServer(QStringLiteral("localhost"));
    client.setEdSMTPPort(server.port());
    client.setEdSenderName(QStringLiteral("Jürgen Weiß"));
    client.setEdSenderEmail(QStringLiteral("juergen@example.org"));
    client.setEdToEmail(QStringLiteral("Anna <anna@example.org>, bob@example.org"));
    client.setEdCCEmail(QStringLiteral("\"Müller, Karl\" <karl@example.org>"));
    client.setEdBCCEmail(QStringLiteral("geheim@example.org"));
    client.setEdSubject(QStringLiteral("Grüße"));
    client.setEdPriority(mpLow);
    client.setEdBody({QStringLiteral("Zeile 1"), QStringLiteral(".Zeile 2")});
    client.SendEmail();

    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].mailFrom, "juergen@example.org");
    EXPECT_EQ(mails[0].rcptTos,
              (QStringList{"anna@example.org", "bob@example.org", "karl@example.org", "geheim@example.org"}));
    EXPECT_EQ(mails[0].authMechanism, ""); // no user name, no password: no login
    const QJsonObject parsed = PythonMailParser::parseFile(mails[0].path);
    EXPECT_EQ(PythonMailParser::header(parsed, "From"), QStringLiteral("Jürgen Weiß <juergen@example.org>"));
    EXPECT_EQ(PythonMailParser::header(parsed, "Reply-To"), "juergen@example.org");
    EXPECT_EQ(PythonMailParser::header(parsed, "To"), "Anna <anna@example.org>, bob@example.org");
    EXPECT_EQ(PythonMailParser::header(parsed, "Cc"), QStringLiteral("\"Müller, Karl\" <karl@example.org>"));
    EXPECT_EQ(PythonMailParser::headerCount(parsed, "Bcc"), 0);
    EXPECT_EQ(PythonMailParser::header(parsed, "X-Priority"), "4 (Low)");
    EXPECT_EQ(PythonMailParser::headerCount(parsed, "Disposition-Notification-To"), 0);
    EXPECT_EQ(parsed.value("text").toString(), "Zeile 1\n.Zeile 2\n");
}

TEST_F(TSSLEmailTest, PasswordWithoutUserNameFindsNoReadyMechanism)
{
    SmtpTestServer server(tlsServer(SmtpTestServer::Tls::Implicit, {"PLAIN", "LOGIN"}));
    TSSLEmail client(QStringLiteral("localhost"), server.port(), QString(), QStringLiteral("geheim"));
    const PostelloError error = errorOf([&] { client.SendEmailMitMsg(composedMessage(), proBar, pump); });
    EXPECT_EQ(error.kind(), ErrorKind::SaslNotReady);
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST_F(TSSLEmailTest, UntrustedCertificateFailsTheMail)
{
    const auto &certs = TestCertificates::instance();
    SmtpTestServer server({.tls = SmtpTestServer::Tls::Implicit, .certFile = certs.expired().cert,
                           .keyFile = certs.expired().key});
    TSSLEmail client(QStringLiteral("localhost"), server.port(), QString(), QString());
    const PostelloError error = errorOf([&] { client.SendEmailMitMsg(composedMessage(), proBar, pump); });
    EXPECT_EQ(error.kind(), ErrorKind::Tls);
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST_F(TSSLEmailTest, WithoutTlsAPlainSessionLogsInOnThisMachine)
{
    SmtpTestServer server({.auth = {"LOGIN", "CRAM-MD5"}, .user = "anna", .password = "geheim"});
    TSSLEmail client(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("anna"), QStringLiteral("geheim"));
    client.setEdSSLConnection(false);
    client.SendEmailMitMsg(composedMessage(), proBar, pump);
    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_FALSE(mails[0].tls);
    EXPECT_EQ(mails[0].authMechanism, "LOGIN");
}

TEST_F(TSSLEmailTest, QuitFollowsAFailedSend)
{
    ScriptedSmtpServer server;
    server.script("RCPT", {"550 5.1.1 <anna@example.org>: Recipient address rejected"});
    TSSLEmail client(QStringLiteral("127.0.0.1"), server.port(), QString(), QString());
    client.setEdSSLConnection(false);
    const PostelloError error = errorOf([&] { client.SendEmailMitMsg(composedMessage(), proBar, pump); });
    EXPECT_EQ(error.kind(), ErrorKind::SmtpReply);
    EXPECT_TRUE(ErrorSentence(error, Language::English).contains(QStringLiteral("Recipient address rejected")));
    ASSERT_FALSE(server.commands().isEmpty());
    EXPECT_EQ(server.commands().last(), "QUIT");
}

// A server that names the password in its refusal: the error the user sees holds the server's
// words without it.
TEST_F(TSSLEmailTest, APasswordTheServerEchoesIsCleanedFromTheError)
{
    ScriptedSmtpServer server;
    server.setExtensions({"AUTH PLAIN"});
    server.script("AUTH", {"535 5.7.8 Bad credentials for anna: geheim-4711"});
    TSSLEmail client(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("anna"), QStringLiteral("geheim-4711"));
    client.setEdSSLConnection(false);
    const PostelloError error = errorOf([&] { client.SendEmailMitMsg(composedMessage(), proBar, pump); });
    const QString seen = ErrorSentence(error, Language::English) + error.detail() + error.values().join(QLatin1Char(' '))
                         + QString::fromUtf8(error.what());
    EXPECT_TRUE(seen.contains(QStringLiteral("Bad credentials for anna"))) << seen.toStdString();
    EXPECT_FALSE(seen.contains(QStringLiteral("geheim-4711"))) << seen.toStdString();
}

// The send log's hooks: the attempt is noted when only the end of data is still to go, the
// server's reply is handed on before QUIT; a hook that fails keeps the end of data back, so
// the server never takes the mail.
TEST_F(TSSLEmailTest, HandOverHooksFrameTheEndOfData)
{
    ScriptedSmtpServer server;
    server.script(ScriptedSmtpServer::EndOfData, {"250 2.0.0 Ok: queued as 4F2A"});
    TSSLEmail client(QStringLiteral("127.0.0.1"), server.port(), QString(), QString());
    client.setEdSSLConnection(false);
    QStringList events;
    client.setHandOverHooks(
        [&] {
            events << (server.commands().contains("DATA") ? QStringLiteral("before the end, after DATA")
                                                          : QStringLiteral("too early"));
        },
        [&](const QString &reply) {
            events << reply + (server.commands().contains("QUIT") ? " after QUIT" : "");
        });
    client.SendEmailMitMsg(composedMessage(), proBar, pump);
    EXPECT_EQ(events, (QStringList{"before the end, after DATA", "250 2.0.0 Ok: queued as 4F2A"}));
    EXPECT_EQ(server.dataEnds(), 1);

    ScriptedSmtpServer second;
    TSSLEmail failing(QStringLiteral("127.0.0.1"), second.port(), QString(), QString());
    failing.setEdSSLConnection(false);
    failing.setHandOverHooks([] { throw PostelloError(ErrorKind::SendLog, QStringLiteral("No space left on device")); },
                             [&](const QString &reply) { events << reply; });
    const PostelloError error = errorOf([&] { failing.SendEmailMitMsg(composedMessage(), proBar, pump); });
    EXPECT_EQ(error.kind(), ErrorKind::SendLog);
    for (int i = 0; i < 20; ++i) // let the server read whatever arrived
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(second.commands().contains("DATA"));
    EXPECT_EQ(second.dataEnds(), 0);
    EXPECT_FALSE(second.commands().contains("QUIT"));
    EXPECT_EQ(events.size(), 2); // no reply was handed on
}

TEST_F(TSSLEmailTest, FailedConnectSkipsQuit)
{
    ScriptedSmtpServer server;
    server.script(ScriptedSmtpServer::Greeting, {"554 5.3.2 Service unavailable"});
    TSSLEmail client(QStringLiteral("127.0.0.1"), server.port(), QString(), QString());
    client.setEdSSLConnection(false);
    const PostelloError error = errorOf([&] { client.SendEmailMitMsg(composedMessage(), proBar, pump); });
    EXPECT_EQ(error.detail(), "554 5.3.2 Service unavailable");
    EXPECT_FALSE(server.commands().contains("QUIT"));
    EXPECT_TRUE(progress.isEmpty());
}

TEST_F(TSSLEmailTest, UnreadableAttachmentFailsBeforeTheEnvelope)
{
    ScriptedSmtpServer server;
    TSSLEmail client(QStringLiteral("127.0.0.1"), server.port(), QString(), QString());
    client.setEdSSLConnection(false);
    MailMessage message = composedMessage();
    message.addAttachment(QStringLiteral("/nonexistent/Preisliste.pdf"));
    const PostelloError error = errorOf([&] { client.SendEmailMitMsg(message, proBar, pump); });
    EXPECT_EQ(error.kind(), ErrorKind::FileOpen);
    EXPECT_TRUE(ErrorSentence(error, Language::English).contains(QStringLiteral("Preisliste.pdf")));
    for (const QByteArray &line : server.commands())
        EXPECT_FALSE(line.startsWith("MAIL")) << line.toStdString();
}

TEST_F(TSSLEmailTest, AddressThatCouldInjectFailsSendEmail)
{
    TSSLEmail client(QStringLiteral("127.0.0.1"), 1, QString(), QString());
    client.setEdToEmail(QStringLiteral("anna@example.org\r\nRCPT TO:<evil@example.net>"));
    EXPECT_EQ(errorOf([&] { client.SendEmail(); }).kind(), ErrorKind::Address);
}

} // namespace
