// The message, its builder and its MIME form, read back by Python's email package.
#include "window/ErrorSentence.h"
#include "MailTestHelpers.h"

#include "platform/system/PostelloError.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/MessageWriter.h"
#include "platform/mail/PlainMessageBuilder.h"
#include "support/PythonMailParser.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ListCase
{
    const char *name;
    const char *text;
    QList<MailAddress> expected;
};

class AddressListTest : public testing::TestWithParam<ListCase>
{};

TEST_P(AddressListTest, ReadsMailboxesAndNames)
{
    EXPECT_EQ(MailAddress::parseList(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, AddressListTest,
    testing::Values(
        ListCase{"Bare", "anna@example.org", {{"", "anna@example.org"}}},
        ListCase{"TwoBare", "anna@example.org, bob@example.com",
                 {{"", "anna@example.org"}, {"", "bob@example.com"}}},
        ListCase{"DisplayName", "Tobias König <tobias@example.de>", {{"Tobias König", "tobias@example.de"}}},
        ListCase{"QuotedComma", "\"König, Karl\" <karl@example.de>, marc-andre@example.fr",
                 {{"König, Karl", "karl@example.de"}, {"", "marc-andre@example.fr"}}},
        ListCase{"EscapedQuote", "\"Dr. \\\"Doc\\\" Weber\" <weber@example.de>",
                 {{"Dr. \"Doc\" Weber", "weber@example.de"}}},
        ListCase{"EmptyItems", " , anna@example.org ,, ", {{"", "anna@example.org"}}},
        ListCase{"Empty", "", {}}),
    [](const auto &info) { return std::string(info.param.name); });

class InjectionTest : public testing::TestWithParam<const char *>
{};

TEST_P(InjectionTest, AddressListRefusesIt)
{
    try {
        (void)MailAddress::parseList(QString::fromUtf8(GetParam()));
        FAIL() << "accepted " << GetParam();
    } catch (const PostelloError &error) {
        EXPECT_EQ(error.kind(), ErrorKind::Address);
        EXPECT_FALSE(ErrorSentence(error, Language::English).contains(u'\n'));
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, InjectionTest,
                         testing::Values("anna@example.org\r\nRCPT TO:<evil@example.net>",
                                         "anna@example.org\nBcc: evil@example.net", "anna@example.org\r",
                                         "Anna\t<anna@example.org>", "anna@example.org> NOTIFY=NEVER",
                                         "<anna@example.org>x@y", "anna\x01@example.org"));

// Writes a message and reads it back as an independent mail reader does.
class MessageFormTest : public testing::Test
{
protected:
    QJsonObject written(const MailMessage &message)
    {
        m_bytes = MessageWriter::toBytes(message);
        return PythonMailParser::parseBytes(m_bytes);
    }
    QString makeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir m_dir;
    QByteArray m_bytes;
};

TEST_F(MessageFormTest, PlainMessageCarriesEveryItem)
{
    PlainMessageBuilder builder;
    builder.setPlainTextCharSet(QStringLiteral("UTF-8"));
    builder.addPlainTextLine(QStringLiteral("Sehr geehrter Herr Dr. Weber,"));
    builder.addPlainTextLine(QString());
    builder.addPlainTextLine(QStringLiteral("Grüße aus Köln – 20 € für Jürgen."));
    builder.addPlainTextLine(QStringLiteral(".eine Zeile mit Punkt"));
    MailMessage message = builder.newMessage();
    message.setFrom({QString(), QStringLiteral("absender@example.org")});
    message.setRecipients(MailAddress::parseList(QStringLiteral("\"Weber, Jörg\" <weber@example.de>, b@example.com")));
    message.setSubject(QStringLiteral("Einladung zum Sommerfest – Grüße"));
    message.setPriority(mpHighest);
    message.setReceiptRecipient({QString(), QStringLiteral("absender@example.org")});

    const QJsonObject mail = written(message);
    EXPECT_EQ(mail.value("content_type").toString(), "text/plain");
    EXPECT_EQ(mail.value("text_charset").toString(), "utf-8");
    EXPECT_EQ(mail.value("text_cte").toString(), "quoted-printable");
    EXPECT_EQ(mail.value("text").toString(), QStringLiteral("Sehr geehrter Herr Dr. Weber,\n\nGrüße aus Köln – 20 € "
                                                            "für Jürgen.\n.eine Zeile mit Punkt\n"));
    EXPECT_EQ(PythonMailParser::header(mail, "From"), "absender@example.org");
    EXPECT_EQ(PythonMailParser::header(mail, "To"), "\"Weber, Jörg\" <weber@example.de>, b@example.com");
    EXPECT_EQ(PythonMailParser::header(mail, "Subject"), "Einladung zum Sommerfest – Grüße");
    EXPECT_EQ(PythonMailParser::header(mail, "X-Priority"), "1 (Highest)");
    EXPECT_EQ(PythonMailParser::header(mail, "Importance"), "high");
    EXPECT_EQ(PythonMailParser::header(mail, "Disposition-Notification-To"), "absender@example.org");
    EXPECT_EQ(PythonMailParser::header(mail, "MIME-Version"), "1.0");
    EXPECT_FALSE(PythonMailParser::header(mail, "Date").isEmpty());
    EXPECT_TRUE(PythonMailParser::header(mail, "Message-ID").endsWith("@example.org>"));
    EXPECT_EQ(PythonMailParser::headerCount(mail, "Sender"), 0);
    EXPECT_EQ(PythonMailParser::headerCount(mail, "X-Mailer"), 0);
    EXPECT_TRUE(mail.value("all_lines_crlf").toBool());
    EXPECT_TRUE(mail.value("defects").toArray().isEmpty());
    // Header texts travel encoded, never as raw 8-bit.
    for (const char c : m_bytes.left(m_bytes.indexOf("\r\n\r\n")))
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST_F(MessageFormTest, NormalPriorityAndNoReceiptWriteNoSuchHeaders)
{
    MailMessage message;
    message.setFrom({QString(), QStringLiteral("a@example.org")});
    message.setRecipients({{QString(), QStringLiteral("b@example.org")}});
    const QJsonObject mail = written(message);
    EXPECT_EQ(PythonMailParser::headerCount(mail, "X-Priority"), 0);
    EXPECT_EQ(PythonMailParser::headerCount(mail, "Importance"), 0);
    EXPECT_EQ(PythonMailParser::headerCount(mail, "Disposition-Notification-To"), 0);
}

struct PriorityCase
{
    TIdMessagePriority priority;
    const char *xPriority;
    const char *importance;
};

class PriorityTest : public MessageFormTest, public testing::WithParamInterface<PriorityCase>
{};

TEST_P(PriorityTest, WritesXPriorityAndImportance)
{
    MailMessage message;
    message.setPriority(GetParam().priority);
    const QJsonObject mail = written(message);
    EXPECT_EQ(PythonMailParser::header(mail, "X-Priority"), GetParam().xPriority);
    EXPECT_EQ(PythonMailParser::header(mail, "Importance"), GetParam().importance);
}

INSTANTIATE_TEST_SUITE_P(Levels, PriorityTest,
                         testing::Values(PriorityCase{mpHighest, "1 (Highest)", "high"},
                                         PriorityCase{mpHigh, "2 (High)", "high"},
                                         PriorityCase{mpLow, "4 (Low)", "low"},
                                         PriorityCase{mpLowest, "5 (Lowest)", "low"}));

TEST_F(MessageFormTest, AttachmentIsBase64PartWithItsNameAndBytes)
{
    QByteArray content;
    for (int i = 0; i < 5000; ++i)
        content += static_cast<char>(i * 7 % 256);
    const QString path = makeFile(QStringLiteral("Übersicht März 2024.pdf"), content);
    PlainMessageBuilder builder;
    builder.addPlainTextLine(QStringLiteral("Hallo"));
    builder.addAttachment(path);
    MailMessage message = builder.newMessage();
    message.setFrom({QStringLiteral("Jürgen Müller"), QStringLiteral("j@example.org")});

    const QJsonObject mail = written(message);
    EXPECT_EQ(mail.value("content_type").toString(), "multipart/mixed");
    EXPECT_EQ(mail.value("text").toString(), "Hallo\n");
    const QJsonArray attachments = mail.value("attachments").toArray();
    ASSERT_EQ(attachments.size(), 1);
    const QJsonObject part = attachments[0].toObject();
    EXPECT_EQ(part.value("filename").toString(), QStringLiteral("Übersicht März 2024.pdf"));
    EXPECT_EQ(part.value("content_type").toString(), "application/pdf");
    EXPECT_EQ(part.value("cte").toString(), "base64");
    EXPECT_EQ(QByteArray::fromBase64(part.value("data_b64").toString().toLatin1()), content);
    EXPECT_EQ(PythonMailParser::header(mail, "From"), QStringLiteral("Jürgen Müller <j@example.org>"));
    EXPECT_TRUE(m_bytes.contains("filename*=utf-8''") || m_bytes.contains("filename*=UTF-8''"));
}

TEST_F(MessageFormTest, HeaderTextWithLineBreaksAddsNoHeader)
{
    MailMessage message;
    message.setSubject(QStringLiteral("Hallo\r\nBcc: evil@example.net"));
    message.setFrom({QStringLiteral("Anna\r\nX-Evil: 1"), QStringLiteral("a@example.org")});
    const QJsonObject mail = written(message);
    EXPECT_EQ(PythonMailParser::headerCount(mail, "Bcc"), 0);
    EXPECT_EQ(PythonMailParser::headerCount(mail, "X-Evil"), 0);
    EXPECT_EQ(PythonMailParser::header(mail, "Subject"), "Hallo  Bcc: evil@example.net");
}

TEST_F(MessageFormTest, BccIsNeverWrittenButCcIs)
{
    MailMessage message;
    message.setRecipients({{QString(), QStringLiteral("to@example.org")}});
    message.setCcList({{QString(), QStringLiteral("cc@example.org")}});
    message.setBccList({{QString(), QStringLiteral("bcc@example.org")}});
    const QJsonObject mail = written(message);
    EXPECT_EQ(PythonMailParser::header(mail, "Cc"), "cc@example.org");
    EXPECT_FALSE(m_bytes.contains("bcc@example.org"));
    EXPECT_EQ(message.envelopeRecipients(),
              (QStringList{"to@example.org", "cc@example.org", "bcc@example.org"}));
}

TEST_F(MessageFormTest, SenderAndReplyToAreWrittenWhenTheyDiffer)
{
    MailMessage message;
    message.setFrom({QStringLiteral("Anna"), QStringLiteral("anna@example.org")});
    message.setSender({QString(), QStringLiteral("list@example.org")});
    message.setReplyTo({{QString(), QStringLiteral("anna@example.org")}});
    const QJsonObject mail = written(message);
    EXPECT_EQ(PythonMailParser::header(mail, "Sender"), "list@example.org");
    EXPECT_EQ(PythonMailParser::header(mail, "Reply-To"), "anna@example.org");
    EXPECT_EQ(message.envelopeSender(), "list@example.org");
}

TEST_F(MessageFormTest, UnreadableAttachmentNamesTheFile)
{
    const QString missing = m_dir.filePath(QStringLiteral("fehlt.pdf"));
    PlainMessageBuilder builder;
    builder.addAttachment(missing);
    try {
        (void)builder.newMessage();
        FAIL() << "built a message with a missing attachment";
    } catch (const PostelloError &error) {
        EXPECT_EQ(error.kind(), ErrorKind::FileOpen);
        EXPECT_TRUE(ErrorSentence(error, Language::English).contains(QStringLiteral("fehlt.pdf")));
        EXPECT_EQ(error.detail(), missing);
    }
    // A file that goes away after building fails when the message is written.
    MailMessage message;
    message.addAttachment(missing);
    EXPECT_THROW((void)MessageWriter::toBytes(message), PostelloError);
}

TEST_F(MessageFormTest, WritesInPiecesWhatItWritesWhole)
{
    QByteArray content(200 * 1024, '\0');
    for (qsizetype i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>((i * 2654435761u) >> 13);
    MailMessage message = simpleMessage();
    message.addAttachment(makeFile(QStringLiteral("Bilder.zip"), content));
    const MessageWriter writer(message);
    QByteArray joined;
    int pieces = 0;
    writer.write([&](QByteArrayView piece) {
        joined.append(piece);
        ++pieces;
    });
    EXPECT_GT(pieces, 10);
    EXPECT_EQ(joined, writer.toBytes());
    EXPECT_LE(joined.size(), writer.expectedSize());
}

TEST_F(MessageFormTest, ErrorOfTheReceiverEndsTheWritingAndIsRaised)
{
    MailMessage message = simpleMessage();
    message.addAttachment(makeFile(QStringLiteral("Bilder.zip"), QByteArray(100 * 1024, 'x')));
    const MessageWriter writer(message);
    int calls = 0;
    const PostelloError error = errorOf([&] {
        writer.write([&](QByteArrayView) {
            if (++calls == 3)
                throw PostelloError(ErrorKind::Socket, QStringLiteral("The connection was closed."));
        });
    });
    EXPECT_EQ(error.kind(), ErrorKind::Socket);
    EXPECT_EQ(ErrorSentence(error, Language::English), QStringLiteral("The connection was closed."));
    EXPECT_EQ(calls, 3);
}

} // namespace
