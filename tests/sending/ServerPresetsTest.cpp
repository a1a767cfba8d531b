// The known SMTP servers by their names: relay mode, the port the settings take, the limits
// the run keeps; a server the table does not know keeps the normal mode.
#include "sending/run/SendingLimits.h"
#include "sending/run/ServerPresets.h"
#include "sending/transport/RelaySmtpTransport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct PresetCase
{
    const char *name;
    const char *server;
    const char *provider; // nullptr: no preset
    bool relay;
    int port;
    int perSecond, perMinute, perDay, recipientsPerMail;
    int mailsPerConnection; // of the relay mode; DefaultMailsPerConnection unless the preset says
    bool internalOnly;
};

void PrintTo(const PresetCase &c, std::ostream *out) { *out << c.name; }

class ServerPresetTest : public testing::TestWithParam<PresetCase>
{};

TEST_P(ServerPresetTest, GivesModePortAndLimits)
{
    const PresetCase &c = GetParam();
    const QString server = QString::fromLatin1(c.server);
    const ServerPreset *preset = FindServerPreset(server);
    if (!c.provider) {
        EXPECT_EQ(preset, nullptr);
    } else {
        ASSERT_NE(preset, nullptr);
        EXPECT_STREQ(preset->provider, c.provider);
        EXPECT_EQ(preset->port, c.port);
        EXPECT_EQ(preset->internalOnly, c.internalOnly);
        if (c.port > 0) {
            EXPECT_TRUE(preset->documentsPort(c.port));
        }
    }
    // Without a settings file the preset alone decides.
    const RelaySettings relay = SettingsRelay(QString(), server);
    EXPECT_EQ(relay.on, c.relay);
    EXPECT_EQ(relay.mailsPerConnection, c.mailsPerConnection);
    const SendingLimits limits = ProviderLimits(server, QStringLiteral("verein@example.de"));
    EXPECT_EQ(limits.perSecond, c.perSecond);
    EXPECT_EQ(limits.perMinute, c.perMinute);
    EXPECT_EQ(limits.perDay, c.perDay);
    EXPECT_EQ(limits.recipientsPerMail, c.recipientsPerMail);
    // The settings block tells of relays and of a server that delivers only inside.
    EXPECT_EQ(ServerPresetNote(server, Language::German).isEmpty(), !c.relay && !c.internalOnly);
}

constexpr int Kept = DefaultMailsPerConnection;

INSTANTIATE_TEST_SUITE_P(
    KnownServers, ServerPresetTest,
    testing::Values(
        PresetCase{"SesFrankfurt", "email-smtp.eu-central-1.amazonaws.com", "Amazon SES", true, 587, 1, 0, 200, 50,
                   Kept, false},
        PresetCase{"SesCaseAndSpaces", " EMAIL-SMTP.us-east-1.AmazonAWS.com ", "Amazon SES", true, 587, 1, 0, 200,
                   50, Kept, false},
        PresetCase{"SesWithTrailingDot", "email-smtp.eu-west-1.amazonaws.com.", "Amazon SES", true, 587, 1, 0, 200,
                   50, Kept, false},
        PresetCase{"SesWithoutRegion", "email-smtp..amazonaws.com", nullptr, false, 0, 0, 0, 0, 0, Kept, false},
        PresetCase{"SesNameInsideAnother", "email-smtp.eu-west-1.amazonaws.com.example.org", nullptr, false, 0, 0, 0,
                   0, 0, Kept, false},
        PresetCase{"SendGrid", "smtp.sendgrid.net", "SendGrid", true, 587, 0, 0, 0, 0, 5000, false},
        PresetCase{"NotSendGrid", "mysmtp.sendgrid.net.example.org", nullptr, false, 0, 0, 0, 0, 0, Kept, false},
        PresetCase{"MailgunEu", "smtp.eu.mailgun.org", "Mailgun (EU)", true, 587, 0, 0, 0, 0, Kept, false},
        PresetCase{"MailgunUs", "smtp.mailgun.org", "Mailgun (US)", true, 587, 0, 0, 0, 0, Kept, false},
        PresetCase{"Brevo", "smtp-relay.brevo.com", "Brevo", true, 587, 0, 0, 300, 0, Kept, false},
        PresetCase{"GoogleWorkspaceRelay", "smtp-relay.gmail.com", "Google Workspace SMTP relay", true, 587, 0, 0,
                   10000, 0, Kept, false},
        PresetCase{"MicrosoftHighVolumeEmail", "smtp-hve.office365.com", "Microsoft 365 High Volume Email", true,
                   587, 0, 0, 0, 0, Kept, true},
        // Mailboxes keep one connection per mail and the fixed waits.
        PresetCase{"MicrosoftMailbox", "smtp.office365.com", "Microsoft 365", false, 587, 0, 30, 10000, 0, Kept,
                   false},
        PresetCase{"GoogleMailbox", "smtp.gmail.com", "Google", false, 587, 0, 0, 2000, 0, Kept, false},
        PresetCase{"OwnServer", "mail.example.org", nullptr, false, 0, 0, 0, 0, 0, Kept, false},
        PresetCase{"Loopback", "127.0.0.1", nullptr, false, 0, 0, 0, 0, 0, Kept, false},
        PresetCase{"Empty", "", nullptr, false, 0, 0, 0, 0, 0, Kept, false}),
    [](const testing::TestParamInfo<PresetCase> &info) { return std::string(info.param.name); });

// What the settings file says wins over the preset: Relay=0 keeps a relay service's server in
// the normal mode, Relay=1 puts any server in relay mode, and the keys of the limits replace
// the preset's (0 switches one off).
struct SettingsCase
{
    const char *name;
    const char *server;
    const char *keys;
    bool relay;
    int mailsPerConnection;
    int perSecond, perDay, recipientsPerMail;
};

void PrintTo(const SettingsCase &c, std::ostream *out) { *out << c.name; }

class PresetSettingsTest : public testing::TestWithParam<SettingsCase>
{};

TEST_P(PresetSettingsTest, TheSettingsFileWins)
{
    const SettingsCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Postello.ini"));
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QByteArray("[Smtp0]\r\nServerName=") + c.server + "\r\n" + c.keys);
    ini.close();
    SmtpSettings settings;
    settings.ServerName = QString::fromLatin1(c.server);
    const RelaySettings relay = SettingsRelay(file, settings.ServerName);
    EXPECT_EQ(relay.on, c.relay);
    EXPECT_EQ(relay.mailsPerConnection, c.mailsPerConnection);
    const SendingLimits limits = SettingsLimits(file, settings);
    EXPECT_EQ(limits.perSecond, c.perSecond);
    EXPECT_EQ(limits.perDay, c.perDay);
    EXPECT_EQ(limits.recipientsPerMail, c.recipientsPerMail);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PresetSettingsTest,
    testing::Values(
        SettingsCase{"PresetAlone", "email-smtp.eu-west-1.amazonaws.com", "", true, Kept, 1, 200, 50},
        SettingsCase{"RelayOffKeepsTheNormalMode", "smtp.sendgrid.net", "Relay=0\r\n", false, 5000, 0, 0, 0},
        SettingsCase{"RelayOnForAnyServer", "mail.example.org", "Relay=1\r\nMailsProVerbindung=20\r\n", true, 20, 0,
                     0, 0},
        SettingsCase{"TheAccountsQuota", "email-smtp.eu-west-1.amazonaws.com",
                     "MailsProSekunde=14\r\nEmpfaengerProTag=50000\r\nEmpfaengerProMail=0\r\n", true, Kept, 14,
                     50000, 0},
        SettingsCase{"ANegativeLimitIsNone", "smtp-relay.brevo.com", "EmpfaengerProTag=-5\r\n", true, Kept, 0, 0,
                     0}),
    [](const testing::TestParamInfo<SettingsCase> &info) { return std::string(info.param.name); });

// A server that delivers only inside the organisation is named with its warning first, in
// both languages; a relay's note gives its region, ports and limits.
TEST(ServerPresetNoteTest, WarnsOfInternalOnlyAndNamesTheRelaysFigures)
{
    const QString hve = ServerPresetNote(QStringLiteral("smtp-hve.office365.com"), Language::German);
    EXPECT_TRUE(hve.startsWith(QStringLiteral("Achtung: Microsoft 365 High Volume Email stellt nur an Empfänger der "
                                              "eigenen Organisation zu")))
        << hve.toStdString();
    EXPECT_TRUE(ServerPresetNote(QStringLiteral("smtp-hve.office365.com"), Language::English)
                    .startsWith(QStringLiteral("Warning: Microsoft 365 High Volume Email delivers only to recipients "
                                               "in your own organisation")));
    const QString ses = ServerPresetNote(QStringLiteral("email-smtp.eu-central-1.amazonaws.com"), Language::English);
    EXPECT_TRUE(ses.contains(QStringLiteral("Amazon SES, region eu-central-1: relay mode"))) << ses.toStdString();
    EXPECT_TRUE(ses.contains(QStringLiteral("Ports: 587, 2587, 25 with STARTTLS, 465, 2465 with TLS")));
    EXPECT_TRUE(ses.contains(QStringLiteral("1 mails a second, 200 recipients a day, 50 recipients a mail")));
    EXPECT_FALSE(ses.contains(QStringLiteral("Warning")));
}

} // namespace
