#include "sending/run/ScheduleWait.h"

#include "platform/system/EventPump.h"
#include "sending/run/SendingLimits.h"

QDateTime NextMailTime(const MailingSchedule &schedule, const QDateTime &now, bool dayFull)
{
    return schedule.nextAllowed(dayFull ? NextDayStart(now) : now);
}

QDateTime NextRunTime(const MailingSchedule &schedule, const SendingLimits &limits, const QString &sendLog,
                      const QDateTime &now)
{
    const bool dayFull = limits.perDay > 0 && MailedOnDay(sendLog, now.toLocalTime().date()) >= limits.perDay;
    return NextMailTime(schedule, now, dayFull);
}

bool WaitUntil(EventPump &pump, const std::function<QDateTime()> &now, const QDateTime &until,
               const std::function<void(qint64 secondsLeft)> &show, const std::function<bool()> &stop)
{
    while (!stop()) {
        const qint64 left = now().msecsTo(until);
        if (left <= 0)
            return true;
        const qint64 seconds = (left + 999) / 1000;
        show(seconds);
        PumpedWait(pump, static_cast<quint32>(left - (seconds - 1) * 1000), stop);
    }
    return false;
}

QString CountdownText(qint64 seconds)
{
    const qint64 days = seconds / 86400;
    const qint64 hours = seconds / 3600 % 24;
    const qint64 minutes = seconds / 60 % 60;
    const QString rest = QStringLiteral("%1:%2").arg(minutes, hours || days ? 2 : 1, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (days)
        return QStringLiteral("%1 d %2:%3").arg(days).arg(hours, 2, 10, QLatin1Char('0')).arg(rest);
    if (hours)
        return QStringLiteral("%1:%2").arg(hours).arg(rest);
    return rest;
}
