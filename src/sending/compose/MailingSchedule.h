#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The hours in which a run may send: some days of the week, from one time of day to another
// (local time), for example "Mon-Fri 08:00-18:00".
struct SendingHours
{
    quint8 days = 0x7F; // bit 0 Monday .. bit 6 Sunday
    int from = 0;       // minutes after midnight, inclusive
    int to = 24 * 60;   // minutes after midnight, exclusive; after `from`

    bool operator==(const SendingHours &) const = default;

    // Reads "Mon-Fri 8-18", "Mo,Mi,Fr 09:30-17:00" or "8-18" (every day): days by their English
    // or German short names, single or as ranges, then the times as H, HH or HH:MM, the end
    // after the start (24 for midnight). Empty when the text is none of these.
    [[nodiscard]] static std::optional<SendingHours> parse(const QString &text);
    // The form parse() reads back, with English day names: "Mon-Fri 08:00-18:00".
    [[nodiscard]] QString text() const;
    [[nodiscard]] bool allows(const QDateTime &time) const;
    // The first time at or after `time` that the hours allow.
    [[nodiscard]] QDateTime nextAllowed(const QDateTime &time) const;
};

// When a mailing's run may send: not before its start, within its hours, and whether a run
// that meets the day's limit or the end of the hours waits to go on by itself.
struct MailingSchedule
{
    QDateTime start;                    // invalid: at once
    std::optional<SendingHours> hours;  // empty: any time
    bool goOn = false;                  // at the day's limit, wait for the next day and go on

    bool operator==(const MailingSchedule &) const = default;

    // The first time at or after `time` at which a mail of the run may go.
    [[nodiscard]] QDateTime nextAllowed(const QDateTime &time) const;
};

// The start as a mailing file and postello-send write it, "2026-03-06 20:00" (local time), and
// read it (also with seconds, or an ISO "T"). Invalid when the text is no such time.
[[nodiscard]] QString startText(const QDateTime &start);
[[nodiscard]] QDateTime parseStart(const QString &text);
