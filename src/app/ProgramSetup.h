#pragma once

#include "platform/system/ProgramPaths.h"
#include "sending/MailTransport.h"
#include "sending/MapiDispatch.h"
#include "sending/SmtpDispatch.h"

#include <memory>

struct ProgramState;

// The paths of the running program: Vornamen.csv and Postello.ini beside the executable,
// the password key in the user's configuration folder, sendmail in its usual places, the
// send log in the user's data folder (QStandardPaths::AppDataLocation).
[[nodiscard]] ProgramPaths standardProgramPaths();

// The program's own transports: its SMTP client over the state's saved settings and the
// system's mail program. A dry run puts its writer in place of the SMTP client.
class ProgramTransports
{
public:
    ProgramTransports(const ProgramState &st, const ProgramPaths &paths);

    // Sends what the SMTP client would send to `transport` instead (it must outlive this).
    void replaceSmtp(MailTransport &transport) { m_smtpChoice = &transport; }

    [[nodiscard]] MailTransports transports() { return MailTransports{&m_systemMail, m_smtpChoice}; }

private:
    SmtpTransport m_smtp;
    SystemMailTransport m_systemMail;
    MailTransport *m_smtpChoice;
};
