// BDAT (RFC 3030) when the server offers CHUNKING and PIPELINING: MAIL, RCPT and "BDAT n LAST"
// with the message in one write, the same bytes as DATA would carry without the added dots,
// every reply read and checked in order; a refused sender or recipient, or a refused BDAT,
// fails the mail, and the connection is ready for RSET unless the server said 421.
#include "MailTestHelpers.h"

#include "platform/system/PostelloError.h"
#include "support/QtPrinters.h"
#include "support/ScriptedSmtpServer.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

namespace {

class SmtpChunkingTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }
};

// A body line that starts with a dot: DATA stuffs it, BDAT must not.
MailMessage dottedMessage()
{
    MailMessage message = simpleMessage();
    message.setBody({QStringLiteral("Liebe Anna,"), QStringLiteral(".ein Punkt am Anfang"), QStringLiteral(".")});
    return message;
}

std::unique_ptr<SmtpClient> chunkingClient(quint16 port)
{
    auto client = clientFor(port);
    client->setPipelining(true);
    client->setChunking(true);
    return client;
}

TEST_F(SmtpChunkingTest, EnvelopeAndDataInOneWriteWithoutDotStuffing)
{
    ScriptedSmtpServer server;
    server.setExtensions({"PIPELINING", "CHUNKING"});
    auto client = chunkingClient(server.port());
    QByteArray copy;
    client->setMessageCopy(&copy);
    int handOvers = 0;
    client->setBeforeDataEnd([&] {
        // The hand-over comes before anything of the mail went out.
        EXPECT_EQ(server.chunks().size(), handOvers);
        ++handOvers;
    });
    client->connectToServer();
    client->send(dottedMessage());
    EXPECT_TRUE(client->chunked());
    EXPECT_EQ(client->acceptedReply(), QStringLiteral("250 2.0.0 Ok: queued"));
    client->send(dottedMessage());
    client->disconnect();

    EXPECT_EQ(handOvers, 2);
    EXPECT_EQ(server.dataEnds(), 0);
    ASSERT_EQ(server.chunks().size(), 2);
    const QByteArray data = server.chunks().last(); // the copy is of the last mail
    EXPECT_EQ(data, copy);
    EXPECT_TRUE(data.endsWith("\r\n"));
    EXPECT_TRUE(data.contains("\r\n.ein Punkt am Anfang\r\n")) << data.toStdString();
    EXPECT_FALSE(data.contains("\r\n..")) << data.toStdString();
    QList<QByteArray> expected;
    for (const QByteArray &chunk : server.chunks())
        expected << "MAIL FROM:<absender@example.org>" << "RCPT TO:<anna@example.org>"
                 << "BDAT " + QByteArray::number(chunk.size()) + " LAST";
    EXPECT_EQ(server.commands().mid(1), expected + QList<QByteArray>{"QUIT"});
}

// The DATA path stays where BDAT is not offered, not asked for, or the mail has several
// recipients (a refused one must still stop the mail before any recipient gets it).
TEST_F(SmtpChunkingTest, DataWhereBdatDoesNotFit)
{
    struct Case
    {
        QList<QByteArray> extensions;
        bool asked;
        QString recipients;
    };
    const QList<Case> cases{{{"PIPELINING"}, true, QStringLiteral("anna@example.org")},
                            {{"CHUNKING"}, true, QStringLiteral("anna@example.org")},
                            {{"PIPELINING", "CHUNKING"}, false, QStringLiteral("anna@example.org")},
                            {{"PIPELINING", "CHUNKING"}, true, QStringLiteral("anna@example.org, ben@example.org")}};
    for (const Case &c : cases) {
        ScriptedSmtpServer server;
        server.setExtensions(c.extensions);
        auto client = chunkingClient(server.port());
        client->setChunking(c.asked);
        MailMessage message = dottedMessage();
        message.setRecipients(MailAddress::parseList(c.recipients));
        sendOnce(*client, message);
        EXPECT_FALSE(client->chunked());
        EXPECT_EQ(server.dataEnds(), 1);
        EXPECT_TRUE(server.chunks().isEmpty());
        EXPECT_TRUE(server.dataLines().contains("..ein Punkt am Anfang"));
    }
}

struct ChunkRefusal
{
    const char *name;
    const char *command; // the refused one
    const char *reply;
    int replyCode;
    const char *bdatReply;
    bool connectionKept;
};

void PrintTo(const ChunkRefusal &c, std::ostream *out) { *out << c.name; }

class ChunkedRefusal : public SmtpChunkingTest, public testing::WithParamInterface<ChunkRefusal>
{};

// The first refusal in the order of the commands fails the mail, and the client says that the
// server took nothing; after a 5xx the connection carries the next mail after RSET.
TEST_P(ChunkedRefusal, FailsTheMailAndTheNextOneGoesAfterRset)
{
    const ChunkRefusal &c = GetParam();
    ScriptedSmtpServer server;
    server.setExtensions({"PIPELINING", "CHUNKING"});
    server.script(c.command, {c.reply});
    server.script("BDAT", {c.bdatReply});
    auto client = chunkingClient(server.port());
    client->connectToServer();
    const PostelloError error = errorOf([&] { client->send(simpleMessage()); });
    EXPECT_EQ(error.replyCode(), c.replyCode);
    EXPECT_TRUE(error.detail().contains(QString::fromLatin1(c.reply))) << error.detail().toStdString();
    EXPECT_TRUE(client->refusedByReply());
    EXPECT_TRUE(client->acceptedReply().isEmpty());
    EXPECT_EQ(client->isConnected(), c.connectionKept);
    if (c.connectionKept) {
        server.script(c.command, {"250 OK"});
        server.script("BDAT", {"250 2.0.0 Ok: queued"});
        client->reset();
        client->send(simpleMessage());
        EXPECT_FALSE(client->refusedByReply());
        EXPECT_EQ(server.commands().count("RSET"), 1);
        EXPECT_EQ(server.chunks().size(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chunking, ChunkedRefusal,
    testing::Values(ChunkRefusal{"everyRecipientRefused", "RCPT", "550 5.1.1 No such user", 550,
                                 "554 5.5.1 No valid recipients", true},
                    ChunkRefusal{"recipientRefusedYetBdatTaken", "RCPT", "550 5.1.1 No such user", 550,
                                 "250 2.0.0 Ok", true},
                    ChunkRefusal{"senderRefused", "MAIL", "553 5.7.1 Sender not allowed", 553,
                                 "503 5.5.1 No valid recipients", true},
                    ChunkRefusal{"bdatRefused", "BDAT", "552 5.3.4 Message too big", 552,
                                 "552 5.3.4 Message too big", true},
                    ChunkRefusal{"closingAfterBdat", "BDAT", "421 4.3.2 Shutting down", 421,
                                 "421 4.3.2 Shutting down", false},
                    ChunkRefusal{"rateLimitedSender", "MAIL", "421 4.7.0 Try again later", 421,
                                 ScriptedSmtpServer::Hangup, false}),
    [](const testing::TestParamInfo<ChunkRefusal> &info) { return info.param.name; });

// A line lost after the write, before the reply to BDAT: the mail may have been taken, so the
// client does not say it was refused.
TEST_F(SmtpChunkingTest, LostLineAfterBdatIsNoRefusal)
{
    ScriptedSmtpServer server;
    server.setExtensions({"PIPELINING", "CHUNKING"});
    server.script("BDAT", {ScriptedSmtpServer::Hangup});
    auto client = chunkingClient(server.port());
    client->connectToServer();
    const PostelloError error = errorOf([&] { client->send(simpleMessage()); });
    EXPECT_EQ(error.replyCode(), 0);
    EXPECT_FALSE(client->refusedByReply());
    EXPECT_FALSE(client->isConnected());
}

} // namespace
