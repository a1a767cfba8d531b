#pragma once

#include "platform/system/ProgramPaths.h"
#include "sending/transport/MailTransport.h"
#include "sending/transport/SystemMailTransport.h"
#include "sending/transport/RelaySmtpTransport.h"
#include "sending/transport/SmtpTransport.h"

#include <memory>

struct ProgramState;

// The paths of the running program (programPathsFor its executable's folder and the user's
// password key); sendmail in its usual places; the send log in the user's data folder
// (QStandardPaths::AppDataLocation).
[[nodiscard]] ProgramPaths standardProgramPaths();

// Where a program in `executableDir` finds Vornamen.csv and keeps Postello.ini. A copy that
// its user may write, with Vornamen.csv beside it, keeps both beside the executable, so a
// portable copy and its settings travel together; so does any copy without an installed share folder. An installed copy
// (<prefix>/bin beside a <prefix>/share/postello that holds Vornamen.csv, the executable's
// folder not writable or without a Vornamen.csv of its own) reads Vornamen.csv from the share
// folder and keeps Postello.ini beside `keyFile`, in the user's configuration folder
// (~/.config/Postello/). Decides on what lies on disk; changes nothing.
[[nodiscard]] ProgramPaths programPathsFor(const QString &executableDir, const QString &keyFile);

// Makes the folder of the settings file when it is missing (owner-only, like the key's), so
// that the first save of an installed copy finds it. False when it cannot be made.
bool makeConfigFolder(const ProgramPaths &paths);

// The program's own transports: its SMTP client over the state's saved settings (and its
// OAuth sign-in, whose rotated refresh tokens go to the settings file) and the system's
// mail program. A dry run puts its writer in place of the SMTP client.
class ProgramTransports
{
public:
    ProgramTransports(ProgramState &st, const ProgramPaths &paths);

    // Sends what the SMTP client would send to `transport` instead (it must outlive this).
    void replaceSmtp(MailTransport &transport) { m_smtpChoice = &transport; }
    // The own SMTP client serves a relay: one connection for up to `mailsPerConnection`
    // mails (RelaySmtpTransport). Made so at start-up when the settings ask for it.
    void useRelay(int mailsPerConnection);

    [[nodiscard]] MailTransports transports() { return MailTransports{&m_systemMail, m_smtpChoice}; }

private:
    SmtpTransport m_smtp;
    RelaySmtpTransport m_relay;
    SystemMailTransport m_systemMail;
    MailTransport *m_smtpChoice;
};
