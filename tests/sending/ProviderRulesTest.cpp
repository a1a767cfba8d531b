// Sending within the providers' rules, against the real test server: going on past refused
// recipients, and stopping with a clear reason when the account is refused.
#include "support/OwnNetwork.h"
#include "support/ProgramHarness.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"

#include "app/ProgramState.h"
#include "app/TMainForm.h"
#include "platform/system/PostelloError.h"
#include "sending/run/WindowRunReport.h"
#include "sending/run/SendLog.h"
#include "sending/run/SendRun.h"
#include "sending/transport/RefusalScope.h"
#include "window/ErrorSentence.h"
#include "window/HeadlessWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString address(int row) { return rowAddress(row); }

// A headless window holding rows of recipients, sending with the program's own client to the
// test server on port 25, with the send log in the test's folder.
class ProviderRulesTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }
    void SetUp() override
    {
        POSTELLO_SKIP_WITHOUT_OWN_NETWORK();
        ASSERT_TRUE(dir.isValid());
        paths = pathsIn(dir.path());
        st.recipients.AddressFile = {dir.filePath(QStringLiteral("Liste.csv")), QStringLiteral("5a1e")};
    }

    void fill(int rows) { fillLocalRun(ui, st, rows); }

    void startServer(SmtpTestServer::Options options)
    {
        options.port = 25;
        server = std::make_unique<SmtpTestServer>(options);
    }

    SendResult run()
    {
        testing::internal::CaptureStdout(); // the diagnostic lines of failed mails
        WindowRunReport report(ui, st.interfaceLanguage);
        const SendResult result = SendAll(ui, st, paths, &report);
        testing::internal::GetCapturedStdout();
        return result;
    }

    QStringList receivedRecipients() const
    {
        QStringList out;
        for (const ReceivedMail &m : server->messages())
            out += m.rcptTos;
        return out;
    }

    // The log's outcome lines as "row outcome".
    QStringList logOutcomes() const
    {
        static const char *const words[] = {"attempt", "sent", "failed", "unknown", "skipped"};
        QStringList out;
        for (const SendLogLine &line : SendLog::read(paths.sendLogFile()))
            if (line.outcome != SendOutcome::Attempt)
                out << QStringLiteral("%1 %2").arg(line.row).arg(QLatin1String(words[int(line.outcome)]));
        return out;
    }

    HeadlessWindow ui;
    ProgramState st;
    QTemporaryDir dir;
    ProgramPaths paths;
    std::unique_ptr<SmtpTestServer> server;
};

// Ten rows, two of them addresses that no longer exist: eight mails go out, the two rows are
// listed with the server's reason, and the log has every row.
TEST_F(ProviderRulesTest, KeepGoingSendsPastRefusedRecipientsAndListsThem)
{
    fill(10);
    ui.setChecked(Control::chkKeepGoing, true);
    startServer({.reject = {address(3), address(7)}});
    const SendResult result = run();

    EXPECT_EQ(result.end, SendResult::End::Finished);
    EXPECT_EQ(result.sent, 8);
    EXPECT_EQ(result.refusedRows, (QList<int>{3, 7}));
    QStringList expected;
    for (int row : {1, 2, 4, 5, 6, 8, 9, 10})
        expected << address(row);
    EXPECT_EQ(receivedRecipients(), expected);

    const QString reason = QStringLiteral("  Grund: Der Server hat den Empfänger <%1> abgelehnt: 550 5.1.1 Mailbox "
                                          "unavailable");
    EXPECT_EQ(ui.memoLines(Control::FehlForm_Memo1),
              (QStringList{QStringLiteral("Vor3 Nach3 ") + address(3), reason.arg(address(3)),
                           QStringLiteral("Vor7 Nach7 ") + address(7), reason.arg(address(7)),
                           QStringLiteral("Versandprotokoll: ") + QDir::toNativeSeparators(paths.sendLogFile())}));
    EXPECT_EQ(logOutcomes(), (QStringList{"1 sent", "2 sent", "3 failed", "4 sent", "5 sent", "6 sent", "7 failed",
                                          "8 sent", "9 sent", "10 sent"}));
    EXPECT_EQ(ui.text(Control::Status), QStringLiteral("8 gesendet, 2 abgelehnt, 0 übersprungen, 0 offen"));
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Finished);
    EXPECT_EQ(ui.progressPosition(Control::Gauge), 10);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().first(), QStringLiteral("8 Mails gesendet. 2 Empfänger wurden abgelehnt und nicht "
                                                    "beliefert; sie stehen mit dem Grund in der Fehlerliste (Zeilen 3, "
                                                    "7)."));
}

// Without the option the run stops at the first refused recipient, as it always did.
TEST_F(ProviderRulesTest, WithoutKeepGoingTheFirstRefusedRecipientEndsTheRun)
{
    fill(4);
    startServer({.reject = {address(2)}});
    const SendResult result = run();
    EXPECT_EQ(result.end, SendResult::End::MailFailed);
    EXPECT_EQ(result.failedRow, 2);
    EXPECT_EQ(receivedRecipients(), QStringList{address(1)});
    EXPECT_EQ(ui.text(Control::Status), QStringLiteral("1 gesendet, 1 Fehler, 0 übersprungen"));
}

struct AccountCase
{
    const char *name;
    bool english;
    SmtpTestServer::Options server;
    bool wrongPassword;
    QString reasonStart; // the advice in the interface's language
    QString reply;       // the server's reply, verbatim after it
    int received;
};

void PrintTo(const AccountCase &c, std::ostream *out) { *out << c.name; }

class AccountRefusalTest : public ProviderRulesTest, public testing::WithParamInterface<AccountCase>
{};

// A refusal of the login or of the sender stops the run at once, also when it goes on past
// refused recipients: the reason says in the interface's language what the provider means and
// what to do, followed by the server's reply. No further try is made.
TEST_P(AccountRefusalTest, StopsAtOnceWithTheProvidersMeaning)
{
    const AccountCase &c = GetParam();
    fill(4);
    st.interfaceLanguage.LanguageIsEnglish = c.english;
    ui.setChecked(Control::chkKeepGoing, true);
    if (c.wrongPassword) {
        st.config.smtpSettings.ServerUser = QStringLiteral("anna");
        st.config.smtpSettings.ServerPassword = QStringLiteral("falsch");
    }
    startServer(c.server);
    const SendResult result = run();

    EXPECT_EQ(result.end, SendResult::End::MailFailed);
    EXPECT_EQ(result.failedRow, c.received + 1);
    EXPECT_EQ(server->messages().size(), c.received);
    EXPECT_TRUE(result.reason.startsWith(c.reasonStart)) << result.reason.toStdString();
    EXPECT_TRUE(result.reason.endsWith(c.reply)) << result.reason.toStdString();
    EXPECT_TRUE(result.failure.startsWith(QStringLiteral("EAccountRefused: "))) << result.failure.toStdString();
    // Listed with that reason, and told in the message box.
    EXPECT_TRUE(ui.memoLines(Control::FehlForm_Memo1).value(1).contains(result.reason));
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().last().contains(result.reason));
    // No wait for another try.
    EXPECT_LT(ui.virtualPump().tickCount(), 10000u * (c.received + 1));
    EXPECT_EQ(logOutcomes().last(), QStringLiteral("%1 failed").arg(c.received + 1));
}

const SmtpTestServer::Options LoginServer{.auth = {"LOGIN"}, .user = "anna", .password = "geheim"};

INSTANTIATE_TEST_SUITE_P(
    Refusals, AccountRefusalTest,
    testing::Values(
        AccountCase{"loginGerman", false, LoginServer, true,
                    QStringLiteral("Der Server hat die Anmeldung abgelehnt: Benutzername oder Passwort stimmen nicht"),
                    QStringLiteral("Antwort des Servers: 535 5.7.8 Authentication credentials invalid"), 0},
        AccountCase{"loginEnglish", true, LoginServer, true,
                    QStringLiteral("The server refused the login: the user name or the password is wrong"),
                    QStringLiteral("The server's reply: 535 5.7.8 Authentication credentials invalid"), 0},
        AccountCase{"rateLimitGerman", false, {.refuseSender = "2=421 4.7.0 Too many messages, try again later"}, false,
                    QStringLiteral("Der Server nimmt von diesem Konto gerade keine Mails an"),
                    QStringLiteral("Antwort des Servers: 421 4.7.0 Too many messages, try again later"), 2},
        AccountCase{"sendAsEnglish", true, {.refuseSender = "1=550 5.7.60 SMTP; Client does not have permissions to "
                                                            "send as this sender"}, false,
                    QStringLiteral("This account may not send with the sender address of the settings."),
                    QStringLiteral("The server's reply: 550 5.7.60 SMTP; Client does not have permissions to send as "
                                   "this sender"),
                    1}),
    [](const testing::TestParamInfo<AccountCase> &info) { return info.param.name; });

// --- Sending limits ---

// A run with its own context: the limits, the clock of the day, the suppression list, and
// --resume's answer to the question about rows sent before.
class LimitsTest : public ProviderRulesTest
{
protected:
    void writeSettings(const char *keys)
    {
        QFile ini(paths.configFile);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[Smtp0]\r\n") + keys);
    }

    SendResult runFrom(int first, int last, SendingLimits limits, QDateTime now)
    {
        ui.type(Control::VonEd, QString::number(first));
        ui.type(Control::BisED, QString::number(last));
        ProgramTransports transports(st, paths);
        SendRunContext context{st.language(), st.run, st.recipients, transports.transports(), nullptr,
                               paths.sendLogFile()};
        context.ask = [](const QString &, const QString &, const QString &, const QString &) { return Answer::Yes; };
        context.limits = limits;
        context.choices = choicesShownIn(ui, st);
        context.now = [now] { return now; };
        testing::internal::CaptureStdout();
        const SendResult result = SendAll(ui, context);
        testing::internal::GetCapturedStdout();
        return result;
    }
};

// A daily limit of five counts the day's earlier runs, stops after the fifth recipient with
// the row and the time to go on from, and the resumed run of the next day sends the rest:
// every recipient gets the mail once.
TEST_F(LimitsTest, TheDailyLimitStopsAndTheNextDayResumes)
{
    fill(8);
    startServer({});
    const QDateTime morning(QDate(2026, 3, 2), QTime(9, 0));
    EXPECT_EQ(runFrom(1, 3, {0, 5}, morning).end, SendResult::End::Finished);

    const SendResult stopped = runFrom(1, 8, {0, 5}, morning.addSecs(3600));
    EXPECT_EQ(stopped.end, SendResult::End::DailyLimit);
    EXPECT_EQ(stopped.sent, 2); // rows 4 and 5; rows 1 to 3 were left out as sent before
    EXPECT_EQ(stopped.lastDone, 5);
    EXPECT_EQ(stopped.resumeAt, QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
    EXPECT_EQ(server->messages().size(), 5);
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::DailyLimit);

    // The same day, nothing more goes.
    EXPECT_EQ(runFrom(1, 8, {0, 5}, morning.addSecs(7200)).sent, 0);
    EXPECT_EQ(server->messages().size(), 5);

    const SendResult resumed = runFrom(1, 8, {0, 5}, QDateTime(QDate(2026, 3, 3), QTime(8, 0)));
    EXPECT_EQ(resumed.end, SendResult::End::Finished);
    EXPECT_EQ(resumed.sent, 3);
    QStringList all;
    for (int row = 1; row <= 8; ++row)
        all << address(row);
    EXPECT_EQ(receivedRecipients(), all);
}

// The clock set back by a day after a run: what the log dates "tomorrow" went out all the
// same and counts toward today's limit, so the day's limit of five lets two more go.
TEST_F(LimitsTest, MailsDatedAfterNowCountTowardTheDailyLimit)
{
    fill(8);
    startServer({});
    const QDateTime tomorrow(QDate(2026, 3, 3), QTime(9, 0));
    EXPECT_EQ(runFrom(1, 3, {0, 5}, tomorrow).end, SendResult::End::Finished);

    const SendResult stopped = runFrom(4, 8, {0, 5}, tomorrow.addDays(-1));
    EXPECT_EQ(stopped.end, SendResult::End::DailyLimit);
    EXPECT_EQ(stopped.sent, 2);
    EXPECT_EQ(stopped.lastDone, 5);
    EXPECT_EQ(server->messages().size(), 5);
}

// Two mails a minute: the third waits until the first is a minute old, counting down.
TEST_F(LimitsTest, ThePerMinuteLimitWaits)
{
    fill(3);
    startServer({});
    QString label;
    // Each mail takes 1 s and is followed by 2 s: the second leaves at 3 s, the third waits
    // from 6 s until the first is a minute old.
    ui.virtualPump().schedule(30000, [&] { label = ui.text(Control::Sendlab); });
    EXPECT_EQ(runFrom(1, 3, {2, 0}, QDateTime::currentDateTime()).end, SendResult::End::Finished);
    EXPECT_EQ(server->messages().size(), 3);
    EXPECT_TRUE(label.startsWith(QStringLiteral("Minutenlimit: nächste Mail in "))) << label.toStdString();
    EXPECT_GE(ui.virtualPump().tickCount(), 60000u);
    EXPECT_LT(ui.virtualPump().tickCount(), 70000u);
}

// A relay's limit a second (a new Amazon SES account's one mail a second): with no fixed
// waits in relay mode, each mail after the first waits until the one before is a second old.
TEST_F(LimitsTest, ThePerSecondLimitSpacesARelaysMails)
{
    fill(3);
    startServer({});
    writeSettings("Relay=1\r\n");
    SendingLimits limits;
    limits.perSecond = 1;
    EXPECT_EQ(runFrom(1, 3, limits, QDateTime::currentDateTime()).end, SendResult::End::Finished);
    EXPECT_EQ(server->messages().size(), 3);
    EXPECT_EQ(server->connections(), 1);
    EXPECT_GE(ui.virtualPump().tickCount(), 2000u);
    EXPECT_LT(ui.virtualPump().tickCount(), 3000u);
}

// A relay that takes fewer recipients a mail than a mail has (the row's and a copy): the mail
// fails before anything of it is sent, and the run says why.
TEST_F(LimitsTest, AMailWithMoreRecipientsThanTheRelayTakesFails)
{
    fill(2);
    startServer({});
    writeSettings("Relay=1\r\nEmpfaengerProMail=1\r\n");
    st.mailing.cc = QStringLiteral("kopie@example.org");
    const SendResult result = runFrom(1, 2, SettingsLimits(paths.configFile, st.config.smtpSettings),
                                      QDateTime::currentDateTime());
    EXPECT_EQ(result.end, SendResult::End::MailFailed);
    EXPECT_EQ(result.sent, 0);
    EXPECT_TRUE(server->messages().isEmpty());
    EXPECT_TRUE(ui.memoText(Control::FehlForm_Memo1).contains(QStringLiteral("höchstens 1 je Mail")))
        << ui.memoText(Control::FehlForm_Memo1).toStdString();
}

// Going on past refused recipients ends after so many refusals in a row (the settings'
// AblehnungenInFolge, else ten): the server may be refusing everything. A mail it takes
// starts the count again; 0 never ends the run.
struct RefusalsCase
{
    const char *name;
    int rows;
    QList<int> rejected;
    const char *setting; // the settings' AblehnungenInFolge, or nullptr for none
    SendResult::End end;
    int lastDone;
    int sent;
};

void PrintTo(const RefusalsCase &c, std::ostream *out) { *out << c.name; }

class RefusalsInARowTest : public ProviderRulesTest, public testing::WithParamInterface<RefusalsCase>
{};

TEST_P(RefusalsInARowTest, EndTheRunThatGoesOn)
{
    const RefusalsCase &c = GetParam();
    fill(c.rows);
    ui.setChecked(Control::chkKeepGoing, true);
    QStringList rejected;
    for (int row : c.rejected)
        rejected << address(row);
    startServer({.reject = rejected});
    if (c.setting) {
        QFile ini(paths.configFile);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[Smtp0]\r\nAblehnungenInFolge=") + c.setting + "\r\n");
    }

    ProgramTransports transports(st, paths);
    SendRunContext context{st.language(), st.run, st.recipients, transports.transports(), nullptr, paths.sendLogFile()};
    context.limits = SettingsLimits(paths.configFile, st.config.smtpSettings);
    context.choices = choicesShownIn(ui, st);
    WindowRunReport report(ui, st.interfaceLanguage);
    context.observer = &report;
    testing::internal::CaptureStdout();
    const SendResult result = SendAll(ui, context);
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(result.end, c.end);
    EXPECT_EQ(result.lastDone, c.lastDone);
    EXPECT_EQ(result.sent, c.sent);
    EXPECT_EQ(int(server->messages().size()), c.sent);
    if (c.end != SendResult::End::TooManyRefusals)
        return;
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Failed);
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().last(),
              QStringLiteral("Der Server hat %1 Empfänger nacheinander abgelehnt; vielleicht lehnt er gerade jeden ab. "
                             "Der Versand ist angehalten; wenn der Grund behoben ist, geht es ab Zeile %2 weiter. Die "
                             "letzte Antwort des Servers: 550 5.1.1 Mailbox unavailable")
                  .arg(result.refusalsInARow)
                  .arg(c.lastDone + 1));
}

QList<int> rowsUpTo(int last)
{
    QList<int> rows;
    for (int row = 1; row <= last; ++row)
        rows << row;
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalsInARowTest,
    testing::Values(RefusalsCase{"EveryRecipientRefusedStopsAfterTen", 18, rowsUpTo(18), nullptr,
                                 SendResult::End::TooManyRefusals, 10, 0},
                    RefusalsCase{"TheSettingsCount", 8, {2, 3, 4, 6}, "3", SendResult::End::TooManyRefusals, 4, 1},
                    RefusalsCase{"AMailTakenStartsTheCountAgain", 8, {1, 2, 4, 5, 7, 8}, "3",
                                 SendResult::End::Finished, 8, 2},
                    RefusalsCase{"ZeroNeverEndsTheRun", 12, rowsUpTo(12), "0", SendResult::End::Finished, 12, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProviderLimitsTest, KnownProvidersByTheServersName)
{
    const struct
    {
        const char *server;
        const char *sender;
        int perMinute, perDay;
    } cases[] = {
        {"smtp.office365.com", "anna@firma.de", 30, 10000},
        {"SMTP.Office365.com", "anna@firma.de", 30, 10000},
        {"smtp.gmail.com", "anna@firma.de", 0, 2000},
        {"smtp.gmail.com", "anna@gmail.com", 0, 500},
        {"mail.example.org", "anna@example.org", 0, 0},
        {"notoffice365.com", "anna@example.org", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.server);
        const SendingLimits limits = ProviderLimits(QString::fromLatin1(c.server), QString::fromLatin1(c.sender));
        EXPECT_EQ(limits.perMinute, c.perMinute);
        EXPECT_EQ(limits.perDay, c.perDay);
    }
}

// --- The suppression list ---

// The window's way: the import names the rows on the list, one action on a grid row adds an
// address, and the send run leaves every listed row out: none of them is in any envelope.
class SuppressionTest : public ProviderRulesTest
{
protected:
    void SetUp() override
    {
        ProviderRulesTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(QFile::copy(QStringLiteral(POSTELLO_SOURCE_DIR "/data/Vornamen.csv"), dir.filePath("Vornamen.csv")));
        ui.setEventSink(&form);
        form.Erzeugung();
        st.config.smtpSettings.ServerName = QStringLiteral("127.0.0.1");
        st.config.smtpSettings.ServerPort = 25;
        ui.setText(Control::SenderAdr, QStringLiteral("absender@example.org"));
    }
    void TearDown() override { ui.setEventSink(nullptr); }

    QString listFile() const { return dir.filePath(QStringLiteral("home/data/Postello/Sperrliste.txt")); }

    // The middle of grid row `row` on the headless grid, clicked with the right button.
    void rightClickRow(int row, int menuAnswer)
    {
        ui.queueContextMenuAnswer(menuAnswer);
        ui.gridMouseUp(MouseButton::Right, 40, ui.rowHeight(0) + 1 + (row - 1) * (HeadlessGridRowHeight + 1) + 9);
    }

    ProgramTransports transports{st, pathsIn(dir.path())};
    TMainForm form{ui, st, pathsIn(dir.path()), transports.transports()};
};

TEST_F(SuppressionTest, ListedRowsAreMarkedOnImportAndNeverInAnyEnvelope)
{
    // Comments, blanks, another case, a name with the address.
    QDir().mkpath(QFileInfo(listFile()).absolutePath());
    QFile list(listFile());
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("# asked not to get the mailings\n\n  Sabine.Schulz@Example.DE   # 2026-03-02\n"
               "Otieno <k.otieno@example.org>\n");
    list.close();

    ui.queueDialogAnswer(Dialog::OpenDialog1, QStringLiteral(POSTELLO_TEST_DATA "/cli/adressen.csv"));
    ASSERT_TRUE(ui.click(Control::ImportBut));
    const QStringList marked = ui.memoLines(Control::FehlForm_Memo1);
    EXPECT_TRUE(marked.contains(QStringLiteral("Auf der Sperrliste, wird nicht beliefert: Zeile 2 sabine.schulz@example.de")))
        << marked.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(marked.contains(QStringLiteral("Auf der Sperrliste, wird nicht beliefert: Zeile 4 k.otieno@example.org")));

    // Row 3 joins the list with one action on the grid.
    rightClickRow(3, 2);
    ASSERT_EQ(ui.contextMenus().back(),
              (QStringList{QStringLiteral("Vorschau"), QStringLiteral("Testmail an mich"),
                           QStringLiteral("Adresse auf die Sperrliste setzen")}));
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().back().startsWith(QStringLiteral("j.mueller@example.de steht jetzt auf der Sperrliste")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_TRUE(list.readAll().endsWith("\nj.mueller@example.de\n"));
    list.close();

    startServer({});
    ui.type(Control::edtSubject, QStringLiteral("Einladung"));
    ui.setChosenItem(Control::SSLTYP, 1);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(ui.click(Control::SendBut));
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(receivedRecipients(), QStringList{QStringLiteral("hans.meier@example.de")});
    for (const ReceivedMail &mail : server->messages())
        EXPECT_EQ(mail.rcptTos, QStringList{QStringLiteral("hans.meier@example.de")});
    EXPECT_EQ(logOutcomes(), (QStringList{"1 sent", "2 skipped", "3 skipped", "4 skipped"}));
    for (const SendLogLine &line : SendLog::read(paths.sendLogFile())) {
        if (line.outcome == SendOutcome::Skipped) {
            EXPECT_EQ(line.reply, QStringLiteral("suppressed"));
        }
    }
    EXPECT_EQ(ui.text(Control::Status), QStringLiteral("1 gesendet, 0 Fehler, 3 übersprungen"));
}

// --- Whom a refusal concerns, by its reply ---

struct ScopeCase
{
    const char *name;
    PostelloError::Sentence step; // the step the server refused
    const char *reply;
    RefusalScope scope;
    PostelloError::Sentence advice; // the sentence an account refusal is told with; nullptr: none
};

void PrintTo(const ScopeCase &c, std::ostream *out) { *out << c.name; }

class RefusalScopeTest : public testing::TestWithParam<ScopeCase>
{};

TEST_P(RefusalScopeTest, SortsTheRefusal)
{
    const ScopeCase &c = GetParam();
    const QString reply = QString::fromUtf8(c.reply);
    const PostelloError error = PostelloError::refusal(c.step, {QStringLiteral("x@example.org")}, reply.left(3).toInt(), reply);
    const std::optional<PostelloError> account = AccountRefusal(error);
    EXPECT_EQ(account ? account->sentence() : nullptr, c.advice);
    EXPECT_EQ(ScopeOfRefusal(account ? *account : error), c.scope);
    EXPECT_EQ(ScopeOfRefusal(error), c.scope);
    if (account) {
        // The reply stays whole, after the advice.
        EXPECT_EQ(account->replyCode(), error.replyCode());
        EXPECT_TRUE(ErrorSentence(*account, Language::English).endsWith(QStringLiteral(": ") + reply));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RefusalScopeTest,
    testing::Values(
        ScopeCase{"userUnknown", &ErrorTexts::recipientRefused, "550 5.1.1 User unknown", RefusalScope::Recipient, nullptr},
        ScopeCase{"mailboxFullAfterData", &ErrorTexts::messageRefused, "552 5.2.2 Mailbox full", RefusalScope::Recipient,
                  nullptr},
        ScopeCase{"rcpt553WithoutCode", &ErrorTexts::recipientRefused, "553 No such user", RefusalScope::Recipient,
                  nullptr},
        ScopeCase{"rcpt550RelayDenied", &ErrorTexts::recipientRefused, "550 5.7.1 Relaying denied", RefusalScope::Mail,
                  nullptr},
        ScopeCase{"rcpt450", &ErrorTexts::recipientRefused, "450 4.2.1 Mailbox busy", RefusalScope::Mail, nullptr},
        ScopeCase{"spamAfterData", &ErrorTexts::messageRefused, "554 5.7.1 Message rejected as spam", RefusalScope::Mail,
                  nullptr},
        ScopeCase{"senderSyntax", &ErrorTexts::senderRefused, "553 5.1.7 Bad sender address", RefusalScope::Account,
                  nullptr},
        ScopeCase{"badOutboundSender", &ErrorTexts::senderRefused, "550 5.1.8 Access denied, bad outbound sender",
                  RefusalScope::Account, &ErrorTexts::accountBlocked},
        ScopeCase{"basicAuthOff", &ErrorTexts::loginRefused,
                  "535 5.7.139 Authentication unsuccessful, basic authentication is disabled", RefusalScope::Account,
                  &ErrorTexts::accountPasswordLoginOff},
        ScopeCase{"smtpAuthOff", &ErrorTexts::loginRefused, "535 5.7.30 Basic authentication is not supported",
                  RefusalScope::Account, &ErrorTexts::accountPasswordLoginOff},
        ScopeCase{"authUnsuccessful", &ErrorTexts::loginRefused, "535 5.7.3 Authentication unsuccessful",
                  RefusalScope::Account, &ErrorTexts::accountLoginRefused},
        ScopeCase{"dmarc", &ErrorTexts::messageRefused, "550 5.7.26 Unauthenticated email is not accepted",
                  RefusalScope::Account, &ErrorTexts::accountNotAuthenticated},
        ScopeCase{"domainAuthLevel", &ErrorTexts::recipientRefused, "550 5.7.515 Access denied",
                  RefusalScope::Account, &ErrorTexts::accountNotAuthenticated},
        ScopeCase{"tenantBlocked", &ErrorTexts::senderRefused, "550 5.7.708 Access denied, traffic not accepted",
                  RefusalScope::Account, &ErrorTexts::accountTenantLimit},
        ScopeCase{"tenantLimit", &ErrorTexts::messageRefused, "550 5.7.233 Tenant limit exceeded",
                  RefusalScope::Account, &ErrorTexts::accountTenantLimit},
        ScopeCase{"dailyQuota", &ErrorTexts::messageRefused, "550 5.4.5 Daily user sending quota exceeded",
                  RefusalScope::Account, &ErrorTexts::accountDailyLimit},
        ScopeCase{"submissionQuota", &ErrorTexts::messageRefused,
                  "554 5.2.0 STOREDRV.Submission.Exception:SubmissionQuotaExceededException", RefusalScope::Account,
                  &ErrorTexts::accountDailyLimit},
        ScopeCase{"rateLimit", &ErrorTexts::senderRefused, "421 4.7.0 Try again later, closing connection",
                  RefusalScope::Account, &ErrorTexts::accountRateLimit},
        ScopeCase{"serviceDown", &ErrorTexts::sessionRefused, "421 4.3.2 Service not available", RefusalScope::Mail,
                  nullptr}),
    [](const testing::TestParamInfo<ScopeCase> &info) { return info.param.name; });

} // namespace
