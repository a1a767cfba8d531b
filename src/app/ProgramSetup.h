#pragma once

#include "platform/system/ProgramPaths.h"
#include "sending/transport/MailTransport.h"
#include "sending/transport/SystemMailTransport.h"
#include "sending/transport/RelaySmtpTransport.h"
#include "sending/transport/SmtpTransport.h"

#include <memory>
#include <optional>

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

// The own SMTP client as the settings choose it for a run, again after each run's end: a
// relay's (RelaySmtpTransport) when the settings or the preset of the saved server's name ask
// for relay mode (SettingsRelay), one connection per mail with the fixed waits otherwise.
class SmtpChoice final : public MailTransport
{
public:
    SmtpChoice(const ProgramState &st, QString configFile, SmtpTransport &smtp, RelaySmtpTransport &relay);

    // Relay mode whatever the settings say, with at most `mailsPerConnection` on one
    // connection (none: the settings' bound).
    void forceRelay(std::optional<int> mailsPerConnection);

    void send(const MailJob &job, SendProgress &progress) override { chosen().send(job, progress); }
    [[nodiscard]] bool servesRelay() const override { return chosen().servesRelay(); }
    void runEnded() override;

private:
    MailTransport &chosen() const;

    const ProgramState &m_st;
    QString m_configFile;
    SmtpTransport &m_smtp;
    RelaySmtpTransport &m_relay;
    bool m_forced = false;
    std::optional<int> m_forcedBound;
    mutable MailTransport *m_chosen = nullptr;
};

// The program's own transports: its SMTP client over the state's saved settings (and its
// OAuth sign-in, whose rotated refresh tokens go to the settings file) and the system's
// mail program. A dry run puts its writer in place of the SMTP client.
class ProgramTransports
{
public:
    ProgramTransports(ProgramState &st, const ProgramPaths &paths);

    // Sends what the SMTP client would send to `transport` instead (it must outlive this).
    void replaceSmtp(MailTransport &transport) { m_smtpChoice = &transport; }
    // The own SMTP client serves a relay in every run: one connection for up to
    // `mailsPerConnection` mails (none: the settings' bound; RelaySmtpTransport). Without it
    // each run takes relay mode when the settings or the server's preset ask for it (SmtpChoice).
    void useRelay(std::optional<int> mailsPerConnection);

    [[nodiscard]] MailTransports transports() { return MailTransports{&m_systemMail, m_smtpChoice}; }

private:
    SmtpTransport m_smtp;
    RelaySmtpTransport m_relay;
    SmtpChoice m_choice;
    SystemMailTransport m_systemMail;
    MailTransport *m_smtpChoice;
};
