#include "app/ProgramSetup.h"

#include "app/ProgramState.h"
#include "config/Configuration.h"
#include "config/PasswordProtection.h"
#include "platform/system/ExecutableDir.h"
#include "sending/run/SendingLimits.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The installed share folder as seen from the installed executable's folder
// ("../share/postello/" for /usr/bin and /usr/share/postello); the build says where it
// installs both.
QString installedDataDir(const QString &executableDir)
{
    return withTrailingSlash(QDir::cleanPath(executableDir + QStringLiteral(POSTELLO_DATA_FROM_BIN)));
}

} // namespace

ProgramPaths standardProgramPaths()
{
    return programPathsFor(ExecutableDir(), DefaultPasswordKeyFile());
}

ProgramPaths programPathsFor(const QString &executableDir, const QString &keyFile)
{
    ProgramPaths paths;
    paths.executableDir = withTrailingSlash(executableDir);
    paths.keyFile = keyFile;

    const QString shareDir = installedDataDir(paths.executableDir);
    const QString firstNames = QStringLiteral("Vornamen.csv");
    const bool installed = QFileInfo::exists(shareDir + firstNames)
                           && (!QFileInfo(paths.executableDir).isWritable()
                               || !QFileInfo::exists(paths.executableDir + firstNames));
    paths.dataDir = installed ? shareDir : paths.executableDir;
    // Without a configuration folder an installed copy can only read its settings beside
    // the executable.
    paths.configFile = installed && !keyFile.isEmpty()
                           ? withTrailingSlash(QFileInfo(keyFile).absolutePath()) + ConfigFileName
                           : paths.executableDir + ConfigFileName;
    // The window and postello-send share it, both under the application name "Postello".
    // Without a data folder the log stays beside the program, never nowhere.
    // Beside the password's key, in the user's configuration folder, whichever copy runs.
    if (!keyFile.isEmpty())
        paths.keptMailing = withTrailingSlash(QFileInfo(keyFile).absolutePath()) + QStringLiteral("Aktuell.mailing");
    paths.sendLogFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (paths.sendLogFolder.isEmpty())
        paths.sendLogFolder = paths.executableDir;
    return paths;
}

bool makeConfigFolder(const ProgramPaths &paths)
{
    const QFileInfo config(paths.configFile);
    const QString folder = config.absolutePath();
    if (QFileInfo(folder).isDir())
        return true;
    return QDir().mkpath(QFileInfo(folder).absolutePath())
           && QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

SmtpChoice::SmtpChoice(const ProgramState &st, QString configFile, SmtpTransport &smtp, RelaySmtpTransport &relay)
    : m_st(st), m_configFile(std::move(configFile)), m_smtp(smtp), m_relay(relay)
{}

void SmtpChoice::forceRelay(std::optional<int> mailsPerConnection)
{
    runEnded();
    m_forced = true;
    m_forcedBound = mailsPerConnection;
}

MailTransport &SmtpChoice::chosen() const
{
    if (m_chosen)
        return *m_chosen;
    const SmtpSettings &settings = m_st.config.smtpSettings;
    RelaySettings relay = SettingsRelay(m_configFile, settings.ServerName);
    if (m_forced) {
        relay.on = true;
        relay.mailsPerConnection = m_forcedBound.value_or(relay.mailsPerConnection);
    }
    if (relay.on) {
        m_relay.setMailsPerConnection(relay.mailsPerConnection);
        m_relay.setRecipientsPerMail(SettingsLimits(m_configFile, settings).recipientsPerMail);
    }
    m_chosen = relay.on ? static_cast<MailTransport *>(&m_relay) : &m_smtp;
    return *m_chosen;
}

void SmtpChoice::runEnded()
{
    m_smtp.runEnded();
    m_relay.runEnded();
    m_chosen = nullptr;
}

ProgramTransports::ProgramTransports(ProgramState &st, const ProgramPaths &paths)
    : m_smtp(st.config.smtpSettings, &st.config.oauth), m_relay(st.config.smtpSettings, &st.config.oauth),
      m_choice(st, paths.configFile, m_smtp, m_relay), m_systemMail(paths.sendmailPath), m_smtpChoice(&m_choice)
{
    ConfigState &config = st.config;
    if (!paths.configFile.isEmpty())
        config.oauth.setRefreshTokenStore(
            [&config, paths](const QString &refreshToken) { StoreRefreshToken(config, paths, refreshToken); });
}

void ProgramTransports::useRelay(std::optional<int> mailsPerConnection)
{
    m_choice.forceRelay(mailsPerConnection);
}
