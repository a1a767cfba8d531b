#include "platform/mapi/SimpleMapi.h"

#include "SendmailStandIns.h"
#include "support/PythonMailParser.h"
#include "support/QtPrinters.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"

#include <QFile>
#include <QJsonArray>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray ansi(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

QString header(const QJsonObject &parsed, const char *name)
{
    return PythonMailParser::header(parsed, QString::fromLatin1(name));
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
    std::uint32_t recipientClass = MAPI_TO;

    MapiRecipDesc originator;
    MapiRecipDesc recipient;
    MapiFileDesc file;
    MapiMessage message;

    std::uint32_t send(const QString &sendmail)
    {
        originator = {0, MAPI_ORIG, senderName.data(), senderAddress.data(), 0, nullptr};
        recipient = {0, recipientClass, recipientName.data(), recipientAddress.data(), 0, nullptr};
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
        return MAPISendMail(0, 0, &message, 0, 0, sendmail);
    }
};

class SimpleMapiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ensureCoreApplication();
        delivery = std::make_unique<MsmtpDelivery>();
    }
    static void TearDownTestSuite() { delivery.reset(); }

    void SetUp() override
    {
        sendmail = delivery->sendmail();
        delivery->markStart();
    }

    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // The one mail that arrived during this test.
    ReceivedMail receivedMail() const
    {
        return delivery->onlyNewMail();
    }
    qsizetype newMails() const { return delivery->newMails(); }

    static inline std::unique_ptr<MsmtpDelivery> delivery;
    QTemporaryDir dir;
    QString sendmail; // the sendmail program MAPISendMail runs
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

    ASSERT_EQ(mail.send(sendmail), SUCCESS_SUCCESS);

    const ReceivedMail received = receivedMail();
    const QJsonObject got = PythonMailParser::parseFile(received.path);
    EXPECT_EQ(got["defects"].toArray().size(), 0);
    EXPECT_EQ(header(got, "From"), QStringLiteral("Jürgen Weiß <juergen@postello.test>"));
    EXPECT_EQ(header(got, "To"), QStringLiteral("anna.mueller@example.org"));
    EXPECT_EQ(header(got, "Subject"), QStringLiteral("Einladung – Sommerfest"));
    // The lone dot stays in the text: sendmail runs with -i.
    EXPECT_EQ(got["text"].toString(), QStringLiteral("Sehr geehrte Frau Müller,\nwir laden Sie ein.\n.\nGrüße\n"));
    EXPECT_EQ(got["text_charset"].toString(), QStringLiteral("utf-8"));
    ASSERT_EQ(got["attachments"].toArray().size(), 1);
    EXPECT_EQ(got["attachments"][0]["filename"].toString(), QStringLiteral("Preisliste März.pdf"));
    EXPECT_EQ(QByteArray::fromBase64(got["attachments"][0]["data_b64"].toString().toLatin1()), content);
    // A folded header keeps its folding blank in Python's reading of an unknown header.
    EXPECT_EQ(header(got, "Disposition-Notification-To").simplified(), QStringLiteral("Jürgen Weiß <juergen@postello.test>"));
    EXPECT_EQ(received.rcptTos, QStringList{QStringLiteral("anna.mueller@example.org")});
}

TEST_F(SimpleMapiTest, WithoutAttachmentOrReceiptSendsPlainText)
{
    TestMail mail;

    ASSERT_EQ(mail.send(sendmail), SUCCESS_SUCCESS);

    const QJsonObject got = PythonMailParser::parseFile(receivedMail().path);
    EXPECT_EQ(got["content_type"].toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(got["attachments"].toArray().size(), 0);
    EXPECT_EQ(PythonMailParser::headerCount(got, QStringLiteral("Disposition-Notification-To")), 0);
}

TEST_F(SimpleMapiTest, RecipientStartingWithDashIsDeliveredNotTakenAsOption)
{
    TestMail mail;
    mail.recipientAddress = "-X/tmp/postello-log@example.org";

    ASSERT_EQ(mail.send(sendmail), SUCCESS_SUCCESS);

    EXPECT_EQ(receivedMail().rcptTos, QStringList{QStringLiteral("-X/tmp/postello-log@example.org")});
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/postello-log@example.org")));
}

TEST_F(SimpleMapiTest, SendmailGetsOnlyTheOptionsAndTheMailOnStandardInput)
{
    const QString fake = dir.filePath(QStringLiteral("sendmail"));
    writeFakeSendmail(fake, 0);
    sendmail = fake;
    TestMail mail;
    mail.recipientAddress = "-oi@example.org";

    ASSERT_EQ(mail.send(sendmail), SUCCESS_SUCCESS);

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
    sendmail = dir.filePath(QStringLiteral("no-such-sendmail"));
    TestMail mail;
    EXPECT_EQ(mail.send(sendmail), MAPI_USER_ABORT);
}

TEST_F(SimpleMapiTest, MissingAttachmentGivesNotFound)
{
    TestMail mail;
    mail.attachment = ansi(dir.filePath(QStringLiteral("weg.pdf")));
    EXPECT_EQ(mail.send(sendmail), MAPI_E_ATTACHMENT_NOT_FOUND);
    EXPECT_EQ(newMails(), 0);
}

TEST_F(SimpleMapiTest, UnreadableAttachmentGivesOpenFailure)
{
    // A folder exists but cannot be read as a file, also for root.
    TestMail mail;
    mail.attachment = ansi(dir.path());
    EXPECT_EQ(mail.send(sendmail), MAPI_E_ATTACHMENT_OPEN_FAILURE);
}

TEST_F(SimpleMapiTest, PumpsEventsWhileSendmailRuns)
{
    const QString fake = dir.filePath(QStringLiteral("sendmail"));
    writeFakeSendmail(fake, 0, 0.3);
    sendmail = fake;
    bool eventHandled = false;
    QTimer::singleShot(0, [&] { eventHandled = true; });
    TestMail mail;

    ASSERT_EQ(mail.send(sendmail), SUCCESS_SUCCESS);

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
    sendmail = fake;
    TestMail mail;
    EXPECT_EQ(mail.send(sendmail), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Codes, SendmailExitTest,
                         ::testing::Values(ExitCase{"Success", 0, SUCCESS_SUCCESS},
                                           ExitCase{"NoUser", 67, MAPI_E_UNKNOWN_RECIPIENT},
                                           ExitCase{"DataError", 65, MAPI_E_FAILURE},
                                           ExitCase{"TempFail", 75, MAPI_E_FAILURE},
                                           ExitCase{"Killed", -9, MAPI_E_FAILURE}),
                         [](const auto &info) { return std::string(info.param.name); });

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
    sendmail = fake;
    TestMail mail;
    mail.senderAddress = GetParam().senderAddress;
    mail.recipientAddress = GetParam().recipientAddress;

    EXPECT_EQ(mail.send(sendmail), GetParam().expected);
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

struct ClassCase
{
    const char *name;
    std::uint32_t recipientClass;
    std::uint32_t expected;
};

void PrintTo(const ClassCase &c, std::ostream *out) { *out << c.name; }

class RecipientClassTest : public SimpleMapiTest, public ::testing::WithParamInterface<ClassCase>
{};

TEST_P(RecipientClassTest, GivesCode)
{
    const QString fake = dir.filePath(QStringLiteral("sendmail"));
    writeFakeSendmail(fake, 0);
    sendmail = fake;
    TestMail mail;
    mail.recipientClass = GetParam().recipientClass;
    EXPECT_EQ(mail.send(sendmail), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Classes, RecipientClassTest,
                         ::testing::Values(ClassCase{"To", MAPI_TO, SUCCESS_SUCCESS},
                                           ClassCase{"Cc", MAPI_CC, SUCCESS_SUCCESS},
                                           ClassCase{"Bcc", MAPI_BCC, SUCCESS_SUCCESS},
                                           ClassCase{"Originator", MAPI_ORIG, MAPI_E_BAD_RECIPTYPE},
                                           ClassCase{"Unknown", 7, MAPI_E_BAD_RECIPTYPE}),
                         [](const auto &info) { return std::string(info.param.name); });

// sendmail -t takes the blind copy from the Bcc line and removes the line before the mail
// goes on: the copy is in the envelope, in no header the server receives.
TEST_F(SimpleMapiTest, ABlindCopyReachesTheEnvelopeOnly)
{
    TestMail mail;
    QByteArray cc = "vorstand@example.org";
    QByteArray bcc = "archiv@example.org";
    MapiRecipDesc recipients[3];
    ASSERT_EQ(mail.send(sendmail), SUCCESS_SUCCESS); // fills the records
    delivery->markStart();
    recipients[0] = mail.recipient;
    recipients[1] = {0, MAPI_CC, cc.data(), cc.data(), 0, nullptr};
    recipients[2] = {0, MAPI_BCC, bcc.data(), bcc.data(), 0, nullptr};
    mail.message.nRecipCount = 3;
    mail.message.lpRecips = recipients;
    ASSERT_EQ(MAPISendMail(0, 0, &mail.message, 0, 0, sendmail), SUCCESS_SUCCESS);

    const ReceivedMail received = receivedMail();
    EXPECT_EQ(received.rcptTos, (QStringList{"anna.mueller@example.org", "vorstand@example.org", "archiv@example.org"}));
    EXPECT_FALSE(received.raw.contains("archiv@example.org"));
    const QJsonObject got = PythonMailParser::parseFile(received.path);
    EXPECT_EQ(header(got, "Cc"), QStringLiteral("vorstand@example.org"));
}

TEST_F(SimpleMapiTest, LineBreaksInSubjectAndNamesStayInTheirHeader)
{
    TestMail mail;
    mail.subject = "Hallo\r\nBcc: evil@example.org";
    mail.senderName = "Anna\nBcc: evil@example.org";

    ASSERT_EQ(mail.send(sendmail), SUCCESS_SUCCESS);

    const ReceivedMail received = receivedMail();
    const QJsonObject got = PythonMailParser::parseFile(received.path);
    EXPECT_EQ(PythonMailParser::headerCount(got, QStringLiteral("Bcc")), 0);
    EXPECT_EQ(header(got, "Subject"), QStringLiteral("Hallo  Bcc: evil@example.org"));
    EXPECT_EQ(header(got, "From"), QStringLiteral("\"Anna Bcc: evil@example.org\" <juergen@postello.test>"));
    EXPECT_EQ(received.rcptTos, QStringList{QStringLiteral("anna.mueller@example.org")});
}

TEST_F(SimpleMapiTest, SenderWithoutUsableAddressLeavesFromToSendmail)
{
    // The window's placeholder text is no address; msmtp then writes its own From line.
    TestMail mail;
    mail.senderAddress = "Ihre Mailadresse";
    mail.receipt = true;

    ASSERT_EQ(mail.send(sendmail), SUCCESS_SUCCESS);

    const QJsonObject got = PythonMailParser::parseFile(receivedMail().path);
    EXPECT_EQ(header(got, "From"), QStringLiteral("envelope@postello.test"));
    EXPECT_EQ(PythonMailParser::headerCount(got, QStringLiteral("Disposition-Notification-To")), 0);
}

} // namespace
