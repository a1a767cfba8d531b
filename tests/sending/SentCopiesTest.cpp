// The copies in "Sent": which providers keep one themselves, the mailbox the settings name,
// and the copies of a run in a real Dovecot.
#include "sending/run/SentCopies.h"

#include "config/SmtpSettings.h"

#include <gtest/gtest.h>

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

} // namespace
