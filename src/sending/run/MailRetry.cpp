#include "sending/run/MailRetry.h"

#include "platform/system/EventPump.h"
#include "sending/run/RunFlags.h"
#include "sending/run/SendRun.h"
#include "sending/run/SendRunView.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

#include <QDateTime>

namespace {

// Writes a try's lines into the log as the transport reports its hand-over, and notes how
// far the mail got.
class TryWatch : public HandOverWatch
{
public:
    TryWatch(const TryContext &context, int tryNumber) : m_context(context), m_try(tryNumber) {}

    void handingOver() override
    {
        write(SendOutcome::Attempt, {});
        handedOver = true;
    }

    void accepted(const QString &reply) override
    {
        wasAccepted = true;
        write(SendOutcome::Sent, reply);
    }

    [[nodiscard]] bool stopRequested() const override { return m_context.flags.StopRequested; }

    void write(SendOutcome outcome, const QString &reply)
    {
        if (!m_context.log)
            return;
        SendLogLine line = m_context.entry;
        line.time = m_context.now ? m_context.now() : QDateTime::currentDateTime();
        line.outcome = outcome;
        line.reply = reply;
        line.tryNumber = m_try;
        try {
            m_context.log->append(line);
        } catch (const PostelloError &error) {
            logError = error;
            throw;
        }
    }

    bool handedOver = false;
    bool wasAccepted = false;
    std::optional<PostelloError> logError;

private:
    const TryContext &m_context;
    int m_try;
};

// Waits before another try, counting down in `Sendlab` once a second; false when the user
// pressed Stop (before or during the wait).
bool waitForNextTry(const TryContext &context, quint32 waitMs)
{
    if (context.flags.StopRequested)
        return false;
    EventPump &pump = context.view.pump();
    const quint32 start = pump.tickCount();
    for (;;) {
        const quint32 elapsed = pump.tickCount() - start;
        if (elapsed >= waitMs)
            return true;
        const quint32 left = waitMs - elapsed;
        const quint32 secondsLeft = (left + 999) / 1000;
        context.view.retryWait(secondsLeft);
        PumpedWait(pump, left - (secondsLeft - 1) * 1000, [&context] { return context.flags.StopRequested; });
        if (context.flags.StopRequested)
            return false;
    }
}

} // namespace

TryFailure ClassifyFailure(const std::exception &e, bool handedOver)
{
    const auto *error = dynamic_cast<const PostelloError *>(&e);
    if (!error)
        return handedOver ? TryFailure::Unknown : TryFailure::Permanent;
    const ErrorKind kind = error->kind();
    // A reply decides, before and after the data alike: a 4xx means "not now", so the mail
    // was not taken.
    if (kind == ErrorKind::SmtpReply)
        return error->replyCode() >= 400 && error->replyCode() < 500 ? TryFailure::Temporary : TryFailure::Permanent;
    const bool connectionLost =
        kind == ErrorKind::Socket || kind == ErrorKind::ConnectTimeout || kind == ErrorKind::ReadTimeout;
    // Broken off by the user: never tried again; after the end of data it may have gone out.
    if (kind == ErrorKind::Stopped)
        return handedOver ? TryFailure::Unknown : TryFailure::Permanent;
    if (handedOver) {
        // The end of data may have reached the server before the line went dead or the
        // answer turned into garbage.
        if (connectionLost || kind == ErrorKind::Protocol || kind == ErrorKind::Tls)
            return TryFailure::Unknown;
        return TryFailure::Permanent; // the mail program's own refusal, a dry run's file
    }
    return connectionLost ? TryFailure::Temporary : TryFailure::Permanent;
}

MailTries SendWithTries(MailTransport &transport, const MailJob &job, const TryContext &context)
{
    MailTries result;
    for (int tryNumber = 1;; ++tryNumber) {
        result.tries = tryNumber;
        if (tryNumber > 1)
            context.view.connectingAgain();
        TryWatch watch(context, tryNumber);
        SendProgress progress = context.view.progress(&watch);
        try {
            transport.send(job, progress);
            return result;
        } catch (const std::exception &error) {
            if (watch.logError) {
                result.logError = watch.logError;
                result.end = watch.wasAccepted ? MailTries::End::Sent
                             : watch.handedOver ? MailTries::End::Unknown
                                                : MailTries::End::LogFailed;
                return result;
            }
            if (watch.wasAccepted) // taken by the server; what failed afterwards changes nothing
                return result;

            result.failure = ErrorLine(error, context.language);
            result.reason = ErrorSentence(error, context.language);
            result.scope = ScopeOfRefusal(error);
            const TryFailure failure = ClassifyFailure(error, watch.handedOver);
            const auto *postello = dynamic_cast<const PostelloError *>(&error);
            const QString reply = postello && !postello->detail().isEmpty() ? postello->detail() : result.failure;
            result.reply = reply;
            try {
                watch.write(failure == TryFailure::Unknown ? SendOutcome::Unknown : SendOutcome::Failed, reply);
            } catch (const PostelloError &) {
                result.logError = watch.logError;
                result.end = failure == TryFailure::Unknown ? MailTries::End::Unknown : MailTries::End::LogFailed;
                return result;
            }
            if (failure == TryFailure::Unknown) {
                result.end = MailTries::End::Unknown;
                return result;
            }
            // The user stopped before the mail could leave: it failed, and the run stops.
            if (postello && postello->kind() == ErrorKind::Stopped) {
                result.end = MailTries::End::Stopped;
                return result;
            }
            if (failure == TryFailure::Permanent || tryNumber > int(RetryWaitsMs.size())) {
                result.end = MailTries::End::Failed;
                return result;
            }
            const quint32 waitMs = RetryWaitsMs[size_t(tryNumber - 1)];
            if (context.waiting)
                context.waiting(tryNumber + 1, waitMs, result.failure);
            if (!waitForNextTry(context, waitMs)) {
                result.end = MailTries::End::Stopped;
                return result;
            }
        }
    }
}
