// The copies in "Sent": which providers keep one themselves, the mailbox the settings name,
// and the copies of a run in a real Dovecot.
#include "sending/run/SentCopies.h"

#include "app/ProgramState.h"
#include "app/TMainForm.h"
#include "config/SmtpSettings.h"
#include "platform/mail/ImapClient.h"
#include "platform/oauth/BrowserSignIn.h"
#include "sending/run/SendLog.h"
#include "sending/run/SendRun.h"
#include "support/DeliveryReports.h"
#include "support/ImapTestServer.h"
#include "support/OAuthTestServer.h"
#include "support/ProgramHarness.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"
#include "support/TestCertificates.h"
#include "window/HeadlessWindow.h"

#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct ProviderCase
{
    const char *name;
    const char *smtpServer;
    const char *keepsCopy; // the provider named beside the option; empty: the option is offered
};

class SentCopyProviderTest : public testing::TestWithParam<ProviderCase>
{};

TEST_P(SentCopyProviderTest, OffersTheCopyOnlyWhereTheProviderKeepsNone)
{
    const ProviderCase &c = GetParam();
    const std::optional<QString> provider = ProviderKeepingSentCopy(QString::fromUtf8(c.smtpServer));
    EXPECT_EQ(provider.value_or(QString()), QString::fromUtf8(c.keepsCopy));
    SmtpSettings settings;
    settings.ServerName = QString::fromUtf8(c.smtpServer);
    settings.SentCopy = true;
    EXPECT_EQ(SentCopyWanted(settings), !provider);
    settings.SentCopy = false;
    EXPECT_FALSE(SentCopyWanted(settings));
}

INSTANTIATE_TEST_SUITE_P(
    Providers, SentCopyProviderTest,
    testing::Values(ProviderCase{"microsoft365", "smtp.office365.com", "Microsoft 365"},
                    ProviderCase{"microsoft365UpperCaseWithDot", " SMTP.Office365.com. ", "Microsoft 365"},
                    ProviderCase{"outlookCom", "smtp-mail.outlook.com", "Outlook.com"},
                    ProviderCase{"gmail", "smtp.gmail.com", "Gmail"},
                    ProviderCase{"googlemail", "smtp.googlemail.com", "Gmail"},
                    ProviderCase{"icloud", "smtp.mail.me.com", "iCloud"},
                    ProviderCase{"gmx", "mail.gmx.net", ""},
                    ProviderCase{"webDe", "smtp.web.de", ""},
                    ProviderCase{"ionos", "smtp.ionos.de", ""},
                    ProviderCase{"ownServer", "mail.verein.example", ""},
                    // Google's relay for Workspace domains files nothing in a mailbox.
                    ProviderCase{"googleWorkspaceRelay", "smtp-relay.gmail.com", ""},
                    ProviderCase{"lookAlike", "smtp.gmail.com.example.org", ""},
                    ProviderCase{"empty", "", ""}),
    [](const testing::TestParamInfo<ProviderCase> &info) { return std::string(info.param.name); });

// The mailbox of the settings: the provider's defaults where they name nothing, their own
// server, port, security and folders where they do, and the SMTP login.
TEST(SentCopyTargetTest, TakesTheSettingsMailboxWithTheProvidersDefaults)
{
    SmtpSettings settings;
    settings.ServerName = QStringLiteral("mail.gmx.net");
    settings.ServerUser = QStringLiteral("anna@gmx.net");
    settings.ServerPassword = QStringLiteral("geheim");
    SentCopyTarget target = SentCopyTargetOf(settings);
    EXPECT_EQ(target.account.host, u"imap.gmx.net"_qs);
    EXPECT_EQ(target.account.port, 993);
    EXPECT_EQ(target.account.security, ImapSecurity::ImplicitTls);
    EXPECT_EQ(target.account.user, u"anna@gmx.net"_qs);
    EXPECT_EQ(target.account.password, u"geheim"_qs);
    EXPECT_TRUE(target.folder.isEmpty());
    EXPECT_TRUE(target.account.processedFolder.isEmpty());

    settings.ImapServer = QStringLiteral("imap.verein.example");
    settings.ImapSecurity = 1;
    settings.ImapBounceFolder = QStringLiteral("Rückläufer");
    settings.SentFolder = QStringLiteral("Gesendet");
    target = SentCopyTargetOf(settings);
    EXPECT_EQ(target.account.host, u"imap.verein.example"_qs);
    EXPECT_EQ(target.account.port, 143);
    EXPECT_EQ(target.account.security, ImapSecurity::StartTls);
    EXPECT_EQ(target.account.processedFolder, u"Rückläufer"_qs);
    EXPECT_EQ(target.folder, u"Gesendet"_qs);
    settings.ImapPort = 10143;
    settings.ImapSecurity = 2;
    EXPECT_EQ(ImapAccountOf(settings).port, 10143);
    EXPECT_EQ(ImapAccountOf(settings).security, ImapSecurity::None);
}

// A mailbox that cannot be reached: three connections are tried, one per copy, then the run's
// further copies are given up without a try, each failure with its reason.
TEST(SentCopiesTest, GivesUpAfterThreeConnectionsThatCouldNotBeOpened)
{
    ensureCoreApplication();
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    } // closed: nothing listens there now
    SentCopyTarget target;
    target.account.host = QStringLiteral("127.0.0.1");
    target.account.port = port;
    target.account.security = ImapSecurity::None;
    target.account.user = QStringLiteral("anna");
    target.account.password = QStringLiteral("geheim");
    SentCopies copies(target, Language::English);
    for (int row = 1; row <= 5; ++row)
        EXPECT_FALSE(copies.keep("Subject: x\r\n\r\nx\r\n", row, rowAddress(row)).isEmpty());
    EXPECT_EQ(copies.kept(), 0);
    EXPECT_EQ(copies.connectionsOpened(), SentCopies::MostFailedConnections);
    ASSERT_EQ(copies.failures().size(), 5);
    EXPECT_EQ(copies.failures()[4].row, 5);
    EXPECT_TRUE(copies.failures()[2].reason.contains(u"127.0.0.1"_qs)) << copies.failures()[2].reason.toStdString();
    EXPECT_TRUE(copies.failures()[3].reason.startsWith(u"no connection to the mailbox, no further try in this run ("_qs))
        << copies.failures()[3].reason.toStdString();
}

// A connection the mailbox dropped between two copies (a restart, an idle limit): the next
// copy finds it gone, opens a new one and is kept there.
TEST(SentCopiesTest, AConnectionDroppedBetweenTwoCopiesIsOpenedAgain)
{
    ensureCoreApplication();
    ImapTestServer imap;
    SentCopyTarget target;
    target.account.host = QStringLiteral("127.0.0.1");
    target.account.port = imap.plainPort();
    target.account.security = ImapSecurity::None;
    target.account.user = QStringLiteral("anna");
    target.account.password = QStringLiteral("geheim");
    SentCopies copies(target, Language::German);
    const QByteArray mail = "Message-ID: <eins@verein.example>\r\nSubject: eins\r\n\r\nText\r\n";
    EXPECT_EQ(copies.keep(mail, 1, rowAddress(1)), QString());
    imap.dropSessions();
    EXPECT_EQ(copies.keep(mail, 2, rowAddress(2)), QString());
    EXPECT_EQ(copies.kept(), 2);
    EXPECT_EQ(copies.connectionsOpened(), 2);
    EXPECT_EQ(copies.folder(), u"Sent"_qs);
    EXPECT_TRUE(copies.failures().isEmpty());
}

// A run with the copies in "Sent" between the real aiosmtpd and the real Dovecot: the
// settings name the mailbox (TLS on Dovecot's implicit port, the test CA trusted as a company
// CA would be), the run goes through the send button's run.
class SentCopyRunTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ensureCoreApplication();
        TestCertificates::trustTestCaInProcess();
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        paths = pathsIn(dir.path());
        st.recipients.AddressFile = {dir.filePath(QStringLiteral("Liste.csv")), QStringLiteral("5a1e")};
    }

    // `rows` recipients to aiosmtpd (plain, on its own port), the copies on, to `imap`.
    void fill(int rows, const SmtpTestServer &smtp, quint16 imapTlsPort)
    {
        fillLocalRun(ui, st, rows);
        SmtpSettings &s = st.config.smtpSettings;
        s.ServerPort = smtp.port();
        s.Security = static_cast<int>(SecurityChoice::Plain);
        s.ServerUser = QStringLiteral("anna");
        s.ServerPassword = QStringLiteral("geheim");
        s.ImapServer = QStringLiteral("localhost");
        s.ImapPort = imapTlsPort;
        s.SentCopy = true;
    }

    // The send button's run, with the copies as the window asks for them.
    SendResult run(SendObserver *observer = nullptr)
    {
        ProgramTransports transports(st, paths);
        SendRunContext context{st.language(), st.run,      st.recipients, transports.transports(),
                               observer,      paths.sendLogFile()};
        context.ask = [](const QString &, const QString &, const QString &, const QString &) { return Answer::Yes; };
        context.choices = choicesShownIn(ui, st);
        if (SentCopyWanted(st.config.smtpSettings))
            context.sentCopies = SentCopyTargetOf(st.config.smtpSettings, &st.config.oauth);
        testing::internal::CaptureStdout();
        const SendResult result = SendAll(ui, context);
        testing::internal::GetCapturedStdout();
        return result;
    }

    struct Stored
    {
        QByteArray bytes;
        QList<QByteArray> flags;
    };
    // What a folder of the account holds, read over IMAP as a mail program would.
    static QList<Stored> folderOf(const ImapTestServer &imap, const QString &folder,
                                  const QString &user = QStringLiteral("anna"))
    {
        ImapClient client;
        client.setHost(QStringLiteral("127.0.0.1"));
        client.setPort(imap.plainPort());
        client.setSecurity(ImapSecurity::None);
        client.setUsername(user);
        client.setPassword(QStringLiteral("geheim"));
        client.connectToServer();
        client.login();
        (void)client.select(folder, ImapClient::Access::ReadOnly);
        QList<Stored> stored;
        const QList<quint32> uids = client.uidSearch("ALL");
        if (!uids.isEmpty()) {
            for (const ImapFetched &fetched : client.uidFetch(uids, "FLAGS BODY.PEEK[]")) {
                Stored s{fetched.bytes("BODY[]"), {}};
                for (const ImapValue &flag : fetched.items.value("FLAGS").items)
                    s.flags.append(flag.text);
                stored.append(s);
            }
        }
        client.logout();
        return stored;
    }

    [[nodiscard]] QList<SendLogLine> copyLines() const
    {
        QList<SendLogLine> lines;
        for (const SendLogLine &line : SendLog::read(paths.sendLogFile())) {
            if (line.outcome == SendOutcome::SentCopyFailed)
                lines.append(line);
        }
        return lines;
    }

    HeadlessWindow ui;
    ProgramState st;
    QTemporaryDir dir;
    ProgramPaths paths;
};

TEST_F(SentCopyRunTest, ARunOfTenLeavesTheTenMailsAsSentInDovecotsSent)
{
    SmtpTestServer smtp;
    ImapTestServer imap;
    fill(10, smtp, imap.tlsPort());
    const SendResult result = run();
    ASSERT_EQ(result.end, SendResult::End::Finished);
    EXPECT_EQ(result.sent, 10);
    EXPECT_TRUE(result.sentCopies);
    EXPECT_EQ(result.copiesKept, 10);
    EXPECT_EQ(result.copiesFolder, u"Sent"_qs);
    EXPECT_TRUE(result.copyFailures.isEmpty());
    // The run's end line counts them beside the mails.
    EXPECT_EQ(ui.text(Control::Status), u"10 gesendet, 0 Fehler, 0 übersprungen. Kopien in „Gesendet“ abgelegt: 10."_qs);

    const QList<ReceivedMail> received = smtp.messages();
    ASSERT_EQ(received.size(), 10);
    const QList<Stored> sent = folderOf(imap, QStringLiteral("Sent"));
    ASSERT_EQ(sent.size(), 10);
    QSet<QString> ids;
    for (int i = 0; i < 10; ++i) {
        // The copy is the mail as the server received it, byte for byte: the same Message-ID.
        EXPECT_EQ(sent[i].bytes, received[i].raw) << "mail " << i + 1;
        const QString id = messageIdOf(sent[i].bytes);
        EXPECT_FALSE(id.isEmpty());
        EXPECT_EQ(id, messageIdOf(received[i].raw));
        ids.insert(id);
        EXPECT_TRUE(sent[i].flags.contains("\\Seen")) << "mail " << i + 1;
    }
    EXPECT_EQ(ids.size(), 10);
    // The send log knows each mail by the same Message-ID, and no copy failed.
    QSet<QString> logged;
    for (const SendLogLine &line : SendLog::read(paths.sendLogFile())) {
        if (line.outcome == SendOutcome::Sent)
            logged.insert(line.messageId);
    }
    EXPECT_EQ(logged, ids);
    EXPECT_TRUE(copyLines().isEmpty());
    // Nothing else in the mailbox: the inbox stays empty.
    EXPECT_TRUE(folderOf(imap, QStringLiteral("INBOX")).isEmpty());
}

// A user who does not use the option: no IMAP connection at all, the run as before.
TEST_F(SentCopyRunTest, WithoutTheOptionNoCopyIsKept)
{
    SmtpTestServer smtp;
    ImapTestServer imap;
    fill(3, smtp, imap.tlsPort());
    st.config.smtpSettings.SentCopy = false;
    const SendResult result = run();
    EXPECT_EQ(result.sent, 3);
    EXPECT_FALSE(result.sentCopies);
    EXPECT_EQ(result.copiesKept, 0);
    EXPECT_EQ(ui.text(Control::Status), u"3 gesendet, 0 Fehler, 0 übersprungen"_qs);
    EXPECT_TRUE(folderOf(imap, QStringLiteral("Sent")).isEmpty());
    EXPECT_EQ(ui.memoLineCount(Control::FehlForm_Memo1), 0);
}

// A folder that Dovecot refuses to append to (it does not exist): every mail goes out, every
// copy fails with Dovecot's answer, in the log, the count and the error window.
TEST_F(SentCopyRunTest, ARefusedAppendFailsNoMail)
{
    SmtpTestServer smtp;
    ImapTestServer imap;
    fill(4, smtp, imap.tlsPort());
    st.config.smtpSettings.SentFolder = QStringLiteral("Gibt es nicht");
    const SendResult result = run();
    EXPECT_EQ(result.end, SendResult::End::Finished);
    EXPECT_EQ(result.sent, 4);
    EXPECT_EQ(smtp.messages().size(), 4);
    EXPECT_EQ(result.copiesKept, 0);
    ASSERT_EQ(result.copyFailures.size(), 4);
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(result.copyFailures[row - 1].row, row);
        EXPECT_EQ(result.copyFailures[row - 1].address, rowAddress(row));
        EXPECT_TRUE(result.copyFailures[row - 1].reason.contains(u"APPEND"_qs))
            << result.copyFailures[row - 1].reason.toStdString();
    }
    const QList<SendLogLine> lines = copyLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].row, 1);
    EXPECT_EQ(lines[0].reply, result.copyFailures[0].reason);
    // Listed at the end in the error window, which shows; the send log still counts the mails sent.
    EXPECT_TRUE(ui.isVisible(Control::FehlForm));
    EXPECT_TRUE(ui.memoLine(Control::FehlForm_Memo1, 0).startsWith(u"Keine Kopie in „Gesendet“ für Zeile 1 ("_qs))
        << ui.memoLine(Control::FehlForm_Memo1, 0).toStdString();
    EXPECT_TRUE(folderOf(imap, QStringLiteral("Sent")).isEmpty());
}

// Dovecot stopped in the middle of the run: the mails after it go out all the same; their
// copies fail, and the count and the list say so.
class StopDovecot : public SendObserver
{
public:
    explicit StopDovecot(std::optional<ImapTestServer> &imap, int after) : m_imap(imap), m_after(after) {}
    void mailSent(int index, int, const Recipient &) override
    {
        if (index == m_after)
            m_imap.reset();
    }

private:
    std::optional<ImapTestServer> &m_imap;
    int m_after;
};

TEST_F(SentCopyRunTest, DovecotStoppedMidRunFailsNoMail)
{
    SmtpTestServer smtp;
    std::optional<ImapTestServer> imap;
    imap.emplace();
    const quint16 tlsPort = imap->tlsPort();
    const QString maildir = imap->maildir();
    fill(10, smtp, tlsPort);
    // Told right after the mail's copy was kept: the fifth mail's copy meets a stopped server.
    StopDovecot stop(imap, 4);
    const SendResult result = run(&stop);
    EXPECT_EQ(result.end, SendResult::End::Finished);
    EXPECT_EQ(result.sent, 10);
    EXPECT_EQ(smtp.messages().size(), 10);
    EXPECT_EQ(result.copiesKept, 4);
    ASSERT_EQ(result.copyFailures.size(), 6);
    EXPECT_EQ(result.copyFailures.first().row, 5);
    EXPECT_EQ(result.copyFailures.last().row, 10);
    // Each with what the mailbox answered (the session that outlived the server refuses, or the
    // connection is gone).
    for (const SentCopyFailure &failure : result.copyFailures)
        EXPECT_TRUE(failure.reason.contains(u"localhost:%1"_qs.arg(tlsPort))) << failure.reason.toStdString();
    EXPECT_EQ(copyLines().size(), 6);
    EXPECT_EQ(ui.memoLineCount(Control::FehlForm_Memo1), 6 + 1); // and where the send log is
}

// The send button with the settings file asking for copies: the window's run keeps them, in
// the plain IMAP port on this machine as the file names it.
TEST_F(SentCopyRunTest, TheSendButtonKeepsTheCopiesTheSettingsAskFor)
{
    SmtpTestServer smtp;
    ImapTestServer imap;
    QFile ini(paths.configFile);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Smtp0]\r\nImapServer=127.0.0.1\r\nImapPort=%1\r\nImapSecurity=2\r\nSentCopy=1\r\n")
                  .arg(imap.plainPort())
                  .toUtf8());
    ini.close();
    ProgramTransports transports{st, paths};
    TMainForm form{ui, st, paths, transports.transports()};
    ui.setEventSink(&form);
    form.Erzeugung();
    fillLocalRun(ui, st, 3);
    SmtpSettings &s = st.config.smtpSettings;
    s.ServerPort = smtp.port();
    s.Security = static_cast<int>(SecurityChoice::Plain);
    s.ServerUser = QStringLiteral("anna");
    s.ServerPassword = QStringLiteral("geheim");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(ui.click(Control::SendBut));
    testing::internal::GetCapturedStdout();
    ui.setEventSink(nullptr);
    EXPECT_EQ(smtp.messages().size(), 3);
    const QList<Stored> sent = folderOf(imap, QStringLiteral("Sent"));
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[2].bytes, smtp.messages()[2].raw);
    EXPECT_EQ(ui.memoLineCount(Control::FehlForm_Memo1), 0);
}


// The copies with an OAuth 2.0 sign-in, at a Dovecot that checks each token at the tests'
// provider and wants the mailbox scope: with it granted the copies go into Sent; without it
// every mail goes out all the same, and each copy fails asking to sign in again, no token
// having gone to the mailbox.
class SentCopyOAuthTest : public SentCopyRunTest, public testing::WithParamInterface<bool>
{};

TEST_P(SentCopyOAuthTest, TheCopiesGoInOnlyWithTheMailboxScope)
{
    const bool granted = GetParam();
    const QString account = QStringLiteral("anna@example.test");
    OAuthTestServer provider({.withheldScope = granted ? QString() : QStringLiteral("imap")});
    SmtpTestServer smtp;
    ImapTestServer imap({.user = account, .oauthIntrospectionUrl = provider.url(QStringLiteral("/introspect")),
                         .oauthScope = QStringLiteral("imap")});
    fill(3, smtp, imap.tlsPort());
    SmtpSettings &s = st.config.smtpSettings;
    s.ServerUser = account;
    s.ServerPassword.clear();
    s.SMTPAuthenticationType = static_cast<int>(LoginType::OAuth);
    signInInto(st.config.oauth, provider.mailboxConfig());

    const SendResult result = run();
    EXPECT_EQ(result.sent, 3);
    const QList<Stored> sent = folderOf(imap, QStringLiteral("Sent"), account);
    if (granted) {
        EXPECT_EQ(result.copiesKept, 3) << imap.log().toStdString();
        ASSERT_EQ(sent.size(), 3);
        const QList<ReceivedMail> received = smtp.messages();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(messageIdOf(sent[i].bytes), messageIdOf(received.value(i).raw)) << "mail " << i + 1;
    } else {
        EXPECT_EQ(result.copiesKept, 0);
        EXPECT_TRUE(sent.isEmpty());
        ASSERT_EQ(result.copyFailures.size(), 3);
        for (const SentCopyFailure &failure : result.copyFailures)
            EXPECT_TRUE(failure.reason.contains(u"Die Anmeldung erlaubt keinen Zugriff auf das Postfach"_qs))
                << failure.reason.toStdString();
        EXPECT_EQ(provider.stats().value(u"introspections"_qs).toInt(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Grants, SentCopyOAuthTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "withTheMailboxScope" : "withoutIt");
                         });

} // namespace
