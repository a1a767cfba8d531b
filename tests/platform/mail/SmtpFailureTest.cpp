// Refusals and misbehaviour at each step of a session, from a scripted peer.
#include "window/ErrorSentence.h"
#include "MailTestHelpers.h"

#include "platform/system/PostelloError.h"
#include "support/QtPrinters.h"
#include "support/ScriptedSmtpServer.h"
#include "support/TestApplication.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Drives the client against a scripted server that refuses, stalls, hangs up or answers oddly at
// one chosen step, and checks which kind of error comes out and what the session looked like by
// then. Each test scripts its server first, then lets the client connect, since the greeting and
// the EHLO reply are already part of the script. Failures that differ just in step and reply are
// rows of two tables, run by one body each; the other tests cover cases where the client must
// recover or stop early. The tests share nothing but the core application set up here.
class SmtpFailureTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }
};

TEST_F(SmtpFailureTest, RefusedEhloFallsBackToHelo)
{
    ScriptedSmtpServer server;
    server.script("EHLO", {"502 5.5.2 Command not recognized"});
    auto client = clientFor(server.port());
    sendOnce(*client);
    // ASSERT rather than EXPECT: the next two lines index into the list, which a shorter session
    // would overrun.
    ASSERT_GE(server.commands().size(), 2);
    EXPECT_TRUE(server.commands()[0].startsWith("EHLO "));
    EXPECT_TRUE(server.commands()[1].startsWith("HELO "));
    // Data lines on the server show that the mail went out after the fallback, not just that HELO
    // was said.
    EXPECT_FALSE(server.dataLines().isEmpty());
}

TEST_F(SmtpFailureTest, MultiLineRepliesAreReadWhole)
{
    ScriptedSmtpServer server;
    // AUTH is offered here with an equals sign in place of the space; the mechanisms expected
    // below are still PLAIN and LOGIN, without the keyword.
    server.setExtensions({"PIPELINING", "SIZE 10240000", "STARTTLS", "AUTH=PLAIN LOGIN", "8BITMIME"});
    // The dash after the code means more lines follow, the space marks the last one. A client that
    // stopped at the first line would take "250-still ok" as the answer to its next command and
    // stay out of step up to QUIT.
    server.script("RCPT", {"250-2.1.5 Ok\r\n250-still ok\r\n250 2.1.5 really ok"});
    auto client = clientFor(server.port());
    client->connectToServer();
    EXPECT_TRUE(client->extensions().contains(QStringLiteral("STARTTLS")));
    EXPECT_EQ(client->authMechanisms(), (QStringList{"PLAIN", "LOGIN"}));
    client->send(simpleMessage());
    client->disconnect();
    EXPECT_EQ(server.commands().last(), "QUIT");
}

// A multi-line "250" reply of `lines` lines, each `length` bytes long before its line end.
QByteArray longReply(int lines, int length)
{
    QByteArrayList parts;
    // The four-byte prefix counts towards the length, so longReply(3, 10) gives "250-xxxxxx" twice
    // and then "250 xxxxxx". Below 4 the lines stay four bytes long.
    for (int i = 0; i < lines; ++i)
        parts.append((i + 1 < lines ? "250-" : "250 ") + QByteArray(length - 4, 'x'));
    return parts.join("\r\n");
}

TEST_F(SmtpFailureTest, AReplyAtTheLimitIsReadWhole)
{
    ScriptedSmtpServer server;
    // Exactly the limit must pass; the row ReplyOfTooManyLines has one line more and must fail.
    // Lines of 10 bytes keep the reply far below the byte limit, so the line count alone decides.
    server.script("RCPT", {longReply(SmtpClient::MaxReplyLines, 10)});
    auto client = clientFor(server.port());
    sendOnce(*client);
    EXPECT_FALSE(server.dataLines().isEmpty());
}

TEST_F(SmtpFailureTest, RefusedEhloAndHeloFailTheConnect)
{
    ScriptedSmtpServer server;
    server.script("EHLO", {"500 5.5.1 Unknown command"});
    server.script("HELO", {"501 5.5.4 Bad HELO"});
    auto client = clientFor(server.port());
    const PostelloError error = errorOf([&] { client->connectToServer(); });
    EXPECT_EQ(error.kind(), ErrorKind::SmtpReply);
    // The reply to HELO is reported, not the earlier 500 to EHLO, which merely led to the
    // fallback.
    EXPECT_EQ(error.detail(), QStringLiteral("501 5.5.4 Bad HELO"));
    EXPECT_FALSE(client->isConnected());
}

struct RefusalCase
{
    // Becomes the end of the test's name, so it must be unique in the table and hold just letters,
    // digits or underscores.
    const char *name;
    // The start of a command, as in "RCPT TO:<cc@", or a constant of the server for a moment that
    // has no command, such as the greeting.
    QByteArray command;
    QByteArray reply;
    ErrorKind expectedType;
    const char *expectedText; // part of the error's message
    bool explicitTls = false;
};

class RefusalTest : public SmtpFailureTest, public testing::WithParamInterface<RefusalCase>
{};

TEST_P(RefusalTest, FailsWithTheServersReply)
{
    ScriptedSmtpServer server;
    server.script(GetParam().command, {GetParam().reply});
    auto client = clientFor(server.port());
    if (GetParam().explicitTls) {
        server.setExtensions({"STARTTLS"});
        client->setTlsHandler(std::make_unique<TlsHandler>());
        client->setUseTls(utUseExplicitTLS);
    }
    MailMessage message = simpleMessage();
    // A second recipient, so that the RcptTo row can refuse cc@ while the main recipient is
    // accepted.
    message.setCcList({{QString(), QStringLiteral("cc@example.org")}});
    const PostelloError error = errorOf([&] { sendOnce(*client, message); });
    EXPECT_EQ(error.kind(), GetParam().expectedType) << ErrorSentence(error, Language::English).toStdString();
    EXPECT_TRUE(ErrorSentence(error, Language::English).contains(QString::fromUtf8(GetParam().expectedText)))
        << ErrorSentence(error, Language::English).toStdString();
}

// The two limits are hit separately: ReplyOfTooManyLines stays small in bytes, while
// ReplyOfTooManyBytes has just 20 lines, but 20 * 60000 = 1200000 bytes exceed 1048576. An HTTP
// answer has no reply code in front and so counts as a Protocol error, not as a refusal.
INSTANTIATE_TEST_SUITE_P(
    Steps, RefusalTest,
    testing::Values(
        RefusalCase{"Greeting", ScriptedSmtpServer::Greeting, "554 5.3.2 No service for you", ErrorKind::SmtpReply,
                    "554 5.3.2 No service for you"},
        RefusalCase{"StartTls", "STARTTLS", "454 4.7.0 TLS not available due to temporary reason",
                    ErrorKind::SmtpReply, "454 4.7.0 TLS not available", true},
        RefusalCase{"MailFrom", "MAIL", "550 5.7.1 Sender rejected", ErrorKind::SmtpReply,
                    "<absender@example.org>: 550 5.7.1 Sender rejected"},
        RefusalCase{"RcptTo", "RCPT TO:<cc@", "550 5.1.1 <cc@example.org>: Recipient address rejected",
                    ErrorKind::SmtpReply, "550 5.1.1 <cc@example.org>: Recipient address rejected"},
        RefusalCase{"Data", "DATA", "554 5.5.1 No valid recipients", ErrorKind::SmtpReply,
                    "554 5.5.1 No valid recipients"},
        RefusalCase{"EndOfData", ScriptedSmtpServer::EndOfData, "552 5.3.4 Message size exceeds fixed limit",
                    ErrorKind::SmtpReply, "552 5.3.4 Message size exceeds fixed limit"},
        RefusalCase{"NoSmtpReply", ScriptedSmtpServer::Greeting, "HTTP/1.1 400 Bad Request", ErrorKind::Protocol,
                    "HTTP/1.1 400"},
        RefusalCase{"ReplyOfTooManyLines", "EHLO", longReply(SmtpClient::MaxReplyLines + 1, 10), ErrorKind::Protocol,
                    "beyond 1000 lines"},
        RefusalCase{"ReplyOfTooManyBytes", "RCPT", longReply(20, 60000), ErrorKind::Protocol, "1048576 bytes"},
        RefusalCase{"HangupAtGreeting", ScriptedSmtpServer::Greeting, ScriptedSmtpServer::Hangup, ErrorKind::Socket,
                    "closed"},
        RefusalCase{"HangupMidData", ScriptedSmtpServer::DataLine, ScriptedSmtpServer::Hangup, ErrorKind::Socket,
                    "closed"}),
    [](const auto &info) { return std::string(info.param.name); });

struct StallCase
{
    const char *name;
    QByteArray command;
};

class StallTest : public SmtpFailureTest, public testing::WithParamInterface<StallCase>
{};

TEST_P(StallTest, TimeLimitEndsTheSession)
{
    ScriptedSmtpServer server;
    server.script(GetParam().command, {ScriptedSmtpServer::Silence});
    auto client = clientFor(server.port());
    // Both limits are shortened because the wait after the end of the data has one of its own; the
    // EndOfData row depends on it.
    client->setReadTimeout(300);
    client->setDataEndTimeout(300);
    const PostelloError error = errorOf([&] { sendOnce(*client); });
    EXPECT_EQ(error.kind(), ErrorKind::ReadTimeout) << ErrorSentence(error, Language::English).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Steps, StallTest,
                         testing::Values(StallCase{"Greeting", ScriptedSmtpServer::Greeting},
                                         StallCase{"Ehlo", "EHLO"}, StallCase{"Rcpt", "RCPT"},
                                         StallCase{"EndOfData", ScriptedSmtpServer::EndOfData}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SmtpFailureTest, AMailWithoutRecipientIsRefusedBeforeTheEnvelope)
{
    ScriptedSmtpServer server;
    auto client = clientFor(server.port());
    MailMessage message = simpleMessage();
    message.setRecipients({});
    const PostelloError error = errorOf([&] { sendOnce(*client, message); });
    EXPECT_EQ(error.kind(), ErrorKind::Recipient);
    // Greeting the server is allowed, so the check covers just the commands that would open an
    // envelope or start the data.
    for (const QByteArray &line : server.commands())
        EXPECT_FALSE(line.startsWith("MAIL") || line.startsWith("DATA")) << line.toStdString();
    EXPECT_TRUE(server.dataLines().isEmpty());
}

TEST_F(SmtpFailureTest, AddressesThatCouldInjectAreRefusedBeforeTheEnvelope)
{
    ScriptedSmtpServer server;
    auto client = clientFor(server.port());
    // Connecting stays outside errorOf, so the error checked below can come from sendData alone.
    client->connectToServer();
    const PostelloError error = errorOf([&] {
        client->sendData(QStringLiteral("a@example.org"),
                         {QStringLiteral("b@example.org>\r\nRCPT TO:<evil@example.net")}, "Subject: x\r\n\r\nx\r\n");
    });
    EXPECT_EQ(error.kind(), ErrorKind::Address);
    for (const QByteArray &line : server.commands())
        EXPECT_FALSE(line.startsWith("MAIL") || line.startsWith("RCPT")) << line.toStdString();
}

// The mail is still being encoded when the server goes away; the error comes out of the
// encoder's callback and ends the sending like any other.
TEST_F(SmtpFailureTest, HangupWhileALargeMailIsEncodedIsASocketError)
{
    ScriptedSmtpServer server;
    server.script(ScriptedSmtpServer::DataLine, {ScriptedSmtpServer::Hangup});
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Bilder.zip")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 8 MiB, so that plenty is left to encode when the server hangs up during the data.
    file.write(QByteArray(8 * 1024 * 1024, 'x'));
    // Closing flushes what QFile still buffers; otherwise the attachment could be read short.
    file.close();
    MailMessage message = simpleMessage();
    message.addAttachment(file.fileName());
    auto client = clientFor(server.port());
    const PostelloError error = errorOf([&] { sendOnce(*client, message); });
    EXPECT_EQ(error.kind(), ErrorKind::Socket) << ErrorSentence(error, Language::English).toStdString();
    EXPECT_FALSE(client->isConnected());
}

TEST_F(SmtpFailureTest, QuitFailureAfterAcceptedMailIsNoFailure)
{
    ScriptedSmtpServer server;
    server.script("QUIT", {ScriptedSmtpServer::Hangup});
    auto client = clientFor(server.port());
    // The server took the mail with its reply to the end of the data, before QUIT. An error here
    // would make a caller send it a second time.
    EXPECT_NO_THROW(sendOnce(*client));
    EXPECT_FALSE(client->isConnected());
}

} // namespace
