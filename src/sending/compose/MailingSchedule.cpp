/*
 * Reads and writes the hours and the start at which a run may send, and works out the next moment
 * that satisfies both. Days are a bit mask, Monday bit 0 to Sunday bit 6, and times are minutes
 * after midnight, with the start included and the end excluded. Comparisons with the hours use
 * local time. MailingSchedule applies its start first and then asks SendingHours for the next
 * opening.
 */
#include "sending/compose/MailingSchedule.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace {

// The three lists share one index, which is also the day's bit. Input is lowered before it is
// compared, so the names text() writes are found here again.
constexpr std::array EnglishDays = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
constexpr std::array GermanDays = {"mo", "di", "mi", "do", "fr", "sa", "so"};
constexpr std::array DayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// 0 for Monday .. 6 for Sunday; -1 for no day's name.
int dayOf(const QString &name)
{
    const QString n = name.trimmed().toLower();
    for (std::size_t d = 0; d < EnglishDays.size(); ++d) {
        if (n == QLatin1String(EnglishDays[d]) || n == QLatin1String(GermanDays[d]))
            return int(d);
    }
    return -1;
}

// Minutes after midnight of "8", "08" or "08:30"; up to 24:00. -1 for none.
int minutesOf(const QString &text)
{
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch m = time.match(text.trimmed());
    if (!m.hasMatch())
        return -1;
    const int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    // 24:00 gives 1440 and is allowed as the end of a day; 24:01 gives 1441 and is refused.
    if (minutes > 59 || hours * 60 + minutes > 24 * 60)
        return -1;
    return hours * 60 + minutes;
}

// "Mo-Fr,So" sets bits 0 to 4 and 6, which is 95. A single day has the same front and back and so
// is a range of one; an empty part is no day and fails the whole text.
std::optional<quint8> daysOf(const QString &text)
{
    quint8 days = 0;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        if (ends.size() > 2)
            return std::nullopt;
        const int first = dayOf(ends.front());
        const int last = dayOf(ends.back());
        if (first < 0 || last < 0)
            return std::nullopt;
        // A range may run over the week's end: "Sa-Mo".
        for (int d = first;; d = (d + 1) % 7) {
            // The bit is set before the end is tested, so that the last day is included. "Sa-Mo"
            // takes 5, 6 and 0, giving 97.
            days |= quint8(1u << d);
            if (d == last)
                break;
        }
    }
    return days;
}

QString clock(int minutes)
{
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// QTime has no 24:00, so the end of a day becomes midnight of the next.
QDateTime at(const QDate &day, int minutes)
{
    return minutes >= 24 * 60 ? QDateTime(day.addDays(1), QTime(0, 0)) : QDateTime(day, QTime(minutes / 60, minutes % 60));
}

} // namespace

// "Mon-Fri 8-18" gives days 31, from 480 and to 1080. Without a day part the default days stay.
// Blanks around the dash make more words, so "8 - 18" is refused.
std::optional<SendingHours> SendingHours::parse(const QString &text)
{
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.size() > 2)
        return std::nullopt;
    SendingHours hours;
    if (words.size() == 2) {
        const std::optional<quint8> days = daysOf(words.front());
        if (!days)
            return std::nullopt;
        hours.days = *days;
    }
    const QStringList times = words.back().split(QLatin1Char('-'));
    if (times.size() != 2)
        return std::nullopt;
    hours.from = minutesOf(times[0]);
    hours.to = minutesOf(times[1]);
    // Also catches an unreadable end, as -1 is below any valid start. Hours that run past midnight
    // are refused.
    if (hours.from < 0 || hours.to <= hours.from)
        return std::nullopt;
    return hours;
}

QString SendingHours::text() const
{
    QStringList parts;
    for (int d = 0; d < 7; ++d) {
        // A run begins at a set day whose predecessor is not set. Runs do not join over the week's
        // end: 97 is written as "Mon,Sat-Sun", which parses to the same mask.
        if (!(days & (1u << d)) || (d > 0 && (days & (1u << (d - 1)))))
            continue;
        int last = d;
        while (last + 1 < 7 && (days & (1u << (last + 1))))
            ++last;
        parts << (last == d ? QString::fromLatin1(DayNames[std::size_t(d)])
                            : QStringLiteral("%1-%2").arg(QLatin1String(DayNames[std::size_t(d)]),
                                                           QLatin1String(DayNames[std::size_t(last)])));
    }
    return parts.join(QLatin1Char(',')) + QLatin1Char(' ') + clock(from) + QLatin1Char('-') + clock(to);
}

bool SendingHours::allows(const QDateTime &time) const
{
    const QDateTime local = time.toLocalTime();
    const int day = local.date().dayOfWeek() - 1;
    const int minute = local.time().hour() * 60 + local.time().minute();
    // Seconds are ignored: with an end of 18:00, 17:59:59 is still allowed and 18:00:00 is not.
    return (days & (1u << day)) && minute >= from && minute < to;
}

QDateTime SendingHours::nextAllowed(const QDateTime &time) const
{
    if (days == 0 || allows(time))
        return time;
    const QDateTime local = time.toLocalTime();
    // Goes up to 7 so that the same weekday comes round again: with Monday 8-10 only, Monday 11:00
    // leads to the Monday after.
    for (int ahead = 0; ahead <= 7; ++ahead) {
        const QDate day = local.date().addDays(ahead);
        if (!(days & (1u << (day.dayOfWeek() - 1))))
            continue;
        const QDateTime opens = at(day, from);
        // Passes over today's opening when it has already gone by.
        if (opens > local)
            return opens;
    }
    return time;
}

QDateTime MailingSchedule::nextAllowed(const QDateTime &time) const
{
    // The start has to come first. With daily hours of 8-18 and a start at 20:00, the result is
    // 08:00 the next day; the other way round could give a time outside the hours.
    const QDateTime earliest = start.isValid() && start > time ? start : time;
    return hours ? hours->nextAllowed(earliest) : earliest;
}

QString startText(const QDateTime &start)
{
    if (!start.isValid())
        return {};
    const QDateTime local = start.toLocalTime();
    // Seconds are written only when they are not zero; parseStart reads both forms.
    return local.toString(local.time().second() ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Accepts a T between date and time and an hour of one digit. Returns an invalid time when no
// format fits, which callers must test for.
QDateTime parseStart(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    for (const char *format : {"yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd H:mm"}) {
        const QDateTime time = QDateTime::fromString(t, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return {};
}
