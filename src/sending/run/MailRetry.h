#pragma once

#include "platform/system/PostelloError.h"
#include "sending/transport/MailTransport.h"
#include "sending/transport/RefusalScope.h"
#include "sending/run/SendLog.h"
#include "window/Language.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <exception>
#include <functional>
#include <optional>

class SendRunView;
struct RunFlags;

// The waits before the second, third and fourth try of a mail that was refused for a while.
inline constexpr std::array<quint32, 3> RetryWaitsMs = {30'000, 120'000, 300'000};

// What a failed try says about its mail.
enum class TryFailure {
    Temporary, // a 4xx reply, or a connection lost before the end of data went out: try again
    Permanent, // a 5xx reply, or any other refusal: the mail failed
    Unknown,   // the end of data went out but no answer came: the mail may have gone out
};

// Sorts the error a transport raised. `handedOver`: the mail had passed its point of no return
// (SendProgress::handingOver) when the error came.
[[nodiscard]] TryFailure ClassifyFailure(const std::exception &error, bool handedOver);

// How one mail ended after all its tries.
struct MailTries
{
    enum class End {
        Sent,      // the mail went out
        Failed,    // refused for good, or still refused after the last try: failure
        Unknown,   // it may have gone out (no answer after its data): failure
        Stopped,   // the user pressed Stop while it waited for another try, or before the mail
                   // could leave (the try is logged failed)
        LogFailed, // the log could not record the try; the mail did not go out: logError
    };
    End end = End::Sent;
    int tries = 0;
    QString failure;                       // "Type: sentence" of the last try
    QString reason;                        // its sentence alone, in the interface language
    std::optional<PostelloError> logError; // the log failed (also after a mail that went out)
    RefusalScope scope = RefusalScope::Mail; // whom the last try's refusal concerns
    QString reply;                         // the last try's reply as it came; else its failure
};

// What SendWithTries needs of the run.
struct TryContext
{
    SendRunView &view;
    Language language;
    const RunFlags &flags;
    SendLog *log = nullptr; // none: nothing is logged
    SendLogLine entry;      // the mail's log line without time, outcome, reply and try
    // Told before each wait for another try: the try to come, the wait, the last failure.
    std::function<void(int nextTry, quint32 waitMs, const QString &failure)> waiting;
    // The time of the log's lines; empty: the system's clock.
    std::function<QDateTime()> now;
};

// Sends one mail through `transport`, and again after each of RetryWaitsMs while the refusal
// is temporary. Each try writes its attempt to the log right before the mail leaves for good
// and its outcome after the answer, each on the disk before the run goes on; a log that
// cannot be written ends the tries at once, and the mail does not leave when its attempt
// could not be recorded. While it waits, `Sendlab` counts down in the interface language;
// Stop ends the wait at once. Stop during a try breaks the mail off at once (EStopped): before
// its end of data it failed and the tries end Stopped; after, it may have gone out (Unknown).
[[nodiscard]] MailTries SendWithTries(MailTransport &transport, const MailJob &job, const TryContext &context);
