#pragma once

#include "platform/mail/ImapClient.h"
#include "sending/run/BounceReport.h"
#include "sending/run/SendLog.h"
#include "window/Language.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class OAuthSession;
struct SmtpSettings;

// Where the delivery reports are read: the sender's mailbox over IMAP.
struct ImapAccount
{
    QString host;
    quint16 port = 993;
    ImapSecurity security = ImapSecurity::ImplicitTls;
    QString user;
    QString password; // empty with an OAuth sign-in
    // The login is the OAuth sign-in's access token (OpenMailbox), not the password.
    bool oauth = false;
    // Processed reports go into this folder when it is named; else they stay where they are.
    QString processedFolder;
};

// The IMAP server of a known provider from the SMTP server's name (smtp.office365.com ->
// outlook.office365.com, smtp.gmail.com -> imap.gmail.com, ...), else "imap." in place of
// "smtp."; port 993 with TLS; the same login. `server`, `port`, `security` (0 TLS, 1 STARTTLS,
// 2 none) given where the settings name them. With OAuth as the login type the account logs
// in with the sign-in, and carries no password.
[[nodiscard]] ImapAccount ImapAccountFor(const SmtpSettings &smtp, const QString &server = {}, int port = 0,
                                         int security = -1);

// The mailbox the settings name: their IMAP server, port, security and folder for processed
// reports, each the provider's default where the settings leave it empty (ImapAccountFor),
// with the login of the SMTP server.
[[nodiscard]] ImapAccount ImapAccountOf(const SmtpSettings &settings);

// The reports found in a mailbox's inbox since a day.
struct FetchedReports
{
    QList<BounceReport> reports;
    int looked = 0; // mails of the day range whose header was read
};

// Logs in (the client set up by the caller: host, TLS, login), reads the header of every mail
// of the inbox since `since`, fetches whole only those that may be reports (at most
// `mostReports`, newest first), reads them, and moves them to `account.processedFolder` when
// named. Raises what ImapClient raises.
[[nodiscard]] FetchedReports FetchBounceReports(ImapClient &client, QDate since, const QString &processedFolder = {},
                                                int mostReports = 2000);

// One recipient of a report, linked to the row it is about.
struct BounceFinding
{
    enum class Kind {
        Bounced,   // a permanent failure of a row's mail
        Delayed,   // a delay or a 4.x.x failure: reported, never suppressed
        Failed,    // failed without a permanent status: reported, never suppressed
        Unmatched, // no row of the runs (or the sender's own address): reported, never suppressed
    };
    Kind kind = Kind::Unmatched;
    BounceRecipient recipient;
    QString messageId;
    std::optional<SendLogLine> line; // the row's sent line

    [[nodiscard]] QString address() const { return line ? line->address : recipient.finalRecipient; }
};

// Links each recipient of the reports to its row: by the returned mail's Message-ID among the
// sent lines (and then only to the row whose address the report names), failing that by the
// address among the rows sent since `since` (of `mailingId` when given). Delivered, relayed
// and expanded recipients are left out; the sender's own address is never a row's.
[[nodiscard]] QList<BounceFinding> LinkBounces(const QList<BounceReport> &reports, const std::vector<SendLogLine> &log,
                                               const QString &senderAddress, const QDateTime &since,
                                               const QString &mailingId = {});

// Writes a "bounced" line with the reason for each Bounced finding whose row the log does not
// show bounced yet; returns how many. Raises as SendLog::append() does.
int RecordBounces(SendLog &log, const QList<BounceFinding> &findings, const std::vector<SendLogLine> &existing,
                  const QDateTime &now);

// Puts the address of each Bounced finding on the suppression list with the day and the
// reason as its comment; returns the addresses added. Raises as SuppressionList::add() does.
QStringList SuppressBounces(const QString &suppressionFile, const QList<BounceFinding> &findings, QDate today);

// What keeps the bounces from being fetched before any connection is made.
enum class BounceRefusal {
    None,
    NoServer, // no IMAP server in the settings and none to take from the SMTP server's name
};

// The mailbox of the settings, where the reports to the sender arrive.
struct BounceMailbox
{
    ImapAccount account;
    BounceRefusal refusal = BounceRefusal::None;
};

// The mailbox of the settings (ImapAccountOf: their IMAP server, port and security, else the
// provider's from the SMTP server's name, the same login (the password, or the OAuth sign-in),
// and ImapBounceFolder as the folder for processed reports). The one place that decides
// whether the mailbox can be read at all.
[[nodiscard]] BounceMailbox BounceMailboxOf(const SmtpSettings &smtp);

// What one fetch of the bounces is to do.
struct BounceFetchJob
{
    ImapAccount account;
    QDate since;          // the inbox's mails from this day on
    QDateTime rowsSince;  // rows linked by their address: those sent since (invalid: since's start)
    QString mailingId;    // ... of this mailing only (empty: of every mailing)
    QString senderAddress;
    QString sendLog;      // the rows are this log's; its bounced rows get their line (empty: no log)
    Language language = Language::German;
    std::function<bool()> stop;      // ends the session at once when it becomes true
    OAuthSession *oauth = nullptr;   // the sign-in, for an account that logs in with OAuth
    std::function<QDateTime()> now;  // the time the bounced lines are written with (empty: the system's)
};

// What a fetch found.
struct BounceSummary
{
    QString server;      // "host:port"
    int looked = 0;      // mails of the day range whose header was read
    int reports = 0;     // delivery reports among them
    int sent = 0;        // mails the send log shows sent to the rows looked at
    int bounced = 0;     // rows that bounced for good
    int delayed = 0;
    int failed = 0;      // failed, but not for good
    int unmatched = 0;   // reported recipients that are no row
    int recorded = 0;    // bounced lines this fetch wrote into the send log
    // Mails whose copy went into the Sent folder, where the caller knows it (a run's end).
    std::optional<int> copiesKept;
    QList<BounceFinding> findings;

    // The Bounced findings, one per address: what the suppression list may take.
    [[nodiscard]] QList<BounceFinding> toSuppress() const;
};

// The one path from the mailbox to the send log, for the window and for postello-send:
// connects and logs in to `job.account` (OpenMailbox: the password or `job.oauth`'s token),
// reads the reports since `job.since`
// (FetchBounceReports), links them to the send log's rows (LinkBounces) and writes the
// bounced lines (RecordBounces). Suppressing stays the caller's step (SuppressBounces), after
// the person agreed. Raises what ImapClient and OpenMailbox raise (a refused login, a sign-in
// that does not allow the mailbox, no connection, EStopped when `job.stop` ended it), and as
// SendLog::read() and append() do.
[[nodiscard]] BounceSummary FetchBounces(const BounceFetchJob &job);
