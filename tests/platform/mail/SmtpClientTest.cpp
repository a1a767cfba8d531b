// The SMTP client against a real server (aiosmtpd on 127.0.0.1) and, where a real server
// will not misbehave on request, against a scripted peer.
#include "window/ErrorSentence.h"
#include "platform/mail/DotStuffer.h"
#include "platform/system/PostelloError.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/SaslCram.h"
#include "platform/mail/SaslLogin.h"
#include "platform/mail/SaslOtp.h"
#include "platform/mail/SaslPlain.h"
#include "platform/mail/SaslSKey.h"
#include "platform/mail/SmtpClient.h"
#include "MailTestHelpers.h"
#include "support/PythonMailParser.h"
#include "support/QtPrinters.h"
#include "support/ScriptedSmtpServer.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"
#include "support/TestCertificates.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SmtpClientTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }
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

struct StuffCase
{
    const char *name;
    QByteArray data;
    QByteArray stuffed;
};

class DotStuffTest : public testing::TestWithParam<StuffCase>
{};

TEST_P(DotStuffTest, DoublesLeadingDotsAndEndsLinesInCrLf)
{
    EXPECT_EQ(SmtpClient::dotStuff(GetParam().data), GetParam().stuffed);
}

// The mail reaches the stuffer in pieces that may split a line or a CR LF anywhere.
TEST_P(DotStuffTest, PiecesSplitAnywhereGiveTheSameBytes)
{
    const QByteArray &data = GetParam().data;
    for (qsizetype cut = 0; cut <= data.size(); ++cut) {
        DotStuffer stuffer;
        QByteArray out;
        stuffer.push(QByteArrayView(data).first(cut), out);
        stuffer.push(QByteArrayView(data).sliced(cut), out);
        stuffer.finish(out);
        EXPECT_EQ(out, GetParam().stuffed) << "cut at " << cut;
    }
    DotStuffer stuffer;
    QByteArray out;
    for (const char c : data)
        stuffer.push(QByteArrayView(&c, 1), out);
    stuffer.finish(out);
    EXPECT_EQ(out, GetParam().stuffed) << "byte by byte";
}

INSTANTIATE_TEST_SUITE_P(
    Data, DotStuffTest,
    testing::Values(StuffCase{"CrLfAndDots", "a\r\n.\r\n..b\r\nc", "a\r\n..\r\n...b\r\nc\r\n"},
                    StuffCase{"BareLineFeeds", ".x\ny\n", "..x\r\ny\r\n"},
                    StuffCase{"Empty", "", ""},
                    StuffCase{"EmptyLines", "\n\r\n\n.", "\r\n\r\n\r\n..\r\n"},
                    StuffCase{"LoneCarriageReturns", "a\rb\r\r\n\r.c\r", "a\rb\r\r\n\r.c\r\n"},
                    StuffCase{"DotAfterCarriageReturnLine", "x\r\n\r\n.\r\n", "x\r\n\r\n..\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SmtpClientTest, ConnectionRefusedIsASocketError)
{
    quint16 freePort = 0;
    {
        ScriptedSmtpServer probe; // a port that was free a moment ago and is closed now
        freePort = probe.port();
    }
    auto client = clientFor(freePort);
    const PostelloError error = errorOf([&] { client->connectToServer(); });
    EXPECT_EQ(error.kind(), ErrorKind::Socket);
    EXPECT_FALSE(client->isConnected());
}

// ---- TLS ----

// A client for "localhost" that trusts the test CA through its TLS handler.
std::unique_ptr<SmtpClient> tlsClientFor(quint16 port, TIdUseTLS mode, bool trustTestCa = true)
{
    auto client = clientFor(port, QStringLiteral("localhost"));
    auto handler = std::make_unique<TlsHandler>();
    if (trustTestCa)
        handler->addCaCertificates(TestCertificates::instance().ca());
    client->setTlsHandler(std::move(handler));
    client->setUseTls(mode);
    return client;
}

TEST_F(SmtpClientTest, ImplicitTlsDeliversEncrypted)
{
    const auto &certs = TestCertificates::instance();
    SmtpTestServer server({.tls = SmtpTestServer::Tls::Implicit, .certFile = certs.server().cert,
                           .keyFile = certs.server().key});
    auto client = tlsClientFor(server.port(), utUseImplicitTLS);
    client->connectToServer();
    EXPECT_TRUE(client->isEncrypted());
    client->send(simpleMessage());
    client->disconnect();
    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].sni, "localhost");
    EXPECT_TRUE(mails[0].tlsVersion == "TLSv1.3" || mails[0].tlsVersion == "TLSv1.2") << mails[0].tlsVersion.toStdString();
}

TEST_F(SmtpClientTest, LargeAttachmentArrivesWholeOverTls)
{
    const auto &certs = TestCertificates::instance();
    SmtpTestServer server({.tls = SmtpTestServer::Tls::Implicit, .certFile = certs.server().cert,
                           .keyFile = certs.server().key});
    QTemporaryDir dir;
    QByteArray content(3 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>((i * 2654435761u) >> 13);
    const QString path = dir.filePath(QStringLiteral("Bilder.zip"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    MailMessage message = simpleMessage();
    message.addAttachment(path);
    auto client = tlsClientFor(server.port(), utUseImplicitTLS);
    sendOnce(*client, message);
    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    const QJsonArray attachments = PythonMailParser::parseFile(mails[0].path).value("attachments").toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0].toObject().value("filename").toString(), "Bilder.zip");
    EXPECT_TRUE(QByteArray::fromBase64(attachments[0].toObject().value("data_b64").toString().toLatin1()) == content);
}

TEST_F(SmtpClientTest, ExplicitTlsUpgradesWithStartTlsBeforeTheEnvelope)
{
    const auto &certs = TestCertificates::instance();
    SmtpTestServer server({.tls = SmtpTestServer::Tls::StartTls, .certFile = certs.server().cert,
                           .keyFile = certs.server().key});
    auto client = tlsClientFor(server.port(), utUseExplicitTLS);
    client->connectToServer();
    EXPECT_FALSE(client->isEncrypted());
    EXPECT_TRUE(client->extensions().contains(QStringLiteral("STARTTLS")));
    client->send(simpleMessage());
    EXPECT_TRUE(client->isEncrypted());
    client->disconnect();
    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].tls);
}

TEST_F(SmtpClientTest, PlainBytesAfterTheStartTlsAnswerEndTheSession)
{
    ScriptedSmtpServer server;
    server.setExtensions({"STARTTLS"});
    server.script("STARTTLS", {"220 2.0.0 Ready to start TLS\r\n250 injected"});
    auto client = tlsClientFor(server.port(), utUseExplicitTLS);
    client->connectToServer();
    EXPECT_EQ(errorOf([&] { client->send(simpleMessage()); }).kind(), ErrorKind::Tls);
    for (const QByteArray &line : server.commands())
        EXPECT_FALSE(line.startsWith("MAIL")) << line.toStdString();
}

TEST_F(SmtpClientTest, ExplicitTlsGoesOnPlainWhenTheServerOffersNoStartTls)
{
    SmtpTestServer server;
    auto client = tlsClientFor(server.port(), utUseExplicitTLS);
    sendOnce(*client);
    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_FALSE(mails[0].tls);
}

TEST_F(SmtpClientTest, RequiredTlsFailsWithoutStartTls)
{
    SmtpTestServer server;
    auto client = tlsClientFor(server.port(), utUseRequireTLS);
    client->connectToServer();
    EXPECT_EQ(errorOf([&] { client->send(simpleMessage()); }).kind(), ErrorKind::Tls);
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST_F(SmtpClientTest, TlsModeNeedsAHandler)
{
    SmtpClient client;
    EXPECT_EQ(errorOf([&] { client.setUseTls(utUseImplicitTLS); }).kind(), ErrorKind::Tls);
    EXPECT_EQ(client.useTls(), utNoTLSSupport);
}

struct CertificateCase
{
    const char *name;
    std::function<TestCertificates::Pair()> pair;
    bool trustTestCa;
    SmtpTestServer::Tls serverTls;
};

class CertificateFailureTest : public SmtpClientTest, public testing::WithParamInterface<CertificateCase>
{};

TEST_P(CertificateFailureTest, MailFailsAndNothingIsSent)
{
    const TestCertificates::Pair pair = GetParam().pair();
    SmtpTestServer server({.tls = GetParam().serverTls, .certFile = pair.cert, .keyFile = pair.key});
    const TIdUseTLS mode = GetParam().serverTls == SmtpTestServer::Tls::Implicit ? utUseImplicitTLS : utUseExplicitTLS;
    auto client = tlsClientFor(server.port(), mode, GetParam().trustTestCa);
    const PostelloError error = errorOf([&] { sendOnce(*client); });
    EXPECT_EQ(error.kind(), ErrorKind::Tls) << ErrorSentence(error, Language::English).toStdString();
    EXPECT_FALSE(client->isConnected());
    EXPECT_TRUE(server.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Certificates, CertificateFailureTest,
    testing::Values(
        CertificateCase{"WrongHost", [] { return TestCertificates::instance().wrongHost(); }, true,
                        SmtpTestServer::Tls::Implicit},
        CertificateCase{"Expired", [] { return TestCertificates::instance().expired(); }, true,
                        SmtpTestServer::Tls::Implicit},
        CertificateCase{"SelfSigned", [] { return TestCertificates::instance().selfSigned(); }, true,
                        SmtpTestServer::Tls::Implicit},
        CertificateCase{"UntrustedCa", [] { return TestCertificates::instance().server(); }, false,
                        SmtpTestServer::Tls::Implicit},
        CertificateCase{"WrongHostOnStartTls", [] { return TestCertificates::instance().wrongHost(); }, true,
                        SmtpTestServer::Tls::StartTls}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- No password over a plain connection ----

TEST_F(SmtpClientTest, DefaultLoginUpgradesWithStartTlsBeforeThePassword)
{
    const auto &certs = TestCertificates::instance();
    SmtpTestServer server({.tls = SmtpTestServer::Tls::StartTls, .certFile = certs.server().cert,
                           .keyFile = certs.server().key, .auth = {"LOGIN"}, .user = "anna", .password = "geheim"});
    auto client = tlsClientFor(server.port(), utNoTLSSupport);
    client->setAuthType(satDefault);
    client->setUsername(QStringLiteral("anna"));
    client->setPassword(QStringLiteral("geheim"));
    client->setPlainLoginToLoopbackAllowed(false); // as if the server were elsewhere
    sendOnce(*client);
    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].authMechanism, "LOGIN");
    EXPECT_EQ(mails[0].authUser, "anna");
}

TEST_F(SmtpClientTest, NoStartTlsMeansNoPasswordIsSent)
{
    ScriptedSmtpServer server;
    server.setExtensions({"AUTH PLAIN LOGIN"});
    auto client = clientFor(server.port());
    client->setAuthType(satDefault);
    client->setUsername(QStringLiteral("anna"));
    client->setPassword(QStringLiteral("geheim"));
    client->setPlainLoginToLoopbackAllowed(false);
    client->connectToServer();
    const PostelloError error = errorOf([&] { client->send(simpleMessage()); });
    EXPECT_EQ(error.kind(), ErrorKind::UnencryptedLogin);
    for (const QByteArray &line : server.commands()) {
        EXPECT_FALSE(line.startsWith("AUTH")) << line.toStdString();
        EXPECT_FALSE(line.startsWith("MAIL")) << line.toStdString();
    }
}

TEST_F(SmtpClientTest, LoopbackKeepsThePlainDefaultLogin)
{
    SmtpTestServer server({.auth = {"LOGIN", "PLAIN"}, .user = "anna", .password = "geheim"});
    auto client = clientFor(server.port());
    client->setAuthType(satDefault);
    client->setUsername(QStringLiteral("anna"));
    client->setPassword(QStringLiteral("geheim"));
    sendOnce(*client);
    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_FALSE(mails[0].tls);
    EXPECT_EQ(mails[0].authMechanism, "LOGIN");
}

struct DefaultLoginCase
{
    const char *name;
    const char *user;
    QStringList offered;
};

class DefaultLoginSkippedTest : public SmtpClientTest, public testing::WithParamInterface<DefaultLoginCase>
{};

TEST_P(DefaultLoginSkippedTest, MailGoesWithoutLogin)
{
    SmtpTestServer server({.auth = GetParam().offered, .user = "anna", .password = "geheim"});
    auto client = clientFor(server.port());
    client->setAuthType(satDefault);
    client->setUsername(QString::fromUtf8(GetParam().user));
    client->setPassword(QStringLiteral("geheim"));
    sendOnce(*client);
    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].authMechanism, "");
    EXPECT_TRUE(client->loggedInWith().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(DefaultLogin, DefaultLoginSkippedTest,
                         testing::Values(DefaultLoginCase{"EmptyUserName", "", {"LOGIN"}},
                                         DefaultLoginCase{"LoginNotListed", "anna", {"PLAIN"}},
                                         DefaultLoginCase{"NoAuthAtAll", "anna", {}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SmtpClientTest, RefusedDefaultLoginCarriesTheReplyButNotThePassword)
{
    SmtpTestServer server({.auth = {"LOGIN"}, .user = "anna", .password = "geheim"});
    auto client = clientFor(server.port());
    client->setAuthType(satDefault);
    client->setUsername(QStringLiteral("anna"));
    client->setPassword(QStringLiteral("falsch-Passwort"));
    const PostelloError error = errorOf([&] { sendOnce(*client); });
    EXPECT_EQ(error.kind(), ErrorKind::SmtpReply);
    EXPECT_TRUE(ErrorSentence(error, Language::English).contains(QStringLiteral("535")))
        << ErrorSentence(error, Language::English).toStdString();
    EXPECT_FALSE(ErrorSentence(error, Language::English).contains(QStringLiteral("falsch")));
    EXPECT_FALSE(error.detail().contains(QStringLiteral("falsch")));
    EXPECT_TRUE(server.messages().isEmpty());
}

} // namespace
