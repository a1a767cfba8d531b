#pragma once

#include "sending/compose/MailingSchedule.h"

#include <QDateTime>

#include <functional>

class EventPump;

// When the next mail of a run may go at `now`: `now` itself, or the next time the schedule
// allows; with the day's limit reached (`dayFull`), not before the next day's start.
[[nodiscard]] QDateTime NextMailTime(const MailingSchedule &schedule, const QDateTime &now, bool dayFull);

struct SendingLimits;

// When a run of the mailing could send its next mail at `now`, with the day's count from the
// send log at `sendLog` (none: no count). Raises as SendLog::read() does.
[[nodiscard]] QDateTime NextRunTime(const MailingSchedule &schedule, const SendingLimits &limits,
                                    const QString &sendLog, const QDateTime &now);

// Waits through `pump` until `until` by the clock `now` (asked again each second, so that a
// clock set or a machine that slept counts), telling `show` the seconds left once a second.
// Ends early when `stop` becomes true. True when the time came, false when stopped.
bool WaitUntil(EventPump &pump, const std::function<QDateTime()> &now, const QDateTime &until,
               const std::function<void(qint64 secondsLeft)> &show, const std::function<bool()> &stop);

// Seconds as the countdown shows them: "0:42", "1:05:00", "2 d 03:00:00".
[[nodiscard]] QString CountdownText(qint64 seconds);
