#include "app/ProgramState.h"
#include "app/SignInSetup.h"
#include "app/TMainForm.h"
#include "config/Configuration.h"
#include "config/PasswordProtection.h"
#include "platform/system/PostelloError.h"
#include "platform/system/ProgramPaths.h"
#include "window/HeadlessWindow.h"
#include "window/MainFormDesign.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

const std::initializer_list<Control> ServerLabels = {Control::LabAnt, Control::LabSMT, Control::LabPor,
                                                     Control::LabLog, Control::LabUse, Control::LabPas};
const std::initializer_list<Control> ServerFields = {Control::SMTPServer, Control::SMTPPort, Control::edtAccount,
                                                     Control::edtPassword, Control::cboAuthType, Control::ReplyName,
                                                     Control::cboSecurity};
const std::initializer_list<Control> MailOptions = {Control::SendPrioLab, Control::cboPriority,
                                                    Control::chkReturnReceipt};

class ConfigurationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_paths.executableDir = withTrailingSlash(m_dir.path());
        m_paths.dataDir = m_paths.executableDir;
        m_paths.configFile = iniPath();
        m_paths.keyFile = m_dir.filePath(QStringLiteral("home/Postello/password.key"));
        useForm();
    }

    // The main form's event table over the window, with the paths as they are now.
    void useForm()
    {
        m_form = std::make_unique<TMainForm>(*m_window, m_st, m_paths, MailTransports{});
        ui().setEventSink(m_form.get());
    }

    HeadlessWindow &ui() const { return *m_window; }

    // The main window's creation, which loads and shows the configuration.
    void start()
    {
        useForm();
        m_form->Erzeugung();
    }

    // A fresh program start on the same folder.
    void restart()
    {
        m_window = std::make_unique<HeadlessWindow>();
        m_st = ProgramState{};
        start();
    }

    QString iniPath() const { return m_dir.filePath(QStringLiteral("Postello.ini")); }
    void writeIni(const QByteArray &contents)
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }
    QByteArray iniBytes() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void expectEnabled(std::initializer_list<Control> controls, bool enabled) const
    {
        for (Control c : controls)
            EXPECT_EQ(ui().isEnabled(c), enabled) << controlName(c).toStdString();
    }

    // Unlocks the block, types the settings of a real account and saves.
    void enterSettings(const QString &password)
    {
        ui().choose(Control::SSLTYP, 1);
        ASSERT_TRUE(ui().click(Control::ConfigBut));
        ui().type(Control::SMTPServer, QStringLiteral("mail.example.org"));
        ui().type(Control::SMTPPort, QStringLiteral("587"));
        ui().type(Control::edtAccount, QStringLiteral("jürgen"));
        ui().type(Control::edtPassword, password);
        ui().type(Control::SenderAdr, QStringLiteral("juergen@example.org"));
        ui().type(Control::ReplyName, QStringLiteral("antwort@example.org"));
        ui().type(Control::SenderName, QStringLiteral("Jürgen Müller"));
        ui().choose(Control::cboAuthType, 1);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<HeadlessWindow> m_window = std::make_unique<HeadlessWindow>();
    ProgramState m_st;
    ProgramPaths m_paths;
    std::unique_ptr<TMainForm> m_form;
};

// The settings edits of a first start are empty and show their hints in grey.
const std::pair<Control, const char *> GermanHints[] = {
    {Control::SMTPServer, "z.B. smtp.example.com"}, {Control::edtAccount, "Ihr Login-Name"},
    {Control::edtPassword, "Ihr Passwort"},         {Control::SenderAdr, "Ihre Mailadresse"},
    {Control::ReplyName, "Ihre Mailadresse"},       {Control::SenderName, "Ihr Name"},
};

TEST_F(ConfigurationTest, FirstStartWithoutFileShowsTheDefaults)
{
    start();
    for (const auto &[c, hint] : GermanHints) {
        EXPECT_EQ(ui().text(c), QString()) << controlName(c).toStdString();
        EXPECT_EQ(ui().placeholder(c), QString::fromUtf8(hint)) << controlName(c).toStdString();
    }
    EXPECT_EQ(ui().text(Control::SMTPPort), u"25"_qs);
    EXPECT_EQ(ui().chosenItem(Control::cboAuthType), 0);
    EXPECT_EQ(ui().chosenItem(Control::SSLTYP), 0);
    EXPECT_FALSE(m_st.config.PasswordIsSet);
    EXPECT_EQ(m_st.config.smtpSettings.ServerPort, 25);
    EXPECT_EQ(m_st.config.smtpSettings.SSL, 0);
    EXPECT_EQ(designOf(Control::edtPassword).kind, ControlKind::PasswordEdit); // shown masked

    expectEnabled(ServerLabels, false);
    expectEnabled(MailOptions, false);
    expectEnabled(ServerFields, false);
    expectEnabled({Control::SenderAdr, Control::SenderName, Control::SConfigBut}, false);
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_FALSE(QFile::exists(m_paths.keyFile));
}

// The enabled-state table, column by column, for both mailer choices.
class EnabledStateTest : public ConfigurationTest, public testing::WithParamInterface<int>
{
};

TEST_P(EnabledStateTest, FollowsTheTable)
{
    const bool ownClient = GetParam() == 1;
    writeIni("[Smtp0]\nSSL=" + QByteArray::number(GetParam()) + "\n");
    start();
    EXPECT_EQ(ui().chosenItem(Control::SSLTYP), GetParam());
    expectEnabled(ServerLabels, ownClient);
    expectEnabled(MailOptions, ownClient);
    expectEnabled(ServerFields, false); // the edits stay locked until ConfigBut
    expectEnabled({Control::SenderAdr, Control::SenderName, Control::SConfigBut}, false);

    ASSERT_TRUE(ui().click(Control::ConfigBut));
    expectEnabled(ServerFields, ownClient);
    expectEnabled({Control::SenderAdr, Control::SenderName, Control::SConfigBut}, true);
    expectEnabled({Control::cboPriority, Control::chkReturnReceipt}, ownClient);
    expectEnabled(ServerLabels, ownClient);

    // The mailer chosen while the block is open: what it needs opens at once, no second
    // "Konfiguration"; and chosen back.
    for (bool own : {!ownClient, ownClient}) {
        SCOPED_TRACE(own ? "own client chosen" : "system mail program chosen");
        ASSERT_TRUE(ui().choose(Control::SSLTYP, own ? 1 : 0));
        expectEnabled(ServerFields, own);
        expectEnabled(ServerLabels, own);
        expectEnabled({Control::cboPriority, Control::chkReturnReceipt}, own);
        expectEnabled({Control::SenderAdr, Control::SenderName, Control::SConfigBut}, true);
    }

    ASSERT_TRUE(ui().click(Control::SConfigBut));
    EXPECT_TRUE(ui().errors().isEmpty()) << ui().errors().join(u'\n').toStdString();
    expectEnabled(ServerFields, false);
    expectEnabled({Control::SenderAdr, Control::SenderName, Control::SConfigBut}, false);
    expectEnabled(ServerLabels, ownClient);
    expectEnabled({Control::cboPriority, Control::chkReturnReceipt}, ownClient);

    // Switching the mailer later changes labels and options, never the edits.
    ui().choose(Control::SSLTYP, ownClient ? 0 : 1);
    expectEnabled(ServerLabels, !ownClient);
    expectEnabled(MailOptions, !ownClient);
    expectEnabled(ServerFields, false);
    EXPECT_EQ(m_st.config.smtpSettings.SSL, ownClient ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Mailer, EnabledStateTest, testing::Values(0, 1),
                         [](const auto &info) { return info.param == 1 ? "OwnClient" : "SystemMailProgram"; });

TEST_F(ConfigurationTest, SaveAndReloadRoundTripWithoutPlainPassword)
{
    const QString password = QStringLiteral("Sehr$geheim-ÄÖÜ");
    start();
    enterSettings(password);
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    ASSERT_TRUE(ui().errors().isEmpty()) << ui().errors().join(u'\n').toStdString();

    const SmtpSettings &cfg = m_st.config.smtpSettings;
    EXPECT_EQ(cfg.ServerName, u"mail.example.org"_qs);
    EXPECT_EQ(cfg.ServerPort, 587);
    EXPECT_EQ(cfg.ServerUser, u"jürgen"_qs);
    EXPECT_EQ(cfg.ServerPassword, password);
    EXPECT_EQ(cfg.SMTPAuthenticationType, 1);
    EXPECT_EQ(cfg.SSL, 1);
    EXPECT_FALSE(m_st.config.PasswordIsSet); // set at load only

    const QByteArray bytes = iniBytes();
    EXPECT_FALSE(bytes.contains(password.toUtf8()));
    EXPECT_FALSE(bytes.contains("geheim"));
    EXPECT_TRUE(bytes.contains("ServerPassword=" + ProtectedPasswordPrefixAes.toUtf8()));
    EXPECT_TRUE(bytes.startsWith("[Smtp0]\nServerName=mail.example.org\nServerPort=587\nServerUser=j\xC3\xBCrgen\n"
                                 "ServerPassword="));
    EXPECT_TRUE(bytes.endsWith("\nAbsender=juergen@example.org\nMeinName=J\xC3\xBCrgen M\xC3\xBCller\n"
                               "ReplyTo=antwort@example.org\nSMTPAuthenticationType=1\nSSL=1\n"));

    restart();
    EXPECT_EQ(ui().text(Control::SMTPServer), u"mail.example.org"_qs);
    EXPECT_EQ(ui().text(Control::SMTPPort), u"587"_qs);
    EXPECT_EQ(ui().text(Control::edtAccount), u"jürgen"_qs);
    EXPECT_EQ(ui().text(Control::edtPassword), password);
    EXPECT_EQ(ui().text(Control::SenderAdr), u"juergen@example.org"_qs);
    EXPECT_EQ(ui().text(Control::ReplyName), u"antwort@example.org"_qs);
    EXPECT_EQ(ui().text(Control::SenderName), u"Jürgen Müller"_qs);
    EXPECT_EQ(ui().chosenItem(Control::cboAuthType), 1);
    EXPECT_EQ(ui().chosenItem(Control::SSLTYP), 1);
    EXPECT_EQ(m_st.config.smtpSettings.ServerPassword, password);
    EXPECT_TRUE(m_st.config.PasswordIsSet);
}

TEST_F(ConfigurationTest, AChosenFileIsReadAndWrittenInsteadOfTheOneBesideTheProgram)
{
    writeIni("[Smtp0]\nServerName=beside.example.org\n");
    const QString chosen = m_dir.filePath(QStringLiteral("elsewhere/mailing.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(chosen).path()));
    {
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Smtp0]\nServerName=chosen.example.org\nSSL=1\n");
    }
    m_paths.configFile = chosen;
    start();
    EXPECT_EQ(m_st.config.smtpSettings.ServerName, u"chosen.example.org"_qs);
    ui().choose(Control::SSLTYP, 1);
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ui().type(Control::SMTPServer, QStringLiteral("saved.example.org"));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    EXPECT_EQ(iniBytes(), QByteArray("[Smtp0]\nServerName=beside.example.org\n"));

    // The file beside the program was left alone.
    m_paths.configFile = iniPath();
    restart();
    EXPECT_EQ(m_st.config.smtpSettings.ServerName, u"beside.example.org"_qs);
    m_paths.configFile = chosen;
    restart();
    EXPECT_EQ(m_st.config.smtpSettings.ServerName, u"saved.example.org"_qs);
}

TEST_F(ConfigurationTest, PlainPasswordIsUsedAndProtectedAtTheNextSave)
{
    writeIni("[Smtp0]\nServerPassword=altes Passwort\nSSL=1\n");
    start();
    EXPECT_EQ(m_st.config.smtpSettings.ServerPassword, u"altes Passwort"_qs);
    EXPECT_TRUE(m_st.config.PasswordIsSet);
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    EXPECT_FALSE(iniBytes().contains("altes"));
    restart();
    EXPECT_EQ(m_st.config.smtpSettings.ServerPassword, u"altes Passwort"_qs);
}

TEST_F(ConfigurationTest, PasswordThatCannotBeUnprotectedLoadsEmpty)
{
    writeIni("[Smtp0]\nServerPassword=" + ProtectedPasswordPrefixAes.toUtf8() + "c29tZXRoaW5nIGVsc2UgZW50aXJlbHk=\n");
    start();
    EXPECT_EQ(m_st.config.smtpSettings.ServerPassword, QString());
    EXPECT_EQ(ui().text(Control::edtPassword), QString());
}

// The settings file copied from another machine or user, or its key lost: the password
// cannot be read, and saving the other settings must not throw the stored value away.
TEST_F(ConfigurationTest, AnUnreadablePasswordStaysInTheFileUntilANewOneIsSaved)
{
    const QString stored = ProtectPassword(QStringLiteral("geheim"), m_dir.filePath(QStringLiteral("lost/password.key")));
    writeIni("[Smtp0]\nServerName=mail.example.org\nServerPassword=" + stored.toUtf8() + "\nSSL=1\n");
    start();
    EXPECT_EQ(ui().text(Control::edtPassword), QString());
    EXPECT_EQ(m_st.config.unreadablePassword, stored);

    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ui().type(Control::SMTPServer, QStringLiteral("smtp.example.org"));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    EXPECT_TRUE(iniBytes().contains("ServerName=smtp.example.org"));
    EXPECT_TRUE(iniBytes().contains("ServerPassword=" + stored.toUtf8()));
    restart();
    EXPECT_EQ(m_st.config.unreadablePassword, stored) << "still unreadable, still kept";

    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ui().type(Control::edtPassword, QStringLiteral("neu"));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    EXPECT_FALSE(iniBytes().contains(stored.toUtf8()));
    EXPECT_TRUE(m_st.config.unreadablePassword.isEmpty());
    restart();
    EXPECT_EQ(m_st.config.smtpSettings.ServerPassword, QStringLiteral("neu"));
    EXPECT_TRUE(m_st.config.unreadablePassword.isEmpty());
}

// Earlier versions kept the hints as the edits' texts and saved them: such a file shows the
// fields empty with their hints, and a hint typed and saved loads as empty too. Real values
// that merely begin like a hint stay.
TEST_F(ConfigurationTest, AStoredHintLoadsAsEmpty)
{
    writeIni("[Smtp0]\nServerName=z.B. smtp.example.com\nServerPort=25\nServerUser=Ihr Login-Name\n"
             "ServerPassword=Ihr Passwort\nAbsender=Ihre E-Mail-Adresse\nMeinName=Ihr Name\n"
             "ReplyTo=Your mail address\nSSL=1\n");
    start();
    for (const auto &[c, hint] : GermanHints) {
        EXPECT_EQ(ui().text(c), QString()) << controlName(c).toStdString();
        EXPECT_EQ(ui().placeholder(c), QString::fromUtf8(hint)) << controlName(c).toStdString();
    }
    EXPECT_EQ(m_st.config.smtpSettings.Absender, QString());
    EXPECT_EQ(m_st.config.smtpSettings.MeinName, QString());
    EXPECT_EQ(m_st.config.smtpSettings.ServerPassword, QString());
    EXPECT_FALSE(m_st.config.PasswordIsSet);

    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ui().type(Control::edtPassword, QStringLiteral("Your password"));
    ui().type(Control::SenderName, QStringLiteral("Ihr Namensvetter"));
    ui().type(Control::SMTPServer, QStringLiteral("z.B. smtp.example.com.de"));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    restart();
    EXPECT_EQ(ui().text(Control::edtPassword), QString());
    EXPECT_FALSE(m_st.config.PasswordIsSet);
    EXPECT_EQ(ui().text(Control::SenderName), u"Ihr Namensvetter"_qs);
    EXPECT_EQ(ui().text(Control::SMTPServer), u"z.B. smtp.example.com.de"_qs);
}

// Saving tells that it worked, in the interface's language; a failed save tells nothing of the kind.
TEST_F(ConfigurationTest, SavingConfirmsInTheInterfacesLanguage)
{
    start();
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().messages().last(), QStringLiteral("Die Konfiguration ist gespeichert (%1).").arg(QDir::toNativeSeparators(iniPath())));

    ASSERT_TRUE(ui().click(Control::ImageBrit));
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    ASSERT_EQ(ui().messages().size(), 2);
    EXPECT_EQ(ui().messages().last(), QStringLiteral("The configuration is saved (%1).").arg(QDir::toNativeSeparators(iniPath())));

    QFile blocker(m_dir.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_paths.configFile = blocker.fileName() + QStringLiteral("/Postello.ini");
    useForm();
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    EXPECT_EQ(ui().errors().size(), 1);
    EXPECT_EQ(ui().messages().size(), 2) << "no confirmation of a failed save";
}

TEST_F(ConfigurationTest, UnsavedEditsDoNotReachTheSettings)
{
    writeIni("[Smtp0]\nServerName=saved.example.org\nSSL=1\n");
    start();
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ui().type(Control::SMTPServer, QStringLiteral("typed.example.org"));
    ui().type(Control::SMTPPort, QStringLiteral("465"));
    EXPECT_EQ(m_st.config.smtpSettings.ServerName, u"saved.example.org"_qs);
    EXPECT_EQ(m_st.config.smtpSettings.ServerPort, 25);
}

TEST_F(ConfigurationTest, NonNumericPortIsStoredAsTypedAnd110InMemory)
{
    start();
    ASSERT_TRUE(ui().click(Control::ConfigBut)); // mailer 0: the port edit stays locked
    ui().type(Control::SMTPPort, QStringLiteral("abc"));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    EXPECT_TRUE(iniBytes().contains("\nServerPort=abc\n"));
    EXPECT_EQ(m_st.config.smtpSettings.ServerPort, 110);
    // At the next start the same text gives the same port, shown as the number in use.
    restart();
    EXPECT_EQ(m_st.config.smtpSettings.ServerPort, 110);
    EXPECT_EQ(ui().text(Control::SMTPPort), u"110"_qs);
}

struct StoredChoice
{
    const char *name;
    QByteArray lines;
    int ssl;         // in memory after the start
    int mailerItem;  // chosen item of SSLTYP
    int authItem;    // chosen item of cboAuthType
    QByteArray savedAuth;
};

class StoredChoiceTest : public ConfigurationTest, public testing::WithParamInterface<StoredChoice>
{
};

TEST_P(StoredChoiceTest, ShowsAndSavesTheChoices)
{
    writeIni("[Smtp0]\n" + GetParam().lines);
    start();
    EXPECT_EQ(m_st.config.smtpSettings.SSL, GetParam().ssl);
    EXPECT_EQ(ui().chosenItem(Control::SSLTYP), GetParam().mailerItem);
    EXPECT_EQ(ui().chosenItem(Control::cboAuthType), GetParam().authItem);
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    EXPECT_TRUE(iniBytes().contains("\nSMTPAuthenticationType=" + GetParam().savedAuth + "\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoredChoiceTest,
    testing::Values(StoredChoice{"NotNumbers", "SSL=ja\nSMTPAuthenticationType=x\n", 0, 0, 0, "0"},
                    StoredChoice{"SslAboveOne", "SSL=2\n", 1, 1, 0, "0"},
                    StoredChoice{"NegativeSsl", "SSL=-1\n", -1, -1, 0, "0"},
                    StoredChoice{"AuthOutOfRange", "SMTPAuthenticationType=5\n", 0, 0, -1, "-1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ConfigurationTest, ReadsAWindows1252File)
{
    writeIni("[Smtp0]\r\nMeinName=J\xFCrgen M\xFCller\r\nServerUser=stra\xDF" "e\r\n");
    start();
    EXPECT_EQ(ui().text(Control::SenderName), u"Jürgen Müller"_qs);
    EXPECT_EQ(ui().text(Control::edtAccount), u"straße"_qs);
}

TEST_F(ConfigurationTest, SaveKeepsOtherSectionsAndComments)
{
    writeIni("; Postello settings\n\n[Fenster]\nLinks=10\n[Smtp0]\n; the server\nServerName=old.example.org\n"
             "Extra=keep\n");
    start();
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    const QByteArray bytes = iniBytes();
    EXPECT_TRUE(bytes.startsWith("; Postello settings\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("[Fenster]\nLinks=10\n"));
    EXPECT_TRUE(bytes.contains("; the server\nServerName=old.example.org\nExtra=keep\nServerPort=25\n"));
    EXPECT_LT(bytes.indexOf("[Fenster]"), bytes.indexOf("[Smtp0]"));
}

TEST_F(ConfigurationTest, UnwritableFolderReportsThePathAndKeepsTheBlockOpen)
{
    // The program's "folder" is a regular file: nothing can be created in it, not even by root.
    const QString folder = m_dir.filePath(QStringLiteral("not-a-folder"));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_paths.configFile = folder + QStringLiteral("/Postello.ini");
    start();
    const SmtpSettings before = m_st.config.smtpSettings;
    enterSettings(QStringLiteral("secret"));
    ASSERT_TRUE(ui().click(Control::SConfigBut));

    const QString path = QDir::toNativeSeparators(folder + QStringLiteral("/Postello.ini"));
    EXPECT_EQ(ui().errors(), QStringList{QStringLiteral("In %1 kann nicht geschrieben werden").arg(path)});
    EXPECT_EQ(m_st.config.smtpSettings.ServerName, before.ServerName);
    EXPECT_EQ(m_st.config.smtpSettings.ServerPort, before.ServerPort);
    expectEnabled(ServerFields, true);
    expectEnabled({Control::SenderAdr, Control::SenderName, Control::SConfigBut}, true);
}

TEST_F(ConfigurationTest, AFailedSaveKeepsEverySettingOldInFileAndMemory)
{
    start();
    enterSettings(QStringLiteral("altes-passwort"));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    const QByteArray savedFile = iniBytes();
    const SmtpSettings saved = m_st.config.smtpSettings;

    // A new server, user and a password whose protected form no longer fits the limit.
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ui().type(Control::SMTPServer, QStringLiteral("neu.example.org"));
    ui().type(Control::edtAccount, QStringLiteral("neu"));
    ui().type(Control::edtPassword, QString(3000, u'p'));
    {
        const FileSizeLimit limit(1024);
        ASSERT_TRUE(ui().click(Control::SConfigBut));
    }
    ASSERT_EQ(ui().errors().size(), 1);
    EXPECT_EQ(ui().errors().front(),
              QStringLiteral("In %1 kann nicht geschrieben werden").arg(QDir::toNativeSeparators(iniPath())));

    // Neither the file nor memory holds the new server with the old password.
    EXPECT_EQ(iniBytes(), savedFile);
    const SmtpSettings &cfg = m_st.config.smtpSettings;
    EXPECT_EQ(cfg.ServerName, saved.ServerName);
    EXPECT_EQ(cfg.ServerUser, saved.ServerUser);
    EXPECT_EQ(cfg.ServerPassword, u"altes-passwort"_qs);
    expectEnabled(ServerFields, true);
    EXPECT_TRUE(ui().isEnabled(Control::SConfigBut));

    // Once the disk has room again, saving completes with every new value.
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    EXPECT_EQ(ui().errors().size(), 1);
    EXPECT_FALSE(ui().isEnabled(Control::SConfigBut));
    restart();
    EXPECT_EQ(m_st.config.smtpSettings.ServerName, u"neu.example.org"_qs);
    EXPECT_EQ(m_st.config.smtpSettings.ServerUser, u"neu"_qs);
    EXPECT_EQ(m_st.config.smtpSettings.ServerPassword, QString(3000, u'p'));
}

} // namespace

namespace {

// Every line of the file but the password's, whose protected form changes at each save.
QByteArray withoutPasswordLine(QByteArray bytes)
{
    const qsizetype start = bytes.indexOf("ServerPassword=");
    if (start >= 0)
        bytes.remove(start, bytes.indexOf('\n', start) - start);
    return bytes;
}

} // namespace

TEST_F(ConfigurationTest, AFileWithoutOAuthIsSavedAsBeforeWithoutAnyOAuthKey)
{
    const QByteArray file = "[Smtp0]\nServerName=mail.example.org\nServerPort=465\nServerUser=anna\n"
                            "ServerPassword=geheim\nAbsender=anna@example.org\nMeinName=Anna\n"
                            "ReplyTo=anna@example.org\nSMTPAuthenticationType=1\nSSL=1\n";
    writeIni(file);
    start();
    EXPECT_FALSE(ui().isVisible(Control::SignInState));
    EXPECT_TRUE(ui().isVisible(Control::edtPassword));
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    ASSERT_TRUE(ui().errors().isEmpty()) << ui().errors().join(u'\n').toStdString();
    EXPECT_EQ(withoutPasswordLine(iniBytes()), withoutPasswordLine(file));
    EXPECT_FALSE(iniBytes().contains("OAuth"));
}

// The security choice beside the port: its first item names what the typed port decides, in
// the window's language; STARTTLS or TLS is stored under Security and comes back at the next
// start. A value that is no choice reads as by the port (and a file without the key is saved
// without it, see above).
TEST_F(ConfigurationTest, TheSecurityChoiceNamesThePortsSecurityAndIsStoredWhenChosen)
{
    writeIni("[Smtp0]\nServerPort=587\nSSL=1\nSecurity=7\n");
    start();
    EXPECT_EQ(ui().chosenItem(Control::cboSecurity), 0);
    EXPECT_EQ(ui().items(Control::cboSecurity), QStringList({"nach Port: STARTTLS", "STARTTLS", "TLS", "einfach"}));
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    const std::pair<const char *, const char *> typed[] = {
        {"25", "nach Port: einfach"}, {"2525", "nach Port: TLS"}, {"abc", "nach Port: TLS"}};
    for (const auto &[port, shown] : typed) {
        ui().type(Control::SMTPPort, QString::fromLatin1(port));
        EXPECT_EQ(ui().items(Control::cboSecurity).value(0), QString::fromUtf8(shown)) << port;
    }
    ui().type(Control::SMTPPort, QStringLiteral("2525"));
    ASSERT_TRUE(ui().choose(Control::cboSecurity, 1));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    ASSERT_TRUE(ui().errors().isEmpty()) << ui().errors().join(u'\n').toStdString();
    EXPECT_TRUE(iniBytes().contains("Security=1"));
    EXPECT_EQ(m_st.config.smtpSettings.wireSecurity(), WireSecurity::StartTls);
    EXPECT_FALSE(ui().isEnabled(Control::cboSecurity));

    restart();
    EXPECT_EQ(ui().chosenItem(Control::cboSecurity), 1);
    EXPECT_EQ(m_st.config.smtpSettings.ServerPort, 2525);
    ASSERT_TRUE(ui().click(Control::ImageBrit));
    EXPECT_EQ(ui().items(Control::cboSecurity), QStringList({"by port: TLS", "STARTTLS", "TLS", "plain"}));
}

// A plain connection on a port other than 25 (a local relay): chosen, saved, and back at the
// next start.
TEST_F(ConfigurationTest, APlainConnectionCanBeChosenOnAnyPort)
{
    writeIni("[Smtp0]\nServerPort=2525\nSSL=1\n");
    start();
    EXPECT_EQ(m_st.config.smtpSettings.wireSecurity(), WireSecurity::Tls);
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ASSERT_TRUE(ui().choose(Control::cboSecurity, 3));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    ASSERT_TRUE(ui().errors().isEmpty()) << ui().errors().join(u'\n').toStdString();
    EXPECT_TRUE(iniBytes().contains("Security=3"));
    EXPECT_EQ(m_st.config.smtpSettings.wireSecurity(), WireSecurity::Plain);
    restart();
    EXPECT_EQ(ui().chosenItem(Control::cboSecurity), 3);
    EXPECT_EQ(m_st.config.smtpSettings.wireSecurity(), WireSecurity::Plain);
}

TEST_F(ConfigurationTest, OAuthKeysAreStoredOnlyWithOAuthAndTheRefreshTokenLikeThePassword)
{
    writeIni("[Smtp0]\nServerName=smtp.example.org\nServerPort=465\nServerUser=anna@example.org\n"
             "SMTPAuthenticationType=2\nSSL=1\nOAuthProvider=2\nOAuthClientId=my-app\n"
             "OAuthAuthorizationUrl=https://login.example.org/authorize\nOAuthTokenUrl=https://login.example.org/token\n"
             "OAuthScopes=mail offline_access\nOAuthRefreshToken=rt-plain-from-older-file\n"
             "OAuthClientSecret=secret-written-by-hand\n");
    start();
    // OAuth chosen: the sign-in state stands where the password edit was.
    EXPECT_EQ(ui().chosenItem(Control::cboAuthType), 2);
    EXPECT_FALSE(ui().isVisible(Control::edtPassword));
    EXPECT_TRUE(ui().isVisible(Control::SignInState));
    EXPECT_EQ(ui().text(Control::SignInState), u"angemeldet als anna@example.org"_qs);
    EXPECT_EQ(m_st.config.oauth.config().tokenUrl, u"https://login.example.org/token"_qs);
    EXPECT_EQ(m_st.config.oauth.refreshToken(), u"rt-plain-from-older-file"_qs);
    EXPECT_EQ(m_st.config.oauth.config().clientSecret, u"secret-written-by-hand"_qs);

    // Saving protects the refresh token exactly as the password: same form, same key.
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    ASSERT_TRUE(ui().errors().isEmpty()) << ui().errors().join(u'\n').toStdString();
    const QByteArray bytes = iniBytes();
    EXPECT_FALSE(bytes.contains("rt-plain-from-older-file"));
    const qsizetype at = bytes.indexOf("OAuthRefreshToken=");
    ASSERT_GE(at, 0);
    const QString stored = QString::fromUtf8(bytes.mid(at + 18, bytes.indexOf('\n', at) - at - 18));
    EXPECT_TRUE(stored.startsWith(ProtectedPasswordPrefixAes));
    EXPECT_EQ(UnprotectPassword(stored, m_paths.keyFile), u"rt-plain-from-older-file"_qs);
    EXPECT_TRUE(bytes.contains("\nOAuthClientId=my-app\n"));
    // The client secret likewise.
    EXPECT_FALSE(bytes.contains("secret-written-by-hand"));
    EXPECT_TRUE(bytes.contains("\nOAuthClientSecret=" + ProtectedPasswordPrefixAes.toUtf8()));

    // Another login type brings the password edit back; the window says so in English too.
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ASSERT_TRUE(ui().choose(Control::cboAuthType, 1));
    EXPECT_TRUE(ui().isVisible(Control::edtPassword));
    EXPECT_FALSE(ui().isVisible(Control::SignInState));
    ASSERT_TRUE(ui().choose(Control::cboAuthType, 2));
    ASSERT_TRUE(ui().click(Control::ImageBrit));
    EXPECT_EQ(ui().text(Control::SignInState), u"signed in as anna@example.org"_qs);

    restart();
    EXPECT_EQ(m_st.config.oauth.refreshToken(), u"rt-plain-from-older-file"_qs);
    EXPECT_EQ(m_st.config.oauth.config().clientSecret, u"secret-written-by-hand"_qs);
}

TEST_F(ConfigurationTest, SavingOAuthWithoutASignInStartsTheSignIn)
{
    writeIni("[Smtp0]\nServerUser=anna@example.org\nSSL=1\nOAuthProvider=0\nOAuthClientId=my-app\n");
    start();
    QList<OAuthConfig> asked;
    m_form->setSignIn([&](const OAuthConfig &config) {
        asked.append(config);
        // As Microsoft answers: the scopes granted, without offline_access.
        return OAuthTokens{QStringLiteral("at-1"), QStringLiteral("rt-new"), QDateTime::currentDateTimeUtc().addSecs(3600),
                           QStringLiteral("https://outlook.office.com/IMAP.AccessAsUser.All "
                                          "https://outlook.office.com/SMTP.Send")};
    });
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ASSERT_TRUE(ui().choose(Control::cboAuthType, 2));
    EXPECT_EQ(ui().text(Control::SignInState), u"nicht angemeldet"_qs);
    EXPECT_EQ(ui().text(Control::LabPas), u"Anmeldung:"_qs);
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    ASSERT_TRUE(ui().errors().isEmpty()) << ui().errors().join(u'\n').toStdString();
    ASSERT_EQ(asked.size(), 1);
    // The Microsoft 365 preset with the user's own client ID.
    EXPECT_EQ(asked[0].clientId, u"my-app"_qs);
    EXPECT_TRUE(asked[0].scopes.contains(u"SMTP.Send"_qs));
    EXPECT_TRUE(asked[0].scopes.contains(u"offline_access"_qs));
    // The mailbox in the same consent: bounces and the copy in Sent need it.
    EXPECT_TRUE(asked[0].scopes.contains(u"https://outlook.office.com/IMAP.AccessAsUser.All"_qs));
    EXPECT_EQ(ui().text(Control::SignInState), u"angemeldet als anna@example.org"_qs);
    EXPECT_FALSE(iniBytes().contains("rt-new"));
    // The scopes granted stand beside the refresh token (they are no secret).
    EXPECT_TRUE(iniBytes().contains("\nOAuthGrantedScopes=https://outlook.office.com/IMAP.AccessAsUser.All "
                                    "https://outlook.office.com/SMTP.Send\n"))
        << iniBytes().toStdString();
    restart();
    EXPECT_EQ(m_st.config.oauth.refreshToken(), u"rt-new"_qs);
    EXPECT_TRUE(m_st.config.oauth.allowsMailbox());
}

// A Microsoft 365 sign-in stored before the program asked for the mailbox: it was granted
// sending alone. It keeps sending (a renewal asks for no more than that) and the mailbox is not
// tried with it.
TEST_F(ConfigurationTest, ASignInStoredWithoutItsScopesCountsAsTheSendingGrantOfThatTime)
{
    writeIni("[Smtp0]\nServerUser=anna@example.org\nSSL=1\nSMTPAuthenticationType=2\nOAuthProvider=0\n"
             "OAuthClientId=my-app\nOAuthRefreshToken=rt-from-before\n");
    start();
    const OAuthSession &session = m_st.config.oauth;
    EXPECT_FALSE(session.allowsMailbox());
    EXPECT_EQ(renewalScopes(session.config(), session.grantedScopes()),
              u"https://outlook.office.com/SMTP.Send offline_access"_qs);
    // Signing out forgets the scopes with the token.
    signOut(m_st.config, m_paths);
    EXPECT_FALSE(iniBytes().contains("rt-from-before"));
    EXPECT_FALSE(iniBytes().contains("OAuthGrantedScopes=h"));
}

TEST_F(ConfigurationTest, TheSignInStateOpensTheSignInDialogWhileTheSettingsAreUnlocked)
{
    writeIni("[Smtp0]\nServerUser=anna@example.org\nSSL=1\n");
    start();
    m_form->setSignIn([](const OAuthConfig &) -> OAuthTokens {
        ADD_FAILURE() << "no browser sign-in without an app registration";
        return {};
    });
    QStringList opened;
    m_form->setSignInDialog([&](const QString &account) {
        opened.append(account);
        return QStringLiteral("berta@example.org"); // the account the user left in the dialog
    });
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ASSERT_TRUE(ui().choose(Control::cboAuthType, 2));
    ASSERT_TRUE(ui().click(Control::SignInState));
    EXPECT_EQ(opened, QStringList{u"anna@example.org"_qs});
    EXPECT_EQ(ui().text(Control::edtAccount), u"berta@example.org"_qs);
    // Saving OAuth 2.0 without an app registration asks for it in the dialog, not in an error.
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    EXPECT_TRUE(ui().errors().isEmpty()) << ui().errors().join(u'\n').toStdString();
    EXPECT_EQ(opened.size(), 2);
    // Locked again with the other server fields.
    EXPECT_FALSE(ui().click(Control::SignInState));
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(ConfigurationTest, SavingOAuthWithoutAnAppRegistrationSaysWhereItGoesInTheWindowsLanguage)
{
    writeIni("[Smtp0]\nServerUser=anna@example.org\nSSL=1\n");
    start();
    bool asked = false;
    m_form->setSignIn([&](const OAuthConfig &) {
        asked = true;
        return OAuthTokens{};
    });
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ASSERT_TRUE(ui().choose(Control::cboAuthType, 2));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    EXPECT_FALSE(asked);
    ASSERT_EQ(ui().errors().size(), 1);
    EXPECT_TRUE(ui().errors()[0].startsWith(u"Die Anmeldung mit OAuth 2.0 braucht die Client-ID"_qs));
    EXPECT_TRUE(ui().errors()[0].contains(m_paths.configFile));
    EXPECT_TRUE(ui().errors()[0].contains(u"postello-send --sign-in"_qs));

    // Any other login type shows the password caption again, in the window's language.
    ASSERT_TRUE(ui().click(Control::ImageBrit));
    EXPECT_EQ(ui().text(Control::LabPas), u"Sign-in:"_qs);
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ASSERT_TRUE(ui().choose(Control::cboAuthType, 1));
    EXPECT_EQ(ui().text(Control::LabPas), u"Password:"_qs);
}

// The mailbox settings: a file that never had them loads the providers' defaults and is saved
// as before, without any of their keys; stored, they come back at the next start, and nothing
// else of the file changes.
TEST_F(ConfigurationTest, MailboxSettingsRoundTripAndStayOutOfAFileThatNeverHadThem)
{
    const QByteArray file = "[Smtp0]\nServerName=mail.gmx.net\nServerPort=465\nServerUser=anna\n"
                            "ServerPassword=geheim\nAbsender=anna@gmx.net\nMeinName=Anna\n"
                            "ReplyTo=anna@gmx.net\nSMTPAuthenticationType=1\nSSL=1\n";
    writeIni(file);
    start();
    const SmtpSettings &loaded = m_st.config.smtpSettings;
    EXPECT_TRUE(loaded.ImapServer.isEmpty());
    EXPECT_EQ(loaded.ImapPort, 0);
    EXPECT_FALSE(loaded.SentCopy);
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    EXPECT_EQ(withoutPasswordLine(iniBytes()), withoutPasswordLine(file));
    EXPECT_FALSE(iniBytes().contains("Imap"));
    EXPECT_FALSE(iniBytes().contains("Sent"));

    SmtpSettings edited = m_st.config.smtpSettings;
    edited.ImapServer = QStringLiteral(" imap.example.org ");
    edited.ImapPort = 1993;
    edited.ImapSecurity = 1;
    edited.ImapBounceFolder = QStringLiteral("Rückläufer");
    edited.SentCopy = true;
    edited.SentFolder = QStringLiteral("Gesendete Objekte");
    StoreMailboxSettings(m_st.config, m_paths, edited);
    restart();
    const SmtpSettings &again = m_st.config.smtpSettings;
    EXPECT_EQ(again.ImapServer, u"imap.example.org"_qs);
    EXPECT_EQ(again.ImapPort, 1993);
    EXPECT_EQ(again.ImapSecurity, 1);
    EXPECT_EQ(again.ImapBounceFolder, u"Rückläufer"_qs);
    EXPECT_TRUE(again.SentCopy);
    EXPECT_EQ(again.SentFolder, u"Gesendete Objekte"_qs);
    EXPECT_EQ(again.ServerName, u"mail.gmx.net"_qs);
    EXPECT_EQ(again.ServerPassword, u"geheim"_qs);
    // A later save of the settings block keeps them.
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    restart();
    EXPECT_TRUE(m_st.config.smtpSettings.SentCopy);
    EXPECT_EQ(m_st.config.smtpSettings.ImapPort, 1993);
}

// "Postfach ..." opens the mailbox dialog with the SMTP server and user as the window shows
// them (typed, not yet saved), and only while the server fields are unlocked.
TEST_F(ConfigurationTest, TheMailboxButtonOpensItsDialogWithTheServerTheWindowShows)
{
    writeIni("[Smtp0]\nServerName=smtp.gmx.net\nServerUser=anna\nSSL=1\n");
    start();
    QList<SmtpSettings> opened;
    m_form->setMailboxDialog([&](const SmtpSettings &shown) { opened.append(shown); });
    EXPECT_FALSE(ui().click(Control::MailboxBut));
    ASSERT_TRUE(ui().click(Control::ConfigBut));
    ui().type(Control::SMTPServer, QStringLiteral("smtp.web.de"));
    ASSERT_TRUE(ui().click(Control::MailboxBut));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].ServerName, u"smtp.web.de"_qs);
    EXPECT_EQ(opened[0].ServerUser, u"anna"_qs);
    EXPECT_EQ(m_st.config.smtpSettings.ServerName, u"smtp.gmx.net"_qs);
    ASSERT_TRUE(ui().click(Control::SConfigBut));
    EXPECT_FALSE(ui().click(Control::MailboxBut));
    EXPECT_EQ(opened.size(), 1);
}
