#include "sending/transport/SystemMailTransport.h"
#include "window/ErrorSentence.h"

#include "support/ProgramHarness.h"

#include "app/ProgramState.h"
#include "platform/system/PostelloError.h"
#include "SendmailStandIns.h"
#include "window/HeadlessWindow.h"
#include "support/PythonMailParser.h"
#include "support/QtPrinters.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The same sentence as for code 1 in the table below; a sendmail program that does not exist ends
// in this error too. It is German even where the tests ask for Language::English.
const QString NotInstalled = QStringLiteral("Benutzer hat Senden abgebrochen oder MAPI nicht installiert.");

// The message a call raised, or nullopt when it returned.
template<typename F>
std::optional<PostelloError> raised(F &&call)
{
    // Catches PostelloError alone; any other exception goes on to gtest, which reports it as a
    // failure of the test.
    try {
        call();
    } catch (const PostelloError &e) {
        return e;
    }
    return std::nullopt;
}

class SystemMailTransportTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ensureCoreApplication();
        delivery = std::make_unique<MsmtpDelivery>();
    }
    // The pointer is static and would otherwise keep the delivery until the program exits. Each
    // derived suite makes and drops its own.
    static void TearDownTestSuite() { delivery.reset(); }

    void SetUp() override
    {
        sendmail = delivery->sendmail();
        st.recipients.codes.MaleCode = QStringLiteral("Herr");
        st.recipients.codes.FemaleCode = QStringLiteral("Frau");
        putRecipient(ui, st.recipients, 2,
                     recipientOf(QStringLiteral("Frau"), QStringLiteral("Dr."), QStringLiteral("Anna"),
                                 QStringLiteral("Müller"), QStringLiteral("anna.mueller@example.org"),
                                 QStringLiteral("Anna Müller")));
        ui.setChosenItem(Control::AnredeWahl, 1);
        ui.memoClear(Control::Memo1);
        ui.memoAppendLine(Control::Memo1, QStringLiteral("wir laden Sie herzlich ein."));
        ui.memoAppendLine(Control::Memo1, QString());
        ui.memoAppendLine(Control::Memo1, QStringLiteral("Viele Grüße"));
        ui.type(Control::edtSubject, QStringLiteral("Einladung zum Sommerfest"));
        ui.setText(Control::SenderName, QStringLiteral("Jürgen Weiß"));
        ui.setText(Control::SenderAdr, QStringLiteral("juergen@postello.test"));
        ui.setText(Control::edtTo, QStringLiteral("anna.mueller@example.org"));
        delivery->markStart();
    }
    // Sends grid row `row` through the system mail program, as a run does.
    void sendViaMapi(int row)
    {
        SystemMailTransport transport(sendmail, call);
        sendRow(transport, ui, st, row);
    }

    // Sends row 2 and reads the one mail that arrived.
    QJsonObject sendRow2()
    {
        // If the send raises, the exception leaves here and no mail is looked for, so this helper
        // suits tests that expect success.
        sendViaMapi(2);
        return PythonMailParser::parseFile(delivery->onlyNewMail().path);
    }
    qsizetype newMails() const { return delivery->newMails(); }

    static inline std::unique_ptr<MsmtpDelivery> delivery;
    HeadlessWindow ui;
    ProgramState st;
    QTemporaryDir dir;
    QString sendmail;      // the sendmail program the system mail program runs
    MapiSendMailCall call; // a stand-in for MAPISendMail; empty: the real one
};

// simplified() trims the value and turns each run of whitespace into one space, so a header folded
// over several lines equals the plain text. Differences in spacing are therefore not noticed here.
QString header(const QJsonObject &parsed, const char *name)
{
    return PythonMailParser::header(parsed, QString::fromLatin1(name)).simplified();
}

// Stop ends a mail program that works on: the mail ends as stopped (handed over, so the run
// logs it as one that may have gone out) instead of waiting for the program.
TEST_F(SystemMailTransportTest, StopEndsARunningMailProgram)
{
    // A mail program that takes the mail and then works on (it is the waiting process itself).
    const QString fake = dir.filePath(QStringLiteral("sendmail"));
    {
        QFile script(fake);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\ncat > '%1.stdin'\nexec sleep 120\n").arg(fake).toUtf8());
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    struct StopSoon : HandOverWatch
    {
        bool stop = false;
        void handingOver() override { QTimer::singleShot(100, [this] { stop = true; }); }
        void accepted(const QString &) override {}
        [[nodiscard]] bool stopRequested() const override { return stop; }
    } watch;
    SystemMailTransport transport(fake);
    const Recipient recipient = st.recipients.list.at(2);
    SendProgress progress(ui, &watch);
    testing::internal::CaptureStdout();
    const std::optional<PostelloError> error =
        raised([&] { transport.send(MailJob{recipient, draftShownIn(ui, st), QString()}, progress); });
    (void)testing::internal::GetCapturedStdout();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ErrorKind::Stopped);
    EXPECT_TRUE(QFile::exists(fake + QStringLiteral(".stdin"))) << "the mail program ran";
}

TEST_F(SystemMailTransportTest, DeliversThePersonalisedMail)
{
    const QString path = dir.filePath(QStringLiteral("Programm.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Ablauf\n");
    file.close();
    ui.type(Control::FName, path);
    ui.setChecked(Control::chkReturnReceipt, true);
    const quint32 start = ui.virtualPump().tickCount();

    const QJsonObject got = sendRow2();

    EXPECT_EQ(header(got, "From"), QStringLiteral("Jürgen Weiß <juergen@postello.test>"));
    EXPECT_EQ(header(got, "To"), QStringLiteral("Anna Müller <anna.mueller@example.org>"));
    EXPECT_EQ(header(got, "Subject"), QStringLiteral("Einladung zum Sommerfest"));
    EXPECT_EQ(got["text"].toString(),
              QStringLiteral("Sehr geehrte Frau Müller,\nwir laden Sie herzlich ein.\n\nViele Grüße\n"));
    ASSERT_EQ(got["attachments"].toArray().size(), 1);
    EXPECT_EQ(got["attachments"][0]["filename"].toString(), QStringLiteral("Programm.txt"));
    EXPECT_EQ(QByteArray::fromBase64(got["attachments"][0]["data_b64"].toString().toLatin1()), "Ablauf\n");
    EXPECT_EQ(header(got, "Disposition-Notification-To"), QStringLiteral("Jürgen Weiß <juergen@postello.test>"));

    EXPECT_EQ(ui.text(Control::Sendlab), QStringLiteral("Mail ist versandt."));
    EXPECT_EQ(ui.progressPosition(Control::ProgressBar1), 100);
    EXPECT_TRUE(ui.isVisible(Control::Sending));
    EXPECT_GE(ui.virtualPump().tickCount() - start, 1500u);
}

TEST_F(SystemMailTransportTest, FormNoneSendsTheMemoTextAloneWithoutReceipt)
{
    ui.setChosenItem(Control::AnredeWahl, 0);
    ui.setChecked(Control::chkReturnReceipt, false);

    const QJsonObject got = sendRow2();

    EXPECT_EQ(got["text"].toString(), QStringLiteral("wir laden Sie herzlich ein.\n\nViele Grüße\n"));
    EXPECT_EQ(PythonMailParser::headerCount(got, QStringLiteral("Disposition-Notification-To")), 0);
    EXPECT_EQ(got["attachments"].toArray().size(), 0);
}

TEST_F(SystemMailTransportTest, CharactersOutsideTheAnsiCodePageAreReplaced)
{
    ui.type(Control::edtSubject, QStringLiteral("Preis 5 € – Łódź ☃"));
    ui.memoClear(Control::Memo1);
    ui.memoAppendLine(Control::Memo1, QStringLiteral("Grüße aus Kraków 🎉"));

    const QJsonObject got = sendRow2();

    EXPECT_EQ(header(got, "Subject"), QStringLiteral("Preis 5 € – ?ód? ?"));
    EXPECT_EQ(got["text"].toString(), QStringLiteral("Sehr geehrte Frau Müller,\nGrüße aus Kraków ?\n"));
}

TEST_F(SystemMailTransportTest, MissingSendmailFailsWithTheFirstMessageOfTheTable)
{
    // Nothing was created under this name in the temporary directory, so starting the program must
    // fail.
    sendmail = dir.filePath(QStringLiteral("no-sendmail"));

    const auto error = raised([&] { sendViaMapi(2); });

    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(ErrorSentence(*error, Language::English), NotInstalled);
    // The error leaves the run at the hand-over: neither 70 nor "Mail ist versandt.".
    EXPECT_EQ(ui.text(Control::Sendlab), QStringLiteral("Mail wird gesendet ..."));
    // The bar stays where the hand-over left it; a successful send takes it to 100.
    EXPECT_EQ(ui.progressPosition(Control::ProgressBar1), 35);
}

TEST_F(SystemMailTransportTest, AFailureWritesOneDiagnosticLineAsTheSmtpPathDoes)
{
    sendmail = dir.filePath(QStringLiteral("no-sendmail"));
    testing::internal::CaptureStdout();
    const auto error = raised([&] { sendViaMapi(2); });
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    ASSERT_TRUE(error.has_value());
    // Compares the whole output, so a second line or any extra text would fail the test as well.
    EXPECT_EQ(out, error->typeName() + QStringLiteral(": ") + NotInstalled + QLatin1Char('\n'));
}

TEST_F(SystemMailTransportTest, MissingAttachmentFailsWithoutFullStop)
{
    ui.type(Control::FName, dir.filePath(QStringLiteral("fehlt.pdf")));

    const auto error = raised([&] { sendViaMapi(2); });

    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(ErrorSentence(*error, Language::English), QStringLiteral("Datei zum Anhängen nicht gefunden"));
    EXPECT_EQ(newMails(), 0);
}

// What the records hold when MAPISendMail is called; the call then answers `answer`.
struct SeenCall
{
    // Starts at 99 because the tests expect 0 here; if the substitute were not called at all, the
    // values would stay 99 and the checks would fail.
    std::uintptr_t session = 99, uiParam = 99;
    std::uint32_t flags = 99, reserved = 99;
    // Shallow copies: the pointers in them belong to the caller and may be dangling once the call
    // has returned. Afterwards they may be compared with nullptr but not followed.
    MapiMessage message;
    MapiRecipDesc originator, recipient;
    MapiFileDesc file;
    // Copies of the texts, made during the call while the pointers are still good, for the
    // comparisons after it.
    QByteArray subject, text, senderName, senderAddress, recipientName, recipientAddress, path, fileName;
    // Kept apart, since a QByteArray made from a null pointer is empty and could not be told from
    // an empty name.
    bool recipientNameIsNull = true;
};

// The returned call holds a reference to `seen`, so `seen` must live until the last send made with
// it.
MapiSendMailCall watchCall(SeenCall &seen, std::uint32_t answer)
{
    return MapiSendMailCall([&seen, answer](std::uintptr_t session, std::uintptr_t uiParam, MapiMessage *m,
                                              std::uint32_t flags, std::uint32_t reserved) {
        seen.session = session;
        seen.uiParam = uiParam;
        seen.flags = flags;
        seen.reserved = reserved;
        seen.message = *m;
        seen.originator = *m->lpOriginator;
        seen.recipient = *m->lpRecips;
        // Read even when nFileCount is 0, so a file record has to be present in a mail without an
        // attachment as well.
        seen.file = *m->lpFiles;
        seen.subject = m->lpszSubject;
        seen.text = m->lpszNoteText;
        seen.senderName = m->lpOriginator->lpszName;
        seen.senderAddress = m->lpOriginator->lpszAddress;
        seen.recipientNameIsNull = m->lpRecips->lpszName == nullptr;
        seen.recipientName = m->lpRecips->lpszName;
        seen.recipientAddress = m->lpRecips->lpszAddress;
        seen.path = m->lpFiles->lpszPathName;
        seen.fileName = m->lpFiles->lpszFileName;
        return answer;
    });
}

struct RecordCase
{
    const char *name;
    bool receipt;
    // An empty string stands for no attachment; the file record's two names are then expected to
    // be empty too.
    const char *attachment;
    std::uint32_t messageFlags;
    std::uint32_t fileCount;
};

void PrintTo(const RecordCase &c, std::ostream *out) { *out << c.name; }

class MapiRecordTest : public SystemMailTransportTest, public ::testing::WithParamInterface<RecordCase>
{};

TEST_P(MapiRecordTest, RecordsCarryTheMailAndTheCallHasNoFlags)
{
    SeenCall seen;
    call = watchCall(seen, SUCCESS_SUCCESS);
    ui.setChecked(Control::chkReturnReceipt, GetParam().receipt);
    ui.type(Control::FName, QString::fromUtf8(GetParam().attachment));

    sendViaMapi(2);

    EXPECT_EQ(seen.session, 0u);
    EXPECT_EQ(seen.uiParam, 0u);
    EXPECT_EQ(seen.flags, 0u);
    EXPECT_EQ(seen.reserved, 0u);
    EXPECT_EQ(seen.message.ulReserved, 0u);
    EXPECT_EQ(seen.subject, "Einladung zum Sommerfest");
    EXPECT_EQ(seen.text, "Sehr geehrte Frau M\xfcller,\r\nwir laden Sie herzlich ein.\r\n\r\nViele Gr\xfc\xdf" "e");
    EXPECT_EQ(seen.message.lpszMessageType, nullptr);
    EXPECT_EQ(seen.message.lpszDateReceived, nullptr);
    EXPECT_EQ(seen.message.lpszConversationID, nullptr);
    EXPECT_EQ(seen.message.flFlags, GetParam().messageFlags);
    EXPECT_EQ(seen.message.nRecipCount, 1u);
    EXPECT_EQ(seen.message.nFileCount, GetParam().fileCount);

    EXPECT_EQ(seen.originator.ulRecipClass, MAPI_ORIG);
    EXPECT_EQ(seen.senderName, "J\xfcrgen Wei\xdf");
    EXPECT_EQ(seen.senderAddress, "juergen@postello.test");
    EXPECT_EQ(seen.originator.ulEIDSize, 0u);
    EXPECT_EQ(seen.originator.lpEntryID, nullptr);

    EXPECT_EQ(seen.recipient.ulRecipClass, MAPI_TO);
    EXPECT_FALSE(seen.recipientNameIsNull);
    // The recipient's name, so that the mail program's To line carries it.
    EXPECT_EQ(seen.recipientName, "Anna M\xfcller");
    EXPECT_EQ(seen.recipientAddress, "anna.mueller@example.org");
    EXPECT_EQ(seen.recipient.lpEntryID, nullptr);

    EXPECT_EQ(seen.file.ulReserved, 0u);
    EXPECT_EQ(seen.file.flFlags, 0u);
    EXPECT_EQ(seen.file.nPosition, 0xFFFFFFFFu);
    EXPECT_EQ(seen.path, QByteArray(GetParam().attachment));
    EXPECT_EQ(seen.fileName, QByteArray(GetParam().attachment));
    EXPECT_EQ(seen.file.lpFileType, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, MapiRecordTest,
                         ::testing::Values(RecordCase{"ReceiptAndAttachment", true, "C:\\Daten\\Plan.pdf",
                                                      MAPI_RECEIPT_REQUESTED, 1},
                                           RecordCase{"NeitherReceiptNorAttachment", false, "", 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

struct CodeCase
{
    std::uint32_t code;
    const char *message;
};

void PrintTo(const CodeCase &c, std::ostream *out) { *out << c.code; }

class MapiCodeTest : public SystemMailTransportTest, public ::testing::WithParamInterface<CodeCase>
{};

TEST_P(MapiCodeTest, RaisesTheGermanMessage)
{
    SeenCall seen;
    call = watchCall(seen, GetParam().code);

    // Calls MapiSendMessage directly, without the window or the transport, so the result depends
    // on the code alone.
    const auto error = raised([&] { MapiSendMessage(call, "S", "T", "N", "a@b.de", "", "c@d.de", "", "", false); });

    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(ErrorSentence(*error, Language::English), QString::fromUtf8(GetParam().message));
}

// Codes 4 and 26 have an empty sentence but still raise an error, which the test checks before the
// text. The number goes into the test's name, so each code may be listed once.
INSTANTIATE_TEST_SUITE_P(
    Table, MapiCodeTest,
    ::testing::Values(CodeCase{1, "Benutzer hat Senden abgebrochen oder MAPI nicht installiert."},
                      CodeCase{2, "Unbekannter Fehler."},
                      CodeCase{3, "Benutzerlogin (z.B. bei Outlook) fehlgeschlagen."},
                      CodeCase{4, ""},
                      CodeCase{5, "Nicht genug Speicher."},
                      CodeCase{9, "Zu viele Dateien zum Anhängen."},
                      CodeCase{10, "Zu viele Empfänger angegeben."},
                      CodeCase{11, "Datei zum Anhängen nicht gefunden"},
                      CodeCase{12, "Datei zum Anhängen konnte nicht geöffnet werden."},
                      CodeCase{14, "Empfänger nicht in Adressbuch gefunden."},
                      CodeCase{15, "Empfängertyp nicht MAPI_TO, MAPI_CC oder MAPI_BCC."},
                      CodeCase{18, "Text zu lang."},
                      CodeCase{21, "Empfänger nicht eindeutig. (Nur möglich, wenn Emailadresse nicht angegeben.)"},
                      CodeCase{26, ""}),
    [](const auto &info) { return "Code" + std::to_string(info.param.code); });

TEST_F(SystemMailTransportTest, CodeZeroReturnsZero)
{
    SeenCall seen;
    call = watchCall(seen, SUCCESS_SUCCESS);
    // Success is reported by the return value and without an exception; one thrown here would fail
    // the test.
    EXPECT_EQ(MapiSendMessage(call, "S", "T", "N", "a@b.de", "", "c@d.de", "", "", false), 0);
}

} // namespace
