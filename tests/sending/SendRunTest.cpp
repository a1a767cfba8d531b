#include "window/ErrorSentence.h"
#include "support/FileSizeLimit.h"
#include "support/OwnNetwork.h"
#include "support/ProgramHarness.h"
#include "support/ScriptedSmtpServer.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"
#include "support/TestCertificates.h"
#include "support/PythonMailParser.h"

#include "app/ProgramState.h"
#include "app/TMainForm.h"
#include "recipients/HeadingSort.h"
#include "platform/system/PostelloError.h"
#include "platform/mail/MailMessage.h"
#include "platform/mapi/SimpleMapi.h"
#include "recipients/RecipientTypes.h"
#include "sending/transport/SystemMailTransport.h"
#include "sending/run/SendLog.h"
#include "sending/run/SuppressionList.h"
#include "sending/run/SendRun.h"
#include "sending/transport/EmlFileTransport.h"
#include "sending/transport/SmtpTransport.h"
#include "window/HeadlessWindow.h"
#include "recipients/RecipientTypes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString address(int row) { return QStringLiteral("empfaenger%1@example.org").arg(row); }

// A headless window holding `rows` recipients, sending with the program's own client to
// the local test server on port 25 (the plain session).
class SendRunTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }
    void SetUp() override { POSTELLO_SKIP_WITHOUT_OWN_NETWORK(); } // the test server listens on port 25

    void fill(int rows)
    {
        ui.setRowCount(rows + 1);
        for (int r = 1; r <= rows; ++r)
            putRecipient(ui, st.recipients, r,
                         recipientOf(r % 2 ? QStringLiteral("Herr") : QStringLiteral("Frau"), QString(),
                                     QStringLiteral("Vor%1").arg(r), QStringLiteral("Nach%1").arg(r), address(r)));
        ui.type(Control::VonEd, QStringLiteral("1"));
        ui.type(Control::BisED, QString::number(rows));
        ui.type(Control::edtSubject, QStringLiteral("Einladung"));
        ui.setText(Control::SenderAdr, QStringLiteral("absender@example.org"));
        ui.setChosenItem(Control::SSLTYP, 1);
        ui.setEnabled(Control::SendBut, true);
        st.recipients.codes.MaleCode = QStringLiteral("Herr");
        st.recipients.codes.FemaleCode = QStringLiteral("Frau");
        st.config.smtpSettings.ServerName = QStringLiteral("127.0.0.1");
        st.config.smtpSettings.ServerPort = 25;
    }

    void startServer(QStringList reject = {})
    {
        server = std::make_unique<SmtpTestServer>(SmtpTestServer::Options{.port = 25, .reject = std::move(reject)});
    }

    QStringList receivedRecipients() const
    {
        QStringList out;
        for (const ReceivedMail &m : server->messages())
            out += m.rcptTos;
        return out;
    }

    HeadlessWindow ui;
    ProgramState st;
    std::unique_ptr<SmtpTestServer> server;
};

TEST_F(SendRunTest, SendsEveryRowOfTheRangeAndFinishes)
{
    fill(3);
    startServer();
    SendAll(ui, st);

    EXPECT_EQ(receivedRecipients(), (QStringList{address(1), address(2), address(3)}));
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Finished);
    EXPECT_EQ(ui.progressPosition(Control::ProgressBar1), 100);
    EXPECT_EQ(ui.progressPosition(Control::Gauge), 3);
    EXPECT_EQ(ui.progressMaximum(Control::Gauge), 3);
    EXPECT_TRUE(ui.isVisible(Control::Sending));
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
    EXPECT_EQ(ui.selectedRow(), 3);
    EXPECT_EQ(ui.text(Control::edtTo), address(3));
    EXPECT_EQ(ui.text(Control::Status), QStringLiteral("3 gesendet, 0 Fehler, 0 übersprungen"));
    // 2 s after every mail, pumped and blocked, and no extra pause at "0".
    EXPECT_EQ(ui.virtualPump().sleptMs(), 3000u);

    const QJsonObject first = PythonMailParser::parseFile(server->messages().at(0).path);
    EXPECT_EQ(PythonMailParser::header(first, "Subject"), "Einladung");
    EXPECT_EQ(PythonMailParser::header(first, "To"), QStringLiteral("Vor1 Nach1 <%1>").arg(address(1)));
}

TEST_F(SendRunTest, AFailedMailEndsTheRunAndListsTheRow)
{
    fill(5);
    startServer({address(3)});
    testing::internal::CaptureStdout();
    SendAll(ui, st);
    const std::string diagnostic = testing::internal::GetCapturedStdout();

    EXPECT_EQ(receivedRecipients(), (QStringList{address(1), address(2)}));
    EXPECT_EQ(ui.progressPosition(Control::Gauge), 2);
    // The row, then the reason in the interface language with the server's reply.
    EXPECT_EQ(ui.memoLines(Control::FehlForm_Memo1),
              (QStringList{QStringLiteral("Vor3 Nach3 ") + address(3),
                           QStringLiteral("  Grund: Der Server hat den Empfänger <%1> abgelehnt: 550 5.1.1 Mailbox "
                                          "unavailable")
                               .arg(address(3))}));
    EXPECT_TRUE(ui.isVisible(Control::FehlForm));
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Failed);
    EXPECT_EQ(ui.text(Control::Status), QStringLiteral("2 gesendet, 1 Fehler, 0 übersprungen"));
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
    EXPECT_EQ(ui.selectedRow(), 3);
    // One diagnostic line naming the error's type and carrying the server's reply.
    EXPECT_EQ(QString::fromStdString(diagnostic).count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(diagnostic.rfind(typeNameOf(ErrorKind::SmtpReply).toStdString() + ": ", 0) == 0) << diagnostic;
    EXPECT_NE(diagnostic.find("Mailbox unavailable"), std::string::npos) << diagnostic;
}

TEST_F(SendRunTest, EmptyCellsStillGiveBlankSeparatedErrorLine)
{
    fill(1);
    changeRecipient(ui, st.recipients, 1, [](Recipient &r) {
        r.firstName.clear();
        r.email = QStringLiteral("bad\r\nRCPT TO:<x@example.org>");
    });
    startServer();
    testing::internal::CaptureStdout();
    SendAll(ui, st);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(server->messages().isEmpty());
    const QStringList listed = ui.memoLines(Control::FehlForm_Memo1);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0], QStringLiteral(" Nach1 bad\r\nRCPT TO:<x@example.org>"));
    EXPECT_TRUE(listed[1].startsWith(QStringLiteral("  Grund: Das E-Mail-Feld von Zeile 1 enthält keine gültige")))
        << listed[1].toStdString();
}

TEST_F(SendRunTest, StopDuringAMailBreaksItOffBeforeItLeaves)
{
    fill(3);
    startServer();
    // Row 1 takes 3.5 s of waits; 3.8 s lies inside the dispatch of row 2, before it connects.
    ui.virtualPump().schedule(3800, [&] { Anhalten(ui, st.run); });
    SendAll(ui, st);

    EXPECT_EQ(receivedRecipients(), (QStringList{address(1)}));
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Stopped);
    EXPECT_EQ(ui.progressPosition(Control::Gauge), 1);
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
    EXPECT_TRUE(ui.memoLines(Control::FehlForm_Memo1).isEmpty());
    EXPECT_TRUE(st.run.StopRequested);
}

TEST_F(SendRunTest, StopAfterTheLastMailWasTakenChangesNothing)
{
    fill(2);
    startServer();
    // Row 2's mail is taken at 4.5 s; its last wait of 500 ms follows.
    ui.virtualPump().schedule(4800, [&] { Anhalten(ui, st.run); });
    SendAll(ui, st);
    EXPECT_EQ(receivedRecipients().size(), 2);
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Finished);
}

TEST_F(SendRunTest, StopEndsALongPauseAtItsFirstPass)
{
    fill(3);
    ui.type(Control::Pause, QStringLiteral("100"));
    startServer();
    ui.virtualPump().schedule(4000, [&] { Anhalten(ui, st.run); });
    SendAll(ui, st);
    EXPECT_EQ(receivedRecipients().size(), 1);
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Stopped);
    EXPECT_LT(ui.virtualPump().tickCount(), 10000u);
}

class PauseTest : public SendRunTest, public testing::WithParamInterface<std::pair<const char *, quint32>>
{};

TEST_P(PauseTest, AddsThePartAboveThreeSecondsAfterEveryMailButTheLast)
{
    fill(3);
    ui.type(Control::Pause, QString::fromLatin1(GetParam().first));
    startServer();
    SendAll(ui, st);
    EXPECT_EQ(receivedRecipients().size(), 3);
    // Each mail: 1.5 s of the dispatch's waits, then 1 s pumped and 1 s blocked.
    EXPECT_EQ(ui.virtualPump().tickCount(), 3 * 3500u + 2 * GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Pauses, PauseTest,
                         testing::Values(std::pair<const char *, quint32>{"0", 0}, std::pair<const char *, quint32>{"3", 0},
                                         std::pair<const char *, quint32>{"4", 1000},
                                         std::pair<const char *, quint32>{"10", 7000},
                                         std::pair<const char *, quint32>{"-5", 0}));

TEST_F(SendRunTest, EmptyRangeFieldsCoverEveryRow)
{
    fill(3);
    ui.type(Control::VonEd, QString());
    ui.type(Control::BisED, QString());
    startServer();
    SendAll(ui, st);
    EXPECT_EQ(receivedRecipients().size(), 3);
}

TEST_F(SendRunTest, TheRowsOnMultiplesOfFiveBecomeTheTopRow)
{
    fill(7);
    ui.type(Control::VonEd, QStringLiteral("4"));
    ui.type(Control::BisED, QStringLiteral("6"));
    startServer();
    SendAll(ui, st);
    EXPECT_EQ(receivedRecipients(), (QStringList{address(4), address(5), address(6)}));
    EXPECT_EQ(ui.topRow(), 5);
}

TEST_F(SendRunTest, FirstRowOneBelowTheLastSendsNothingAndFinishes)
{
    fill(3);
    ui.type(Control::VonEd, QStringLiteral("3"));
    ui.type(Control::BisED, QStringLiteral("2"));
    SendAll(ui, st); // no server: any attempt would fail
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Finished);
    EXPECT_EQ(ui.progressPosition(Control::ProgressBar1), 100);
    EXPECT_TRUE(ui.isVisible(Control::Sending));
    EXPECT_FALSE(ui.isVisible(Control::FehlForm));
}

TEST_F(SendRunTest, ALastRowFurtherBelowIsARangeErrorThatSendsNothing)
{
    fill(3);
    ui.memoAppendLine(Control::FehlForm_Memo1, QStringLiteral("alt"));
    ui.type(Control::VonEd, QStringLiteral("3"));
    ui.type(Control::BisED, QStringLiteral("1"));
    try {
        SendAll(ui, st);
        FAIL() << "no range error";
    } catch (const PostelloError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::Range);
        EXPECT_TRUE(ErrorSentence(e, Language::English).contains(QStringLiteral("(1)")))
            << ErrorSentence(e, Language::English).toStdString();
    }
    EXPECT_EQ(ui.memoLineCount(Control::FehlForm_Memo1), 0);
    EXPECT_EQ(ui.text(Control::Sendlab), QStringLiteral("Sending Mail"));
    // The run is over: nothing stays locked and Stop has nothing to stop.
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
    EXPECT_TRUE(ui.isEnabled(Control::SendBut));
    EXPECT_TRUE(ui.isEnabled(Control::ImportBut));
    EXPECT_FALSE(st.run.SendRunActive);
}

TEST_F(SendRunTest, ABadPauseEndsTheRunAfterTheMailJustSent)
{
    fill(3);
    ui.type(Control::Pause, QStringLiteral("5 s"));
    startServer();
    EXPECT_THROW(SendAll(ui, st), PostelloError);
    EXPECT_EQ(receivedRecipients(), QStringList{address(1)});
    EXPECT_EQ(ui.text(Control::Sendlab), DispatchText::Sent);
    EXPECT_EQ(ui.progressPosition(Control::Gauge), 1);
    EXPECT_TRUE(ui.isEnabled(Control::SendBut));
}

// The pause is read after each mail, not once: what the user types during the run counts.
TEST_F(SendRunTest, APauseChangedDuringTheRunCountsFromTheNextMail)
{
    fill(3);
    ui.type(Control::Pause, QStringLiteral("0"));
    startServer();
    // Within the 2 s after the first mail.
    ui.virtualPump().schedule(500, [&] { ui.type(Control::Pause, QStringLiteral("5 s")); });
    EXPECT_THROW(SendAll(ui, st), PostelloError);
    EXPECT_EQ(receivedRecipients(), QStringList{address(1)});
}

TEST_F(SendRunTest, AnEmptySubjectStopsBeforeAnythingButEmptiesTheErrorList)
{
    for (bool english : {false, true}) {
        HeadlessWindow w;
        ProgramState s;
        s.interfaceLanguage.LanguageIsEnglish = english;
        w.memoAppendLine(Control::FehlForm_Memo1, QStringLiteral("alt"));
        SendAll(w, s);
        EXPECT_EQ(w.messages(), QStringList{english ? QStringLiteral("No subject !") : QStringLiteral("Kein Betreff !")});
        EXPECT_EQ(w.memoLineCount(Control::FehlForm_Memo1), 0);
        EXPECT_FALSE(w.isVisible(Control::FehlForm));
        EXPECT_FALSE(w.isVisible(Control::Sending));
        EXPECT_FALSE(w.isEnabled(Control::StopBut));
        EXPECT_EQ(w.progressMaximum(Control::Gauge), 100);
    }
}

// A sender never set up, or not one address, stops the run before the first mail with a
// message that says which setting to fix.
struct SenderCase
{
    const char *name;
    const char *sender;
    bool english;
    const char *said;
};

void PrintTo(const SenderCase &c, std::ostream *out) { *out << c.name; }

class SenderTest : public SendRunTest, public testing::WithParamInterface<SenderCase>
{};

TEST_P(SenderTest, StopsTheRunBeforeTheFirstMail)
{
    const SenderCase &c = GetParam();
    fill(2);
    st.interfaceLanguage.LanguageIsEnglish = c.english;
    ui.setText(Control::SenderAdr, QString::fromUtf8(c.sender));
    startServer();
    SendAll(ui, st);

    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().front().contains(QString::fromUtf8(c.said))) << ui.messages().front().toStdString();
    EXPECT_TRUE(server->messages().isEmpty());
    EXPECT_FALSE(ui.isVisible(Control::Sending));
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
    EXPECT_EQ(ui.progressPosition(Control::Gauge), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Senders, SenderTest,
    testing::Values(SenderCase{"Empty", "", false, "Es ist keine Absender-Adresse eingetragen."},
                    SenderCase{"Placeholder", "Ihre E-Mail-Adresse", false,
                               "Die Absender-Adresse \"Ihre E-Mail-Adresse\" ist keine g"},
                    SenderCase{"EnglishPlaceholder", "Your mail address", true,
                               "The sender address \"Your mail address\" is not one valid mail address."},
                    SenderCase{"TwoAddresses", "a@example.org, b@example.org", true,
                               "as \"Sender address\" under \"Configuration\""}),
    [](const auto &info) { return std::string(info.param.name); });

// One row is one recipient: a row without one valid address fails like a refused mail,
// before anything is sent for it, with either mailer.
struct RowAddressCase
{
    const char *name;
    const char *field;
    enum class Mailer { Smtp, System, DryRun } mailer;
    const char *said;
};

void PrintTo(const RowAddressCase &c, std::ostream *out) { *out << c.name; }

class RowAddressTest : public SendRunTest, public testing::WithParamInterface<RowAddressCase>
{};

TEST_P(RowAddressTest, FailsTheRowBeforeAnythingIsSentForIt)
{
    using Mailer = RowAddressCase::Mailer;
    const RowAddressCase &c = GetParam();
    fill(3);
    changeRecipient(ui, st.recipients, 2, [&c](Recipient &r) { r.email = QString::fromUtf8(c.field); });
    ui.setChosenItem(Control::SSLTYP, c.mailer == Mailer::System ? 0 : 1);
    startServer();
    QList<int> handedOver; // rows the system mail program or the dry run received
    SystemMailTransport systemMail({}, [&](std::uintptr_t, std::uintptr_t, MapiMessage *, std::uint32_t, std::uint32_t) {
        handedOver << ui.selectedRow();
        return std::uint32_t(SUCCESS_SUCCESS);
    });
    QTemporaryDir dryRunFolder;
    EmlFileTransport dryRun(dryRunFolder.path());
    ProgramTransports transports(st, {});
    MailTransports chosen = transports.transports();
    chosen.systemMail = &systemMail;
    if (c.mailer == Mailer::DryRun)
        chosen.smtp = &dryRun;
    testing::internal::CaptureStdout();
    SendRunContext run{st.language(), st.run, st.recipients, chosen};
    run.choices = choicesShownIn(ui, st);
    SendAll(ui, run);
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    if (c.mailer == Mailer::DryRun) {
        for (const QString &file : QDir(dryRunFolder.path()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name))
            handedOver << file.section(QLatin1Char('.'), 0, 0).toInt();
    }

    // Row 1 went out, row 2 failed before anything of its own, row 3 was not tried.
    if (c.mailer == Mailer::Smtp)
        EXPECT_EQ(receivedRecipients(), QStringList{address(1)});
    else
        EXPECT_EQ(handedOver, QList<int>{1});
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Failed);
    EXPECT_EQ(ui.progressPosition(Control::Gauge), 1);
    const QStringList listed = ui.memoLines(Control::FehlForm_Memo1);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0], QStringLiteral("Vor2 Nach2 ") + QString::fromUtf8(c.field));
    EXPECT_TRUE(listed[1].contains(QString::fromUtf8(c.said))) << listed[1].toStdString();
    EXPECT_EQ(out.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(out.startsWith(typeNameOf(ErrorKind::Recipient) + QStringLiteral(": "))) << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8(c.said))) << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RowAddressTest,
    testing::Values(RowAddressCase{"NoAddressOverSmtp", "", RowAddressCase::Mailer::Smtp, "Zeile 2 hat keine E-Mail-Adresse"},
                    RowAddressCase{"TwoAddressesOverSmtp", "hans@example.de, other@example.com",
                                   RowAddressCase::Mailer::Smtp, "E-Mail-Feld von Zeile 2 enthält mehrere Adressen"},
                    RowAddressCase{"NoAddressThroughTheSystem", "", RowAddressCase::Mailer::System,
                                   "Zeile 2 hat keine E-Mail-Adresse"},
                    RowAddressCase{"TwoAddressesThroughTheSystem", "hans@example.de, other@example.com",
                                   RowAddressCase::Mailer::System, "E-Mail-Feld von Zeile 2 enthält mehrere Adressen"},
                    RowAddressCase{"BlanksInADryRun", "   ", RowAddressCase::Mailer::DryRun,
                                   "Zeile 2 hat keine E-Mail-Adresse"}),
    [](const auto &info) { return std::string(info.param.name); });

// --- The run sends to the recipients as they stood at Send ---

// The subjects of the mails the server took, by the address each went to.
QMap<QString, QStringList> subjectsByAddress(const SmtpTestServer &server)
{
    QMap<QString, QStringList> subjects;
    for (const ReceivedMail &mail : server.messages()) {
        const QString subject = PythonMailParser::header(PythonMailParser::parseFile(mail.path), "Subject");
        for (const QString &to : mail.rcptTos)
            subjects[to].append(subject);
    }
    return subjects;
}

// Runs `action` once, at the first pass of the run's event processing after `rows` rows of
// the range are done.
void whenRowsDone(HeadlessWindow &ui, int rows, std::function<void()> action)
{
    auto done = std::make_shared<bool>(false);
    ui.virtualPump().onEveryPass([&ui, rows, done, action = std::move(action)] {
        if (!*done && ui.progressPosition(Control::Gauge) >= rows) {
            *done = true;
            action();
        }
    });
}

// Every row of 1 .. 8 as it stood at the start got one mail, numbered by that row.
void expectOneMailPerRowAsAtTheStart(const SmtpTestServer &server)
{
    QMap<QString, QStringList> expected;
    for (int r = 1; r <= 8; ++r)
        expected[address(r)] = QStringList{QStringLiteral("Einladung Nr. %1").arg(r)};
    EXPECT_EQ(subjectsByAddress(server), expected);
}

// Whatever reorders the list in the middle of a run (here the sort itself, after the third
// mail), the run goes on with the recipients of the range as they stood at its start, and
// {{Nr}} is the row each had then.
TEST_F(SendRunTest, AListReorderedDuringTheRunChangesNoRecipientOfIt)
{
    fill(8);
    st.recipients.RecipientCount = 8;
    ui.type(Control::edtSubject, QStringLiteral("Einladung Nr. {{Nr}}"));
    startServer();
    int sentBeforeSort = -1;
    whenRowsDone(ui, 3, [&] {
        sentBeforeSort = int(server->messages().size());
        st.recipients.sort.SortDescending = true;
        HeadingSort(ui, st.recipients).SortRows(1, 8, 5); // by address, the last row first
    });
    const SendResult result = SendAll(ui, st);

    EXPECT_EQ(sentBeforeSort, 3);
    EXPECT_EQ(result.end, SendResult::End::Finished);
    EXPECT_EQ(result.sent, 8);
    expectOneMailPerRowAsAtTheStart(*server);
    // The list did take the new order; the run's count tells of the rows as they were.
    EXPECT_EQ(st.recipients.list[1].email, address(8));
    EXPECT_EQ(ui.text(Control::Status), QStringLiteral("8 gesendet, 0 Fehler, 0 übersprungen"));
}

// A heading click in the middle of a run, through the main window's handler: the list is not
// sorted, a message box says why, and every recipient of the range gets one mail. After the
// run the click sorts.
TEST_F(SendRunTest, AHeadingClickDuringTheRunWaitsAndEveryRecipientGetsOneMail)
{
    QTemporaryDir dir;
    ProgramTransports transports(st, pathsIn(dir.path()));
    TMainForm form(ui, st, pathsIn(dir.path()), transports.transports());
    ui.setEventSink(&form);
    fill(8);
    st.recipients.RecipientCount = 8;
    ui.setCell(5, 0, QStringLiteral("E-Mail"));
    ui.type(Control::edtSubject, QStringLiteral("Einladung Nr. {{Nr}}"));
    ui.type(Control::Pause, QStringLiteral("0"));
    startServer();
    constexpr int EmailHeadingX = 350; // inside the heading of column 5 at the design's widths
    constexpr int HeadingY = 5;
    int sentBeforeClick = -1;
    whenRowsDone(ui, 3, [&] {
        sentBeforeClick = int(server->messages().size());
        ui.gridMouseUp(MouseButton::Left, EmailHeadingX, HeadingY);
        ui.gridMouseUp(MouseButton::Left, EmailHeadingX, HeadingY); // descending: row 8 first
    });
    const qsizetype messagesBefore = ui.messages().size();

    ASSERT_TRUE(ui.click(Control::SendBut));

    EXPECT_EQ(sentBeforeClick, 3);
    expectOneMailPerRowAsAtTheStart(*server);
    ASSERT_EQ(ui.messages().size(), messagesBefore + 2);
    EXPECT_EQ(ui.messages().last(), textsFor(Language::German).sortWaits.str());
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(ui.cell(5, r), address(r)) << r;
    EXPECT_EQ(st.recipients.sort.LastSortCol, 0);
    EXPECT_EQ(ui.text(Control::Status), QStringLiteral("8 gesendet, 0 Fehler, 0 übersprungen"));

    // With the run over, the same clicks sort.
    ui.gridMouseUp(MouseButton::Left, EmailHeadingX, HeadingY);
    ui.gridMouseUp(MouseButton::Left, EmailHeadingX, HeadingY);
    EXPECT_EQ(ui.cell(5, 1), address(8));
    EXPECT_EQ(ui.messages().size(), messagesBefore + 2);
    ui.setEventSink(nullptr);
}

// While a run goes on, importing (also by opening a mailing) and the row menu's entry onto
// the suppression list wait and say why; no file dialog opens.
TEST_F(SendRunTest, ImportOpeningAMailingAndSuppressingWaitDuringTheRun)
{
    QTemporaryDir dir;
    ProgramTransports transports(st, pathsIn(dir.path()));
    TMainForm form(ui, st, pathsIn(dir.path()), transports.transports());
    ui.setEventSink(&form);
    fill(3);
    st.recipients.RecipientCount = 3;
    startServer();
    QStringList said;
    ui.virtualPump().schedule(1000, [&] {
        // ImportBut is locked during the run; its handler refuses all the same.
        form.Importieren();
        ui.click(Control::MailingOpenBut);
        ui.queueContextMenuAnswer(2);
        ui.gridMouseUp(MouseButton::Right, 40, ui.rowHeight(0) + 1 + 9); // row 1
        said = ui.messages();
    });

    ASSERT_TRUE(ui.click(Control::SendBut));

    const Texts &texts = textsFor(Language::German);
    EXPECT_EQ(said, (QStringList{texts.importWaits.str(), texts.importWaits.str(), texts.suppressWaits.str()}));
    EXPECT_EQ(receivedRecipients(), (QStringList{address(1), address(2), address(3)}));
    EXPECT_FALSE(QFile::exists(DefaultSuppressionFile(pathsIn(dir.path()).sendLogFolder)));
    EXPECT_EQ(st.recipients.list[1].email, address(1));
    ui.setEventSink(nullptr);
}

TEST_F(SendRunTest, SendImportAndSettingsAreLockedDuringTheRunOnly)
{
    fill(2);
    ui.setEnabled(Control::SenderAdr, true); // the block was unlocked with "Konfiguration"
    startServer();
    bool lockedDuringRun = false;
    bool stopUsable = false;
    ui.virtualPump().schedule(1000, [&] {
        lockedDuringRun = !ui.isEnabled(Control::SendBut) && !ui.isEnabled(Control::ImportBut)
                          && !ui.isEnabled(Control::ConfigBut) && !ui.isEnabled(Control::SenderAdr)
                          && !ui.isEnabled(Control::SSLTYP) && st.run.SendRunActive;
        stopUsable = ui.isEnabled(Control::StopBut);
    });
    SendAll(ui, st);
    EXPECT_TRUE(lockedDuringRun);
    EXPECT_TRUE(stopUsable);
    EXPECT_TRUE(ui.isEnabled(Control::SendBut));
    EXPECT_TRUE(ui.isEnabled(Control::ImportBut));
    EXPECT_TRUE(ui.isEnabled(Control::ConfigBut));
    EXPECT_TRUE(ui.isEnabled(Control::SenderAdr));
    EXPECT_FALSE(ui.isEnabled(Control::SConfigBut)); // was locked before the run, stays so
}

TEST_F(SendRunTest, MailerChoiceZeroGoesThroughTheSystemMailProgram)
{
    fill(2);
    ui.setChosenItem(Control::SSLTYP, 0);
    ProgramPaths paths;
    paths.sendmailPath = QStringLiteral("/nonexistent/sendmail");
    SendAll(ui, st, paths);
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Failed);
    EXPECT_EQ(ui.memoLines(Control::FehlForm_Memo1).value(0), QStringLiteral("Vor1 Nach1 ") + address(1));
}

TEST_F(SendRunTest, DryRunComposesEveryMailAndSendsNone)
{
    fill(2);
    ui.setChosenItem(Control::AnredeWahl, 1);
    QTemporaryDir folder;
    EmlFileTransport dryRun(folder.path());
    ProgramTransports transports(st, {});
    transports.replaceSmtp(dryRun);
    SendRunContext run{st.language(), st.run, st.recipients, transports.transports()};
    run.choices = choicesShownIn(ui, st);
    SendAll(ui, run);
    QStringList seen;
    for (int row : {1, 2}) {
        const QJsonObject mail = PythonMailParser::parseFile(folder.filePath(QStringLiteral("0000%1.eml").arg(row)));
        seen << QString::number(row) + QLatin1Char(' ') + mail["text"].toString().section(QLatin1Char('\n'), 0, 0).trimmed();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1 Sehr geehrter Herr Nach1,"), QStringLiteral("2 Sehr geehrte Frau Nach2,")}));
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Finished);
}


// --- The send log, further tries and resuming, against the real server ---

// A run with the program's send log in the test's own folder.
class LoggedRunTest : public SendRunTest
{
protected:
    void SetUp() override
    {
        SendRunTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(dir.isValid());
        paths = pathsIn(dir.path());
        // The list the grid came from, as an import notes it.
        st.recipients.AddressFile = {dir.filePath(QStringLiteral("Liste.csv")), QStringLiteral("5a1e")};
    }

    // A new server (the old one goes first: both want port 25).
    void startServer(SmtpTestServer::Options options)
    {
        options.port = 25;
        server.reset();
        server = std::make_unique<SmtpTestServer>(options);
    }

    SendResult run()
    {
        testing::internal::CaptureStdout(); // the diagnostic lines of failed tries
        SendResult result;
        try {
            result = SendAll(ui, st, paths);
        } catch (...) {
            testing::internal::GetCapturedStdout();
            throw;
        }
        testing::internal::GetCapturedStdout();
        return result;
    }

    // The log as "row outcome try", one entry per line.
    QStringList logLines() const
    {
        static const char *const words[] = {"attempt", "sent", "failed", "unknown", "skipped"};
        QStringList out;
        for (const SendLogLine &line : SendLog::read(paths.sendLogFile()))
            out << QStringLiteral("%1 %2 %3").arg(line.row).arg(QLatin1String(words[int(line.outcome)])).arg(line.tryNumber);
        return out;
    }

    QString logNote() const
    {
        return QStringLiteral("Versandprotokoll: ") + QDir::toNativeSeparators(paths.sendLogFile());
    }

    QTemporaryDir dir;
    ProgramPaths paths;
};

struct WaitText
{
    bool english;
    const char *label;  // Sendlab 5.5 s into the first wait
    const char *counts; // Status at the end
};

class RetryTest : public LoggedRunTest, public testing::WithParamInterface<WaitText>
{};

// The server answers the end of the first mail's data with 451 twice, then takes it.
TEST_P(RetryTest, ATemporaryRefusalIsTriedAgainAfterTheWaits)
{
    fill(2);
    st.interfaceLanguage.LanguageIsEnglish = GetParam().english;
    startServer({.tempFail = {address(1) + QStringLiteral("=2")}});
    QString label;
    // The first try ends at 1 s (two waits of 500 ms); the wait of 30 s follows.
    ui.virtualPump().schedule(6500, [&] { label = ui.text(Control::Sendlab); });
    const SendResult result = run();

    EXPECT_EQ(result.end, SendResult::End::Finished);
    EXPECT_EQ(receivedRecipients(), (QStringList{address(1), address(2)}));
    EXPECT_EQ(label, QString::fromUtf8(GetParam().label));
    EXPECT_EQ(ui.text(Control::Status), QString::fromUtf8(GetParam().counts));
    EXPECT_EQ(logLines(), (QStringList{"1 attempt 1", "1 failed 1", "1 attempt 2", "1 failed 2", "1 attempt 3",
                                       "1 sent 3", "2 attempt 1", "2 sent 1"}));
    const std::vector<SendLogLine> lines = SendLog::read(paths.sendLogFile());
    EXPECT_TRUE(lines[1].reply.startsWith(QStringLiteral("451 4.3.0"))) << lines[1].reply.toStdString();
    EXPECT_TRUE(lines[5].reply.startsWith(QStringLiteral("250"))) << lines[5].reply.toStdString();
    // Two failed tries of 1 s, waits of 30 s and 2 min, two mails of 1.5 s with 2 s after each.
    EXPECT_EQ(ui.virtualPump().tickCount(), 2 * 1000u + 30000 + 120000 + 2 * 3500);
    // A first run asks nothing.
    EXPECT_TRUE(ui.questions().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Languages, RetryTest,
                         testing::Values(WaitText{false, "Warte, neuer Versuch in 0:25",
                                                  "2 gesendet, 0 Fehler, 0 übersprungen"},
                                         WaitText{true, "Waiting, next try in 0:25", "2 sent, 0 failed, 0 skipped"}));

// The server loses the connection after the first line of the data: the end of data never
// went out, so the mail is tried again and arrives once.
TEST_F(LoggedRunTest, AConnectionLostDuringTheDataIsTriedAgain)
{
    fill(1);
    // Large enough that the client is still writing when the connection goes.
    const QString attachment = dir.filePath(QStringLiteral("Programm.pdf"));
    QFile f(attachment);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(16 * 1024 * 1024, 'x'));
    f.close();
    ui.type(Control::FName, attachment);
    st.mailing.sizeLimit = 0; // larger than the default limit on purpose
    startServer({.breakInData = {address(1) + QStringLiteral("=1")}});
    EXPECT_EQ(run().end, SendResult::End::Finished);

    EXPECT_EQ(receivedRecipients(), QStringList{address(1)});
    EXPECT_EQ(logLines(), (QStringList{"1 failed 1", "1 attempt 2", "1 sent 2"}));
}

// How a mail ends that is not taken: refused for good, still refused after the last try, or
// taken without a reply (it may have gone out, so it is never tried again).
struct EndCase
{
    const char *name;
    SmtpTestServer::Options server;
    SendResult::End end;
    QStringList log;
    int received;      // mails the server stored
    quint32 waitedMs;  // time of the waits for further tries
};

void PrintTo(const EndCase &c, std::ostream *out) { *out << c.name; }

class MailEndTest : public LoggedRunTest, public testing::WithParamInterface<EndCase>
{};

TEST_P(MailEndTest, EndsTheRunAtTheRowAndSaysWhereTheLogIs)
{
    const EndCase &c = GetParam();
    fill(2);
    startServer(c.server);
    const SendResult result = run();

    EXPECT_EQ(result.end, c.end);
    EXPECT_EQ(result.failedRow, 1);
    EXPECT_EQ(server->messages().size(), c.received);
    EXPECT_EQ(logLines(), c.log);
    // The row, its reason, and where the log is.
    const QStringList listed = ui.memoLines(Control::FehlForm_Memo1);
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed[0], QStringLiteral("Vor1 Nach1 ") + address(1));
    EXPECT_TRUE(listed[1].startsWith(QStringLiteral("  Grund: "))) << listed[1].toStdString();
    EXPECT_EQ(listed[2], logNote());
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Failed);
    EXPECT_GE(ui.virtualPump().tickCount(), c.waitedMs);
    EXPECT_LT(ui.virtualPump().tickCount(), c.waitedMs + 10000);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, MailEndTest,
    testing::Values(
        EndCase{"refusedForGood", {.reject = {address(1)}}, SendResult::End::MailFailed, {"1 failed 1"}, 0, 0},
        EndCase{"stillRefusedAfterTheLastTry",
                {.tempFail = {address(1) + QStringLiteral("=9")}},
                SendResult::End::MailFailed,
                {"1 attempt 1", "1 failed 1", "1 attempt 2", "1 failed 2", "1 attempt 3", "1 failed 3", "1 attempt 4",
                 "1 failed 4"},
                0,
                30000 + 120000 + 300000},
        EndCase{"takenWithoutAReply", {.takeAndClose = {address(1)}}, SendResult::End::MailUnknown,
                {"1 attempt 1", "1 unknown 1"}, 1, 0}),
    [](const testing::TestParamInfo<EndCase> &info) { return info.param.name; });

TEST_F(LoggedRunTest, StopEndsTheWaitForAnotherTryAtOnce)
{
    fill(2);
    startServer({.tempFail = {address(1) + QStringLiteral("=9")}});
    ui.virtualPump().schedule(10000, [&] { Anhalten(ui, st.run); });
    EXPECT_EQ(run().end, SendResult::End::Stopped);

    EXPECT_LT(ui.virtualPump().tickCount(), 10100u);
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Stopped);
    EXPECT_TRUE(server->messages().isEmpty());
    EXPECT_EQ(logLines(), (QStringList{"1 attempt 1", "1 failed 1"}));
}

// A server that stops answering in some state of the session: Stop (clicked while the
// session waits, in real time) closes the connection at once, the mail under way is logged
// failed (or unknown once its data went out) and the run ends; the next row is not tried.
struct HangCase
{
    const char *name;
    QByteArray silentAt;  // the step the server never answers
    bool implicitTls;     // on the server's own port, which the program reaches with TLS
    bool login;
    SendResult::End end;
    QStringList log;
};

void PrintTo(const HangCase &c, std::ostream *out) { *out << c.name; }

class HangTest : public LoggedRunTest, public testing::WithParamInterface<HangCase>
{};

TEST_P(HangTest, StopBreaksTheConnectionOffAtOnce)
{
    const HangCase &c = GetParam();
    fill(2);
    ScriptedSmtpServer hanging(c.implicitTls ? 0 : 25);
    hanging.script(c.silentAt, {ScriptedSmtpServer::Silence});
    if (c.login) {
        hanging.setExtensions({"AUTH LOGIN"});
        st.config.smtpSettings.ServerUser = QStringLiteral("anna");
        st.config.smtpSettings.ServerPassword = QStringLiteral("geheim");
    }
    if (c.implicitTls) {
        // The empty command stands for any line no other script matches: here the bytes
        // of the client's TLS greeting, which must get no answer either.
        hanging.script("", {ScriptedSmtpServer::Silence});
        st.config.smtpSettings.ServerPort = hanging.port();
    }
    QElapsedTimer sinceStop;
    QTimer::singleShot(300, [&] {
        sinceStop.start();
        EXPECT_TRUE(ui.isEnabled(Control::StopBut));
        Anhalten(ui, st.run);
    });
    const SendResult result = run();

    ASSERT_TRUE(sinceStop.isValid()) << "the run ended before Stop was clicked";
    // The session's own time limits are minutes; Stop does not wait for any of them.
    EXPECT_LT(sinceStop.elapsed(), 5000);
    EXPECT_EQ(result.end, c.end);
    EXPECT_EQ(logLines(), c.log);
    EXPECT_EQ(result.sent, 0);
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
    EXPECT_TRUE(ui.isEnabled(Control::SendBut));
    const std::vector<SendLogLine> lines = SendLog::read(paths.sendLogFile());
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().reply.startsWith(typeNameOf(ErrorKind::Stopped))) << lines.back().reply.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    States, HangTest,
    testing::Values(HangCase{"greeting", ScriptedSmtpServer::Greeting, false, false, SendResult::End::Stopped, {"1 failed 1"}},
                    HangCase{"tlsHandshake", ScriptedSmtpServer::Greeting, true, false, SendResult::End::Stopped,
                             {"1 failed 1"}},
                    HangCase{"ehlo", "EHLO", false, false, SendResult::End::Stopped, {"1 failed 1"}},
                    HangCase{"login", "AUTH", false, true, SendResult::End::Stopped, {"1 failed 1"}},
                    HangCase{"replyToTheData", ScriptedSmtpServer::EndOfData, false, false,
                             SendResult::End::MailUnknown, {"1 attempt 1", "1 unknown 1"}}),
    [](const testing::TestParamInfo<HangCase> &info) { return info.param.name; });

// A run over the list and mail of an earlier run that ended at row 3 asks what to do with
// rows 1 and 2, which have the mail.
struct ResumeCase
{
    const char *name;
    Answer answer;
    QList<int> received; // rows the second run sends
    SendResult::End end;
};

void PrintTo(const ResumeCase &c, std::ostream *out) { *out << c.name; }

class ResumeTest : public LoggedRunTest, public testing::WithParamInterface<ResumeCase>
{};

TEST_P(ResumeTest, AsksWhetherToSkipTheRowsSentBefore)
{
    const ResumeCase &c = GetParam();
    fill(4);
    startServer({.reject = {address(3)}});
    ASSERT_EQ(run().end, SendResult::End::MailFailed);

    startServer({});
    ui.queueAnswer(c.answer);
    const SendResult result = run();

    EXPECT_EQ(result.end, c.end);
    QStringList expected;
    for (int row : c.received)
        expected << address(row);
    EXPECT_EQ(receivedRecipients(), expected);
    ASSERT_EQ(ui.questions().size(), 1);
    const QStringList question = ui.questions().front();
    EXPECT_TRUE(question[0].startsWith(QStringLiteral("Laut Versandprotokoll ging dieser Versand aus dieser Adressdatei "
                                                      "schon an 2 Empfänger dieses Bereichs (Zeilen 1, 2, versandt ")))
        << question[0].toStdString();
    EXPECT_EQ(question.mid(1), (QStringList{"Überspringen", "Erneut senden", "Abbrechen"}));
    if (c.answer == Answer::Yes) {
        EXPECT_EQ(result.skipped, 2);
        EXPECT_EQ(ui.text(Control::Status), QStringLiteral("2 gesendet, 0 Fehler, 2 übersprungen"));
        EXPECT_EQ(logLines().mid(5), (QStringList{"1 skipped 0", "2 skipped 0", "3 attempt 1", "3 sent 1",
                                                  "4 attempt 1", "4 sent 1"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ResumeTest,
                         testing::Values(ResumeCase{"skip", Answer::Yes, {3, 4}, SendResult::End::Finished},
                                         ResumeCase{"sendAgain", Answer::No, {1, 2, 3, 4}, SendResult::End::Finished},
                                         ResumeCase{"cancel", Answer::Cancel, {}, SendResult::End::Cancelled}),
                         [](const testing::TestParamInfo<ResumeCase> &info) { return info.param.name; });

TEST_F(LoggedRunTest, RowsThatMayHaveGoneOutAreNamedApartAndSkipped)
{
    fill(3);
    st.interfaceLanguage.LanguageIsEnglish = true;
    startServer({.takeAndClose = {address(2)}});
    ASSERT_EQ(run().end, SendResult::End::MailUnknown);

    startServer({});
    ui.queueAnswer(Answer::Yes);
    EXPECT_EQ(run().end, SendResult::End::Finished);

    EXPECT_EQ(receivedRecipients(), QStringList{address(3)});
    ASSERT_EQ(ui.questions().size(), 1);
    EXPECT_TRUE(ui.questions().front()[0].contains(
        QStringLiteral("already went to 1 recipient(s) of this range (rows 1, sent ")))
        << ui.questions().front()[0].toStdString();
    EXPECT_TRUE(ui.questions().front()[0].contains(
        QStringLiteral("For 1 more it is not known whether the mail went out (rows 2)")))
        << ui.questions().front()[0].toStdString();
}

// Rows 1 and 3 are two people of one family at one address, row 4 repeats row 1. Stopped after
// row 1, a new run leaves out rows 1 and 4 (that mail went out) and sends rows 2 and 3.
TEST_F(LoggedRunTest, TwoPeopleAtOneAddressEachGetTheirMailOnResume)
{
    fill(4);
    const QString family = QStringLiteral("familie@example.org");
    for (int row : {1, 3, 4})
        changeRecipient(ui, st.recipients, row, [&family](Recipient &r) { r.email = family; });
    putRecipient(ui, st.recipients, 4, st.recipients.list[1]);
    ui.setChosenItem(Control::AnredeWahl, 1); // the salutation names the person
    ui.type(Control::Pause, QStringLiteral("100"));
    startServer({});
    ui.virtualPump().schedule(4000, [&] { Anhalten(ui, st.run); }); // in the pause after row 1
    ASSERT_EQ(run().end, SendResult::End::Stopped);
    ui.type(Control::Pause, QStringLiteral("0"));
    ASSERT_EQ(server->messages().size(), 1);

    startServer({});
    ui.queueAnswer(Answer::Yes);
    const SendResult result = run();
    EXPECT_EQ(result.end, SendResult::End::Finished);
    EXPECT_EQ(result.skipped, 2);
    EXPECT_EQ(receivedRecipients(), (QStringList{address(2), family}));
    EXPECT_EQ(logLines().mid(2), (QStringList{"1 skipped 0", "2 attempt 1", "2 sent 1", "3 attempt 1", "3 sent 1",
                                              "4 skipped 0"}));
    ASSERT_EQ(server->messages().size(), 2);
    EXPECT_TRUE(server->messages()[1].raw.contains("Nach3")) << server->messages()[1].raw.toStdString();
}

// Another mail to the same list within the day is named in the question (a mail changed after
// a broken-off run would otherwise start at row 1 again unasked); "Skip" leaves those rows
// out, "Send again" sends. Another list asks nothing.
// Another mailing to the list within the day is a warning, and its rows get this one: they
// never count as sent. The same mailing changed since is this mailing, and the question
// says that it changed.
TEST_F(LoggedRunTest, AnotherMailingToTheListIsAWarningAndTheSameMailingChangedIsStillThisOne)
{
    fill(2);
    startServer({});
    st.mailing.id = QStringLiteral("einladung");
    ASSERT_EQ(run().end, SendResult::End::Finished);

    st.mailing.id = QStringLiteral("erinnerung");
    ui.type(Control::edtSubject, QStringLiteral("Erinnerung"));
    ASSERT_EQ(run().end, SendResult::End::Finished);
    EXPECT_TRUE(ui.questions().isEmpty());
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().last().contains(
        QStringLiteral("2 Empfänger dieser Liste haben in den letzten 24 Stunden schon einen anderen Versand von "
                       "Postello bekommen (Zeilen 1, 2, zuletzt ")))
        << ui.messages().last().toStdString();
    EXPECT_EQ(receivedRecipients().size(), 4);

    // The reminder, its text changed: rows 1 and 2 got it, whatever its subject now.
    ui.type(Control::edtSubject, QStringLiteral("Erinnerung, zweite Fassung"));
    ui.queueAnswer(Answer::Yes);
    ASSERT_EQ(run().end, SendResult::End::Finished);
    ASSERT_EQ(ui.questions().size(), 1);
    EXPECT_TRUE(ui.questions().first().first().contains(QStringLiteral("Der Versand wurde seitdem geändert")))
        << ui.questions().first().first().toStdString();
    EXPECT_FALSE(ui.questions().first().first().contains(QStringLiteral("anderen Versand")));
    EXPECT_EQ(receivedRecipients().size(), 4) << "skipped";

    // Another list is another matter.
    st.mailing.id = QStringLiteral("dritte");
    st.recipients.AddressFile = {dir.filePath(QStringLiteral("Andere.csv")), QStringLiteral("0th3r")};
    const qsizetype messages = ui.messages().size();
    ASSERT_EQ(run().end, SendResult::End::Finished);
    EXPECT_EQ(ui.questions().size(), 1);
    EXPECT_EQ(ui.messages().size(), messages) << "no warning";
    EXPECT_EQ(receivedRecipients().size(), 6);
}

TEST_F(LoggedRunTest, AnUnwritableLogFolderStopsTheRunBeforeTheFirstMail)
{
    fill(2);
    QFile blocker(dir.filePath(QStringLiteral("home")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    startServer({});
    try {
        run();
        FAIL() << "the run went on";
    } catch (const PostelloError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::SendLog);
        EXPECT_TRUE(ErrorSentence(e, Language::German)
                        .startsWith(QStringLiteral("Das Versandprotokoll %1 kann nicht geschrieben werden")
                                        .arg(QDir::toNativeSeparators(paths.sendLogFile()))))
            << ErrorSentence(e, Language::English).toStdString();
    }
    EXPECT_TRUE(server->messages().isEmpty());
    EXPECT_TRUE(ui.isEnabled(Control::SendBut));
}

// The disk fills up after the first mail: the second one's attempt cannot be recorded, so it
// does not go out, and the run ends there.
TEST_F(LoggedRunTest, ALogWriteThatFailsStopsTheRunBeforeTheNextMail)
{
    fill(3);
    startServer({});
    std::optional<FileSizeLimit> fullDisk;
    // 2.5 s: row 1 went out (1.5 s) and the run waits before row 2.
    ui.virtualPump().schedule(2500, [&] {
        fullDisk.emplace(static_cast<rlim_t>(QFileInfo(paths.sendLogFile()).size() + 20));
    });
    EXPECT_THROW(run(), PostelloError);
    fullDisk.reset();

    EXPECT_EQ(receivedRecipients(), QStringList{address(1)});
    EXPECT_EQ(logLines(), (QStringList{"1 attempt 1", "1 sent 1"}));
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Failed);
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
}

} // namespace
