#include "sending/run/BounceFetch.h"

#include "config/ConfigState.h"
#include "config/Configuration.h"
#include "config/SmtpSettings.h"
#include "platform/system/ProgramPaths.h"
#include "window/HeadlessWindow.h"
#include "sending/run/SuppressionList.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

SendLogLine sent(const char *run, int row, const char *address, const char *messageId, const QDateTime &time,
                 const char *mailing = "m1")
{
    SendLogLine line;
    line.run = QString::fromUtf8(run);
    line.time = time;
    line.row = row;
    line.address = QString::fromUtf8(address);
    line.outcome = SendOutcome::Sent;
    line.tryNumber = 1;
    line.mailing = QString::fromUtf8(mailing);
    line.messageId = QString::fromUtf8(messageId);
    return line;
}

BounceReport report(const char *messageId, const char *finalRecipient, const char *action, const char *status,
                    const char *originalRecipient = "")
{
    BounceReport r;
    r.originalMessageId = QString::fromUtf8(messageId);
    BounceRecipient recipient;
    recipient.finalRecipient = QString::fromUtf8(finalRecipient);
    recipient.originalRecipient = QString::fromUtf8(originalRecipient);
    recipient.action = QString::fromUtf8(action);
    recipient.status = QString::fromUtf8(status);
    recipient.diagnostic = QStringLiteral("550 %1 no such user").arg(recipient.status);
    r.recipients.append(recipient);
    return r;
}

const QDateTime RunStart(QDate(2027, 1, 3), QTime(9, 0));

std::vector<SendLogLine> theLog()
{
    return {sent("r1", 1, "anna@example.org", "id1@verein.example", RunStart),
            sent("r1", 2, "Bernd Müller <bernd@example.org>", "id2@verein.example", RunStart),
            sent("r1", 3, "info@verein.example", "id3@verein.example", RunStart), // the sender's own test mail
            sent("r0", 4, "alt@example.org", "old@verein.example", RunStart.addDays(-90), "m0")};
}

struct LinkCase
{
    const char *name;
    BounceReport report;
    BounceFinding::Kind kind;
    int row; // 0: none
};

class LinkBouncesTest : public ::testing::TestWithParam<LinkCase>
{};

TEST_P(LinkBouncesTest, LinksOnlyWhatBelongsToARow)
{
    const QList<BounceFinding> findings =
        LinkBounces({GetParam().report}, theLog(), QStringLiteral("Verein <info@verein.example>"), RunStart);
    ASSERT_EQ(findings.size(), 1);
    EXPECT_EQ(findings[0].kind, GetParam().kind);
    EXPECT_EQ(findings[0].line ? findings[0].line->row : 0, GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, LinkBouncesTest,
    ::testing::Values(
        LinkCase{"byMessageId", report("id1@verein.example", "anna@example.org", "failed", "5.1.1"),
                 BounceFinding::Kind::Bounced, 1},
        LinkCase{"byAddressWithoutMessageId", report("", "bernd@example.org", "failed", "5.1.1"),
                 BounceFinding::Kind::Bounced, 2},
        LinkCase{"byOriginalRecipientBehindAForward",
                 report("id2@verein.example", "bernd@forward.example", "failed", "5.2.1", "bernd@example.org"),
                 BounceFinding::Kind::Bounced, 2},
        LinkCase{"copyAddressOfAKnownMailIsNoRow", report("id1@verein.example", "cc@example.org", "failed", "5.1.1"),
                 BounceFinding::Kind::Unmatched, 0},
        LinkCase{"addressOfNoRow", report("", "fremd@example.org", "failed", "5.1.1"), BounceFinding::Kind::Unmatched, 0},
        LinkCase{"theSendersOwnAddress", report("id3@verein.example", "info@verein.example", "failed", "5.1.1"),
                 BounceFinding::Kind::Unmatched, 0},
        LinkCase{"delayIsNoBounce", report("id1@verein.example", "anna@example.org", "delayed", "4.2.2"),
                 BounceFinding::Kind::Delayed, 1},
        LinkCase{"temporaryFailureIsNoBounce", report("id1@verein.example", "anna@example.org", "failed", "4.4.1"),
                 BounceFinding::Kind::Delayed, 1},
        LinkCase{"failedWithoutStatus", report("id1@verein.example", "anna@example.org", "failed", ""),
                 BounceFinding::Kind::Failed, 1},
        LinkCase{"oldRunByAddressIsOutOfRange", report("", "alt@example.org", "failed", "5.1.1"),
                 BounceFinding::Kind::Unmatched, 0},
        LinkCase{"oldRunByItsMessageId", report("old@verein.example", "alt@example.org", "failed", "5.1.1"),
                 BounceFinding::Kind::Bounced, 4}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LinkBouncesTest, DeliveredRecipientsAreLeftOut)
{
    EXPECT_TRUE(LinkBounces({report("id1@verein.example", "anna@example.org", "delivered", "2.0.0")}, theLog(),
                            QString(), RunStart)
                    .isEmpty());
}

TEST(RecordBouncesTest, MarksEachRowOnceAndSuppressesWithTheReason)
{
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("Versandprotokoll.csv"));
    const QString listPath = dir.filePath(QStringLiteral("Sperrliste.txt"));
    {
        SendLog log(logPath);
        log.open();
        for (const SendLogLine &line : theLog())
            log.append(line);
    }
    const QList<BounceReport> reports = {report("id1@verein.example", "anna@example.org", "failed", "5.1.1"),
                                         report("id2@verein.example", "bernd@example.org", "delayed", "4.2.2")};
    for (int round = 0; round < 2; ++round) {
        const std::vector<SendLogLine> lines = SendLog::read(logPath);
        const QList<BounceFinding> findings = LinkBounces(reports, lines, QStringLiteral("info@verein.example"), RunStart);
        SendLog log(logPath);
        log.open();
        EXPECT_EQ(RecordBounces(log, findings, lines, RunStart.addSecs(3600)), round == 0 ? 1 : 0);
        const QStringList added = SuppressBounces(listPath, findings, QDate(2027, 1, 4));
        EXPECT_EQ(added, QStringList{QStringLiteral("anna@example.org")});
    }
    const std::vector<SendLogLine> lines = SendLog::read(logPath);
    ASSERT_EQ(lines.size(), theLog().size() + 1);
    EXPECT_EQ(lines.back().outcome, SendOutcome::Bounced);
    EXPECT_EQ(lines.back().row, 1);
    EXPECT_EQ(lines.back().messageId, QStringLiteral("id1@verein.example"));
    EXPECT_TRUE(lines.back().reply.contains(QStringLiteral("5.1.1")));

    QFile list(listPath);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll().toStdString(), "anna@example.org # 2027-01-04 bounced: 550 5.1.1 no such user\n");
    const SuppressionList read = SuppressionList::read(listPath);
    EXPECT_TRUE(read.contains(QStringLiteral("anna@example.org")));
    EXPECT_EQ(read.size(), 1);
}

struct ProviderCase
{
    const char *smtp;
    const char *imap;
};

class ImapAccountForTest : public ::testing::TestWithParam<ProviderCase>
{};

TEST_P(ImapAccountForTest, TakesTheProvidersImapServer)
{
    SmtpSettings smtp;
    smtp.ServerName = QString::fromUtf8(GetParam().smtp);
    smtp.ServerUser = QStringLiteral("anna@example.org");
    smtp.ServerPassword = QStringLiteral("geheim");
    const ImapAccount account = ImapAccountFor(smtp);
    EXPECT_EQ(account.host, QString::fromUtf8(GetParam().imap));
    EXPECT_EQ(account.port, 993);
    EXPECT_EQ(account.security, ImapSecurity::ImplicitTls);
    EXPECT_EQ(account.user, smtp.ServerUser);
}

INSTANTIATE_TEST_SUITE_P(Providers, ImapAccountForTest,
                         ::testing::Values(ProviderCase{"smtp.office365.com", "outlook.office365.com"},
                                           ProviderCase{"smtp-mail.outlook.com", "outlook.office365.com"},
                                           ProviderCase{"smtp.gmail.com", "imap.gmail.com"},
                                           ProviderCase{"smtp.mail.me.com", "imap.mail.me.com"},
                                           ProviderCase{"mail.gmx.net", "imap.gmx.net"},
                                           ProviderCase{"securesmtp.t-online.de", "secureimap.t-online.de"},
                                           ProviderCase{"smtp.verein-server.de", "imap.verein-server.de"},
                                           ProviderCase{"mail.verein.example", "mail.verein.example"}));

TEST(ImapAccountForTest, SettingsNameTheirOwnServer)
{
    SmtpSettings smtp;
    smtp.ServerName = QStringLiteral("smtp.gmail.com");
    const ImapAccount account = ImapAccountFor(smtp, QStringLiteral("imap.example.org"), 0, 1);
    EXPECT_EQ(account.host, QStringLiteral("imap.example.org"));
    EXPECT_EQ(account.port, 143);
    EXPECT_EQ(account.security, ImapSecurity::StartTls);
}

// The mailbox of the settings: the file's keys, the provider's server, or a refusal before any
// connection.
struct MailboxCase
{
    const char *name;
    const char *smtpServer;
    int loginType;
    const char *ini; // the [Smtp0] keys beside the SMTP settings
    const char *host;
    int port;
    ImapSecurity security;
    const char *folder;
    BounceRefusal refusal;
};

class BounceMailboxOfTest : public ::testing::TestWithParam<MailboxCase>
{};

TEST_P(BounceMailboxOfTest, TakesTheSettingsKeysOrRefuses)
{
    const MailboxCase &c = GetParam();
    QTemporaryDir dir;
    ProgramPaths paths;
    paths.configFile = dir.filePath(QStringLiteral("Postello.ini"));
    paths.keyFile = dir.filePath(QStringLiteral("password.key"));
    QFile f(paths.configFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("[Smtp0]\r\nServerName=") + c.smtpServer + "\r\nSMTPAuthenticationType="
            + QByteArray::number(c.loginType) + "\r\nServerUser=anna\r\nServerPassword=geheim\r\n" + c.ini);
    f.close();
    // The settings as the program loads them from the file.
    HeadlessWindow ui;
    ConfigState st;
    LoadConfig(ui, st, paths);
    const BounceMailbox mailbox = BounceMailboxOf(st.smtpSettings);
    EXPECT_EQ(mailbox.refusal, c.refusal);
    if (c.refusal != BounceRefusal::None)
        return;
    EXPECT_EQ(mailbox.account.host, QString::fromUtf8(c.host));
    EXPECT_EQ(mailbox.account.port, c.port);
    EXPECT_EQ(mailbox.account.security, c.security);
    EXPECT_EQ(mailbox.account.processedFolder, QString::fromUtf8(c.folder));
    EXPECT_EQ(mailbox.account.user, QStringLiteral("anna"));
    const bool oauth = c.loginType == static_cast<int>(LoginType::OAuth);
    EXPECT_EQ(mailbox.account.oauth, oauth);
    EXPECT_EQ(mailbox.account.password, oauth ? QString() : QStringLiteral("geheim"));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BounceMailboxOfTest,
    ::testing::Values(
        MailboxCase{"providersServer", "smtp.gmail.com", 1, "", "imap.gmail.com", 993, ImapSecurity::ImplicitTls, "",
                    BounceRefusal::None},
        MailboxCase{"ownServerStartTls", "smtp.gmail.com", 1,
                    "ImapServer=mail.verein.example\r\nImapPort=10143\r\nImapSecurity=1\r\nImapBounceFolder=Erledigt\r\n",
                    "mail.verein.example", 10143, ImapSecurity::StartTls, "Erledigt", BounceRefusal::None},
        MailboxCase{"portNoNumber", "smtp.web.de", 1, "ImapPort=abc\r\n", "imap.web.de", 993, ImapSecurity::ImplicitTls,
                    "", BounceRefusal::None},
        MailboxCase{"noServerAnywhere", "", 1, "", "", 0, ImapSecurity::ImplicitTls, "", BounceRefusal::NoServer},
        // The OAuth sign-in reads the mailbox too, with no password.
        MailboxCase{"oauthSignIn", "smtp.office365.com", 2, "", "outlook.office365.com", 993,
                    ImapSecurity::ImplicitTls, "", BounceRefusal::None}),
    [](const testing::TestParamInfo<MailboxCase> &info) { return info.param.name; });

// The wait before a run's end fetches, as the settings load it: off by default, a day at most,
// and a mailbox dialog's save keeps it.
TEST(BounceWaitMinutesTest, OffUnlessTheSettingsNameIt)
{
    QTemporaryDir dir;
    ProgramPaths paths;
    paths.configFile = dir.filePath(QStringLiteral("Postello.ini"));
    paths.keyFile = dir.filePath(QStringLiteral("password.key"));
    const auto loaded = [&paths] {
        HeadlessWindow ui;
        ConfigState st;
        LoadConfig(ui, st, paths);
        return st;
    };
    EXPECT_EQ(loaded().smtpSettings.BounceWaitMinutes, 0);
    for (const auto &[text, minutes] : {std::pair{"", 0}, {"15", 15}, {"-3", 0}, {"999999", 1440}, {"bald", 0}}) {
        QFile f(paths.configFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Smtp0]\r\nServerName=smtp.web.de\r\nRuecklaeuferNachMinuten=") + text + "\r\n");
        f.close();
        EXPECT_EQ(loaded().smtpSettings.BounceWaitMinutes, minutes) << text;
    }
    ConfigState st = loaded();
    SmtpSettings edited = st.smtpSettings;
    edited.BounceWaitMinutes = 20;
    StoreMailboxSettings(st, paths, edited);
    EXPECT_EQ(st.smtpSettings.BounceWaitMinutes, 20);
    EXPECT_EQ(loaded().smtpSettings.BounceWaitMinutes, 20);
}

} // namespace
