#include "app/ProgramSetup.h"

#include "app/ProgramState.h"
#include "config/Configuration.h"
#include "config/PasswordProtection.h"
#include "platform/system/ExecutableDir.h"

#include <QStandardPaths>

ProgramPaths standardProgramPaths()
{
    ProgramPaths paths;
    paths.executableDir = ExecutableDir();
    paths.configFile = paths.executableDir + ConfigFileName;
    paths.keyFile = DefaultPasswordKeyFile();
    // The window and postello-send share it, both under the application name "Postello".
    // Without a data folder the log stays beside the program, never nowhere.
    paths.sendLogFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (paths.sendLogFolder.isEmpty())
        paths.sendLogFolder = paths.executableDir;
    return paths;
}

ProgramTransports::ProgramTransports(const ProgramState &st, const ProgramPaths &paths)
    : m_smtp(st.smtpSettings), m_systemMail(paths.sendmailPath), m_smtpChoice(&m_smtp)
{
}
