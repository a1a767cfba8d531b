#pragma once

#include "window/Language.h"

#include <QString>

#include <span>

// What the known providers document for their SMTP servers, one row each: whether the server
// is a relay (one connection carries many mails), the port the settings take and every
// documented port, and the limits that hold for every account (a new account's, where the
// provider raises them per account). A figure the provider does not document is 0. The README
// names the source of each figure ("When to move from a mailbox to a relay").
struct ServerPreset
{
    const char *provider;
    // The server's name: "a.b.c" that name alone, ".b.c" that name and every name under it,
    // and "*" in place of one label stands for any (the region of Amazon SES).
    const char *host;
    bool relay = false;
    int port = 0;              // the port the settings take (0: none suggested)
    int startTlsPorts[3] = {}; // the documented ports with STARTTLS, then those with TLS from the first byte
    int tlsPorts[2] = {};
    int perSecond = 0;
    int perMinute = 0;
    int perDay = 0;
    int perDayFreeMail = 0;     // in place of perDay for a sender at gmail.com or googlemail.com
    int recipientsPerMail = 0;  // envelope recipients of one mail
    int mailsPerConnection = 0; // 0: DefaultMailsPerConnection
    bool internalOnly = false;  // delivers only to recipients of the sender's own organisation

    [[nodiscard]] bool documentsPort(int p) const;
};

// Every row, the more particular names first.
[[nodiscard]] std::span<const ServerPreset> ServerPresets();

// The row for an SMTP server's name (case and spaces around it aside), or none.
[[nodiscard]] const ServerPreset *FindServerPreset(const QString &serverName);

// What the settings block tells of a server with a preset, in `language`: the provider (with
// the region of its name), the relay mode, the ports with their security, the limits, and for a
// server that delivers only inside the organisation a warning first. Empty for other servers.
[[nodiscard]] QString ServerPresetNote(const QString &serverName, Language language);
