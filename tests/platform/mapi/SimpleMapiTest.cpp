#include "platform/mapi/SimpleMapi.h"

#include "MailSink.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

QByteArray ansi(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

// One mail as the dispatcher fills the records, with the texts kept alive here.
struct TestMail
{
    QByteArray subject = ansi(QStringLiteral("Einladung – Sommerfest"));
    QByteArray text = ansi(QStringLiteral("Sehr geehrte Frau Müller,\r\nwir laden Sie ein.\r\n.\r\nGrüße"));
    QByteArray senderName = ansi(QStringLiteral("Jürgen Weiß"));
    QByteArray senderAddress = "juergen@postello.test";
    QByteArray recipientName = "";
    QByteArray recipientAddress = "anna.mueller@example.org";
    QByteArray attachment;
    bool receipt = false;

    MapiRecipDesc originator;
    MapiRecipDesc recipient;
    MapiFileDesc file;
    MapiMessage message;

    std::uint32_t send()
    {
        originator = {0, MAPI_ORIG, senderName.data(), senderAddress.data(), 0, nullptr};
        recipient = {0, MAPI_TO, recipientName.data(), recipientAddress.data(), 0, nullptr};
        file = {0, 0, 0xFFFFFFFF, attachment.data(), attachment.data(), nullptr};
        message = {};
        message.lpszSubject = subject.data();
        message.lpszNoteText = text.data();
        message.flFlags = receipt ? MAPI_RECEIPT_REQUESTED : 0;
        message.lpOriginator = &originator;
        message.nRecipCount = 1;
        message.lpRecips = &recipient;
        message.nFileCount = attachment.isEmpty() ? 0 : 1;
        message.lpFiles = &file;
        return MAPISendMail(0, 0, &message, 0, 0);
    }
};

class SimpleMapiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "SimpleMapiTest";
        static char *argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr)
            new QCoreApplication(argc, argv);
        sink = std::make_unique<MailSink>();
    }
    static void TearDownTestSuite() { sink.reset(); }

    void SetUp() override { setSendmailPathForTesting(sink->sendmailPath()); }
    void TearDown() override { setSendmailPathForTesting({}); }

    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    static inline std::unique_ptr<MailSink> sink;
    QTemporaryDir dir;
};

TEST_F(SimpleMapiTest, DeliversSenderRecipientSubjectTextAttachmentAndReceipt)
{
    QByteArray content(70000, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>((i * 7) & 0xFF);
    const QString path = writeFile(QStringLiteral("Preisliste März.pdf"), content);
    TestMail mail;
    mail.attachment = ansi(path);
    mail.receipt = true;
    const int before = sink->mailCount();

    ASSERT_EQ(mail.send(), SUCCESS_SUCCESS);

    ASSERT_EQ(sink->mailCount(), before + 1);
    const QJsonObject got = sink->parsedMail(before + 1);
    EXPECT_EQ(got["defects"].toArray().size(), 0);
    EXPECT_EQ(got["from"][0]["name"].toString(), QStringLiteral("Jürgen Weiß"));
    EXPECT_EQ(got["from"][0]["address"].toString(), QStringLiteral("juergen@postello.test"));
    EXPECT_EQ(got["to"].toArray().size(), 1);
    EXPECT_EQ(got["to"][0]["name"].toString(), QString());
    EXPECT_EQ(got["to"][0]["address"].toString(), QStringLiteral("anna.mueller@example.org"));
    EXPECT_EQ(got["subject"].toString(), QStringLiteral("Einladung – Sommerfest"));
    // The lone dot stays in the text: sendmail runs with -i.
    EXPECT_EQ(got["text"].toString(), QStringLiteral("Sehr geehrte Frau Müller,\nwir laden Sie ein.\n.\nGrüße\n"));
    EXPECT_EQ(got["text_charset"].toString(), QStringLiteral("utf-8"));
    ASSERT_EQ(got["attachments"].toArray().size(), 1);
    EXPECT_EQ(got["attachments"][0]["filename"].toString(), QStringLiteral("Preisliste März.pdf"));
    EXPECT_EQ(QByteArray::fromBase64(got["attachments"][0]["content"].toString().toLatin1()), content);
    EXPECT_EQ(got["receipt"][0]["address"].toString(), QStringLiteral("juergen@postello.test"));
    EXPECT_EQ(sink->envelope(before + 1)["rcpt_tos"].toArray(), QJsonArray{"anna.mueller@example.org"});
}

TEST_F(SimpleMapiTest, WithoutAttachmentOrReceiptSendsPlainText)
{
    TestMail mail;
    const int before = sink->mailCount();

    ASSERT_EQ(mail.send(), SUCCESS_SUCCESS);

    const QJsonObject got = sink->parsedMail(before + 1);
    EXPECT_EQ(got["content_type"].toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(got["attachments"].toArray().size(), 0);
    EXPECT_TRUE(got["receipt"].isNull());
}

TEST_F(SimpleMapiTest, RecipientStartingWithDashIsDeliveredNotTakenAsOption)
{
    TestMail mail;
    mail.recipientAddress = "-X/tmp/postello-log@example.org";
    const int before = sink->mailCount();

    ASSERT_EQ(mail.send(), SUCCESS_SUCCESS);

    EXPECT_EQ(sink->envelope(before + 1)["rcpt_tos"].toArray(), QJsonArray{"-X/tmp/postello-log@example.org"});
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/postello-log@example.org")));
}

TEST_F(SimpleMapiTest, SendmailGetsOnlyTheOptionsAndTheMailOnStandardInput)
{
    const QString fake = dir.filePath(QStringLiteral("sendmail"));
    writeFakeSendmail(fake, 0);
    setSendmailPathForTesting(fake);
    TestMail mail;
    mail.recipientAddress = "-oi@example.org";

    ASSERT_EQ(mail.send(), SUCCESS_SUCCESS);

    QFile args(fake + QStringLiteral(".args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), QByteArray("-t\n-i\n"));
    QFile input(fake + QStringLiteral(".stdin"));
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    const QByteArray stdinBytes = input.readAll();
    EXPECT_TRUE(stdinBytes.contains("\nTo: -oi@example.org\n")) << stdinBytes.constData();
    EXPECT_FALSE(stdinBytes.contains('\r'));
}

TEST_F(SimpleMapiTest, MissingSendmailGivesUserAbort)
{
    setSendmailPathForTesting(dir.filePath(QStringLiteral("no-such-sendmail")));
    TestMail mail;
    EXPECT_EQ(mail.send(), MAPI_USER_ABORT);
}

TEST_F(SimpleMapiTest, MissingAttachmentGivesNotFound)
{
    TestMail mail;
    mail.attachment = ansi(dir.filePath(QStringLiteral("weg.pdf")));
    const int before = sink->mailCount();
    EXPECT_EQ(mail.send(), MAPI_E_ATTACHMENT_NOT_FOUND);
    EXPECT_EQ(sink->mailCount(), before);
}

TEST_F(SimpleMapiTest, UnreadableAttachmentGivesOpenFailure)
{
    // A folder exists but cannot be read as a file, also for root.
    TestMail mail;
    mail.attachment = ansi(dir.path());
    EXPECT_EQ(mail.send(), MAPI_E_ATTACHMENT_OPEN_FAILURE);
}

TEST_F(SimpleMapiTest, PumpsEventsWhileSendmailRuns)
{
    const QString fake = dir.filePath(QStringLiteral("sendmail"));
    writeFakeSendmail(fake, 0, 0.3);
    setSendmailPathForTesting(fake);
    bool eventHandled = false;
    QTimer::singleShot(0, [&] { eventHandled = true; });
    TestMail mail;

    ASSERT_EQ(mail.send(), SUCCESS_SUCCESS);

    EXPECT_TRUE(eventHandled);
}

struct ExitCase
{
    const char *name;
    int exitCode;   // negative: killed by that signal
    std::uint32_t expected;
};

void PrintTo(const ExitCase &c, std::ostream *out) { *out << c.name; }

class SendmailExitTest : public SimpleMapiTest, public ::testing::WithParamInterface<ExitCase>
{};

TEST_P(SendmailExitTest, MapsToMapiCode)
{
    const QString fake = dir.filePath(QStringLiteral("sendmail"));
    writeFakeSendmail(fake, GetParam().exitCode);
    setSendmailPathForTesting(fake);
    TestMail mail;
    EXPECT_EQ(mail.send(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Codes, SendmailExitTest,
                         ::testing::Values(ExitCase{"Success", 0, SUCCESS_SUCCESS},
                                           ExitCase{"NoUser", 67, MAPI_E_UNKNOWN_RECIPIENT},
                                           ExitCase{"DataError", 65, MAPI_E_FAILURE},
                                           ExitCase{"TempFail", 75, MAPI_E_FAILURE},
                                           ExitCase{"Killed", -9, MAPI_E_FAILURE}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SimpleMapiTest, RecipientRefusedByServerFails)
{
    // msmtp reports a refused recipient with EX_DATAERR, not EX_NOUSER.
    TestMail mail;
    mail.recipientAddress = "refused@example.org";
    EXPECT_EQ(mail.send(), MAPI_E_FAILURE);
}

// Addresses that would add header lines or recipients are refused before sendmail runs.
struct AddressCase
{
    const char *name;
    QByteArray senderAddress;
    QByteArray recipientAddress;
    std::uint32_t expected;
};

void PrintTo(const AddressCase &c, std::ostream *out) { *out << c.name; }

class AddressInjectionTest : public SimpleMapiTest, public ::testing::WithParamInterface<AddressCase>
{};

TEST_P(AddressInjectionTest, IsRefusedWithoutRunningSendmail)
{
    const QString fake = dir.filePath(QStringLiteral("sendmail"));
    writeFakeSendmail(fake, 0);
    setSendmailPathForTesting(fake);
    TestMail mail;
    mail.senderAddress = GetParam().senderAddress;
    mail.recipientAddress = GetParam().recipientAddress;

    EXPECT_EQ(mail.send(), GetParam().expected);
    EXPECT_FALSE(QFile::exists(fake + QStringLiteral(".stdin")));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressInjectionTest,
    ::testing::Values(
        AddressCase{"RecipientCrLf", "a@postello.test", "b@example.org\r\nBcc: evil@example.org", MAPI_E_UNKNOWN_RECIPIENT},
        AddressCase{"RecipientLf", "a@postello.test", "b@example.org\nBcc: evil@example.org", MAPI_E_UNKNOWN_RECIPIENT},
        AddressCase{"RecipientTab", "a@postello.test", "b@example.org\tx", MAPI_E_UNKNOWN_RECIPIENT},
        AddressCase{"RecipientList", "a@postello.test", "b@example.org, evil@example.org", MAPI_E_UNKNOWN_RECIPIENT},
        AddressCase{"RecipientWithName", "a@postello.test", "Evil <evil@example.org>", MAPI_E_UNKNOWN_RECIPIENT},
        AddressCase{"RecipientEmpty", "a@postello.test", "", MAPI_E_UNKNOWN_RECIPIENT},
        AddressCase{"RecipientNoAt", "a@postello.test", "example.org", MAPI_E_UNKNOWN_RECIPIENT},
        AddressCase{"SenderCrLf", "a@postello.test\r\nBcc: evil@example.org", "b@example.org", MAPI_E_FAILURE},
        AddressCase{"SenderEscape", "a@postello.test\x1b", "b@example.org", MAPI_E_FAILURE}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SimpleMapiTest, LineBreaksInSubjectAndNamesStayInTheirHeader)
{
    TestMail mail;
    mail.subject = "Hallo\r\nBcc: evil@example.org";
    mail.senderName = "Anna\nBcc: evil@example.org";
    const int before = sink->mailCount();

    ASSERT_EQ(mail.send(), SUCCESS_SUCCESS);

    const QJsonObject got = sink->parsedMail(before + 1);
    EXPECT_FALSE(got["header_names"].toArray().contains(QStringLiteral("Bcc")));
    EXPECT_EQ(got["subject"].toString(), QStringLiteral("Hallo  Bcc: evil@example.org"));
    EXPECT_EQ(got["from"][0]["address"].toString(), QStringLiteral("juergen@postello.test"));
    EXPECT_EQ(sink->envelope(before + 1)["rcpt_tos"].toArray(), QJsonArray{"anna.mueller@example.org"});
}

TEST_F(SimpleMapiTest, SenderWithoutUsableAddressLeavesFromToSendmail)
{
    // The window's placeholder text is no address; msmtp then writes its own From line.
    TestMail mail;
    mail.senderAddress = "Ihre Mailadresse";
    mail.receipt = true;
    const int before = sink->mailCount();

    ASSERT_EQ(mail.send(), SUCCESS_SUCCESS);

    const QJsonObject got = sink->parsedMail(before + 1);
    EXPECT_EQ(got["from"][0]["address"].toString(), QStringLiteral("envelope@postello.test"));
    EXPECT_TRUE(got["receipt"].isNull());
}

} // namespace
