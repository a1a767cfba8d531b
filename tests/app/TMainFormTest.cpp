// The main form's creation handler and event table, through the headless window.
#include "app/ProgramState.h"
#include "app/TMainForm.h"
#include "config/PasswordProtection.h"
#include "sending/run/SendLogLock.h"
#include "sending/run/SendRun.h"
#include "sending/run/SuppressionList.h"
#include "sending/transport/EmlFileTransport.h"
#include "sending/transport/SmtpTransport.h"
#include "window/HeadlessWindow.h"

#include "support/ProgramHarness.h"
#include "support/RecipientRows.h"
#include "recipients/RecipientTypes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MainForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ui.setEventSink(&form);
        form.Erzeugung();
    }

    QTemporaryDir m_dir;
    HeadlessWindow ui;
    ProgramState st;
    ProgramTransports transports{st, pathsIn(m_dir.path())};
    TMainForm form{ui, st, pathsIn(m_dir.path()), transports.transports()};
};

TEST_F(MainForm, CreationSetsGermanTheGridColumnsAndHeadings)
{
    EXPECT_FALSE(st.interfaceLanguage.LanguageIsEnglish);
    EXPECT_FALSE(st.MemoIsCleared);
    const QStringList headings = {"Nr.", "Anr.", "Titel", "Vorname", "Name", "E-Mail", "Anzeigename"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(ui.cell(c, 0), headings[c]);
    EXPECT_EQ(ui.rowCount(), 600);
    EXPECT_EQ(ui.gridFontStyle(4), 0);
    EXPECT_EQ(ui.gridFontStyle(5), 1);
    EXPECT_EQ(ui.gridFontStyle(6), 2);
    for (int c : {4, 5, 6})
        EXPECT_EQ(ui.gridJustStyle(c), 0);
    EXPECT_FALSE(ui.isEnabled(Control::SendBut));
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
    EXPECT_EQ(ui.chosenItem(Control::AnredeWahl), 0);
    EXPECT_TRUE(ui.isChecked(Control::chkReturnReceipt));
    EXPECT_TRUE(ui.errors().isEmpty());
}

TEST_F(MainForm, TheFlagsSwitchTheLanguage)
{
    ASSERT_TRUE(ui.click(Control::ImageBrit));
    EXPECT_TRUE(st.interfaceLanguage.LanguageIsEnglish);
    EXPECT_EQ(ui.text(Control::ImportBut), "Import addresses");
    ASSERT_TRUE(ui.click(Control::ImageDeut));
    EXPECT_FALSE(st.interfaceLanguage.LanguageIsEnglish);
    EXPECT_EQ(ui.cell(RecipientColumn::FirstName, 0), "Vorname");
}

TEST_F(MainForm, AnErrorEscapingAHandlerGoesToTheErrorBoxAndTheProgramGoesOn)
{
    // Settings cannot be saved into a folder that does not exist (the password key has a
    // folder of its own).
    ProgramPaths missing = pathsIn(m_dir.path() + QStringLiteral("/missing"));
    missing.keyFile = pathsIn(m_dir.path()).keyFile;
    TMainForm elsewhere{ui, st, missing, transports.transports()};
    ui.setEventSink(&elsewhere);
    ASSERT_TRUE(ui.click(Control::ConfigBut));
    ASSERT_TRUE(ui.click(Control::SConfigBut));
    ASSERT_EQ(ui.errors().size(), 1);
    EXPECT_TRUE(ui.errors().first().contains(QStringLiteral("Postello.ini"))) << ui.errors().first().toStdString();

    ASSERT_TRUE(ui.click(Control::ImageBrit));
    EXPECT_TRUE(st.interfaceLanguage.LanguageIsEnglish);
}

// Typing a known server's name puts its port in where the port is none the provider
// documents; saving a relay's server tells its mode, ports and limits, and a server that
// delivers only inside the organisation is named with its warning. Other servers keep the
// port typed and the plain confirmation.
struct ServerTyped
{
    const char *name;
    const char *server;
    const char *portBefore;
    const char *portAfter;
    const char *noteStart; // in the saved box after the confirmation; nullptr: none
};

void PrintTo(const ServerTyped &c, std::ostream *out) { *out << c.name; }

class MainFormServer : public MainForm, public ::testing::WithParamInterface<ServerTyped>
{};

TEST_P(MainFormServer, TypedServerTakesThePresetsPortAndIsToldOfAtSave)
{
    const ServerTyped &c = GetParam();
    ASSERT_TRUE(ui.click(Control::ConfigBut));
    ui.setChosenItem(Control::SSLTYP, 1);
    ui.type(Control::SMTPPort, QString::fromLatin1(c.portBefore));
    ui.type(Control::SMTPServer, QString::fromLatin1(c.server));
    EXPECT_EQ(ui.text(Control::SMTPPort), QString::fromLatin1(c.portAfter));
    ASSERT_TRUE(ui.click(Control::SConfigBut));
    ASSERT_FALSE(ui.messages().isEmpty());
    const QString box = ui.messages().last();
    EXPECT_TRUE(box.startsWith(QStringLiteral("Die Konfiguration ist gespeichert"))) << box.toStdString();
    if (c.noteStart)
        EXPECT_TRUE(box.contains(QStringLiteral("\n\n") + QString::fromUtf8(c.noteStart))) << box.toStdString();
    else
        EXPECT_FALSE(box.contains(QLatin1Char('\n'))) << box.toStdString();
    EXPECT_TRUE(ui.errors().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Servers, MainFormServer,
    ::testing::Values(ServerTyped{"SesFromAPortItDoesNotDocument", "email-smtp.eu-central-1.amazonaws.com", "110", "587",
                                  "Amazon SES, Region eu-central-1: Relay-Modus"},
                      ServerTyped{"SendGridKeepsItsPort2525", "smtp.sendgrid.net", "2525", "2525",
                                  "SendGrid: Relay-Modus, eine Verbindung für bis zu 5000 Mails"},
                      ServerTyped{"HighVolumeEmailWarns", "smtp-hve.office365.com", "25", "587",
                                  "Achtung: Microsoft 365 High Volume Email stellt nur an Empfänger der eigenen "
                                  "Organisation zu"},
                      ServerTyped{"MailboxGetsItsPortOnly", "smtp.office365.com", "25", "587", nullptr},
                      ServerTyped{"OwnServerKeepsThePortTyped", "mail.example.org", "465", "465", nullptr}),
    [](const ::testing::TestParamInfo<ServerTyped> &info) { return std::string(info.param.name); });

// A stored password that cannot be read is told once, when the start is over, in the
// language the interface then has; a readable one is not.
TEST(MainFormStart, AnUnreadablePasswordIsToldOnceInTheInterfaceLanguage)
{
    struct Case
    {
        const char *name;
        bool readable;
        bool english;
        const char *notice; // the message's beginning; null: no message
    };
    const Case cases[] = {
        {"German", false, false, "Das gespeicherte Passwort konnte nicht gelesen werden"},
        {"English, as postello-send --english", false, true, "The stored password could not be read"},
        {"readable", true, false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const ProgramPaths paths = pathsIn(dir.path());
        const QString stored = c.readable ? ProtectPassword(QStringLiteral("geheim"), paths.keyFile)
                                          : ProtectPassword(QStringLiteral("geheim"), dir.filePath(QStringLiteral("lost.key")));
        QFile ini(paths.configFile);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Smtp0]\nServerPassword=" + stored.toUtf8() + "\n");
        ini.close();

        HeadlessWindow ui;
        ProgramState st;
        ProgramTransports transports{st, paths};
        TMainForm form{ui, st, paths, transports.transports()};
        ui.setEventSink(&form);
        form.Erzeugung();
        EXPECT_TRUE(ui.messages().isEmpty()) << "nothing before the window is shown";
        if (c.english) {
            ASSERT_TRUE(ui.click(Control::ImageBrit));
        }
        form.started();

        if (c.notice) {
            ASSERT_EQ(ui.messages().size(), 1);
            EXPECT_TRUE(ui.messages().first().startsWith(QString::fromUtf8(c.notice))) << ui.messages().first().toStdString();
        } else {
            EXPECT_TRUE(ui.messages().isEmpty());
        }
        EXPECT_TRUE(ui.errors().isEmpty());
    }
}

// The user closes the main window while a run is under way: the mail under way (here still
// composing, before its delivery) goes out, no further mail starts, and the run ends as
// stopped, so the program can end.
TEST_F(MainForm, ClosingTheWindowDuringASendRunActsAsStop)
{
    QTemporaryDir out;
    EmlFileTransport written(out.path());
    TMainForm running{ui, st, pathsIn(m_dir.path()), MailTransports{&written, &written}};
    ui.setEventSink(&running);
    for (int r = 1; r <= 3; ++r)
        putRecipient(ui, st.recipients, r,
                     recipientOf({}, {}, QStringLiteral("Vor%1").arg(r), QStringLiteral("Nach%1").arg(r),
                                 QStringLiteral("empfaenger%1@example.org").arg(r)));
    ui.type(Control::VonEd, QStringLiteral("1"));
    ui.type(Control::BisED, QStringLiteral("3"));
    ui.setText(Control::SenderAdr, QStringLiteral("absender@example.org"));
    ui.type(Control::edtSubject, QStringLiteral("Einladung"));
    ui.setEnabled(Control::SendBut, true);
    // 300 ms lie inside the first mail's 500 ms before its delivery.
    ui.virtualPump().schedule(300, [&] { ui.closeWindow(Control::MainForm); });

    ASSERT_TRUE(ui.click(Control::SendBut));

    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("00001.eml")});
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Stopped);
    EXPECT_FALSE(ui.isVisible(Control::MainForm));
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
    EXPECT_FALSE(st.run.SendRunActive);
    EXPECT_TRUE(ui.errors().isEmpty());

    // Without a run, closing only ends the program; the next run is not stopped by it.
    st.run.StopRequested = false;
    ui.closeWindow(Control::MainForm);
    EXPECT_FALSE(st.run.StopRequested);
    ui.setEventSink(&form);
}

// While another run (postello-send, say) holds the send log's lock, Send sends nothing and a
// message box names the lock; once that run has ended, Send sends.
TEST_F(MainForm, SendWaitsForAnotherRunOnTheSameSendLog)
{
    QTemporaryDir out;
    EmlFileTransport written(out.path());
    ui.setEventSink(nullptr);
    TMainForm running{ui, st, pathsIn(m_dir.path()), MailTransports{&written, &written}};
    ui.setEventSink(&running);
    for (int r = 1; r <= 2; ++r)
        putRecipient(ui, st.recipients, r,
                     recipientOf({}, {}, QStringLiteral("Vor%1").arg(r), QStringLiteral("Nach%1").arg(r),
                                 QStringLiteral("empfaenger%1@example.org").arg(r)));
    ui.type(Control::VonEd, QStringLiteral("1"));
    ui.type(Control::BisED, QStringLiteral("2"));
    ui.setText(Control::SenderAdr, QStringLiteral("absender@example.org"));
    ui.type(Control::edtSubject, QStringLiteral("Einladung"));
    ui.setChosenItem(Control::SSLTYP, 1);
    ui.type(Control::Pause, QStringLiteral("0"));
    ui.setEnabled(Control::SendBut, true);
    const QString log = pathsIn(m_dir.path()).sendLogFile();
    auto other = std::make_unique<SendLogLock>(log);
    ASSERT_TRUE(other->tryLock());
    const qsizetype messagesBefore = ui.messages().size();

    ASSERT_TRUE(ui.click(Control::SendBut));

    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    ASSERT_EQ(ui.messages().size(), messagesBefore + 1);
    EXPECT_TRUE(ui.messages().last().contains(QDir::toNativeSeparators(log + QStringLiteral(".lock"))))
        << ui.messages().last().toStdString();
    EXPECT_TRUE(ui.isEnabled(Control::SendBut));
    EXPECT_FALSE(st.run.SendRunActive);

    other.reset();
    ASSERT_TRUE(ui.click(Control::SendBut));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2);
    // The run's lock is gone with the run.
    EXPECT_FALSE(QFile::exists(log + QStringLiteral(".lock")));
    EXPECT_TRUE(ui.errors().isEmpty());
    ui.setEventSink(&form);
}

// A failed mail: the error window gives the row and its reason in the interface language,
// and a message box at the end of the run says what to do.
TEST_F(MainForm, AFailedRunListsTheReasonAndSaysWhatToDo)
{
    const struct
    {
        bool english;
        const char *reason;
        const char *box;
    } cases[] = {
        {false, "  Grund: ", "Die Mail an Zeile 2 ging nicht hinaus:\n"},
        {true, "  Reason: ", "The mail to row 2 did not go out:\n"},
    };
    for (const auto &c : cases) {
        QTemporaryDir out;
        const QString missing = out.filePath(QStringLiteral("fehlt"));
        EmlFileTransport unwritable(missing);
        ui.setEventSink(nullptr);
        TMainForm running{ui, st, pathsIn(m_dir.path()), MailTransports{&unwritable, &unwritable}};
        ui.setEventSink(&running);
        ASSERT_TRUE(ui.click(c.english ? Control::ImageBrit : Control::ImageDeut));
        ui.setRowCount(4);
        for (int r = 1; r <= 3; ++r)
            putRecipient(ui, st.recipients, r,
                         recipientOf(QString(), QString(), QStringLiteral("Vor%1").arg(r), QStringLiteral("Nach%1").arg(r),
                                     QStringLiteral("empfaenger%1@example.org").arg(r)));
        ui.type(Control::VonEd, QStringLiteral("2"));
        ui.type(Control::BisED, QStringLiteral("3"));
        ui.setText(Control::SenderAdr, QStringLiteral("absender@example.org"));
        ui.type(Control::edtSubject, QStringLiteral("Einladung"));
        ui.setEnabled(Control::SendBut, true);
        const qsizetype messagesBefore = ui.messages().size();

        ASSERT_TRUE(ui.click(Control::SendBut));

        const QStringList listed = ui.memoLines(Control::FehlForm_Memo1);
        ASSERT_GE(listed.size(), 2);
        EXPECT_EQ(listed[0], QStringLiteral("Vor2 Nach2 empfaenger2@example.org"));
        const QString file = QDir::toNativeSeparators(QDir(missing).filePath(QStringLiteral("00002.eml")));
        EXPECT_TRUE(listed[1].startsWith(QString::fromUtf8(c.reason) + file)) << listed[1].toStdString();
        ASSERT_EQ(ui.messages().size(), messagesBefore + 1);
        const QString box = ui.messages().last();
        EXPECT_TRUE(box.startsWith(QString::fromUtf8(c.box) + file)) << box.toStdString();
        EXPECT_TRUE(ui.errors().isEmpty());
        ui.setEventSink(&form);
    }
}

// After a run every row of its range shows what the run did with it, in the list and in the
// grid (sent, failed with the reason, left out, not reached), while the Sending window told
// "n von N"; the states follow their recipients through a sort and the language, and the next
// import starts without them.
TEST_F(MainForm, AfterARunEachRowShowsItsState)
{
    QTemporaryDir out;
    EmlFileTransport written(out.path());
    TMainForm running{ui, st, pathsIn(m_dir.path()), MailTransports{&written, &written}};
    ui.setEventSink(&running);
    // Stop after the mail to row 4; what `Status` says while each mail goes out.
    struct StopAfterRow4 : SendObserver
    {
        HeadlessWindow &ui;
        QStringList positions;
        explicit StopAfterRow4(HeadlessWindow &w) : ui(w) {}
        void mailSent(int, int, const Recipient &r) override
        {
            positions << ui.text(Control::Status);
            if (r.row == 4)
                ui.click(Control::StopBut);
        }
    } stopper(ui);
    running.setSendObserver(&stopper);
    for (int r = 1; r <= 7; ++r)
        putRecipient(ui, st.recipients, r,
                     recipientOf({}, {}, QStringLiteral("Vor%1").arg(r), QStringLiteral("Nach%1").arg(r),
                                 r == 2 ? QStringLiteral("vor2(at)example.org")
                                        : QStringLiteral("empfaenger%1@example.org").arg(r)));
    st.recipients.RecipientCount = 7;
    SuppressionList::add(DefaultSuppressionFile(pathsIn(m_dir.path()).sendLogFolder),
                         QStringLiteral("empfaenger3@example.org"));
    ui.type(Control::VonEd, QStringLiteral("1"));
    ui.type(Control::BisED, QStringLiteral("6"));
    ui.setChecked(Control::chkKeepGoing, true);
    ASSERT_TRUE(ui.click(Control::chkKeepGoing));
    ui.setText(Control::SenderAdr, QStringLiteral("absender@example.org"));
    ui.type(Control::edtSubject, QStringLiteral("Einladung"));
    ui.setEnabled(Control::SendBut, true);

    ASSERT_TRUE(ui.click(Control::SendBut));
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Stopped);
    EXPECT_EQ(stopper.positions, QStringList({"1 von 6", "4 von 6"}));

    const QString failure =
        QStringLiteral("Nicht gesendet: Das E-Mail-Feld von Zeile 2 enthält keine gültige Mailadresse (\"vor2(at)example.org\").");
    const struct
    {
        RowState state;
        QString tip;
    } expected[] = {
        {RowState::Sent, QStringLiteral("Gesendet")},
        {RowState::Failed, failure},
        {RowState::Suppressed, QStringLiteral("Übersprungen: auf der Sperrliste")},
        {RowState::Sent, QStringLiteral("Gesendet")},
        {RowState::Left, QStringLiteral("Offen: der Lauf kam nicht bis hierher")},
        {RowState::Left, QStringLiteral("Offen: der Lauf kam nicht bis hierher")},
        {RowState::None, QString()}, // outside the range
    };
    for (int r = 1; r <= 7; ++r) {
        EXPECT_EQ(st.recipients.list.stateAt(r), expected[r - 1].state) << r;
        EXPECT_EQ(ui.rowState(r), expected[r - 1].state) << r;
        EXPECT_EQ(ui.rowToolTip(r), expected[r - 1].tip) << r;
    }

    // English: the same states in its words (the reason stays as the run gave it).
    ASSERT_TRUE(ui.click(Control::ImageBrit));
    EXPECT_EQ(ui.rowToolTip(1), QStringLiteral("Sent"));
    EXPECT_EQ(ui.rowToolTip(5), QStringLiteral("Left: the run did not get this far"));
    ASSERT_TRUE(ui.click(Control::ImageDeut));

    // Two clicks on the last name's heading sort descending: row 1 takes Nach7, row 6 Nach2.
    for (int click = 0; click < 2; ++click)
        ui.gridMouseUp(MouseButton::Left, 200, 5);
    ASSERT_EQ(ui.cell(RecipientColumn::LastName, 6), QStringLiteral("Nach2"));
    EXPECT_EQ(ui.rowState(1), RowState::None);
    EXPECT_EQ(ui.rowState(6), RowState::Failed);
    EXPECT_EQ(ui.rowToolTip(6), failure);
    EXPECT_EQ(ui.rowState(7), RowState::Sent);

    // The next import: a new list without states.
    QFile list(out.filePath(QStringLiteral("neu.csv")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(";Hans;Meier;;hm@example.de\n;Sabine;Schulz;;s@example.de\n");
    list.close();
    (void)ImportFile(ui, st.recipients, Language::German, QStringLiteral(POSTELLO_TEST_DATA "/recipients/Vornamen.csv"),
                     list.fileName());
    ASSERT_EQ(st.recipients.RecipientCount, 2);
    for (int r = 1; r <= 7; ++r) {
        EXPECT_EQ(ui.rowState(r), RowState::None) << r;
        EXPECT_EQ(ui.rowToolTip(r), QString()) << r;
    }
    EXPECT_EQ(st.recipients.list.stateAt(1), RowState::None);
    ui.setEventSink(&form);
}

// A second run over rows the send log shows sent, told to leave them out: they show as skipped,
// and the row it sent as sent.
TEST_F(MainForm, RowsLeftOutAsSentBeforeShowAsSkipped)
{
    QTemporaryDir out;
    EmlFileTransport written(out.path());
    TMainForm running{ui, st, pathsIn(m_dir.path()), MailTransports{&written, &written}};
    ui.setEventSink(&running);
    // The send log knows a list by its file.
    QFile list(out.filePath(QStringLiteral("liste.csv")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(";Hans;Meier;;hm@example.de\n;Sabine;Schulz;;s@example.de\n;Klaus;Weber;;kw@example.de\n");
    list.close();
    (void)ImportFile(ui, st.recipients, Language::German, QStringLiteral(POSTELLO_TEST_DATA "/recipients/Vornamen.csv"),
                     list.fileName());
    ASSERT_EQ(st.recipients.RecipientCount, 3);
    ui.type(Control::VonEd, QStringLiteral("1"));
    ui.type(Control::BisED, QStringLiteral("2"));
    ui.setText(Control::SenderAdr, QStringLiteral("absender@example.org"));
    ui.type(Control::edtSubject, QStringLiteral("Einladung"));
    ui.setEnabled(Control::SendBut, true);
    ASSERT_TRUE(ui.click(Control::SendBut));
    ASSERT_EQ(ui.rowState(2), RowState::Sent);
    EXPECT_EQ(ui.rowState(3), RowState::None);

    ui.type(Control::BisED, QStringLiteral("3"));
    ui.queueAnswer(Answer::Yes); // leave out the rows sent before
    ASSERT_TRUE(ui.click(Control::SendBut));
    ASSERT_EQ(ui.questions().size(), 1);
    for (int r : {1, 2}) {
        EXPECT_EQ(ui.rowState(r), RowState::Skipped) << r;
        EXPECT_EQ(ui.rowToolTip(r), QStringLiteral("Übersprungen: schon früher gesendet")) << r;
    }
    EXPECT_EQ(ui.rowState(3), RowState::Sent);
    EXPECT_EQ(st.recipients.list.stateAt(3), RowState::Sent);
    ui.setEventSink(&form);
}

} // namespace
