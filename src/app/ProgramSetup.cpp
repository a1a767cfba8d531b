#include "app/ProgramSetup.h"

#include "app/ProgramState.h"
#include "config/Configuration.h"
#include "config/PasswordProtection.h"
#include "platform/system/ExecutableDir.h"

ProgramPaths standardProgramPaths()
{
    ProgramPaths paths;
    paths.executableDir = ExecutableDir();
    paths.configFile = paths.executableDir + ConfigFileName;
    paths.keyFile = DefaultPasswordKeyFile();
    return paths;
}

ProgramTransports::ProgramTransports(const ProgramState &st, const ProgramPaths &paths)
    : m_smtp(st.smtpSettings), m_systemMail(paths.sendmailPath), m_smtpChoice(&m_smtp)
{
}
