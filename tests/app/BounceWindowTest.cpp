// "Rückläufer abholen" in the window, between real servers: a mailing of ten goes out through
// aiosmtpd from the main form, the reports of three dead addresses (and a delay, a report about
// no row) lie in the sender's Dovecot inbox; the button marks the three rows bounced in the
// send log and the grid and asks before anything goes on the suppression list. A run's end
// fetches by itself after the wait the settings name, on the window's clock.
#include "app/ProgramState.h"
#include "app/TMainForm.h"
#include "sending/compose/MailingFile.h"
#include "sending/run/SendLog.h"
#include "sending/run/SuppressionList.h"
#include "window/HeadlessWindow.h"
#include "window/Texts.h"

#include "platform/oauth/BrowserSignIn.h"
#include "support/DeliveryReports.h"
#include "support/ImapTestServer.h"
#include "support/OAuthTestServer.h"
#include "support/ScriptedImapServer.h"
#include "support/ProgramHarness.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString Sender = QStringLiteral("absender@example.org");
const QList<int> DeadRows = {2, 5, 9};

QByteArray dsn(const QString &recipient, const QString &messageId, const char *action, const char *status,
               const char *diagnostic)
{
    return deliveryReport(Sender, recipient, messageId, action, status, diagnostic);
}

QStringList linesOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (!line.isEmpty())
            lines.append(QString::fromUtf8(line));
    }
    return lines;
}

class BounceWindowTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        writeSettings();
        ui.setEventSink(&form);
        form.Erzeugung();
        fillLocalRun(ui, st, 10);
        SmtpSettings &smtp = st.config.smtpSettings;
        smtp.ServerPort = smtp_.port();
        smtp.Security = static_cast<int>(SecurityChoice::Plain);
        smtp.Absender = Sender;
        // The mailbox's login; no login for the test's SMTP server.
        smtp.ServerUser = QStringLiteral("anna");
        smtp.ServerPassword = QStringLiteral("geheim");
    }

    void TearDown() override { ui.setEventSink(nullptr); }

    // The plain IMAP port on this machine itself: the password may go there without TLS.
    void writeSettings(const QString &more = {}) const
    {
        QFile f(paths.configFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[Smtp0]\r\nImapServer=127.0.0.1\r\nImapPort=%1\r\nImapSecurity=2\r\n%2")
                    .arg(imap.plainPort())
                    .arg(more)
                    .toUtf8());
    }

    // The Message-ID of each row's mail, by its address.
    QHash<QString, QString> messageIds() const
    {
        QHash<QString, QString> ids;
        for (const ReceivedMail &mail : smtp_.messages())
            ids.insert(mail.rcptTos.value(0), messageIdOf(mail.raw));
        return ids;
    }

    // The reports the mailbox gets for the ten: three dead, one delayed, one about no row.
    void deliverReports() const
    {
        const QHash<QString, QString> ids = messageIds();
        for (const int row : DeadRows)
            imap.deliver(dsn(rowAddress(row), ids.value(rowAddress(row)), "failed", "5.1.1",
                             "550 5.1.1 <user>: Recipient address rejected: User unknown"));
        imap.deliver(dsn(rowAddress(4), ids.value(rowAddress(4)), "delayed", "4.2.2", "452 4.2.2 Mailbox full"));
        imap.deliver(dsn(QStringLiteral("fremd@example.net"), QStringLiteral("unknown.1@elsewhere"), "failed", "5.1.1",
                         "550 5.1.1 no such user"));
    }

    QStringList bouncedInLog() const
    {
        QStringList rows;
        for (const SendLogLine &line : SendLog::read(paths.sendLogFile())) {
            if (line.outcome == SendOutcome::Bounced)
                rows.append(line.address);
        }
        rows.sort();
        return rows;
    }

    static QStringList deadAddresses()
    {
        QStringList dead;
        for (const int row : DeadRows)
            dead.append(rowAddress(row));
        return dead;
    }

    QStringList suppressed() const
    {
        QStringList listed;
        for (const QString &line : linesOf(suppressionFile()))
            listed.append(line.left(line.indexOf(u' ')));
        listed.sort();
        return listed;
    }

    QString suppressionFile() const { return DefaultSuppressionFile(paths.sendLogFolder); }

    void sendTen()
    {
        ASSERT_TRUE(ui.click(Control::SendBut));
        ASSERT_EQ(smtp_.messages().size(), 10) << ui.messages().join(u'\n').toStdString();
    }

    const BounceTexts &says = textsFor(Language::German).bounces;
    QTemporaryDir dir;
    ProgramPaths paths = [this] {
        ProgramPaths in = pathsIn(dir.path());
        in.keptMailing = in.executableDir + QStringLiteral("Aktuell.mailing");
        return in;
    }();
    SmtpTestServer smtp_;
    ImapTestServer imap;
    HeadlessWindow ui;
    ProgramState st;
    ProgramTransports transports{st, paths};
    TMainForm form{ui, st, paths, transports.transports()};
};

// "No" leaves the suppression list alone; the rows are bounced in the log and the grid all
// the same, and the question named each address with its reason.
TEST_F(BounceWindowTest, TheButtonMarksTheBouncedRowsAndNoSuppressesNothing)
{
    sendTen();
    deliverReports();
    const qsizetype questionsBefore = ui.questions().size();
    ui.queueAnswer(Answer::No);

    ASSERT_TRUE(ui.click(Control::BounceBut));

    ASSERT_EQ(ui.questions().size(), questionsBefore + 1) << ui.messages().join(u'\n').toStdString();
    const QStringList &question = ui.questions().last();
    const QString server = QStringLiteral("127.0.0.1:%1").arg(imap.plainPort());
    EXPECT_TRUE(question[0].startsWith(says.windowSummary.arg(server).arg(10).arg(3).arg(1).arg(1)))
        << question[0].toStdString();
    for (const int row : DeadRows)
        EXPECT_TRUE(question[0].contains(rowAddress(row) + QStringLiteral(" – 550 5.1.1"))) << row;
    EXPECT_FALSE(question[0].contains(rowAddress(4) + QStringLiteral(" –")));
    EXPECT_FALSE(question[0].contains(QStringLiteral("fremd@example.net")));
    EXPECT_EQ(question.mid(1), (QStringList{says.suppressYes, says.suppressNo, says.suppressCancel}));
    EXPECT_FALSE(QFile::exists(suppressionFile()));
    EXPECT_EQ(bouncedInLog(), deadAddresses());
    for (int row = 1; row <= 10; ++row) {
        if (DeadRows.contains(row)) {
            EXPECT_EQ(ui.rowState(row), RowState::Bounced) << row;
            EXPECT_TRUE(ui.rowToolTip(row).startsWith(QStringLiteral("Zurückgekommen: 550 5.1.1"))) << row;
        } else {
            EXPECT_EQ(ui.rowState(row), RowState::Sent) << row;
        }
    }
    EXPECT_EQ(ui.text(Control::Status), says.statusLine.arg(10).arg(3).arg(1));
    // In English the same state in its words, the reason as the server gave it.
    ASSERT_TRUE(ui.click(Control::ImageBrit));
    EXPECT_TRUE(ui.rowToolTip(2).startsWith(QStringLiteral("Bounced: 550 5.1.1 <user>"))) << ui.rowToolTip(2).toStdString();
    EXPECT_EQ(ui.text(Control::BounceBut), QStringLiteral("Fetch bounces"));
    ASSERT_TRUE(ui.click(Control::ImageDeut));
    EXPECT_TRUE(ui.isEnabled(Control::BounceBut));
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
}

// "Yes" puts exactly the three on the list, with the day and the reason; fetching again marks
// nothing twice. postello-check then names the three rows as bounced and suppressed.
TEST_F(BounceWindowTest, YesSuppressesExactlyTheBouncedAndPostelloCheckShowsThem)
{
    sendTen();
    deliverReports();
    ui.queueAnswer(Answer::Yes);
    ASSERT_TRUE(ui.click(Control::BounceBut));

    EXPECT_EQ(suppressed(), deadAddresses());
    for (const QString &line : linesOf(suppressionFile()))
        EXPECT_TRUE(line.contains(QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" bounced: 550 5.1.1")))
            << line.toStdString();
    EXPECT_EQ(ui.messages().last(),
              says.suppressedWindow.arg(3).arg(QDir::toNativeSeparators(suppressionFile())));

    ui.queueAnswer(Answer::No);
    ASSERT_TRUE(ui.click(Control::BounceBut));
    EXPECT_EQ(bouncedInLog(), deadAddresses()); // marked once

    // The list as a file, checked against the window's send log and suppression list.
    const QString list = dir.filePath(QStringLiteral("liste.csv"));
    {
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QStringList names = {"Anna", "Bernd", "Carla", "Dora", "Emil", "Frieda", "Gustav", "Hanna", "Ingo", "Jana"};
        for (int row = 1; row <= 10; ++row)
            f.write(QStringLiteral(";%1;Muster;;%2\r\n").arg(names[row - 1], rowAddress(row)).toUtf8());
    }
    QProcess check;
    check.start(QStringLiteral(POSTELLO_OUTPUT_DIR "/postello-check"),
                {QStringLiteral("--send-log"), paths.sendLogFile(), QStringLiteral("--suppress"), suppressionFile(), list});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0);
    const QString err = QString::fromUtf8(check.readAllStandardError());
    QStringList bounced;
    QStringList suppressedRows;
    for (const QString &line : err.split(u'\n')) {
        if (line.startsWith(QStringLiteral("bounced: ")))
            bounced.append(line);
        else if (line.startsWith(QStringLiteral("suppressed: ")))
            suppressedRows.append(line);
    }
    ASSERT_EQ(bounced.size(), 3) << err.toStdString();
    for (qsizetype i = 0; i < bounced.size(); ++i) {
        const int row = DeadRows[i];
        EXPECT_TRUE(bounced[i].startsWith(QStringLiteral("bounced: %1 %2 550 5.1.1").arg(row).arg(rowAddress(row))))
            << bounced[i].toStdString();
        EXPECT_EQ(suppressedRows.value(i), QStringLiteral("suppressed: %1 %2").arg(row).arg(rowAddress(row)));
    }

    // The same list imported into the window: its bounced rows show it at once.
    ASSERT_TRUE(QFile::copy(QStringLiteral(POSTELLO_SOURCE_DIR "/data/Vornamen.csv"), paths.firstNamesFile()));
    ui.queueDialogAnswer(Dialog::OpenDialog1, list);
    ASSERT_TRUE(ui.click(Control::ImportBut));
    ASSERT_EQ(st.recipients.list.size(), 10) << ui.memoLines(Control::FehlForm_Memo1).join(u'\n').toStdString();
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(ui.rowState(row), DeadRows.contains(row) ? RowState::Bounced : RowState::None) << row;
        if (DeadRows.contains(row)) {
            EXPECT_TRUE(ui.rowToolTip(row).startsWith(QStringLiteral("Zurückgekommen: 550 5.1.1"))) << row;
        }
    }
}

// A mailbox that cannot be read: the message names the server and its reply, and nothing
// changes; an OAuth login without a sign-in says that none is stored.
TEST_F(BounceWindowTest, AMailboxThatCannotBeReadIsSaidWithTheServerAndItsReply)
{
    sendTen();
    deliverReports();
    st.config.smtpSettings.ServerPassword = QStringLiteral("falsch");
    ASSERT_TRUE(ui.click(Control::BounceBut));
    const QString server = QStringLiteral("127.0.0.1:%1").arg(imap.plainPort());
    ASSERT_FALSE(ui.messages().isEmpty());
    const QString said = ui.messages().last();
    EXPECT_TRUE(said.startsWith(says.fetchFailed.arg(server, QString()))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("LOGIN"))) << said.toStdString();
    EXPECT_TRUE(said.contains(says.serverReply.arg(QString()))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("AUTHENTICATIONFAILED"), Qt::CaseInsensitive)) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("falsch")));
    EXPECT_TRUE(bouncedInLog().isEmpty());
    EXPECT_EQ(ui.rowState(2), RowState::Sent);

    // OAuth as the login type, but no sign-in (the settings' tables test the other refusals).
    st.config.smtpSettings.SMTPAuthenticationType = static_cast<int>(LoginType::OAuth);
    ASSERT_TRUE(ui.click(Control::BounceBut));
    EXPECT_EQ(ui.messages().last(), says.fetchFailed.arg(server, textsFor(Language::German).errors.noStoredSignIn.str()));
    EXPECT_TRUE(bouncedInLog().isEmpty());
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
}

// After the wait of the settings the run's end fetches the reports of this run's mails by
// itself, counting down meanwhile on the window's clock; then the same question, which also
// counts the copies the run kept in "Sent".
TEST_F(BounceWindowTest, TheRunsEndFetchesAfterTheWaitTheSettingsName)
{
    st.config.smtpSettings.BounceWaitMinutes = 2; // as the mailbox dialog saves it
    st.config.smtpSettings.SentCopy = true;       // ... with a copy of each mail in "Sent"
    QString countdown;
    bool stopUsable = false;
    bool sendLocked = false;
    std::optional<MailingState> keptDuringRun;
    std::optional<MailingState> keptWhileWaiting;
    form.started(); // the kept mailing follows the window from here on
    // The reports come in while the run's end waits.
    ui.virtualPump().onEveryPass([&] {
        if (!keptDuringRun && QFile::exists(paths.keptMailing))
            keptDuringRun = readMailingFile(paths.keptMailing, Language::German).state;
        if (countdown.isEmpty() && ui.text(Control::Sendlab).startsWith(says.waitingToFetch.arg(QString()))) {
            countdown = ui.text(Control::Sendlab);
            stopUsable = ui.isEnabled(Control::StopBut);
            sendLocked = !ui.isEnabled(Control::SendBut) && !ui.isEnabled(Control::BounceBut);
            // A program killed now leaves no unfinished run for the next start to offer.
            keptWhileWaiting = readMailingFile(paths.keptMailing, Language::German).state;
            deliverReports();
        }
    });
    ui.queueAnswer(Answer::Yes);
    sendTen();
    ui.virtualPump().onEveryPass({});

    EXPECT_EQ(countdown, says.waitingToFetch.arg(QStringLiteral("2:00")));
    EXPECT_EQ(keptDuringRun, MailingState::Sending);
    EXPECT_EQ(keptWhileWaiting, MailingState::Editing);
    EXPECT_TRUE(stopUsable);
    EXPECT_TRUE(sendLocked);
    ASSERT_FALSE(ui.questions().isEmpty());
    EXPECT_TRUE(ui.questions().last()[0].contains(says.suppressQuestion.arg(3).arg(QString()).left(20)))
        << ui.questions().last()[0].toStdString();
    // The summary counts the copies the run kept.
    EXPECT_TRUE(ui.questions().last()[0].contains(says.copiesKept.arg(10))) << ui.questions().last()[0].toStdString();
    EXPECT_EQ(bouncedInLog(), deadAddresses());
    EXPECT_EQ(suppressed(), deadAddresses());
    EXPECT_EQ(ui.rowState(5), RowState::Bounced);
    EXPECT_TRUE(ui.isEnabled(Control::SendBut));
}

// Stop during that wait ends it: nothing is fetched, nothing asked.
TEST_F(BounceWindowTest, StopDuringTheWaitFetchesNothing)
{
    st.config.smtpSettings.BounceWaitMinutes = 30;
    bool stopped = false;
    ui.virtualPump().onEveryPass([&] {
        if (!stopped && ui.text(Control::Sendlab).startsWith(says.waitingToFetch.arg(QString()))) {
            stopped = true;
            deliverReports();
            EXPECT_TRUE(ui.click(Control::StopBut));
        }
    });
    const qsizetype questionsBefore = ui.questions().size();
    sendTen();
    ui.virtualPump().onEveryPass({});
    EXPECT_TRUE(stopped);
    EXPECT_EQ(ui.questions().size(), questionsBefore);
    EXPECT_TRUE(bouncedInLog().isEmpty());
    EXPECT_EQ(ui.text(Control::Sendlab), QString::fromUtf8(SendRunText::Stopped));
    EXPECT_TRUE(ui.isEnabled(Control::BounceBut));
}

// A server that falls silent while the window fetches: the window goes on handling clicks, and
// Stop ends the session at once, with nothing asked and the controls unlocked again.
TEST(BounceWindowStopTest, StopEndsAFetchFromASilentServer)
{
    ensureCoreApplication();
    ScriptedImapServer server;
    server.script("UID SEARCH", ScriptedImapServer::Silence);
    QTemporaryDir dir;
    const ProgramPaths paths = pathsIn(dir.path());
    {
        QFile f(paths.configFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Smtp0]\r\nServerName=127.0.0.1\r\nServerUser=anna\r\nAbsender=%1\r\n"
                               "ImapServer=127.0.0.1\r\nImapPort=%2\r\nImapSecurity=2\r\n")
                    .arg(Sender)
                    .arg(server.port())
                    .toUtf8());
    }
    HeadlessWindow ui;
    ProgramState st;
    ProgramTransports transports{st, paths};
    TMainForm form{ui, st, paths, transports.transports()};
    ui.setEventSink(&form);
    form.Erzeugung();
    st.config.smtpSettings.ServerPassword = QStringLiteral("geheim");
    bool stopUsable = false;
    bool clicked = false;
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [&] {
        if (!clicked && server.commands().size() >= 3 && server.commands().last().startsWith("UID SEARCH")) {
            stopUsable = ui.isEnabled(Control::StopBut);
            clicked = ui.click(Control::StopBut);
        }
    });
    stop.start(20);
    const qsizetype messagesBefore = ui.messages().size();

    ASSERT_TRUE(ui.click(Control::BounceBut));

    EXPECT_TRUE(stopUsable);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(ui.text(Control::Sendlab), QString::fromUtf8(SendRunText::Stopped));
    EXPECT_EQ(ui.messages().size(), messagesBefore);
    EXPECT_TRUE(ui.questions().isEmpty());
    EXPECT_FALSE(st.run.SendRunActive);
    EXPECT_TRUE(ui.isEnabled(Control::BounceBut));
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
    // The session was closed: the server sees the connection end once it gets to read it.
    for (int pass = 0; pass < 400 && server.peerConnected(); ++pass)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(server.peerConnected());
    ui.setEventSink(nullptr);
}

// The window's "Fetch bounces" with an OAuth 2.0 sign-in: the same round, the mailbox opened
// with the sign-in's token at a Dovecot that checks it at the tests' provider; a sign-in
// without the mailbox scope is told to sign in again, and nothing is marked.
TEST(BounceWindowOAuthTest, TheSignInOpensTheMailboxOnlyWithItsScope)
{
    ensureCoreApplication();
    for (const bool granted : {true, false}) {
        OAuthTestServer provider({.withheldScope = granted ? QString() : QStringLiteral("imap")});
        const QString account = QStringLiteral("anna@example.test");
        ImapTestServer imap({.user = account, .oauthIntrospectionUrl = provider.url(QStringLiteral("/introspect")),
                             .oauthScope = QStringLiteral("imap")});
        SmtpTestServer smtp;
        QTemporaryDir dir;
        const ProgramPaths paths = pathsIn(dir.path());
        {
            QFile f(paths.configFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("[Smtp0]\r\nImapServer=127.0.0.1\r\nImapPort=%1\r\nImapSecurity=2\r\n")
                        .arg(imap.plainPort())
                        .toUtf8());
        }
        HeadlessWindow ui;
        ProgramState st;
        ProgramTransports transports{st, paths};
        TMainForm form{ui, st, paths, transports.transports()};
        ui.setEventSink(&form);
        form.Erzeugung();
        fillLocalRun(ui, st, 3);
        SmtpSettings &settings = st.config.smtpSettings;
        settings.ServerPort = smtp.port();
        settings.Security = static_cast<int>(SecurityChoice::Plain);
        settings.Absender = Sender;
        settings.ServerUser = account;
        settings.SMTPAuthenticationType = static_cast<int>(LoginType::OAuth);
        signInInto(st.config.oauth, provider.mailboxConfig());

        ASSERT_TRUE(ui.click(Control::SendBut));
        ASSERT_EQ(smtp.messages().size(), 3) << ui.messages().join(u'\n').toStdString();
        const QString id = messageIdOf(smtp.messages().at(1).raw);
        imap.deliver(dsn(rowAddress(2), id, "failed", "5.1.1", "550 5.1.1 User unknown"));
        ui.queueAnswer(Answer::No);
        const qsizetype messagesBefore = ui.messages().size();
        ASSERT_TRUE(ui.click(Control::BounceBut));
        const QString server = QStringLiteral("127.0.0.1:%1").arg(imap.plainPort());
        if (granted) {
            ASSERT_FALSE(ui.questions().isEmpty());
            const BounceTexts &says = textsFor(Language::German).bounces;
            EXPECT_TRUE(ui.questions().last()[0].startsWith(says.windowSummary.arg(server).arg(3).arg(1).arg(0).arg(0)))
                << ui.questions().last()[0].toStdString() << imap.log().toStdString();
            EXPECT_EQ(ui.rowState(2), RowState::Bounced);
        } else {
            ASSERT_EQ(ui.messages().size(), messagesBefore + 1);
            EXPECT_TRUE(ui.messages().last().contains(
                QStringLiteral("Die Anmeldung erlaubt keinen Zugriff auf das Postfach (imap wurde nicht gewährt)")))
                << ui.messages().last().toStdString();
            EXPECT_EQ(ui.rowState(2), RowState::Sent);
            EXPECT_EQ(provider.stats().value(u"introspections"_qs).toInt(), 0); // no token went to the mailbox
        }
        EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
        ui.setEventSink(nullptr);
    }
}

} // namespace
