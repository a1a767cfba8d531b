#pragma once

#include "window/Language.h"

#include <QString>

#include <optional>

struct ConfigState;
struct ProgramPaths;
struct SmtpSettings;

// What the mailbox dialog shows and edits: the IMAP server, port and security, the folder
// for processed bounces, the copy in "Sent" and its folder. Where the settings leave the
// server or the port empty, the provider's default (from the SMTP server's name) stands in
// the field.
struct MailboxChoice
{
    QString server;
    QString port;
    int security = 0; // 0 TLS, 1 STARTTLS, 2 none
    QString bounceFolder;
    bool sentCopy = false;
    QString sentFolder;
    QString bounceWait; // minutes after a run before its end fetches the bounces; "0": never
};

// The choice `shown` holds (the saved settings with the SMTP server and user the window
// shows), the defaults filled in. A provider that keeps a copy itself shows the copy off.
[[nodiscard]] MailboxChoice mailboxChoiceOf(const SmtpSettings &shown);

// The port that goes with a security when the settings name none: 993 for TLS, else 143.
[[nodiscard]] int defaultImapPort(int security);

// Writes the choice into the settings file and memory (StoreMailboxSettings): a server or a
// port equal to the provider's default is kept empty, so that it follows a later SMTP server;
// the copy stays off for a provider that keeps one itself. Returns the message for a port that
// is no number from 1 to 65535, or a wait that is no number of minutes from 0 to a day (nothing
// written then), else empty. Raises as
// StoreMailboxSettings does.
[[nodiscard]] QString takeMailboxChoice(ConfigState &st, const ProgramPaths &paths, const SmtpSettings &shown,
                                        const MailboxChoice &choice, Language language);
