#pragma once

#include "platform/system/PostelloError.h"
#include "recipients/RecipientState.h"
#include "sending/run/SendLog.h"
#include "window/Language.h"
#include "window/WindowOps.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class WindowOps;
struct MailDraft;
struct Recipient;

// The send log as one run uses it: opened when the run starts, with the run's id and mail.
class RunLog
{
public:
    // Opens the log at `path` for a run of `draft` to the list `addressFile`. Raises
    // PostelloError (ErrorKind::SendLog) with the interface language's message naming the log.
    RunLog(const QString &path, const ImportedFile &addressFile, const MailDraft &draft, Language language);

    [[nodiscard]] SendLog &log() { return m_log; }
    [[nodiscard]] const QString &path() const { return m_log.path(); }

    // The line of a recipient's mail in this run, without time, outcome, reply and try.
    [[nodiscard]] SendLogLine entryFor(const Recipient &recipient) const;
    // What earlier runs of this mail to this list did with the recipients of `range`, and
    // which of the others got another mail to this list within the last day.
    [[nodiscard]] EarlierSends earlierSends(const QList<Recipient> &range) const;
    // Logs a row that the run leaves out because the recipient has the mail already; it
    // reaches the disk with the next mail's attempt at the latest.
    void skipped(const Recipient &recipient, const QString &reply = {});
    // The clock of the lines it writes; empty: the system's.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    // A failure of the log as the window shows it: the interface language's sentence with
    // the log's path and the system's reason.
    [[nodiscard]] static PostelloError explain(const PostelloError &error, Language language);

private:
    SendLog m_log;
    Language m_language;
    QString m_run;
    LoggedMail m_mail;
    std::function<QDateTime()> m_now;
};

// Who answers a question of the run (text, then the three buttons' texts): postello-send
// answers from its command line. Empty: the window asks the user.
using RunQuestion = std::function<Answer(const QString &text, const QString &yes, const QString &no, const QString &cancel)>;

// Asks, when `earlier` knows any rows, whether to leave them out of the run: names how many
// recipients got the mail and when, lists those whose mail may have gone out, and names how
// many got another mail to the list lately. Returns the
// rows to leave out: none when nothing was sent before or the user chose to send again;
// nullopt when the user cancelled the run.
// Rows that got another mailing are never left out: with none of this mailing's rows, they are
// told to `warn` alone, and the run sends to them.
[[nodiscard]] std::optional<QSet<int>> AskWhichRowsToSkip(Language language, const EarlierSends &earlier,
                                                          const RunQuestion &ask,
                                                          const std::function<void(const QString &)> &warn = {});
