// The SMTP client's conversation over an in-memory connection: what it says and how it takes
// a server's refusal, without a socket. The real-server tests beside it cover the wire.
#include "platform/system/PostelloError.h"
#include "platform/mail/SmtpConnection.h"
#include "window/ErrorSentence.h"

#include "MailTestHelpers.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// The server's side: a reply for each command (by its first word), and what the client said.
struct Conversation
{
    QMap<QByteArray, QByteArray> replies = {
        {"EHLO", "250-memory.example\r\n250 8BITMIME"}, {"MAIL", "250 2.1.0 Ok"}, {"RCPT", "250 2.1.5 Ok"},
        {"DATA", "354 End data with <CR><LF>.<CR><LF>"}, {".", "250 2.0.0 Ok: queued as 1"}, {"QUIT", "221 2.0.0 Bye"}};
    QList<QByteArray> commands; // without the data lines
    QByteArray data;
};

class InMemoryConnection : public SmtpConnection
{
public:
    explicit InMemoryConnection(Conversation &conversation) : m_talk(conversation) {}

    void open(const QString &, quint16, bool, QDeadlineTimer, QDeadlineTimer) override
    {
        m_open = true;
        answer("220 memory.example ESMTP");
    }
    void startTls(QDeadlineTimer) override { throw PostelloError(ErrorKind::Tls, &ErrorTexts::noTlsLibrary); }
    void write(const QByteArray &bytes) override
    {
        m_pending += bytes;
        for (qsizetype end = m_pending.indexOf("\r\n"); end >= 0; end = m_pending.indexOf("\r\n")) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 2);
            take(line);
        }
    }
    void flush(int) override {}
    void waitForRoom(qint64, int) override {}
    QByteArray readLine(QDeadlineTimer) override
    {
        if (m_replies.isEmpty())
            throw PostelloError(ErrorKind::ReadTimeout, &ErrorTexts::replyTimeout, {QStringLiteral("memory")});
        return m_replies.takeFirst();
    }
    QByteArray readBytes(qint64, QDeadlineTimer) override
    {
        throw PostelloError(ErrorKind::Protocol, &ErrorTexts::lineTooLong, {QStringLiteral("memory")});
    }
    bool isOpen() const override { return m_open; }
    bool isEncrypted() const override { return false; }
    bool isPeerLoopback() const override { return true; }
    QString localAddress() const override { return QStringLiteral("127.0.0.1"); }
    void close() override { m_open = false; }

private:
    void answer(const QByteArray &reply)
    {
        for (const QByteArray &line : reply.split('\n'))
            m_replies.append(line.trimmed());
    }
    void take(const QByteArray &line)
    {
        if (m_inData && line != ".") {
            m_talk.data += line + "\r\n";
            return;
        }
        m_inData = false;
        m_talk.commands.append(line);
        const QByteArray word = line.split(' ').value(0).toUpper();
        const QByteArray reply = m_talk.replies.value(word, "502 5.5.2 Unknown command");
        m_inData = word == "DATA" && reply.startsWith("354");
        answer(reply);
    }

    Conversation &m_talk;
    QByteArray m_pending;
    QList<QByteArray> m_replies;
    bool m_open = false;
    bool m_inData = false;
};

std::unique_ptr<SmtpClient> inMemoryClient(Conversation &conversation)
{
    auto client = clientFor(25, QStringLiteral("memory.example"));
    client->setConnectionFactory(
        [&conversation](const TlsHandler &) { return std::make_unique<InMemoryConnection>(conversation); });
    return client;
}

} // namespace

TEST(SmtpProtocol, SaysEnvelopeDataAndGoodbyeInOrder)
{
    Conversation talk;
    auto client = inMemoryClient(talk);
    sendOnce(*client);

    ASSERT_EQ(talk.commands.size(), 6) << talk.commands.join('|').toStdString();
    EXPECT_TRUE(talk.commands[0].startsWith("EHLO "));
    EXPECT_EQ(talk.commands.mid(1), (QList<QByteArray>{"MAIL FROM:<absender@example.org>", "RCPT TO:<anna@example.org>",
                                                       "DATA", ".", "QUIT"}));
    EXPECT_TRUE(talk.data.toLower().contains("subject: =?utf-8?")) << talk.data.toStdString();
    EXPECT_EQ(client->acceptedReply(), QStringLiteral("250 2.0.0 Ok: queued as 1"));
}

TEST(SmtpProtocol, ARefusalCarriesItsReplyCodeAndEndsTheEnvelope)
{
    const struct
    {
        const char *word;
        const char *reply;
        int code;
        const char *enhanced;
        qsizetype commandsBeforeEnd; // what the client said up to and with the refused step
        const char *sentence;
    } cases[] = {
        {"RCPT", "451 4.7.1 Greylisted, try again", 451, "4.7.1", 3,
         "The server refused the recipient <anna@example.org>: 451 4.7.1 Greylisted, try again"},
        {"MAIL", "553 sender not allowed", 553, "", 2,
         "The server refused the sender <absender@example.org>: 553 sender not allowed"},
        {".", "554 5.7.1 Message rejected as spam", 554, "5.7.1", 5,
         "The server refused the message: 554 5.7.1 Message rejected as spam"},
    };
    for (const auto &c : cases) {
        Conversation talk;
        talk.replies[c.word] = c.reply;
        auto client = inMemoryClient(talk);
        client->connectToServer();
        const PostelloError error = errorOf([&] { client->send(simpleMessage()); });
        EXPECT_EQ(error.kind(), ErrorKind::SmtpReply) << c.reply;
        EXPECT_EQ(error.replyCode(), c.code) << c.reply;
        EXPECT_EQ(error.enhancedCode(), QString::fromLatin1(c.enhanced)) << c.reply;
        EXPECT_EQ(error.detail(), QString::fromLatin1(c.reply));
        EXPECT_EQ(ErrorSentence(error, Language::English), QString::fromLatin1(c.sentence));
        EXPECT_EQ(talk.commands.size(), c.commandsBeforeEnd) << talk.commands.join('|').toStdString();
    }
}
