#include "sending/run/SendRun.h"

#include "platform/mail/MailAddress.h"
#include "platform/mail/MessageWriter.h"
#include "platform/system/EventPump.h"
#include "recipients/RecipientState.h"
#include "sending/compose/MailDraft.h"
#include "sending/compose/MailMerge.h"
#include "sending/compose/MailPreview.h"
#include "sending/run/MailRetry.h"
#include "sending/run/NumberText.h"
#include "sending/run/RunFlags.h"
#include "sending/run/RunLog.h"
#include "sending/run/ScheduleWait.h"
#include "sending/compose/Salutation.h"
#include "sending/run/SendChecks.h"
#include "sending/compose/ListUnsubscribe.h"
#include "sending/run/SendRunView.h"
#include "sending/transport/MailDiagnostic.h"
#include "sending/run/SuppressionList.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

#include <QSet>

#include <deque>
#include <memory>
#include <optional>
#include <variant>

namespace {

// What the preparation hands to the rows: the draft and its fields, the range, the send log
// with the rows to leave out, and the transport of the chosen mailer.
struct RunPlan
{
    // The recipients as they stood when the run started: the rows, their numbers ({{Nr}})
    // and the file they came from. The run sends to them whatever happens to the list
    // meanwhile.
    RecipientState recipients;
    MailDraft draft;
    std::optional<MailMerge> merge;
    qint32 first = 0;
    qint32 last = 0;
    std::unique_ptr<RunLog> log; // none: the run keeps no log
    QSet<int> skip;
    MailTransport *transport = nullptr;
    bool keepGoing = false; // go on past refused recipients
    QSet<int> suppressed;   // rows whose address is on the suppression list
    SendingLimits limits;
    int mailedToday = 0;    // recipients mailed today, by the log and this run
    std::unique_ptr<SentCopies> copies; // the copies in "Sent"; none: no copies
};

QDateTime nowOf(const SendRunContext &run)
{
    return run.now ? run.now() : QDateTime::currentDateTime();
}

// The recipients of the rows first to last that the list holds, for the look into the log.
QList<Recipient> recipientsOf(const RecipientList &list, qint32 first, qint32 last)
{
    QList<Recipient> recipients;
    for (qint64 row = qMax(first, 1); row <= qMin<qint64>(last, list.size()); ++row)
        recipients.append(list[static_cast<int>(row)]);
    return recipients;
}

// The recipients as they stand now, without the first-name table (the run needs none).
RecipientState recipientsAtStart(const RecipientState &now)
{
    RecipientState atStart = now;
    atStart.firstNames = {};
    return atStart;
}

SendResult early(SendResult result, SendResult::End end, std::optional<PostelloError> error = std::nullopt)
{
    result.end = end;
    result.error = std::move(error);
    return result;
}

// Opens the send log and asks about the rows it shows sent before. An early result when
// the log failed or the user cancelled.
std::optional<SendResult> openLog(SendRunView &view, const SendRunContext &run, RunPlan &plan, SendResult &result)
{
    result.sendLog = run.sendLog;
    try {
        plan.log = std::make_unique<RunLog>(run.sendLog, plan.recipients.AddressFile, plan.draft, run.language);
        plan.log->setClock(run.now);
        const std::optional<QSet<int>> chosen = AskWhichRowsToSkip(
            run.language, plan.log->earlierSends(recipientsOf(plan.recipients.list, plan.first, plan.last)),
            [&view](const QString &question, const QString &yes, const QString &no, const QString &cancel) {
                return view.ask(question, yes, no, cancel);
            },
            [&view](const QString &warning) { view.message(warning); });
        if (!chosen) {
            view.allowStop(false);
            return early(result, SendResult::End::Cancelled);
        }
        plan.skip = *chosen;
    } catch (const PostelloError &error) {
        return early(result, SendResult::End::Error, error);
    }
    return std::nullopt;
}

// The checks before the first mail (subject, sender, range, fields and personal
// attachments), the send log and the question about rows sent before. The plan, or the
// result of a run that ends before its first row.
std::variant<RunPlan, SendResult> prepareRun(SendRunView &view, const SendRunContext &run)
{
    const Texts &texts = textsFor(run.language);
    const RunChoices &choices = run.choices;
    SendResult result;
    view.clearErrorList();

    RunPlan plan;
    plan.recipients = recipientsAtStart(run.recipients);
    plan.draft = draftOf(choices.mailing, choices.sender);
    if (plan.draft.subject.isEmpty()) {
        view.message(texts.noSubject);
        return early(result, SendResult::End::NoSubject);
    }
    if (const QString problem = SenderAddressProblem(plan.draft.senderAddress, run.language); !problem.isEmpty()) {
        view.message(problem);
        return early(result, SendResult::End::NoSender);
    }

    view.allowStop(true);
    const Mailing &mailing = choices.mailing;
    plan.first = mailing.first.isEmpty() ? 1 : LenientToInt(mailing.first);
    plan.last = mailing.last.isEmpty() ? int(plan.recipients.list.size()) : LenientToInt(mailing.last);
    result.first = plan.first;
    result.last = plan.last;
    if (qint64(plan.last) - plan.first + 1 < 0)
        return early(result, SendResult::End::Error,
                     PostelloError(ErrorKind::Range, texts.rangeReversed.arg(plan.last).arg(plan.first)));

    if (mailing.unsubscribe && !mailing.unsubscribe->isEmpty()) {
        if (const QString problem = UnsubscribeUrlProblem(*mailing.unsubscribe, run.language); !problem.isEmpty()) {
            view.message(problem);
            view.allowStop(false);
            return early(result, SendResult::End::CheckFailed);
        }
    }
    std::variant<MailMerge, RunRefusal> checked =
        checkBeforeFirstMail(plan.draft, run.language, plan.recipients, plan.first, plan.last);
    if (const auto *refusal = std::get_if<RunRefusal>(&checked)) {
        view.refuse(*refusal);
        view.allowStop(false);
        return early(result, SendResult::End::CheckFailed);
    }
    plan.merge = std::move(std::get<MailMerge>(checked));
    // The log is open, and the user knows what earlier runs sent, before any mail goes out.
    if (!run.sendLog.isEmpty()) {
        if (std::optional<SendResult> ended = openLog(view, run, plan, result))
            return std::move(*ended);
    }
    plan.transport = &run.transports[choices.mailer];
    if (run.sentCopies && choices.mailer == Mailer::Smtp)
        plan.copies = std::make_unique<SentCopies>(*run.sentCopies, run.language,
                                                   [&flags = run.flags] { return flags.StopRequested; });
    plan.keepGoing = mailing.keepGoing;
    plan.limits = run.limits;
    try {
        plan.suppressed = SuppressionList::read(run.suppressionFile).rowsIn(plan.recipients.list, plan.first, plan.last);
        if (plan.limits.perDay > 0)
            plan.mailedToday = MailedOnDay(run.sendLog, nowOf(run).toLocalTime().date());
    } catch (const PostelloError &error) {
        view.allowStop(false);
        return early(result, SendResult::End::Error, error);
    }
    return plan;
}

// The copy of a mail the server took, in "Sent". One that fails is written to the log (the
// mail's Sent line stays what counts) and listed at the end; it never fails the mail.
void keepCopy(const RunPlan &plan, const SendRunContext &run, const SendLogLine &entry, const MailTries &tries,
              const QByteArray &sentBytes)
{
    const QString reason = plan.copies->keep(sentBytes, entry.row, entry.address);
    if (reason.isEmpty() || !plan.log)
        return;
    SendLogLine line = entry;
    line.time = nowOf(run);
    line.outcome = SendOutcome::SentCopyFailed;
    line.reply = reason;
    line.tryNumber = tries.tries;
    try {
        plan.log->log().append(line, SendLog::Sync::Later);
    } catch (const PostelloError &) {
        // The next mail's attempt finds the log failing and ends the run; the copy's failure
        // stays counted and listed.
    }
}

// Sends the mail of one row: the row's own address and personal draft first (a fault there
// fails the row before anything is sent or logged for it), then the tries.
MailTries sendRow(const RunPlan &plan, const SendRunContext &run, SendRunView &view, const Recipient &recipient,
                  int index, int total)
{
    // A relay's connection is kept from mail to mail: its transport tells of a new one.
    if (plan.transport->servesRelay())
        view.mailStarting();
    else
        view.connecting();
    MailTries tries;
    MailDraft personal;
    QString salutation;
    try {
        CheckRecipientRow(recipient, run.language);
        salutation = BuildSalutation(recipient, plan.draft, run.language, plan.recipients.codes, true);
        const PersonalMail mail = personalise(*plan.merge, plan.draft, recipient, salutation, run.language);
        WithMailDiagnostic(run.language, [&] { personal = mail.sendable(); });
        // One Message-ID for all tries of the mail, known to the log before the first.
        personal.messageId = MessageWriter::newMessageId(MailAddress::parse(personal.senderAddress));
    } catch (const std::exception &e) {
        tries.end = MailTries::End::Failed;
        tries.failure = ErrorLine(e, run.language);
        tries.reason = ErrorSentence(e, run.language);
        // A row without one valid address concerns that recipient alone.
        const auto *error = dynamic_cast<const PostelloError *>(&e);
        if (error && (error->kind() == ErrorKind::Recipient || error->kind() == ErrorKind::Address))
            tries.scope = RefusalScope::Recipient;
        view.mailHandled();
        return tries;
    }
    SendLogLine entry = plan.log ? plan.log->entryFor(recipient) : SendLogLine();
    entry.copies = personal.copies.logText();
    entry.messageId = personal.messageId;
    TryContext context{view, run.language, run.flags, plan.log ? &plan.log->log() : nullptr, entry, nullptr,
                       run.now};
    if (run.observer)
        context.waiting = [&](int nextTry, quint32 waitMs, const QString &failure) {
            run.observer->mailWaiting(index, total, recipient, nextTry, waitMs, failure);
        };
    QByteArray sentBytes;
    tries = SendWithTries(*plan.transport,
                          MailJob{recipient, personal, salutation, run.language, plan.copies ? &sentBytes : nullptr},
                          context);
    view.mailHandled();
    if (plan.copies && tries.end == MailTries::End::Sent && !sentBytes.isEmpty())
        keepCopy(plan, run, entry, tries, sentBytes);
    return tries;
}

// The rows of the range, one mail each, with the waits between them. Counts into `result`
// and tells how the rows ended.
class RowLoop
{
public:
    RowLoop(RunPlan &plan, const SendRunContext &run, SendRunView &view, SendResult &result)
        : m_plan(plan), m_run(run), m_view(view), m_result(result)
    {}

    RunEnd run()
    {
        m_view.startRows(m_result.total());
        for (qint64 row64 = m_plan.first; row64 <= m_plan.last; ++row64) {
            const int row = static_cast<int>(row64);
            const int index = static_cast<int>(row64 - m_plan.first + 1);
            const Recipient recipient = m_plan.recipients.list.at(row);
            m_view.rowReached(row, recipient.email);
            const bool leftOut = m_plan.skip.contains(row) || m_plan.suppressed.contains(row);
            std::optional<RunEnd> end = !leftOut                        ? send(recipient, index)
                                        : m_plan.skip.contains(row) ? skip(recipient, index)
                                                                    : skip(recipient, index, true);
            if (!end && !leftOut && row64 != m_plan.last)
                end = pause(row);
            if (end)
                return *end;
        }
        return RunEnd::Finished;
    }

private:
    std::optional<RunEnd> logFailed(const PostelloError &error)
    {
        m_result.end = SendResult::End::Error;
        m_result.error = error;
        return RunEnd::LogFailed;
    }

    // A row left out: sent before by the log, or `suppressed` (on the suppression list).
    std::optional<RunEnd> skip(const Recipient &recipient, int index, bool suppressed = false)
    {
        try {
            if (m_plan.log)
                m_plan.log->skipped(recipient, suppressed ? QStringLiteral("suppressed") : QString());
        } catch (const PostelloError &error) {
            return logFailed(error);
        }
        ++m_result.skipped;
        m_result.lastDone = recipient.row;
        m_view.rowDone(false);
        if (m_run.observer) {
            if (suppressed)
                m_run.observer->mailSuppressed(index, m_result.total(), recipient);
            else
                m_run.observer->mailSkipped(index, m_result.total(), recipient);
        }
        return std::nullopt;
    }

    std::optional<RunEnd> send(const Recipient &recipient, int index)
    {
        if (std::optional<RunEnd> end = keepLimits())
            return end;
        const MailTries tries = sendRow(m_plan, m_run, m_view, recipient, index, m_result.total());
        if (tries.end == MailTries::End::Failed && tries.scope == RefusalScope::Recipient && m_plan.keepGoing)
            return refused(recipient, index, tries);
        if (tries.end == MailTries::End::Failed || tries.end == MailTries::End::Unknown)
            return failed(recipient, index, tries);
        if (tries.end == MailTries::End::Stopped) {
            m_result.end = SendResult::End::Stopped;
            return RunEnd::Stopped;
        }
        if (tries.end == MailTries::End::LogFailed)
            return logFailed(RunLog::explain(*tries.logError, m_run.language));

        ++m_result.sent;
        ++m_plan.mailedToday;
        m_refusalsInARow = 0;
        m_minute.push_back(m_view.pump().tickCount());
        m_result.lastDone = recipient.row;
        m_view.rowDone(true);
        if (m_run.observer)
            m_run.observer->mailSent(index, m_result.total(), recipient);
        // The mail went out, but the log could not say so: no further mail.
        if (tries.logError)
            return logFailed(RunLog::explain(*tries.logError, m_run.language));
        waitAfterMail();
        return std::nullopt;
    }

    // Before a mail: the day's limit ends the run; the minute's limit waits until the oldest
    // mail of the last minute is a minute old, the second's until the mail that many before
    // this one is a second old.
    std::optional<RunEnd> keepLimits()
    {
        if (std::optional<RunEnd> end = keepSchedule())
            return end;
        const SendingLimits &limits = m_plan.limits;
        if (limits.perMinute <= 0 && limits.perSecond <= 0)
            return std::nullopt;
        constexpr quint32 Minute = 60'000;
        constexpr quint32 Second = 1'000;
        EventPump &pump = m_view.pump();
        const auto stopped = [this] { return m_run.flags.StopRequested; };
        const auto forget = [&] {
            while (!m_minute.empty() && pump.tickCount() - m_minute.front() >= Minute)
                m_minute.pop_front();
        };
        forget();
        while (limits.perMinute > 0 && int(m_minute.size()) >= limits.perMinute && !stopped()) {
            const quint32 left = Minute - (pump.tickCount() - m_minute.front());
            const quint32 secondsLeft = (left + 999) / 1000;
            m_view.minuteWait(secondsLeft);
            PumpedWait(pump, left - (secondsLeft - 1) * 1000, stopped);
            forget();
        }
        while (limits.perSecond > 0 && int(m_minute.size()) >= limits.perSecond && !stopped()) {
            const quint32 since = pump.tickCount() - m_minute[m_minute.size() - std::size_t(limits.perSecond)];
            if (since >= Second)
                break;
            PumpedWait(pump, Second - since, stopped);
            forget();
        }
        if (stopped()) {
            m_result.end = SendResult::End::Stopped;
            return RunEnd::Stopped;
        }
        return std::nullopt;
    }

    // Before a mail: the mailing's start and sending hours wait; the day's limit ends the run,
    // or, for a run that goes on by itself, waits for the next day and counts it by the log.
    std::optional<RunEnd> keepSchedule()
    {
        const SendingLimits &limits = m_plan.limits;
        const MailingSchedule &schedule = m_run.choices.mailing.schedule;
        for (;;) {
            const QDateTime now = nowOf(m_run);
            if (limits.perDay > 0 && m_countedDay && *m_countedDay != now.toLocalTime().date()) {
                if (std::optional<RunEnd> end = countToday())
                    return end;
            }
            m_countedDay = now.toLocalTime().date();
            const bool dayFull = limits.perDay > 0 && m_plan.mailedToday >= limits.perDay;
            const QDateTime next = NextMailTime(schedule, now, dayFull);
            if (dayFull && !schedule.goOn) {
                m_result.end = SendResult::End::DailyLimit;
                m_result.dailyLimit = limits.perDay;
                m_result.resumeAt = next;
                return RunEnd::DailyLimit;
            }
            if (next <= now)
                return std::nullopt;
            // No connection kept idle for hours: the next mail opens its own.
            m_plan.transport->runEnded();
            const bool came = WaitUntil(
                m_view.pump(), [this] { return nowOf(m_run); }, next,
                [&](qint64 secondsLeft) { m_view.scheduleWait(next, secondsLeft); },
                [this] { return m_run.flags.StopRequested; });
            if (!came) {
                m_result.end = SendResult::End::Stopped;
                return RunEnd::Stopped;
            }
        }
    }

    // The recipients mailed today, by the send log (this run's mails are in it).
    std::optional<RunEnd> countToday()
    {
        try {
            m_plan.mailedToday = m_plan.log ? MailedOnDay(m_run.sendLog, nowOf(m_run).toLocalTime().date()) : 0;
        } catch (const PostelloError &error) {
            return logFailed(error);
        }
        return std::nullopt;
    }

    // The fixed 2 s after a mail; Stop ends the wait at once. A relay's transport waits only
    // for the sending limits.
    void waitAfterMail()
    {
        if (m_plan.transport->servesRelay())
            return;
        PumpedWait(m_view.pump(), 1000, [this] { return m_run.flags.StopRequested; });
        if (!m_run.flags.StopRequested)
            m_view.pump().sleep(1000);
    }

    // A recipient refused for good while the run goes on past refused recipients: the row is
    // listed with its reason (the log's path once, at the end) and the run goes on.
    std::optional<RunEnd> refused(const Recipient &recipient, int index, const MailTries &tries)
    {
        m_view.listFailedRow(recipient, tries.reason, QString());
        m_result.refusedRows.append(recipient.row);
        m_result.lastDone = recipient.row;
        m_view.rowDone(true);
        if (m_run.observer)
            m_run.observer->mailFailed(index, m_result.total(), recipient, tries.failure);
        if (tries.logError)
            return logFailed(RunLog::explain(*tries.logError, m_run.language));
        // Only the server's refusals count: a row without a valid address says nothing of it.
        if (tries.tries > 0 && ++m_refusalsInARow == m_plan.limits.maxRefusals) {
            m_result.end = SendResult::End::TooManyRefusals;
            m_result.refusalsInARow = m_refusalsInARow;
            m_result.lastReply = tries.reply;
            return RunEnd::TooManyRefusals;
        }
        waitAfterMail();
        return std::nullopt;
    }

    std::optional<RunEnd> failed(const Recipient &recipient, int index, const MailTries &tries)
    {
        const bool unknown = tries.end == MailTries::End::Unknown;
        m_view.listFailedRow(recipient, tries.reason, m_plan.log ? m_plan.log->path() : QString());
        m_result.end = unknown ? SendResult::End::MailUnknown : SendResult::End::MailFailed;
        m_result.failedRow = recipient.row;
        m_result.failure = tries.failure;
        m_result.reason = tries.reason;
        if (m_run.observer) {
            if (unknown)
                m_run.observer->mailUnknown(index, m_result.total(), recipient, m_result.failure);
            else
                m_run.observer->mailFailed(index, m_result.total(), recipient, m_result.failure);
        }
        if (tries.logError) {
            logFailed(RunLog::explain(*tries.logError, m_run.language));
            m_result.end = SendResult::End::Error;
            return RunEnd::LogFailed;
        }
        return RunEnd::Failed;
    }

    // The user's pause after a mail that was not the range's last; it ends at once on Stop.
    std::optional<RunEnd> pause(int row)
    {
        const QString pauseText =
            m_run.choices.pauseText ? m_run.choices.pauseText() : m_run.choices.mailing.pause;
        const std::optional<qint32> p = StrictToInt(pauseText);
        if (!p) {
            m_result.end = SendResult::End::Error;
            m_result.error = PostelloError(ErrorKind::Convert, textsFor(m_run.language).pauseNotANumber
                                                                   .arg(pauseText, QString::number(row)));
            return RunEnd::PauseError;
        }
        if (*p > 3)
            PumpedWait(m_view.pump(), static_cast<quint32>(qMin<qint64>(qint64(*p - 3) * 1000, 0x7FFFFFFF)),
                       [this] { return m_run.flags.StopRequested; });
        if (m_run.flags.StopRequested) {
            m_result.end = SendResult::End::Stopped;
            return RunEnd::Stopped;
        }
        return std::nullopt;
    }

    RunPlan &m_plan;
    const SendRunContext &m_run;
    SendRunView &m_view;
    SendResult &m_result;
    std::deque<quint32> m_minute; // when the mails of the last minute went out (ticks)
    int m_refusalsInARow = 0;     // recipients the server refused since the last mail it took
    std::optional<QDate> m_countedDay; // the day mailedToday counts
};

// The end of a run that reached its rows, written once.
SendResult finishRun(SendRunView &view, SendResult result, RunEnd end)
{
    const bool failed = end == RunEnd::Failed
                        || (end == RunEnd::LogFailed && result.failedRow >= 0);
    if (result.refused() > 0 && !result.sendLog.isEmpty())
        view.noteSendLog(result.sendLog);
    RunCounts counts{result.sent, (failed ? 1 : 0) + result.refused(), result.skipped};
    if (result.keepGoing)
        counts.left = result.left();
    if (result.sentCopies)
        counts.copiesKept = result.copiesKept;
    view.showEnd(end, counts);
    if (!result.copyFailures.isEmpty())
        view.listCopyFailures(result.copyFailures, result.sendLog);
    return result;
}

} // namespace

MailSender SenderOfSettings(const WindowOps &ui)
{
    return {ui.text(Control::SenderName), ui.text(Control::SenderAdr), ui.text(Control::ReplyName)};
}

namespace {

SendResult runRange(SendRunView &view, const SendRunContext &run)
{
    std::variant<RunPlan, SendResult> prepared = prepareRun(view, run);
    if (auto *ended = std::get_if<SendResult>(&prepared))
        return std::move(*ended);
    RunPlan &plan = std::get<RunPlan>(prepared);
    SendResult result;
    result.first = plan.first;
    result.last = plan.last;
    result.lastDone = plan.first - 1;
    result.sendLog = run.sendLog;
    result.keepGoing = plan.keepGoing;
    const RunEnd end = RowLoop(plan, run, view, result).run();
    plan.transport->runEnded();
    if (plan.copies) {
        plan.copies->finish();
        result.sentCopies = true;
        result.copiesKept = plan.copies->kept();
        result.copiesFolder = plan.copies->folder();
        result.copyFailures = plan.copies->failures();
    }
    return finishRun(view, std::move(result), end);
}

} // namespace

SendResult SendAll(WindowOps &ui, const SendRunContext &run)
{
    run.flags.StopRequested = false;
    RunLock lock(ui, run.flags);
    SendRunView view(ui, run.language, run.ask);
    SendResult result;
    try {
        result = runRange(view, run);
    } catch (...) {
        // The run ended early with an error the error box will show; Stop has nothing left
        // to stop.
        view.allowStop(false);
        throw;
    }
    if (run.observer)
        run.observer->runEnded(result);
    if (result.error) {
        view.allowStop(false);
        throw *result.error;
    }
    return result;
}

void Anhalten(WindowOps &ui, RunFlags &flags)
{
    flags.StopRequested = true;
    ui.setEnabled(Control::StopBut, false);
}

SendResult SendRange(WindowOps &ui, const SendRunContext &run)
{
    SendRunView view(ui, run.language, run.ask);
    return runRange(view, run);
}
