#pragma once

#include "sending/run/BounceFetch.h"
#include "window/Language.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ImapClient;
class OAuthSession;
struct SmtpSettings;

// The provider that keeps a copy of every mail submitted over its SMTP server in the
// mailbox's "Sent" itself (Microsoft 365 and Outlook.com, Gmail, iCloud), by the SMTP server's
// name; nullopt for every other server. A copy of our own there would be a duplicate.
[[nodiscard]] std::optional<QString> ProviderKeepingSentCopy(const QString &smtpServer);

// Whether the settings ask for a copy in "Sent": the option is on and the SMTP server's
// provider keeps none itself.
[[nodiscard]] bool SentCopyWanted(const SmtpSettings &settings);

// Where the copies go: the mailbox, the folder the person named (empty: the one with the
// \Sent special use), the OAuth sign-in when the mailbox is opened with one, and how a client
// is set up beyond the account (tests: a trusted CA).
struct SentCopyTarget
{
    ImapAccount account;
    QString folder;
    OAuthSession *oauth = nullptr;
    std::function<void(ImapClient &)> setUp;
};

// The target the settings name: their mailbox and folder, opened with `oauth` when the login
// is an OAuth sign-in.
[[nodiscard]] SentCopyTarget SentCopyTargetOf(const SmtpSettings &settings, OAuthSession *oauth = nullptr);

// A copy that could not be kept: the row, its address and why (in the interface language).
struct SentCopyFailure
{
    int row = 0;
    QString address;
    QString reason;
};

// A run's copies in "Sent": one IMAP connection, opened at the first copy and kept for the
// run; the folder is found once (the named one, else the one with the \Sent special use, else
// one of the usual names). Each copy is the message exactly as it went out, appended with
// \Seen. A connection that dropped between two copies is opened again, and the copy tried
// once more on it; after three connections in a row that could not be opened, the run's
// further copies are given up without trying. A copy never raises: a failure is counted and
// kept with its reason.
class SentCopies
{
public:
    // `stopRequested` ends a copy under way at once (the copy then failed).
    SentCopies(SentCopyTarget target, Language language, std::function<bool()> stopRequested = {});
    ~SentCopies();
    SentCopies(const SentCopies &) = delete;
    SentCopies &operator=(const SentCopies &) = delete;

    // Appends `message` to the folder. Returns the reason when no copy was kept (empty: kept).
    QString keep(const QByteArray &message, int row, const QString &address);
    // Logs out; the next copy would connect again. Never raises.
    void finish();

    [[nodiscard]] int kept() const { return m_kept; }
    [[nodiscard]] const QList<SentCopyFailure> &failures() const { return m_failures; }
    // The folder the copies go into (empty until the first connection found it, or the named one).
    [[nodiscard]] const QString &folder() const { return m_folder; }
    // The connections opened so far.
    [[nodiscard]] int connectionsOpened() const { return m_opened; }

    // Read time-out of each IMAP command: a mailbox that falls silent holds the run up no longer.
    static constexpr int ReadTimeout = 60 * 1000;
    static constexpr int MostFailedConnections = 3;

private:
    void open();
    void drop();
    [[nodiscard]] QString findFolder();

    SentCopyTarget m_target;
    Language m_language;
    std::function<bool()> m_stopRequested;
    std::unique_ptr<ImapClient> m_client;
    QString m_folder;
    int m_kept = 0;
    int m_opened = 0;
    int m_failedConnections = 0; // in a row
    QString m_lastConnectionError;
    QList<SentCopyFailure> m_failures;
};
