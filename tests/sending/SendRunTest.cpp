#include "support/ProgramHarness.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"
#include "support/TestCertificates.h"
#include "support/PythonMailParser.h"

#include "app/ProgramState.h"
#include "platform/mail/MailErrors.h"
#include "platform/mail/MailMessage.h"
#include "platform/mapi/SimpleMapi.h"
#include "recipients/RecipientTypes.h"
#include "sending/MapiDispatch.h"
#include "platform/system/Error.h"
#include "sending/SendRun.h"
#include "sending/SmtpDispatch.h"
#include "window/HeadlessWindow.h"
#include "recipients/RecipientTypes.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString address(int row) { return QStringLiteral("empfaenger%1@example.org").arg(row); }

// A headless window holding `rows` recipients, sending with the program's own client to
// the local test server on port 25 (the plain session).
class SendRunTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }

    void fill(int rows)
    {
        ui.setRowCount(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            ui.setCell(RecipientColumn::Number, r, QString::number(r));
            ui.setCell(RecipientColumn::Salutation, r, r % 2 ? QStringLiteral("Herr") : QStringLiteral("Frau"));
            ui.setCell(RecipientColumn::FirstName, r, QStringLiteral("Vor%1").arg(r));
            ui.setCell(RecipientColumn::LastName, r, QStringLiteral("Nach%1").arg(r));
            ui.setCell(RecipientColumn::Email, r, address(r));
        }
        ui.setText(Control::VonEd, QStringLiteral("1"));
        ui.setText(Control::BisED, QString::number(rows));
        ui.setText(Control::edtSubject, QStringLiteral("Einladung"));
        ui.setText(Control::SenderAdr, QStringLiteral("absender@example.org"));
        ui.setChosenItem(Control::SSLTYP, 1);
        ui.setEnabled(Control::SendBut, true);
        st.MaleCode = QStringLiteral("Herr");
        st.FemaleCode = QStringLiteral("Frau");
        st.smtpSettings.ServerName = QStringLiteral("127.0.0.1");
        st.smtpSettings.ServerPort = 25;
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
    // 2 s after every mail, pumped and blocked, and no extra pause at "0".
    EXPECT_EQ(ui.virtualPump().sleptMs(), 3000u);

    const QJsonObject first = PythonMailParser::parseFile(server->messages().at(0).path);
    EXPECT_EQ(PythonMailParser::header(first, "Subject"), "Einladung");
    EXPECT_EQ(PythonMailParser::header(first, "To"), address(1));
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
    EXPECT_EQ(ui.memoLines(Control::FehlForm_Memo1), QStringList{QStringLiteral("Vor3 Nach3 ") + address(3)});
    EXPECT_TRUE(ui.isVisible(Control::FehlForm));
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Failed);
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
    EXPECT_EQ(ui.selectedRow(), 3);
    // One diagnostic line naming the error's type and carrying the server's reply.
    EXPECT_EQ(QString::fromStdString(diagnostic).count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(diagnostic.rfind(MailError::SmtpReply.toStdString() + ": ", 0) == 0) << diagnostic;
    EXPECT_NE(diagnostic.find("Mailbox unavailable"), std::string::npos) << diagnostic;
}

TEST_F(SendRunTest, EmptyCellsStillGiveBlankSeparatedErrorLine)
{
    fill(1);
    ui.setCell(RecipientColumn::FirstName, 1, QString());
    ui.setCell(RecipientColumn::Email, 1, QStringLiteral("bad\r\nRCPT TO:<x@example.org>"));
    startServer();
    testing::internal::CaptureStdout();
    SendAll(ui, st);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(server->messages().isEmpty());
    EXPECT_EQ(ui.memoLines(Control::FehlForm_Memo1),
              QStringList{QStringLiteral(" Nach1 bad\r\nRCPT TO:<x@example.org>")});
}

TEST_F(SendRunTest, StopDuringAMiddleMailEndsAfterThatMail)
{
    fill(3);
    startServer();
    // Row 1 takes 3.5 s of waits; 4 s lies inside the dispatch of row 2.
    ui.virtualPump().schedule(4000, [&] { Anhalten(ui, st); });
    SendAll(ui, st);

    EXPECT_EQ(receivedRecipients(), (QStringList{address(1), address(2)}));
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Stopped);
    EXPECT_EQ(ui.progressPosition(Control::Gauge), 2);
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
    EXPECT_TRUE(st.StopRequested);
}

TEST_F(SendRunTest, StopDuringTheLastMailChangesNothing)
{
    fill(2);
    startServer();
    ui.virtualPump().schedule(4000, [&] { Anhalten(ui, st); });
    SendAll(ui, st);
    EXPECT_EQ(receivedRecipients().size(), 2);
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Finished);
}

TEST_F(SendRunTest, StopEndsALongPauseAtItsFirstPass)
{
    fill(3);
    ui.setText(Control::Pause, QStringLiteral("100"));
    startServer();
    ui.virtualPump().schedule(4000, [&] { Anhalten(ui, st); });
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
    ui.setText(Control::Pause, QString::fromLatin1(GetParam().first));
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
    ui.setText(Control::VonEd, QString());
    ui.setText(Control::BisED, QString());
    startServer();
    SendAll(ui, st);
    EXPECT_EQ(receivedRecipients().size(), 3);
}

TEST_F(SendRunTest, TheRowsOnMultiplesOfFiveBecomeTheTopRow)
{
    fill(7);
    ui.setText(Control::VonEd, QStringLiteral("4"));
    ui.setText(Control::BisED, QStringLiteral("6"));
    startServer();
    SendAll(ui, st);
    EXPECT_EQ(receivedRecipients(), (QStringList{address(4), address(5), address(6)}));
    EXPECT_EQ(ui.topRow(), 5);
}

TEST_F(SendRunTest, FirstRowOneBelowTheLastSendsNothingAndFinishes)
{
    fill(3);
    ui.setText(Control::VonEd, QStringLiteral("3"));
    ui.setText(Control::BisED, QStringLiteral("2"));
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
    ui.setText(Control::VonEd, QStringLiteral("3"));
    ui.setText(Control::BisED, QStringLiteral("1"));
    try {
        SendAll(ui, st);
        FAIL() << "no range error";
    } catch (const PostelloError &e) {
        EXPECT_EQ(e.typeName(), ErrorType::Range);
        EXPECT_TRUE(e.message().contains(QStringLiteral("(1)"))) << e.message().toStdString();
    }
    EXPECT_EQ(ui.memoLineCount(Control::FehlForm_Memo1), 0);
    EXPECT_EQ(ui.text(Control::Sendlab), QStringLiteral("Sending Mail"));
    // The run is over: nothing stays locked and Stop has nothing to stop.
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
    EXPECT_TRUE(ui.isEnabled(Control::SendBut));
    EXPECT_TRUE(ui.isEnabled(Control::ImportBut));
    EXPECT_FALSE(st.SendRunActive);
}

TEST_F(SendRunTest, ABadPauseEndsTheRunAfterTheMailJustSent)
{
    fill(3);
    ui.setText(Control::Pause, QStringLiteral("5 s"));
    startServer();
    EXPECT_THROW(SendAll(ui, st), PostelloError);
    EXPECT_EQ(receivedRecipients(), QStringList{address(1)});
    EXPECT_EQ(ui.text(Control::Sendlab), DispatchText::Sent);
    EXPECT_EQ(ui.progressPosition(Control::Gauge), 1);
    EXPECT_TRUE(ui.isEnabled(Control::SendBut));
}

TEST_F(SendRunTest, AnEmptySubjectStopsBeforeAnythingButEmptiesTheErrorList)
{
    for (bool english : {false, true}) {
        HeadlessWindow w;
        ProgramState s;
        s.LanguageIsEnglish = english;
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
    st.LanguageIsEnglish = c.english;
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
    ui.setCell(RecipientColumn::Email, 2, QString::fromUtf8(c.field));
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
    SendAll(ui, SendRunContext{st.language(), st, st, chosen});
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
    EXPECT_EQ(ui.memoLines(Control::FehlForm_Memo1), QStringList{QStringLiteral("Vor2 Nach2 ") + QString::fromUtf8(c.field)});
    EXPECT_EQ(out.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(out.startsWith(MailError::Recipient + QStringLiteral(": "))) << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8(c.said))) << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RowAddressTest,
    testing::Values(RowAddressCase{"NoAddressOverSmtp", "", RowAddressCase::Mailer::Smtp, "Row 2 has no e-mail address"},
                    RowAddressCase{"TwoAddressesOverSmtp", "hans@example.de, other@example.com",
                                   RowAddressCase::Mailer::Smtp, "e-mail field of row 2 holds several addresses"},
                    RowAddressCase{"NoAddressThroughTheSystem", "", RowAddressCase::Mailer::System,
                                   "Row 2 has no e-mail address"},
                    RowAddressCase{"TwoAddressesThroughTheSystem", "hans@example.de, other@example.com",
                                   RowAddressCase::Mailer::System, "e-mail field of row 2 holds several addresses"},
                    RowAddressCase{"BlanksInADryRun", "   ", RowAddressCase::Mailer::DryRun,
                                   "Row 2 has no e-mail address"}),
    [](const auto &info) { return std::string(info.param.name); });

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
                          && !ui.isEnabled(Control::SSLTYP) && st.SendRunActive;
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
    EXPECT_EQ(ui.memoLines(Control::FehlForm_Memo1), QStringList{QStringLiteral("Vor1 Nach1 ") + address(1)});
}

TEST_F(SendRunTest, DryRunComposesEveryMailAndSendsNone)
{
    fill(2);
    ui.setChosenItem(Control::AnredeWahl, 1);
    QTemporaryDir folder;
    EmlFileTransport dryRun(folder.path());
    ProgramTransports transports(st, {});
    transports.replaceSmtp(dryRun);
    SendAll(ui, SendRunContext{st.language(), st, st, transports.transports()});
    QStringList seen;
    for (int row : {1, 2}) {
        const QJsonObject mail = PythonMailParser::parseFile(folder.filePath(QStringLiteral("0000%1.eml").arg(row)));
        seen << QString::number(row) + QLatin1Char(' ') + mail["text"].toString().section(QLatin1Char('\n'), 0, 0).trimmed();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1 Sehr geehrter Herr Nach1,"), QStringLiteral("2 Sehr geehrte Frau Nach2,")}));
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Finished);
}

} // namespace
