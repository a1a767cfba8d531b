// The mailbox dialog, offscreen: the providers' defaults filled in, the copy in "Sent" offered
// or, for a provider that keeps one itself, off with the reason beside it, and what it saves
// coming back at the next start.
#include "app/gui/MailboxDialog.h"
#include "config/ConfigState.h"
#include "config/Configuration.h"
#include "support/GuiTestApp.h"
#include "support/ProgramHarness.h"
#include "window/HeadlessWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MailboxDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        guiTestApp();
        ASSERT_TRUE(m_dir.isValid());
        m_paths = pathsIn(m_dir.path());
    }

    void load(const QByteArray &ini)
    {
        QFile f(m_paths.configFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ini);
        f.close();
        reload();
    }
    void reload()
    {
        HeadlessWindow ui;
        m_st = ConfigState{};
        LoadConfig(ui, m_st, m_paths);
    }
    [[nodiscard]] QByteArray iniBytes() const
    {
        QFile f(m_paths.configFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<MailboxDialog> open(Language language)
    {
        auto dialog = std::make_unique<MailboxDialog>(m_st, m_paths, language, m_st.smtpSettings);
        dialog->show();
        return dialog;
    }

    template<typename W> static W *child(QWidget &dialog, const char *name)
    {
        W *w = dialog.findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QString text(QWidget &dialog, const char *name) { return child<QLineEdit>(dialog, name)->text(); }

    QTemporaryDir m_dir;
    ProgramPaths m_paths;
    ConfigState m_st;
};

TEST_F(MailboxDialogTest, FillsInTheProvidersDefaultsAndSavesTheCopyOption)
{
    const QByteArray before = "[Smtp0]\nServerName=mail.gmx.net\nServerPort=587\nServerUser=anna@gmx.net\nSSL=1\n";
    load(before);
    {
        const auto dialog = open(Language::German);
        EXPECT_EQ(dialog->windowTitle(), u"Postfach (IMAP)"_qs);
        EXPECT_EQ(text(*dialog, "server"), u"imap.gmx.net"_qs);
        EXPECT_EQ(text(*dialog, "port"), u"993"_qs);
        EXPECT_EQ(child<QComboBox>(*dialog, "security")->currentIndex(), 0);
        EXPECT_EQ(child<QLabel>(*dialog, "login")->text(), u"Anmeldung wie beim SMTP-Server: anna@gmx.net"_qs);
        auto *copy = child<QCheckBox>(*dialog, "sentCopy");
        EXPECT_EQ(copy->text(), u"Kopie in 'Gesendet' ablegen"_qs);
        EXPECT_TRUE(copy->isEnabled());
        EXPECT_FALSE(copy->isChecked()) << "off by default";
        EXPECT_FALSE(child<QLineEdit>(*dialog, "sentFolder")->isEnabled());
        EXPECT_EQ(text(*dialog, "bounceWait"), u"0"_qs) << "the run's end fetches nothing by default";
        // Cancel writes nothing.
        QTest::mouseClick(child<QPushButton>(*dialog, "cancel"), Qt::LeftButton);
    }
    EXPECT_EQ(iniBytes(), before);
    {
        const auto dialog = open(Language::German);
        // STARTTLS brings its port along; the option with a folder of its own.
        child<QComboBox>(*dialog, "security")->setCurrentIndex(1);
        EXPECT_EQ(text(*dialog, "port"), u"143"_qs);
        child<QLineEdit>(*dialog, "bounceFolder")->setText(QStringLiteral("Rückläufer"));
        QTest::mouseClick(child<QCheckBox>(*dialog, "sentCopy"), Qt::LeftButton);
        EXPECT_TRUE(child<QLineEdit>(*dialog, "sentFolder")->isEnabled());
        child<QLineEdit>(*dialog, "sentFolder")->setText(QStringLiteral("Gesendet"));
        child<QLineEdit>(*dialog, "bounceWait")->setText(QStringLiteral("15"));
        QTest::mouseClick(child<QPushButton>(*dialog, "save"), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    }
    const QByteArray ini = iniBytes();
    EXPECT_TRUE(ini.startsWith(before)) << ini.toStdString();
    // The provider's server and the security's port stay empty: they follow a later SMTP server.
    EXPECT_TRUE(ini.contains("\nImapServer=\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("\nImapPort=\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("\nImapSecurity=1\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("\nSentCopy=1\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("\nSentFolder=Gesendet")) << ini.toStdString();
    reload();
    EXPECT_TRUE(m_st.smtpSettings.SentCopy);
    EXPECT_EQ(m_st.smtpSettings.ImapBounceFolder, u"Rückläufer"_qs);
    EXPECT_EQ(m_st.smtpSettings.BounceWaitMinutes, 15);
    {
        const auto dialog = open(Language::English);
        EXPECT_EQ(child<QCheckBox>(*dialog, "sentCopy")->text(), u"Keep a copy in Sent"_qs);
        EXPECT_TRUE(child<QCheckBox>(*dialog, "sentCopy")->isChecked());
        EXPECT_EQ(text(*dialog, "port"), u"143"_qs);
        EXPECT_EQ(text(*dialog, "sentFolder"), u"Gesendet"_qs);
        // A server and port of one's own are kept as typed.
        child<QLineEdit>(*dialog, "server")->setText(QStringLiteral("imap.verein.example"));
        child<QLineEdit>(*dialog, "port")->setText(QStringLiteral("10143"));
        QTest::mouseClick(child<QPushButton>(*dialog, "save"), Qt::LeftButton);
    }
    reload();
    EXPECT_EQ(m_st.smtpSettings.ImapServer, u"imap.verein.example"_qs);
    EXPECT_EQ(m_st.smtpSettings.ImapPort, 10143);
}

struct KeepingCase
{
    const char *name;
    const char *smtpServer;
    const char *germanNote;
    const char *englishNote;
    const char *imapServer;
};

class MailboxDialogProviderTest : public MailboxDialogTest, public testing::WithParamInterface<KeepingCase>
{};

// A provider that keeps a copy itself: the option is off, cannot be chosen and says why, also
// when an earlier server had it on; saving stores it off.
TEST_P(MailboxDialogProviderTest, TheOptionIsOffWithItsReason)
{
    const KeepingCase &c = GetParam();
    load("[Smtp0]\nServerName=" + QByteArray(c.smtpServer) + "\nServerUser=anna\nSSL=1\nSentCopy=1\n");
    for (Language language : {Language::German, Language::English}) {
        const auto dialog = open(language);
        auto *copy = child<QCheckBox>(*dialog, "sentCopy");
        EXPECT_FALSE(copy->isEnabled());
        EXPECT_FALSE(copy->isChecked());
        EXPECT_EQ(child<QLabel>(*dialog, "sentCopyNote")->text(),
                  QString::fromUtf8(language == Language::German ? c.germanNote : c.englishNote));
        EXPECT_EQ(text(*dialog, "server"), QString::fromUtf8(c.imapServer));
        QTest::mouseClick(child<QPushButton>(*dialog, "save"), Qt::LeftButton);
    }
    EXPECT_TRUE(iniBytes().contains("\nSentCopy=0\n")) << iniBytes().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Providers, MailboxDialogProviderTest,
    testing::Values(KeepingCase{"microsoft365", "smtp.office365.com", "Microsoft 365 legt selbst eine Kopie ab",
                                "Microsoft 365 keeps a copy itself", "outlook.office365.com"},
                    KeepingCase{"gmail", "smtp.gmail.com", "Gmail legt selbst eine Kopie ab",
                                "Gmail keeps a copy itself", "imap.gmail.com"},
                    KeepingCase{"icloud", "smtp.mail.me.com", "iCloud legt selbst eine Kopie ab",
                                "iCloud keeps a copy itself", "imap.mail.me.com"}),
    [](const testing::TestParamInfo<KeepingCase> &info) { return std::string(info.param.name); });

TEST_F(MailboxDialogTest, APortThatIsNoneIsSaidAndNothingIsWritten)
{
    const QByteArray before = "[Smtp0]\nServerName=smtp.web.de\nSSL=1\n";
    load(before);
    const auto dialog = open(Language::German);
    child<QLineEdit>(*dialog, "port")->setText(QStringLiteral("99999"));
    QTest::mouseClick(child<QPushButton>(*dialog, "save"), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(child<QLabel>(*dialog, "message")->text(), u"„99999“ ist kein Port; gemeint ist eine Zahl von 1 bis 65535."_qs);
    EXPECT_EQ(iniBytes(), before);
    // So with a wait that is no minutes, or longer than a day.
    child<QLineEdit>(*dialog, "port")->setText(QStringLiteral("993"));
    for (const char *wait : {"bald", "-5", "2000"}) {
        child<QLineEdit>(*dialog, "bounceWait")->setText(QString::fromUtf8(wait));
        QTest::mouseClick(child<QPushButton>(*dialog, "save"), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible()) << wait;
        EXPECT_EQ(child<QLabel>(*dialog, "message")->text(),
                  QStringLiteral("„%1“ sind keine Minuten; gemeint ist eine Zahl von 0 bis 1440.").arg(QString::fromUtf8(wait)));
        EXPECT_EQ(iniBytes(), before);
    }
}

} // namespace
