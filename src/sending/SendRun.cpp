/*
 * Sends one mail per grid row over a chosen range and reports how the run ended in a SendResult.
 * SendAll locks the controls and calls SendRange, which makes its checks, opens the log and then
 * takes the rows one after another. Errors found on the way are mostly stored in the result, so
 * that the observer hears of the end before SendAll throws them. StopRequested links the run to
 * Anhalten: the handler sets it while a wait pumps events, and the run polls it.
 */
#include "sending/SendRun.h"

#include "platform/system/EventPump.h"
#include "recipients/RecipientRow.h"
#include "recipients/RecipientState.h"
#include "sending/MailDraft.h"
#include "sending/MailMerge.h"
#include "sending/MailRetry.h"
#include "sending/NumberText.h"
#include "sending/RunFlags.h"
#include "sending/RunLog.h"
#include "sending/Salutation.h"
#include "sending/SendChecks.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

#include <QDir>
#include <QSet>

#include <array>
#include <optional>

namespace {

// The controls a run locks, so that a click during a pumped wait cannot start a second run
// inside the first, re-import the list under it, or change the settings it sends with.
constexpr std::array LockedDuringRun = {
    Control::SendBut, Control::ImportBut, Control::ConfigBut, Control::SConfigBut, Control::SSLTYP,
    Control::SMTPServer, Control::SMTPPort, Control::edtAccount, Control::edtPassword,
    Control::cboAuthType, Control::ReplyName, Control::SenderAdr, Control::SenderName,
};

// Locks by scope: the constructor disables the controls and the destructor restores them, so a
// return and an exception both unlock. It keeps references only, so the window and the flags must
// outlive it.
class RunLock
{
public:
    RunLock(WindowOps &ui, RunFlags &flags) : m_ui(ui), m_flags(flags)
    {
        for (size_t i = 0; i < LockedDuringRun.size(); ++i) {
            // The state is saved before the control is disabled, so one that was already disabled
            // stays so after the run.
            m_wasEnabled[i] = ui.isEnabled(LockedDuringRun[i]);
            ui.setEnabled(LockedDuringRun[i], false);
        }
        flags.SendRunActive = true;
    }
    ~RunLock()
    {
        for (size_t i = 0; i < LockedDuringRun.size(); ++i)
            m_ui.setEnabled(LockedDuringRun[i], m_wasEnabled[i]);
        m_flags.SendRunActive = false;
    }
    // A copy would unlock the controls when it is destroyed, while the run still goes on.
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

private:
    WindowOps &m_ui;
    RunFlags &m_flags;
    std::array<bool, LockedDuringRun.size()> m_wasEnabled{};
};

// The recipients of the rows first to last that the grid holds, for the look into the log.
QList<Recipient> recipientsOf(const WindowOps &ui, qint32 first, qint32 last)
{
    QList<Recipient> recipients;
    // Row 0 and rows past the grid's end are left out: with 11 grid rows, a range of -2 to 50
    // gives rows 1 to 10.
    for (qint64 row = qMax(first, 1); row <= qMin<qint64>(last, ui.rowCount() - 1); ++row)
        recipients.append(readRecipient(ui, static_cast<int>(row)));
    return recipients;
}

// Ends the run at a failure of the send log, before the next mail.
SendResult &endAtLogFailure(WindowOps &ui, SendResult &result, const PostelloError &error)
{
    ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Failed));
    ui.setEnabled(Control::StopBut, false);
    SendProgress(ui).show();
    // The counts and `lastDone` stay as they are, so the result still tells how far the run came;
    // SendAll later throws the stored error.
    result.end = SendResult::End::Error;
    result.error = error;
    return result;
}

} // namespace

SendResult SendAll(WindowOps &ui, const SendRunContext &run)
{
    // Cleared before anything else, since a Stop from the previous run would otherwise cut the
    // first waits short and end this one.
    run.flags.StopRequested = false;
    RunLock lock(ui, run.flags);
    SendResult result;
    try {
        result = SendRange(ui, run);
    } catch (...) {
        // The run ended early with an error the error box will show; Stop has nothing left
        // to stop.
        ui.setEnabled(Control::StopBut, false);
        throw;
    }
    // The observer comes before the throw below, so it also learns of runs that end with a stored
    // error. An exception out of SendRange passes it by.
    if (run.observer)
        run.observer->runEnded(result);
    if (result.error) {
        ui.setEnabled(Control::StopBut, false);
        throw *result.error;
    }
    return result;
}

void Anhalten(WindowOps &ui, RunFlags &flags)
{
    // Only a request: the run goes on until its next poll of the flag. Disabling the button shows
    // that the click was taken.
    flags.StopRequested = true;
    ui.setEnabled(Control::StopBut, false);
}

SendResult SendRange(WindowOps &ui, const SendRunContext &run)
{
    const Texts &texts = textsFor(run.language);
    SendResult result;
    ui.memoClear(Control::FehlForm_Memo1);

    // Read once for the whole run; each row's personal draft is made from this one, so later edits
    // of the mail do not reach it.
    const MailDraft draft = readMailDraft(ui);
    if (draft.subject.isEmpty()) {
        ui.messageBox(texts.noSubject.str());
        result.end = SendResult::End::NoSubject;
        return result;
    }
    if (!CheckSenderAddress(ui, draft.senderAddress, run.language)) {
        result.end = SendResult::End::NoSender;
        return result;
    }

    // Stop becomes available only after the subject and sender checks, so their early returns need
    // not disable it again.
    ui.setEnabled(Control::StopBut, true);

    const QString fromText = ui.text(Control::VonEd);
    const QString toText = ui.text(Control::BisED);
    // An empty field means the end of the list on its side: with 11 grid rows, two empty fields
    // give 1 to 10.
    const qint32 first = fromText.isEmpty() ? 1 : LenientToInt(fromText);
    const qint32 last = toText.isEmpty() ? ui.rowCount() - 1 : LenientToInt(toText);
    result.first = first;
    result.last = last;

    // The number of rows, counted in 64 bits so that extreme entries cannot overflow. 5 to 4 gives
    // 0, which passes and sends nothing; 5 to 3 gives -1 and is an error.
    const qint64 gaugeMax = qint64(last) - first + 1;
    if (gaugeMax < 0) {
        result.end = SendResult::End::Error;
        result.error =
            PostelloError(ErrorType::Range, texts.rangeReversed.arg(last).arg(first));
        return result;
    }
    // Before the first mail: the fields of subject, text and attachment path, and the
    // personal attachment of every row of the range.
    const std::optional<MailMerge> merge = checkBeforeFirstMail(ui, draft, run.language, run.codes, first, last);
    if (!merge) {
        ui.setEnabled(Control::StopBut, false);
        result.end = SendResult::End::CheckFailed;
        return result;
    }
    // The log is open, and the user knows what earlier runs sent, before any mail goes out.
    std::optional<RunLog> log;
    // Holds grid row numbers, not positions in the range. It is filled only when a log is open,
    // which is why the loop may use `log` for a skipped row without asking.
    QSet<int> skip;
    if (!run.sendLog.isEmpty()) {
        result.sendLog = run.sendLog;
        try {
            log.emplace(run.sendLog, run.addressFile, draft, run.language);
            const std::optional<QSet<int>> chosen =
                AskWhichRowsToSkip(ui, run.language, log->earlierSends(recipientsOf(ui, first, last)));
            // No value means the user cancelled the question; an empty set means go on and skip
            // nothing.
            if (!chosen) {
                ui.setEnabled(Control::StopBut, false);
                result.end = SendResult::End::Cancelled;
                return result;
            }
            skip = *chosen;
        } catch (const PostelloError &error) {
            result.end = SendResult::End::Error;
            result.error = error;
            return result;
        }
    }
    // Starts one below the range, so first = 1 gives 0 for "nothing done yet". Only a sent or
    // skipped row moves it on.
    result.lastDone = first - 1;

    ui.setProgressRange(Control::Gauge, 0, static_cast<int>(gaugeMax));
    ui.setProgressStep(Control::Gauge, 1);
    ui.setProgressPosition(Control::Gauge, 0);
    ui.repaint(Control::Gauge);

    // Chosen once for all rows; `SSLTYP` is locked during the run, so the choice on screen keeps
    // matching it.
    MailTransport &transport = run.transports[mailerOf(ui.chosenItem(Control::SSLTYP))];
    SendProgress progress(ui);
    // The counter is 64 bits wide because a 32-bit one would overflow when `last` is the largest
    // 32-bit value.
    for (qint64 row64 = first; row64 <= last; ++row64) {
        const int row = static_cast<int>(row64);
        // The position within the range, from 1: with first = 4, row 6 is number 3. The observer
        // gets this, not the grid row.
        const int index = static_cast<int>(row64 - first + 1);

        ui.setSelectedRow(row);
        ui.repaint(Control::Adressen);
        if (row % 5 == 0)
            ui.setTopRow(row);

        const Recipient recipient = readRecipient(ui, row);
        ui.setText(Control::edtTo, recipient.email);

        if (skip.contains(row)) {
            try {
                log->skipped(recipient);
            } catch (const PostelloError &error) {
                return endAtLogFailure(ui, result, error);
            }
            ++result.skipped;
            result.lastDone = row;
            ui.setProgressPosition(Control::Gauge, ui.progressPosition(Control::Gauge) + 1);
            ui.repaint(Control::Gauge);
            if (run.observer)
                run.observer->mailSkipped(index, result.total(), recipient);
            // A skipped row goes straight to the next one, without the waits that follow a sent
            // mail.
            continue;
        }

        ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Connecting));
        progress.show(0);

        ui.repaint(Control::MainForm);
        // The row's own address, then its personal draft: a fault there fails the row before
        // anything is sent or logged for it.
        MailTries tries;
        MailDraft personal;
        QString salutation;
        try {
            CheckRecipientRow(recipient);
            // Built without its line break, because the message takes the salutation as a line of
            // its own.
            salutation = BuildSalutation(recipient, draft, run.language, run.codes, true);
            personal = merge->personalise(draft, recipient, salutation);
        } catch (const std::exception &e) {
            // Marking the row as failed here bypasses the transport and leads into the same
            // failure branch as a refused mail.
            tries.end = MailTries::End::Failed;
            tries.failure = ErrorText(e);
        }
        if (tries.end != MailTries::End::Failed) {
            const MailJob job{recipient, personal, salutation};
            // Without a log the tries get a null pointer and an empty entry.
            TryContext tryContext{ui, run.language, run.flags, log ? &log->log() : nullptr,
                                  log ? log->entryFor(recipient) : SendLogLine(), nullptr};
            // The callback captures this row's locals by reference, so it must not be kept beyond
            // the SendWithTries call.
            if (run.observer)
                tryContext.waiting = [&](int nextTry, quint32 waitMs, const QString &failure) {
                    run.observer->mailWaiting(index, result.total(), recipient, nextTry, waitMs, failure);
                };
            tries = SendWithTries(transport, job, tryContext);
        }
        ui.repaint(Control::MainForm);

        // An unknown outcome stops the run just as a failure does, but is reported apart, since
        // that mail may have gone out.
        if (tries.end == MailTries::End::Failed || tries.end == MailTries::End::Unknown) {
            const bool unknown = tries.end == MailTries::End::Unknown;
            ui.memoAppendLine(Control::FehlForm_Memo1,
                              recipient.firstName + QLatin1Char(' ') + recipient.lastName + QLatin1Char(' ')
                                  + recipient.email);
            if (log)
                ui.memoAppendLine(Control::FehlForm_Memo1,
                                  texts.sendLogNote.arg(QDir::toNativeSeparators(log->path())));
            ui.showWindow(Control::FehlForm);
            result.end = unknown ? SendResult::End::MailUnknown : SendResult::End::MailFailed;
            result.failedRow = row;
            result.failure = tries.failure;
            if (run.observer) {
                if (unknown)
                    run.observer->mailUnknown(index, result.total(), recipient, result.failure);
                else
                    run.observer->mailFailed(index, result.total(), recipient, result.failure);
            }
            // If the log failed as well, the end changes from failed or unknown to Error, while
            // `failedRow` and `failure` keep the mail's own story.
            if (tries.logError)
                return endAtLogFailure(ui, result, RunLog::explain(*tries.logError, run.language));
            break;
        }
        // The row being tried is not counted, so `lastDone` still names the row before it.
        if (tries.end == MailTries::End::Stopped) {
            ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Stopped));
            ui.setEnabled(Control::StopBut, false);
            result.end = SendResult::End::Stopped;
            return result;
        }
        if (tries.end == MailTries::End::LogFailed)
            return endAtLogFailure(ui, result, RunLog::explain(*tries.logError, run.language));

        // Counted before the log error is looked at, because the mail is out either way.
        ++result.sent;
        result.lastDone = row;
        ui.setProgressPosition(Control::Gauge, ui.progressPosition(Control::Gauge) + 1);
        ui.repaint(Control::Gauge);
        ui.repaint(Control::MainForm);
        if (run.observer)
            run.observer->mailSent(index, result.total(), recipient);
        // The mail went out, but the log could not say so: no further mail.
        if (tries.logError)
            return endAtLogFailure(ui, result, RunLog::explain(*tries.logError, run.language));

        // Stop ends the wait at once.
        PumpedWait(ui.pump(), 1000, [&run] { return run.flags.StopRequested; });
        if (!run.flags.StopRequested)
            ui.pump().sleep(1000);

        // No pause follows the last row, so its text is not read then, and a Stop pressed after
        // the last mail no longer changes the result.
        if (row64 != last) {
            const QString pauseText = ui.text(Control::Pause);
            // Read anew after each mail, so a changed pause takes effect at once. Up to 3 adds
            // nothing to the waits above; 10 adds 7000 ms. The product is formed in 64 bits and
            // capped, so a huge entry cannot wrap to a short wait.
            const std::optional<qint32> p = StrictToInt(pauseText);
            if (!p) {
                result.end = SendResult::End::Error;
                result.error = PostelloError(ErrorType::Convert,
                                             texts.pauseNotANumber.arg(pauseText, QString::number(row)));
                return result;
            }
            // The pause ends at once when the user pressed Stop.
            if (*p > 3)
                PumpedWait(ui.pump(), static_cast<quint32>(qMin<qint64>(qint64(*p - 3) * 1000, 0x7FFFFFFF)),
                           [&run] { return run.flags.StopRequested; });
            // Outside the pause condition, so a Stop pressed during the earlier waits also counts
            // when the pause is 3 or less.
            if (run.flags.StopRequested) {
                ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Stopped));
                ui.setEnabled(Control::StopBut, false);
                result.end = SendResult::End::Stopped;
                return result;
            }
        }
    }

    // Reached when the rows are used up or after the break for a failed or unknown mail; the other
    // ends have returned already.
    if (result.end == SendResult::End::MailFailed || result.end == SendResult::End::MailUnknown) {
        ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Failed));
    } else {
        ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Finished));
        ui.setProgressPosition(Control::ProgressBar1, 100);
    }
    ui.setEnabled(Control::StopBut, false);
    progress.show();
    return result;
}
