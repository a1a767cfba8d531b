#pragma once

#include "platform/system/PostelloError.h"
#include "config/SmtpSettings.h"
#include "recipients/RecipientState.h"
#include "sending/compose/MailDraft.h"
#include "sending/compose/Mailing.h"
#include "sending/transport/MailTransport.h"
#include "sending/run/RunLog.h"
#include "sending/run/SendingLimits.h"
#include "sending/run/SentCopies.h"
#include "window/Language.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class WindowOps;
struct MailExtras;
struct Recipient;
struct RunFlags;

// The texts the run puts into `Sendlab` (the same in both interface languages).
namespace SendRunText {
inline constexpr const char *Connecting = DispatchText::Connecting;
inline constexpr const char *Finished = "... Finished / Fertig !!!";
inline constexpr const char *Failed = "... Error / Fehler !!!";
inline constexpr const char *Stopped = "Break / Abbruch";
inline constexpr const char *DailyLimit = "Daily limit / Tageslimit";
}

struct SendResult;

// Told of every mail of a run as it ends, and of the run's end. `index` counts the range's
// mails from 1 to `total`.
class SendObserver
{
public:
    virtual ~SendObserver() = default;
    virtual void mailSent(int /*index*/, int /*total*/, const Recipient & /*recipient*/) {}
    // `error` is "Type: message", as the diagnostic line gives it.
    virtual void mailFailed(int /*index*/, int /*total*/, const Recipient & /*recipient*/, const QString & /*error*/) {}
    // The mail's data went out but no answer came: it may have gone out.
    virtual void mailUnknown(int /*index*/, int /*total*/, const Recipient & /*recipient*/, const QString & /*error*/) {}
    // The row was left out: the send log shows the mail sent to it before (or maybe sent).
    virtual void mailSkipped(int /*index*/, int /*total*/, const Recipient & /*recipient*/) {}
    // The row was left out: its address is on the suppression list.
    virtual void mailSuppressed(int index, int total, const Recipient &recipient) { mailSkipped(index, total, recipient); }
    // The mail was refused for a while; try `nextTry` comes after `waitMs`.
    virtual void mailWaiting(int /*index*/, int /*total*/, const Recipient & /*recipient*/, int /*nextTry*/,
                             quint32 /*waitMs*/, const QString & /*error*/) {}
    // Also when the run ends with an error that SendAll raises for the error box.
    virtual void runEnded(const SendResult & /*result*/) {}
};

// How a run ended.
struct SendResult
{
    enum class End {
        Finished,    // every mail of the range went out (or was skipped)
        MailFailed,  // a mail failed: failedRow, failure
        MailUnknown, // a mail's data went out but no answer came: failedRow, failure
        Stopped,     // the user pressed Stop; the run was through with the rows up to lastDone
        NoSubject,   // the subject was empty: nothing was sent
        NoSender,    // the sender setting is not one address: nothing was sent
        CheckFailed, // a field or a personal attachment was refused before the first mail: nothing was sent
        Cancelled,   // the user cancelled at the question about rows sent before: nothing was sent
        Error,       // the range or the pause text was refused, or the send log failed: error
        DailyLimit,  // the day's limit of recipients was reached: lastDone + 1 may go on at resumeAt
        TooManyRefusals, // going on past refused recipients, the server refused refusalsInARow in a
                         // row (the last reply: lastReply); lastDone + 1 may go on
    };
    End end = End::Finished;
    int first = 0;
    int last = 0;
    int sent = 0;                       // mails that went out
    int skipped = 0;                    // rows left out because the log shows them sent, or suppressed
    int lastDone = 0;                   // the last row sent or skipped; first - 1 before any
    int failedRow = -1;                 // the row whose mail failed
    QString failure;                    // its error, "Type: sentence"
    QString reason;                     // the sentence alone, in the interface language
    QString sendLog;                    // the send log's path; empty when the run kept none
    std::optional<PostelloError> error; // the refused range or pause, or the log's failure
    // Going on past refused recipients (the check box, --keep-going): the rows whose recipient
    // was refused for good, failed and listed while the run went on.
    bool keepGoing = false;
    QList<int> refusedRows;
    int refusalsInARow = 0;
    QString lastReply;
    // The daily limit that ended the run, and when it may go on (the next day's start).
    int dailyLimit = 0;
    QDateTime resumeAt;
    // The copies in "Sent" (SendRunContext::sentCopies): whether the run kept them, how many it
    // kept, in which folder, and the mails whose copy it could not keep, with why.
    bool sentCopies = false;
    int copiesKept = 0;
    QString copiesFolder;
    QList<SentCopyFailure> copyFailures;

    [[nodiscard]] int total() const { return last - first + 1; }
    [[nodiscard]] int refused() const { return int(refusedRows.size()); }
    // The rows of the range the run did not get to (a failed mail's row among them).
    [[nodiscard]] int left() const { return qMax(0, last - lastDone); }
};

// What the person chose for a run: the mailing as it stood at Send, the sender of the
// settings and the mailer.
struct RunChoices
{
    Mailing mailing;
    MailSender sender;
    Mailer mailer = Mailer::SystemMail;
    // The pause in seconds as it stands now, read after each mail: the person may change it
    // while the run goes on. Empty: the mailing's.
    std::function<QString()> pauseText;
};

// The settings' sender as the window shows it: name, address and reply address.
[[nodiscard]] MailSender SenderOfSettings(const WindowOps &ui);

// What a run needs of the program: the interface language, the run flags, the recipients
// (the list, the current salutation codes and the file the list came from), the transports,
// an optional observer and the send log's path (empty: no log, as for the dry run).
struct SendRunContext
{
    Language language = Language::German;
    RunFlags &flags;
    const RecipientState &recipients;
    MailTransports transports;
    SendObserver *observer = nullptr;
    QString sendLog;
    // Answers the run's question about rows sent before; empty: the window asks the user.
    RunQuestion ask;
    // The suppression list: its rows are never sent to (empty: none).
    QString suppressionFile;
    // Mails a minute and recipients a day (0: none), and the clock of the day (empty: the
    // system's) by which the log's lines are written and the day's count is made.
    SendingLimits limits;
    std::function<QDateTime()> now;
    // The mail, the range, the mailer and the pause.
    RunChoices choices;
    // Where the copies in "Sent" go (SentCopyWanted of the settings); none: no copies. Only
    // the own SMTP client keeps them: its mails are written by the program, and the copy is
    // the mail exactly as it went out.
    std::optional<SentCopyTarget> sentCopies;
};

// Click handler of `SendBut`: clears StopRequested and runs SendRange. While the run is under
// way the send and import buttons and the settings block are locked; they are unlocked
// whatever way the run ends. A refused range or pause raises its error for the error box,
// after the windows show what the run reached.
SendResult SendAll(WindowOps &ui, const SendRunContext &run);

// Click handler of `StopBut`: asks the run to stop. The mail under way is broken off at once,
// in whatever state its connection is (SendWithTries), and any wait of the run ends.
void Anhalten(WindowOps &ui, RunFlags &flags);

// Sends one mail per row of the chosen range with the transport of the chosen mailer,
// waiting between mails, stopping at the first failed mail (listed in the error window) or
// when the user pressed Stop. The run has three parts: preparing (the checks, the send log
// and the question about rows sent before: a plan, or an early end), the rows (one mail
// each, with its tries), and the end, which the sending window shows once, with how many
// mails were sent, failed and skipped (`Status`). A SendRunView makes every window write. The
// subject, text, attachment and options come with the context's choices; their recipient fields are checked before the first mail (see
// checkBeforeFirstMail) and filled in for each mail. Like an empty subject, a sender address
// that is not one valid address stops the run before the first mail with a message box; a
// row whose e-mail field is not one valid address fails like a refused mail, before anything
// is sent for it. A range whose last row lies more than one below the first, and a pause
// text that is not a whole number (found after the mail that was just sent), end the run
// with End::Error.
//
// With a send log, every try of a mail is logged (SendWithTries) and a temporarily refused
// mail is tried again after waits; when the log shows rows of the range sent before with the
// same mail and list, the user is asked whether to leave them out. A log that cannot be
// opened or written ends the run with End::Error before the next mail.
//
// Going on past refused recipients (`chkKeepGoing`), a mail refused for good for its recipient
// alone (RefusalScope::Recipient: an address that no longer exists, a row without a valid
// address) fails its row, which the error list names with its reason, and the run goes on
// with the next row; a refusal of the sender, the account or the connection still ends it.
// After SendRunContext::limits.maxRefusals refusals by the server in a row (a row that fails
// before its mail is tried counts for nothing) the run ends with End::TooManyRefusals: the
// server may be refusing everything. The end counts sent, refused, skipped and left rows.
//
// The rows whose address the suppression list (SendRunContext::suppressionFile) holds are
// left out and logged as skipped (reply "suppressed"): no mail to them is composed or sent.
// A list that cannot be read ends the run before the first mail with End::Error.
//
// Copies in "Sent" (SendRunContext::sentCopies, the own SMTP client only): after each mail
// the server took, its bytes as they went out are appended with \Seen to the mailbox's
// folder over one IMAP connection kept for the run (SentCopies). A copy that fails never
// fails its mail: a "sent-copy-failed" line with the reason goes into the send log, and the
// end counts the copies kept and lists the failed ones in the error window.
//
// Sending limits (SendRunContext::limits): before a mail that would be the (perMinute + 1)th
// within a minute the run waits, counting down in `Sendlab` (Stop ends the wait), and likewise,
// without a countdown, before the (perSecond + 1)th within a second; once the
// recipients mailed today, by the send log (every run, every mail) and this run, reach
// perDay, the run ends before the next mail with End::DailyLimit, naming the row to go on
// from and the next day's start.
SendResult SendRange(WindowOps &ui, const SendRunContext &run);
