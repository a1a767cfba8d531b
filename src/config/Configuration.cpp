#include "config/Configuration.h"

#include "config/ConfigState.h"
#include "config/PasswordProtection.h"
#include "platform/system/ProgramPaths.h"
#include "platform/text/IniFile.h"
#include "platform/text/WholeNumber.h"
#include "window/MainFormDesign.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

#include <algorithm>
#include <array>

namespace {

namespace Key {
const QString ServerName = QStringLiteral("ServerName");
const QString ServerPort = QStringLiteral("ServerPort");
const QString ServerUser = QStringLiteral("ServerUser");
const QString ServerPassword = QStringLiteral("ServerPassword");
const QString SMTPAuthenticationType = QStringLiteral("SMTPAuthenticationType");
const QString Absender = QStringLiteral("Absender");
const QString ReplyTo = QStringLiteral("ReplyTo");
const QString MeinName = QStringLiteral("MeinName");
const QString SSL = QStringLiteral("SSL");
const QString Security = QStringLiteral("Security");
const QString OAuthProvider = QStringLiteral("OAuthProvider");
const QString OAuthClientId = QStringLiteral("OAuthClientId");
const QString OAuthClientSecret = QStringLiteral("OAuthClientSecret");
const QString OAuthAuthorizationUrl = QStringLiteral("OAuthAuthorizationUrl");
const QString OAuthTokenUrl = QStringLiteral("OAuthTokenUrl");
const QString OAuthDeviceUrl = QStringLiteral("OAuthDeviceUrl");
const QString OAuthScopes = QStringLiteral("OAuthScopes");
const QString OAuthRefreshToken = QStringLiteral("OAuthRefreshToken");
const QString OAuthGrantedScopes = QStringLiteral("OAuthGrantedScopes");
const QString ImapServer = QStringLiteral("ImapServer");
const QString ImapPort = QStringLiteral("ImapPort");
const QString ImapSecurity = QStringLiteral("ImapSecurity");
const QString ImapBounceFolder = QStringLiteral("ImapBounceFolder");
const QString SentCopy = QStringLiteral("SentCopy");
const QString SentFolder = QStringLiteral("SentFolder");
const QString BounceWait = QStringLiteral("RuecklaeuferNachMinuten");
} // namespace Key

// A port text that is no whole number: the port SaveConfig falls back to in memory.
constexpr int NonNumericPort = 110;

constexpr std::array ServerLabels = {Control::LabAnt, Control::LabSMT, Control::LabPor,
                                     Control::LabLog, Control::LabUse, Control::LabPas};
constexpr std::array ServerFields = {Control::SMTPServer, Control::SMTPPort, Control::edtAccount,
                                     Control::edtPassword, Control::cboAuthType, Control::ReplyName,
                                     Control::cboSecurity, Control::SignInState, Control::MailboxBut};

void setEnabled(WindowOps &ui, std::initializer_list<Control> controls, bool enabled)
{
    for (Control c : controls)
        ui.setEnabled(c, enabled);
}

template<std::size_t N>
void setEnabled(WindowOps &ui, const std::array<Control, N> &controls, bool enabled)
{
    for (Control c : controls)
        ui.setEnabled(c, enabled);
}

int portOf(const QString &text)
{
    return ParseWholeNumber(text).value_or(NonNumericPort);
}

QString protectedOrEmpty(const QString &secret, const QString &keyFile)
{
    return secret.isEmpty() ? QString() : ProtectPassword(secret, keyFile);
}

// The OAuth keys of the settings, the client secret and the refresh token protected (empty
// stays empty).
QList<std::pair<QString, QString>> oauthEntries(const SmtpSettings &cfg, const QString &keyFile)
{
    return {{Key::OAuthProvider, QString::number(cfg.OAuthProvider)},
            {Key::OAuthClientId, cfg.OAuthClientId},
            {Key::OAuthClientSecret, protectedOrEmpty(cfg.OAuthClientSecret, keyFile)},
            {Key::OAuthAuthorizationUrl, cfg.OAuthAuthorizationUrl},
            {Key::OAuthTokenUrl, cfg.OAuthTokenUrl},
            {Key::OAuthDeviceUrl, cfg.OAuthDeviceUrl},
            {Key::OAuthScopes, cfg.OAuthScopes},
            {Key::OAuthRefreshToken, protectedOrEmpty(cfg.OAuthRefreshToken, keyFile)},
            {Key::OAuthGrantedScopes, cfg.OAuthRefreshToken.isEmpty() ? QString() : cfg.OAuthGrantedScopes}};
}

} // namespace

OAuthConfig storedOAuthConfig(const SmtpSettings &cfg)
{
    OAuthConfig stored;
    stored.provider = oauthProviderOf(cfg.OAuthProvider);
    stored.clientId = cfg.OAuthClientId;
    stored.clientSecret = cfg.OAuthClientSecret;
    stored.authorizationUrl = cfg.OAuthAuthorizationUrl;
    stored.tokenUrl = cfg.OAuthTokenUrl;
    stored.deviceUrl = cfg.OAuthDeviceUrl;
    stored.scopes = cfg.OAuthScopes;
    return stored;
}

OAuthConfig oauthConfigOf(const SmtpSettings &cfg)
{
    return effectiveOAuthConfig(storedOAuthConfig(cfg));
}

void syncOAuthSession(ConfigState &st)
{
    st.oauth.setSignIn(oauthConfigOf(st.smtpSettings), st.smtpSettings.OAuthRefreshToken,
                       st.smtpSettings.OAuthGrantedScopes);
}

namespace {

// The hints that earlier versions wrote into the settings edits as their text, and saved
// with them: the defaults of a file without the key, and the hints of both languages.
bool isStoredHint(Control c, const QString &value)
{
    struct Legacy
    {
        Control control;
        const char *text;
    };
    static const Legacy legacy[] = {
        {Control::SMTPServer, "z.B. smtp.example.com"}, {Control::SMTPServer, "e.g smtp.example.com"},
        {Control::edtAccount, "Ihr Login-Name"},        {Control::edtAccount, "z.B. Max Mustermann"},
        {Control::edtAccount, "e.g. Max Mustermann"},   {Control::edtPassword, "Ihr Passwort"},
        {Control::edtPassword, "Your password"},        {Control::SenderAdr, "Ihre E-Mail-Adresse"},
        {Control::SenderAdr, "Ihre Mailadresse"},       {Control::SenderAdr, "Your mail address"},
        {Control::ReplyName, "Ihre E-Mail-Adresse"},    {Control::ReplyName, "Ihre Mailadresse"},
        {Control::ReplyName, "Your mail address"},      {Control::SenderName, "Ihr Name"},
        {Control::SenderName, "Your name"},
    };
    for (const Legacy &l : legacy) {
        if (l.control == c && value == QString::fromUtf8(l.text))
            return true;
    }
    for (Language language : {Language::German, Language::English}) {
        if (value == settingsHint(c, language))
            return true;
    }
    return false;
}

QString withoutHint(Control c, const QString &value)
{
    return isStoredHint(c, value) ? QString() : value;
}

} // namespace

QString settingsHint(Control c, Language language)
{
    for (const PlaceholderText &p : textsFor(language).placeholders) {
        if (p.control == c)
            return QString::fromUtf8(p.prefix) + (p.example ? *p.example : QString());
    }
    return {};
}

void ShowSettingsHints(WindowOps &ui, Language language)
{
    for (const PlaceholderText &p : textsFor(language).placeholders)
        ui.setPlaceholder(p.control, settingsHint(p.control, language));
}

void LoadConfig(WindowOps &ui, ConfigState &st, const ProgramPaths &paths)
{
    const IniFile ini(paths.configFile);
    const QString &s = ConfigSection;
    SmtpSettings &cfg = st.smtpSettings;
    // A key that is missing is empty: its edit then shows its hint in grey.
    cfg.ServerName = withoutHint(Control::SMTPServer, ini.readString(s, Key::ServerName, QString()));
    cfg.ServerPort = portOf(ini.readString(s, Key::ServerPort, QStringLiteral("25")));
    cfg.ServerUser = withoutHint(Control::edtAccount, ini.readString(s, Key::ServerUser, QString()));
    // A plain value from an older file is used as it is; the next save protects it. One
    // that cannot be turned back shows as empty and is kept for the file.
    const QString storedPassword = ini.readString(s, Key::ServerPassword, QString());
    const std::optional<QString> password = UnprotectPassword(storedPassword, paths.keyFile);
    cfg.ServerPassword = withoutHint(Control::edtPassword, password.value_or(QString()));
    st.unreadablePassword = password ? QString() : storedPassword;
    cfg.SMTPAuthenticationType = ini.readInteger(s, Key::SMTPAuthenticationType, 0);
    cfg.Absender = withoutHint(Control::SenderAdr, ini.readString(s, Key::Absender, QString()));
    cfg.ReplyTo = withoutHint(Control::ReplyName, ini.readString(s, Key::ReplyTo, QString()));
    cfg.MeinName = withoutHint(Control::SenderName, ini.readString(s, Key::MeinName, QString()));
    cfg.SSL = ini.readInteger(s, Key::SSL, 0);
    // Absent in every file that never chose a security other than by the port.
    cfg.Security = ini.readInteger(s, Key::Security, 0);
    // Absent in every file that never had OAuth as its login type.
    cfg.OAuthProvider = ini.readInteger(s, Key::OAuthProvider, 0);
    cfg.OAuthClientId = ini.readString(s, Key::OAuthClientId, QString());
    // Protected like the password; a plain one (written by hand) is used as it is and
    // protected by the next save. One that cannot be turned back is empty: enter it again.
    cfg.OAuthClientSecret = UnprotectPassword(ini.readString(s, Key::OAuthClientSecret, QString()), paths.keyFile)
                                .value_or(QString());
    cfg.OAuthAuthorizationUrl = ini.readString(s, Key::OAuthAuthorizationUrl, QString());
    cfg.OAuthTokenUrl = ini.readString(s, Key::OAuthTokenUrl, QString());
    cfg.OAuthDeviceUrl = ini.readString(s, Key::OAuthDeviceUrl, QString());
    cfg.OAuthScopes = ini.readString(s, Key::OAuthScopes, QString());
    // A refresh token that cannot be turned back counts as no sign-in: the user signs in again.
    cfg.OAuthRefreshToken = UnprotectPassword(ini.readString(s, Key::OAuthRefreshToken, QString()), paths.keyFile)
                                .value_or(QString());
    // Absent for a sign-in stored before the granted scopes were kept: assumedGrant() stands.
    cfg.OAuthGrantedScopes = boundedScope(ini.readString(s, Key::OAuthGrantedScopes, QString()));
    syncOAuthSession(st);
    // Absent in every file whose mailbox settings were never saved: the provider's defaults.
    cfg.ImapServer = ini.readString(s, Key::ImapServer, QString()).trimmed();
    cfg.ImapPort = ini.readInteger(s, Key::ImapPort, 0);
    if (cfg.ImapPort < 0 || cfg.ImapPort > 65535)
        cfg.ImapPort = 0;
    cfg.ImapSecurity = ini.readInteger(s, Key::ImapSecurity, 0);
    cfg.ImapBounceFolder = ini.readString(s, Key::ImapBounceFolder, QString()).trimmed();
    cfg.SentCopy = ini.readInteger(s, Key::SentCopy, 0) == 1;
    cfg.SentFolder = ini.readString(s, Key::SentFolder, QString()).trimmed();
    cfg.BounceWaitMinutes = std::clamp(ini.readInteger(s, Key::BounceWait, 0), 0, MostBounceWaitMinutes);

    setEnabled(ui, ServerLabels, mailerOf(cfg.SSL) == Mailer::Smtp);
    st.PasswordIsSet = !cfg.ServerPassword.isEmpty();
}

void ShowConfig(WindowOps &ui, ConfigState &st)
{
    const SmtpSettings &cfg = st.smtpSettings;
    ui.setText(Control::SMTPServer, cfg.ServerName);
    ui.setText(Control::SMTPPort, QString::number(cfg.ServerPort));
    ui.setText(Control::edtAccount, cfg.ServerUser);
    ui.setText(Control::edtPassword, cfg.ServerPassword);
    ui.setText(Control::SenderAdr, cfg.Absender);
    ui.setText(Control::ReplyName, cfg.ReplyTo);
    ui.setChosenItem(Control::cboAuthType, cfg.SMTPAuthenticationType);
    // The program starts in German; a later language switch shows the state again.
    ShowSignInState(ui, st, Language::German);
    ui.setText(Control::SenderName, cfg.MeinName);
    ui.setChosenItem(Control::cboSecurity, static_cast<int>(securityChoiceOf(cfg.Security)));
    ShowSecurity(ui, Language::German);
    // The group has two items: a larger number picks the last one, as the group does.
    ui.setChosenItem(Control::SSLTYP, cfg.SSL > 1 ? 1 : cfg.SSL);
}

namespace {

// The fields of the unlocked settings block that the chosen mailer needs.
void unlockFor(WindowOps &ui, Mailer mailer)
{
    const bool ownClient = mailer == Mailer::Smtp;
    setEnabled(ui, ServerFields, ownClient);
    setEnabled(ui, {Control::cboPriority, Control::chkReturnReceipt}, ownClient);
}

} // namespace

void SetzeSSL(WindowOps &ui, ConfigState &st)
{
    const int choice = ui.chosenItem(Control::SSLTYP);
    const bool ownClient = mailerOf(choice) == Mailer::Smtp;
    setEnabled(ui, ServerLabels, ownClient);
    setEnabled(ui, {Control::cboPriority, Control::SendPrioLab, Control::chkReturnReceipt}, ownClient);
    // Chosen while the block is open: the server fields follow at once, no second unlock.
    if (st.unlocked)
        unlockFor(ui, mailerOf(choice));
    st.smtpSettings.SSL = choice;
}

void ConfigureIt(WindowOps &ui, ConfigState &st)
{
    st.unlocked = true;
    ui.setEnabled(Control::SConfigBut, true);
    unlockFor(ui, mailerOf(ui.chosenItem(Control::SSLTYP)));
    setEnabled(ui, {Control::SenderAdr, Control::SenderName}, true);
}

void SaveConfig(WindowOps &ui, ConfigState &st, const ProgramPaths &paths)
{
    IniFile ini(paths.configFile);
    SmtpSettings &cfg = st.smtpSettings;

    const QString serverName = ui.text(Control::SMTPServer);
    const QString port = ui.text(Control::SMTPPort);
    const QString user = ui.text(Control::edtAccount);
    // A stored password that could not be read stays in the file until a new one is typed.
    const QString password = ui.text(Control::edtPassword);
    const bool keepUnreadable = !st.unreadablePassword.isEmpty() && password.isEmpty();
    const QString sender = ui.text(Control::SenderAdr);
    const QString name = ui.text(Control::SenderName);
    const QString replyTo = ui.text(Control::ReplyName);
    const int authType = ui.chosenItem(Control::cboAuthType);
    const int security = static_cast<int>(securityChoiceOf(ui.chosenItem(Control::cboSecurity)));

    // One replacement of the file with every key: a failure, or the end of the program in
    // the middle, leaves all settings old, never a new server with the old password. Memory
    // follows only once the file holds them.
    // SetzeSSL keeps the in-memory mailer choice current; only the file learns it here.
    QList<std::pair<QString, QString>> entries = {
        {Key::ServerName, serverName},
        {Key::ServerPort, port},
        {Key::ServerUser, user},
        {Key::ServerPassword, keepUnreadable ? st.unreadablePassword : ProtectPassword(password, paths.keyFile)},
        {Key::Absender, sender},
        {Key::MeinName, name},
        {Key::ReplyTo, replyTo},
        {Key::SMTPAuthenticationType, QString::number(authType)},
        {Key::SSL, QString::number(ui.chosenItem(Control::SSLTYP))}};
    // The OAuth keys only while OAuth is the login type: every other file stays as it was.
    if (authType == static_cast<int>(LoginType::OAuth))
        entries += oauthEntries(cfg, paths.keyFile);
    // The security choice only once it is not by the port: every other file stays as it was.
    if (security != static_cast<int>(SecurityChoice::ByPort) || ini.hasKey(ConfigSection, Key::Security))
        entries.append({Key::Security, QString::number(security)});
    ini.writeStrings(ConfigSection, entries);
    cfg.ServerName = serverName;
    cfg.ServerPort = portOf(port);
    cfg.ServerUser = user;
    cfg.ServerPassword = password;
    cfg.Absender = sender;
    cfg.MeinName = name;
    cfg.ReplyTo = replyTo;
    cfg.SMTPAuthenticationType = authType;
    cfg.Security = security;
    if (!keepUnreadable)
        st.unreadablePassword.clear();
    syncOAuthSession(st);

    setEnabled(ui, ServerFields, false);
    setEnabled(ui, {Control::SConfigBut, Control::SenderAdr, Control::SenderName}, false);
    st.unlocked = false;
}

void StoreSignIn(ConfigState &st, const ProgramPaths &paths)
{
    SmtpSettings &cfg = st.smtpSettings;
    IniFile ini(paths.configFile);
    QList<std::pair<QString, QString>> entries = {
        {Key::ServerUser, cfg.ServerUser},
        {Key::SMTPAuthenticationType, QString::number(static_cast<int>(LoginType::OAuth))}};
    entries += oauthEntries(cfg, paths.keyFile);
    ini.writeStrings(ConfigSection, entries);
    cfg.SMTPAuthenticationType = static_cast<int>(LoginType::OAuth);
    syncOAuthSession(st);
}

void StoreMailboxSettings(ConfigState &st, const ProgramPaths &paths, const SmtpSettings &edited)
{
    IniFile ini(paths.configFile);
    const QString server = edited.ImapServer.trimmed();
    const int port = edited.ImapPort > 0 && edited.ImapPort <= 65535 ? edited.ImapPort : 0;
    const int security = edited.ImapSecurity == 1 || edited.ImapSecurity == 2 ? edited.ImapSecurity : 0;
    const int bounceWait = std::clamp(edited.BounceWaitMinutes, 0, MostBounceWaitMinutes);
    ini.writeStrings(ConfigSection, {{Key::ImapServer, server},
                                     {Key::ImapPort, port == 0 ? QString() : QString::number(port)},
                                     {Key::ImapSecurity, QString::number(security)},
                                     {Key::ImapBounceFolder, edited.ImapBounceFolder.trimmed()},
                                     {Key::SentCopy, edited.SentCopy ? QStringLiteral("1") : QStringLiteral("0")},
                                     {Key::SentFolder, edited.SentFolder.trimmed()},
                                     {Key::BounceWait, QString::number(bounceWait)}});
    SmtpSettings &cfg = st.smtpSettings;
    cfg.ImapServer = server;
    cfg.ImapPort = port;
    cfg.ImapSecurity = security;
    cfg.ImapBounceFolder = edited.ImapBounceFolder.trimmed();
    cfg.SentCopy = edited.SentCopy;
    cfg.SentFolder = edited.SentFolder.trimmed();
    cfg.BounceWaitMinutes = bounceWait;
}

void StoreRefreshToken(ConfigState &st, const ProgramPaths &paths, const QString &refreshToken)
{
    IniFile ini(paths.configFile);
    ini.writeStrings(ConfigSection, {{Key::OAuthRefreshToken, ProtectPassword(refreshToken, paths.keyFile)}});
    st.smtpSettings.OAuthRefreshToken = refreshToken;
}

void ShowSecurity(WindowOps &ui, Language language)
{
    const Texts &texts = textsFor(language);
    const WireSecurity byPort = wireSecurityOf(portOf(ui.text(Control::SMTPPort)), SecurityChoice::ByPort);
    ui.setItemText(Control::cboSecurity, static_cast<int>(SecurityChoice::ByPort),
                   texts.securityByPort.arg(texts.securityKinds[static_cast<int>(byPort)].str()));
    ui.setItemText(Control::cboSecurity, static_cast<int>(SecurityChoice::Plain),
                   texts.securityKinds[static_cast<int>(WireSecurity::Plain)]);
}

void ShowSignInState(WindowOps &ui, const ConfigState &st, Language language)
{
    const bool oauth = ui.chosenItem(Control::cboAuthType) == static_cast<int>(LoginType::OAuth);
    const Texts &texts = textsFor(language);
    ui.setVisible(Control::edtPassword, !oauth);
    ui.setVisible(Control::SignInState, oauth);
    // The caption in front names what stands beside it; the password's caption is the
    // language table's.
    ui.setText(Control::LabPas, oauth ? texts.signInCaption.str() : texts.caption(Control::LabPas));
    if (!oauth)
        return;
    const bool signedIn = st.smtpSettings.usesOAuth() && st.oauth.isSignedIn();
    const QString user = st.smtpSettings.ServerUser;
    if (signedIn)
        ui.setText(Control::SignInState, texts.signedInAs.arg(user));
    else
        ui.setText(Control::SignInState, texts.notSignedIn);
}

namespace {

const QString FolderSection = QStringLiteral("Ordner");

QString folderKey(Dialog dialog)
{
    switch (dialog) {
    case Dialog::OpenDialog1: return QStringLiteral("Adressen");
    case Dialog::OpenDialog2: return QStringLiteral("Anhang");
    case Dialog::OpenDialog3: return QStringLiteral("Mailtext");
    case Dialog::MailingOpen:
    case Dialog::MailingSave: return QStringLiteral("Versand");
    }
    return {};
}

} // namespace

QString LoadDialogFolder(const ProgramPaths &paths, Dialog dialog)
{
    return IniFile(paths.configFile).readString(FolderSection, folderKey(dialog), QString());
}

void StoreDialogFolder(const ProgramPaths &paths, Dialog dialog, const QString &folder)
{
    IniFile ini(paths.configFile);
    if (ini.readString(FolderSection, folderKey(dialog), QString()) != folder)
        ini.writeStrings(FolderSection, {{folderKey(dialog), folder}});
}
