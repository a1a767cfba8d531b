// postello-send --fetch-bounces as its own process, between real servers. A mailing of ten
// goes out through aiosmtpd, the reports of three dead addresses (and a delay, a report about
// no row, an out-of-office answer) lie in the sender's Dovecot inbox; fetching them marks the
// three rows bounced, the suppression list takes them only when asked, and the next run of
// the same list leaves them out. And the same through a real mail system: Postfix takes the
// ten after a login, bounces the three to mailboxes that do not exist with its own reports
// into the sender's Dovecot inbox, where they are fetched.
#include "sending/run/SendLog.h"

#include "support/DeliveryReports.h"
#include "support/ImapTestServer.h"
#include "support/OAuthTestServer.h"
#include "support/PostfixTestServer.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Program = QStringLiteral(POSTELLO_OUTPUT_DIR "/postello-send");
const QString MailText = QStringLiteral(POSTELLO_TEST_DATA "/cli/mailtext.txt");
const QString Sender = QStringLiteral("info@verein.example");

struct Outcome
{
    int exitCode = -1;
    QString err;
};

QByteArray dsn(const QString &recipient, const QString &messageId, const char *action, const char *status,
               const char *diagnostic)
{
    return deliveryReport(Sender, recipient, messageId, action, status, diagnostic);
}

std::string joined(const QStringList &list)
{
    return list.join(u' ').toStdString();
}

class FetchBouncesTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(Program));
        ASSERT_TRUE(dir.isValid());
        writeList(QStringLiteral("example.org"));
    }

    // The list of ten members, mitglied1@DOMAIN to mitglied10@DOMAIN.
    void writeList(const QString &domain) const
    {
        QFile list(addresses());
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QStringList names = {"Anna", "Bernd", "Carla", "Dora", "Emil", "Frieda", "Gustav", "Hanna", "Ingo", "Jana"};
        for (int i = 1; i <= 10; ++i)
            list.write(QStringLiteral(";%1;Muster;%1 Muster;%2;;;;;;;;;;;;;;;;;;;;\r\n")
                           .arg(names[i - 1], address(i, domain))
                           .toUtf8());
    }

    static QString local(int row) { return QStringLiteral("mitglied%1").arg(row); }
    static QString address(int row, const QString &domain = QStringLiteral("example.org"))
    {
        return local(row) + u'@' + domain;
    }
    QString addresses() const { return dir.filePath(QStringLiteral("mitglieder.csv")); }
    QString configPath() const { return dir.filePath(QStringLiteral("Postello.ini")); }
    QString logPath() const { return dir.filePath(QStringLiteral("data/Postello/Versandprotokoll.csv")); }
    QString suppressionPath() const { return dir.filePath(QStringLiteral("data/Postello/Sperrliste.txt")); }

    // `login`: the SMTP server asks for the login (anna / geheim) too, and is the sender's own
    // mail server, a relay (no fixed waits between the mails).
    void writeConfig(quint16 smtpPort, quint16 imapPort, const QString &sender = Sender, bool login = false)
    {
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The plain ports on this machine itself: a password may go there without TLS.
        f.write(QStringLiteral("[Smtp0]\r\nServerName=127.0.0.1\r\nServerPort=%1\r\nSecurity=3\r\nServerUser=anna\r\n"
                               "ServerPassword=geheim\r\nAbsender=%2\r\nMeinName=Verein\r\nSSL=1\r\n"
                               "ImapServer=127.0.0.1\r\nImapPort=%3\r\nImapSecurity=2\r\n%4")
                    .arg(smtpPort)
                    .arg(sender)
                    .arg(imapPort)
                    .arg(login ? QStringLiteral("SMTPAuthenticationType=1\r\nRelay=1\r\n") : QString())
                    .toUtf8());
    }

    // The addresses whose latest line in the send log has this outcome, sorted.
    QStringList rowsWhoseLatestLineIs(SendOutcome outcome) const
    {
        QHash<QString, SendOutcome> latest;
        for (const SendLogLine &line : SendLog::read(logPath())) {
            if (line.outcome != SendOutcome::Attempt)
                latest.insert(line.address, line.outcome);
        }
        QStringList rows;
        for (auto it = latest.cbegin(); it != latest.cend(); ++it) {
            if (it.value() == outcome)
                rows.append(it.key());
        }
        rows.sort();
        return rows;
    }

    // The suppression list's lines as address -> comment.
    QHash<QString, QString> suppressed() const
    {
        QHash<QString, QString> listed;
        QFile list(suppressionPath());
        if (!list.open(QIODevice::ReadOnly))
            return listed;
        for (const QByteArray &line : list.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line).trimmed();
            if (!text.isEmpty())
                listed.insert(text.section(u' ', 0, 0), text.section(u' ', 1));
        }
        return listed;
    }

    Outcome run(const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        process.setProcessEnvironment(env);
        process.start(Program, arguments);
        EXPECT_TRUE(process.waitForStarted(10000));
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }

    QStringList mailing(const QString &subject) const
    {
        return {QStringLiteral("--addresses"), addresses(), QStringLiteral("--text"), MailText,
                QStringLiteral("--subject"), subject, QStringLiteral("--config"), configPath()};
    }

    QTemporaryDir dir;
};

TEST_F(FetchBouncesTest, ThreeDeadAddressesAreMarkedAndLeftOutNextTime)
{
    SmtpTestServer smtp;
    ImapTestServer imap;
    writeConfig(smtp.port(), imap.plainPort());

    const Outcome sent = run(mailing(QStringLiteral("Einladung")));
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    const QList<ReceivedMail> mails = smtp.messages();
    ASSERT_EQ(mails.size(), 10) << sent.err.toStdString();

    // Each mail's Message-ID is in the log beside its row.
    QHash<QString, QString> idOf; // address -> Message-ID
    for (const ReceivedMail &mail : mails)
        idOf.insert(mail.rcptTos.value(0), messageIdOf(mail.raw));
    int logged = 0;
    for (const SendLogLine &line : SendLog::read(logPath())) {
        if (line.outcome != SendOutcome::Sent)
            continue;
        ++logged;
        EXPECT_EQ(line.messageId, idOf.value(line.address)) << line.address.toStdString();
        EXPECT_FALSE(line.messageId.isEmpty());
    }
    EXPECT_EQ(logged, 10);

    for (const int row : {2, 5, 9})
        imap.deliver(dsn(address(row), idOf.value(address(row)), "failed", "5.1.1",
                         "550 5.1.1 <user>: Recipient address rejected: User unknown"));
    imap.deliver(dsn(address(4), idOf.value(address(4)), "delayed", "4.2.2", "452 4.2.2 Mailbox full"));
    imap.deliver(dsn(QStringLiteral("fremd@example.net"), QStringLiteral("unknown.1@elsewhere"), "failed", "5.1.1",
                     "550 5.1.1 no such user"));
    imap.deliver(dsn(Sender, QStringLiteral("self.1@verein.example"), "failed", "5.1.1", "550 5.1.1 no such user"));
    imap.deliver("From: Eva7 <" + address(7).toUtf8() + ">\r\nSubject: Automatische Antwort: Einladung\r\n"
                 "Auto-Submitted: auto-replied\r\n\r\nIch bin im Urlaub.\r\n");

    const Outcome fetched = run({QStringLiteral("--fetch-bounces"), QStringLiteral("--config"), configPath()});
    ASSERT_EQ(fetched.exitCode, 0) << fetched.err.toStdString();
    EXPECT_TRUE(fetched.err.contains(QStringLiteral("Verzögert: ") + address(4))) << fetched.err.toStdString();
    EXPECT_TRUE(fetched.err.contains(QStringLiteral("--suppress-bounces"))) << fetched.err.toStdString();
    EXPECT_FALSE(QFile::exists(suppressionPath()));

    const auto bouncedRows = [this] {
        QStringList rows;
        for (const SendLogLine &line : SendLog::read(logPath())) {
            if (line.outcome == SendOutcome::Bounced)
                rows.append(line.address);
        }
        rows.sort();
        return rows;
    };
    const QStringList dead = {address(2), address(5), address(9)};
    EXPECT_EQ(bouncedRows(), dead);

    const Outcome suppressed =
        run({QStringLiteral("--fetch-bounces"), QStringLiteral("--suppress-bounces"), QStringLiteral("--config"), configPath()});
    ASSERT_EQ(suppressed.exitCode, 0) << suppressed.err.toStdString();
    EXPECT_EQ(bouncedRows(), dead); // marked once
    QFile list(suppressionPath());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QStringList listed;
    for (const QByteArray &line : list.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        EXPECT_TRUE(line.contains(" # " + QDate::currentDate().toString(Qt::ISODate).toUtf8() + " bounced: 550 5.1.1"))
            << line.constData();
        listed.append(QString::fromUtf8(line.left(line.indexOf(' '))));
    }
    listed.sort();
    EXPECT_EQ(listed, dead);

    // The next mailing to the first five rows: rows 2 and 5 are left out.
    const Outcome next = run(mailing(QStringLiteral("Einladung, zweiter Teil"))
                             + QStringList{QStringLiteral("--last"), QStringLiteral("5")});
    ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
    const QList<ReceivedMail> all = smtp.messages();
    ASSERT_EQ(all.size(), 13) << next.err.toStdString();
    for (qsizetype i = 10; i < all.size(); ++i)
        EXPECT_FALSE(dead.contains(all[i].rcptTos.value(0))) << all[i].rcptTos.value(0).toStdString();
}

// The whole way through a real mail system: postello-send submits the ten to Postfix with a
// login; Postfix takes every recipient at RCPT TO, delivers seven and bounces the three whose
// mailboxes do not exist, with its own reports (report-type=delivery-status, Final-Recipient,
// Status 5.1.1) into the sender's Dovecot inbox.
TEST_F(FetchBouncesTest, ThroughPostfixThreeUnknownMailboxesBounceAndTheNextRunLeavesThemOut)
{
    if (const QString reason = PostfixTestServer::unavailableReason(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    const QList<int> deadRows = {2, 5, 9};
    QStringList liveMailboxes;
    for (int row = 1; row <= 10; ++row) {
        if (!deadRows.contains(row))
            liveMailboxes.append(local(row));
    }
    PostfixTestServer mail({.mailboxes = liveMailboxes});
    const QString domain = QStringLiteral("example.test");
    const QString sender = mail.address(QStringLiteral("anna"));
    writeList(domain);
    writeConfig(mail.smtpPort(), mail.imap().plainPort(), sender, true);
    QStringList dead, live;
    for (int row = 1; row <= 10; ++row)
        (deadRows.contains(row) ? dead : live).append(address(row, domain));
    dead.sort();
    live.sort();

    const Outcome sent = run(mailing(QStringLiteral("Einladung")));
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString() << mail.log().toStdString();
    EXPECT_EQ(rowsWhoseLatestLineIs(SendOutcome::Sent).size(), 10) << sent.err.toStdString();
    // Every mail was taken after the login; the reports arrive once Postfix's queue is empty.
    ASSERT_TRUE(mail.waitUntilQueueEmpty()) << mail.log().toStdString();
    for (int row = 1; row <= 10; ++row)
        EXPECT_EQ(mail.mailCount(local(row)), deadRows.contains(row) ? 0 : 1) << row;
    ASSERT_EQ(mail.mailCount(QStringLiteral("anna")), 3) << mail.log().toStdString();
    EXPECT_TRUE(mail.log().contains(QStringLiteral("sasl_username=anna"))) << mail.log().toStdString();

    const Outcome fetched = run({QStringLiteral("--fetch-bounces"), QStringLiteral("--config"), configPath()});
    ASSERT_EQ(fetched.exitCode, 0) << fetched.err.toStdString();
    EXPECT_EQ(joined(rowsWhoseLatestLineIs(SendOutcome::Bounced)), joined(dead)) << fetched.err.toStdString();
    EXPECT_EQ(joined(rowsWhoseLatestLineIs(SendOutcome::Sent)), joined(live));
    for (const SendLogLine &line : SendLog::read(logPath())) {
        if (line.outcome == SendOutcome::Bounced) {
            EXPECT_TRUE(line.reply.contains(QStringLiteral("5.1.1"))) << line.reply.toStdString();
        }
    }
    EXPECT_TRUE(suppressed().isEmpty()) << "suppressed before it was asked";

    const Outcome confirmed = run({QStringLiteral("--fetch-bounces"), QStringLiteral("--suppress-bounces"),
                                   QStringLiteral("--config"), configPath()});
    ASSERT_EQ(confirmed.exitCode, 0) << confirmed.err.toStdString();
    const QHash<QString, QString> listed = suppressed();
    QStringList listedAddresses = listed.keys();
    listedAddresses.sort();
    EXPECT_EQ(joined(listedAddresses), joined(dead));
    for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
        // "# DAY bounced: 5.1.1 unknown user: ..." as Postfix's virtual agent said it.
        EXPECT_TRUE(it.value().startsWith(QStringLiteral("# ") + QDate::currentDate().toString(Qt::ISODate)
                                          + QStringLiteral(" bounced: 5.1.1")))
            << it.key().toStdString() << ": " << it.value().toStdString();
        EXPECT_TRUE(it.value().contains(QStringLiteral("unknown user"))) << it.value().toStdString();
    }
    EXPECT_EQ(joined(rowsWhoseLatestLineIs(SendOutcome::Bounced)), joined(dead));
    EXPECT_EQ(joined(rowsWhoseLatestLineIs(SendOutcome::Sent)), joined(live));

    // The next mailing to the same list goes to the seven only: each live mailbox gets its
    // second mail, no dead address is tried, no further report comes.
    const Outcome next = run(mailing(QStringLiteral("Einladung, zweiter Teil")));
    ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
    ASSERT_TRUE(mail.waitUntilQueueEmpty()) << mail.log().toStdString();
    for (int row = 1; row <= 10; ++row)
        EXPECT_EQ(mail.mailCount(local(row)), deadRows.contains(row) ? 0 : 2) << row;
    EXPECT_EQ(mail.mailCount(QStringLiteral("anna")), 3);
    EXPECT_EQ(mail.log().count(QStringLiteral("status=bounced")), 3) << mail.log().toStdString();
    for (const QString &address : dead)
        EXPECT_EQ(mail.log().count(QStringLiteral("to=<") + address + u'>'), 1) << address.toStdString();
}

TEST_F(FetchBouncesTest, AMailboxThatCannotBeReadFailsWithTheServersWords)
{
    ImapTestServer imap;
    writeConfig(25, imap.plainPort());
    QFile f(configPath());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\r\n");
    f.close();
    QString text;
    {
        QFile in(configPath());
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        text = QString::fromUtf8(in.readAll()).replace(QStringLiteral("ServerPassword=geheim"), QStringLiteral("ServerPassword=falsch"));
    }
    QFile out(configPath());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
    out.close();
    const Outcome o = run({QStringLiteral("--fetch-bounces"), QStringLiteral("--english"), QStringLiteral("--config"), configPath()});
    EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("refused the login"))) << o.err.toStdString();
    EXPECT_FALSE(o.err.contains(QStringLiteral("falsch")));
}

// --fetch-bounces with an OAuth sign-in made by --sign-in (the device code, approved at the
// tests' provider), at a Dovecot that checks each token at the provider and wants the scope
// "imap": a sign-in that was granted it reads the inbox, one that was not is told to sign in
// again, and neither token reaches the terminal or the file in the clear.
class FetchBouncesOAuthTest : public FetchBouncesTest, public testing::WithParamInterface<bool>
{
protected:
    // Writes the settings of an own provider with `scopes`, then signs in as the user would.
    void signIn(OAuthTestServer &provider, const QString &scopes, quint16 imapPort)
    {
        const OAuthConfig c = provider.config();
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[Smtp0]\r\nServerName=127.0.0.1\r\nServerPort=25\r\nServerUser=anna@example.test\r\n"
                               "Absender=%1\r\nSSL=1\r\nOAuthProvider=2\r\nOAuthClientId=%2\r\n"
                               "OAuthAuthorizationUrl=%3\r\nOAuthTokenUrl=%4\r\nOAuthDeviceUrl=%5\r\nOAuthScopes=%6\r\n"
                               "ImapServer=127.0.0.1\r\nImapPort=%7\r\nImapSecurity=2\r\n")
                    .arg(Sender, c.clientId, c.authorizationUrl, c.tokenUrl, c.deviceUrl, scopes)
                    .arg(imapPort)
                    .toUtf8());
        f.close();
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        process.setProcessEnvironment(env);
        process.start(Program, {QStringLiteral("--sign-in"), QStringLiteral("--english"), QStringLiteral("--config"),
                                configPath()});
        ASSERT_TRUE(process.waitForStarted(10000));
        static const QRegularExpression codeLine(QStringLiteral("enter the code (\\S+)"));
        QString printed;
        QRegularExpressionMatch found;
        QElapsedTimer clock;
        clock.start();
        while (!(found = codeLine.match(printed)).hasMatch() && clock.elapsed() < 20000) {
            process.waitForReadyRead(200);
            printed += QString::fromUtf8(process.readAllStandardOutput());
        }
        ASSERT_TRUE(found.hasMatch()) << printed.toStdString();
        provider.approveDevice(found.captured(1));
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
};

TEST_P(FetchBouncesOAuthTest, TheSignInReadsTheInboxOnlyWithTheMailboxScope)
{
    const bool granted = GetParam();
    OAuthTestServer provider;
    ImapTestServer imap({.user = QStringLiteral("anna@example.test"),
                         .oauthIntrospectionUrl = provider.url(QStringLiteral("/introspect")),
                         .oauthScope = QStringLiteral("imap")});
    signIn(provider, granted ? QStringLiteral("mail imap offline_access") : QStringLiteral("mail offline_access"),
           imap.plainPort());
    imap.deliver(dsn(address(3), QStringLiteral("row.3@verein.example"), "failed", "5.1.1", "550 5.1.1 User unknown"));

    const Outcome o = run({QStringLiteral("--fetch-bounces"), QStringLiteral("--config"), configPath()});
    if (granted) {
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString() << imap.log().toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("1 Berichte"))) << o.err.toStdString();
    } else {
        EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("Die Anmeldung erlaubt keinen Zugriff auf das Postfach")))
            << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("Bitte melden Sie sich neu an"))) << o.err.toStdString();
    }
    QFile ini(configPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray stored = ini.readAll();
    EXPECT_TRUE(stored.contains("\nOAuthGrantedScopes=mail")) << stored.toStdString();
    EXPECT_EQ(stored.contains("\nOAuthGrantedScopes=mail imap"), granted) << stored.toStdString();
    for (const char *token : {"rt-", "at-"}) {
        EXPECT_FALSE(o.err.contains(QLatin1String(token))) << token;
        EXPECT_FALSE(stored.contains(QByteArray("=") + token)) << token;
    }
}

INSTANTIATE_TEST_SUITE_P(Grants, FetchBouncesOAuthTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "withTheMailboxScope" : "withoutIt");
                         });

// postello-send and the copies in "Sent": --sent-copy keeps one of each mail in Dovecot's Sent
// and counts them at the end; --no-sent-copy keeps none although the settings ask for them.
TEST_F(FetchBouncesTest, SentCopiesFollowTheOptionsAndAreCountedAtTheEnd)
{
    SmtpTestServer smtp;
    ImapTestServer imap;
    writeConfig(smtp.port(), imap.plainPort());
    const auto copiesInSent = [&imap] {
        int files = 0;
        for (const char *sub : {"/.Sent/cur", "/.Sent/new"})
            files += int(QDir(imap.maildir() + QLatin1String(sub)).entryList(QDir::Files).size());
        return files;
    };

    Outcome sent = run(mailing(QStringLiteral("Einladung")) << QStringLiteral("--last") << QStringLiteral("3")
                                                            << QStringLiteral("--sent-copy"));
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    EXPECT_EQ(smtp.messages().size(), 3);
    EXPECT_TRUE(sent.err.contains(u"Kopien in „Sent“: 3 abgelegt, 0 nicht."_qs)) << sent.err.toStdString();
    EXPECT_EQ(copiesInSent(), 3);

    // The settings ask for copies; --no-sent-copy keeps none, and nothing is said of copies.
    QFile config(configPath());
    ASSERT_TRUE(config.open(QIODevice::Append));
    config.write("SentCopy=1\r\n");
    config.close();
    sent = run(mailing(QStringLiteral("Zweite Einladung")) << QStringLiteral("--last") << QStringLiteral("2")
                                                          << QStringLiteral("--no-sent-copy"));
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    EXPECT_FALSE(sent.err.contains(u"Kopien"_qs)) << sent.err.toStdString();
    EXPECT_EQ(copiesInSent(), 3);
    // ... and without the option the settings' copies are kept.
    sent = run(mailing(QStringLiteral("Dritte Einladung")) << QStringLiteral("--last") << QStringLiteral("1"));
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    EXPECT_TRUE(sent.err.contains(u"Kopien in „Sent“: 1 abgelegt, 0 nicht."_qs)) << sent.err.toStdString();
    EXPECT_EQ(copiesInSent(), 4);

    // A folder the mailbox refuses: the mail goes, exit status 0, the copy is named as not kept.
    ASSERT_TRUE(config.open(QIODevice::Append));
    config.write("SentFolder=Gibt es nicht\r\n");
    config.close();
    sent = run(mailing(QStringLiteral("Vierte Einladung")) << QStringLiteral("--last") << QStringLiteral("1"));
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    EXPECT_EQ(smtp.messages().size(), 7);
    EXPECT_TRUE(sent.err.contains(u"Keine Kopie in „Gesendet“ für Zeile 1 (mitglied1@example.org): "_qs))
        << sent.err.toStdString();
    EXPECT_TRUE(sent.err.contains(u"Kopien in „Gibt es nicht“: 0 abgelegt, 1 nicht."_qs)) << sent.err.toStdString();
    EXPECT_EQ(copiesInSent(), 4);

    const Outcome both = run(mailing(QStringLiteral("x")) << QStringLiteral("--sent-copy") << QStringLiteral("--no-sent-copy"));
    EXPECT_NE(both.exitCode, 0);
    EXPECT_TRUE(both.err.contains(u"--sent-copy und --no-sent-copy schließen einander aus."_qs)) << both.err.toStdString();
}

} // namespace
