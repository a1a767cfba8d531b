// The envelope pipelined (RFC 2920) when the server offers PIPELINING: one write, every reply
// read and checked in order, and a refusal never followed by data; RSET between mails.
#include "MailTestHelpers.h"

#include "platform/system/PostelloError.h"
#include "support/QtPrinters.h"
#include "support/ScriptedSmtpServer.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

namespace {

class SmtpPipeliningTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }
};

MailMessage messageTo(const QString &recipients)
{
    MailMessage message = simpleMessage();
    message.setRecipients(MailAddress::parseList(recipients));
    return message;
}

TEST_F(SmtpPipeliningTest, TwoMailsOnOneConnectionWithTheEnvelopePipelined)
{
    ScriptedSmtpServer server;
    server.setExtensions({"PIPELINING"});
    auto client = clientFor(server.port());
    client->setPipelining(true);
    client->connectToServer();
    client->send(messageTo(QStringLiteral("anna@example.org, ben@example.org")));
    EXPECT_TRUE(client->pipelined());
    client->send(simpleMessage());
    client->disconnect();
    EXPECT_EQ(server.dataEnds(), 2);
    const QList<QByteArray> expected{"MAIL FROM:<absender@example.org>", "RCPT TO:<anna@example.org>",
                                     "RCPT TO:<ben@example.org>", "DATA", "MAIL FROM:<absender@example.org>",
                                     "RCPT TO:<anna@example.org>", "DATA", "QUIT"};
    EXPECT_EQ(server.commands().mid(1), expected);
}

// Without PIPELINING offered, or not asked for, each command waits for its reply as before.
TEST_F(SmtpPipeliningTest, OnlyWhenOfferedAndAskedFor)
{
    for (const bool offered : {false, true}) {
        ScriptedSmtpServer server;
        if (offered)
            server.setExtensions({"PIPELINING"});
        auto client = clientFor(server.port());
        client->setPipelining(!offered);
        sendOnce(*client);
        EXPECT_FALSE(client->pipelined());
        EXPECT_EQ(server.dataEnds(), 1);
    }
}

struct RefusalCase
{
    const char *name;
    const char *command;    // the refused one
    const char *reply;
    int replyCode;
    const char *dataReply;  // the answer to DATA after the refusal
    bool connectionKept;    // false: closed without any data
};

void PrintTo(const RefusalCase &c, std::ostream *out) { *out << c.name; }

class PipelinedRefusal : public SmtpPipeliningTest, public testing::WithParamInterface<RefusalCase>
{};

// The first refusal in the order of the commands fails the mail, whatever the later replies
// say; a 354 after it gets no data (the connection closes, so the recipients taken get
// nothing); a refused DATA leaves the connection ready for RSET and the next mail.
TEST_P(PipelinedRefusal, FailsTheMailAndSendsNoData)
{
    const RefusalCase &c = GetParam();
    ScriptedSmtpServer server;
    server.setExtensions({"PIPELINING"});
    server.script(c.command, {c.reply});
    server.script("DATA", {c.dataReply});
    auto client = clientFor(server.port());
    client->setPipelining(true);
    client->connectToServer();
    try {
        client->send(messageTo(QStringLiteral("anna@example.org, ben@example.org")));
        FAIL() << "the refused mail went out";
    } catch (const PostelloError &error) {
        EXPECT_EQ(error.replyCode(), c.replyCode);
        EXPECT_TRUE(error.detail().contains(QString::fromLatin1(c.reply))) << error.detail().toStdString();
    }
    EXPECT_EQ(server.dataEnds(), 0);
    EXPECT_TRUE(server.dataLines().isEmpty());
    EXPECT_EQ(client->isConnected(), c.connectionKept);
    if (c.connectionKept) {
        server.script("RSET", {"250 2.0.0 Ok"});
        server.script(c.command, {"250 OK"});
        server.script("DATA", {"354 go ahead"});
        client->reset();
        client->send(simpleMessage());
        EXPECT_EQ(server.dataEnds(), 1);
        EXPECT_TRUE(server.commands().contains("RSET"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pipelining, PipelinedRefusal,
    testing::Values(RefusalCase{"senderRefused", "MAIL", "553 5.7.1 Sender not allowed", 553,
                                "503 5.5.1 No valid recipients", true},
                    RefusalCase{"recipientRefusedDataTaken", "RCPT", "550 5.1.1 No such user", 550,
                                "354 End data with <CR><LF>.<CR><LF>", false},
                    RefusalCase{"recipientRefusedDataRefused", "RCPT", "550 5.1.1 No such user", 550,
                                "554 5.5.1 No valid recipients", true},
                    RefusalCase{"rateLimitedSender", "MAIL", "421 4.7.0 Try again later", 421,
                                ScriptedSmtpServer::Hangup, false}),
    [](const testing::TestParamInfo<RefusalCase> &info) { return info.param.name; });

} // namespace
