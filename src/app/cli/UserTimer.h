#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The systemd user units that go on with a waiting mailing: a timer at its next time (and
// two minutes after each start of the user's systemd, so that a machine that restarted
// meanwhile goes on), and a service that runs `postello-send --mailing FILE --resume
// --continue` and, once the mailing is done (status 0), disables the timer and removes both.
struct UserTimerUnits
{
    QString name;    // "postello-<id>", the units' name without the suffix
    QString service; // the .service file's text
    QString timer;   // the .timer file's text
};

// The units for the mailing with `mailingId` in `mailingFile`, run by `program` with the
// settings `configFile` (empty: the program's own) at `at` (local time), the units kept in
// `unitFolder`. Every path goes quoted, with systemd's specifiers and variables escaped;
// empty when a path holds a line break or another control character, which no unit line
// can carry.
[[nodiscard]] std::optional<UserTimerUnits> userTimerUnits(const QString &mailingId, const QString &program,
                                                           const QString &mailingFile, const QString &configFile,
                                                           const QDateTime &at, const QString &unitFolder);

// One argument of an Exec line: in double quotes, backslash and quote escaped, "%" and "$"
// doubled. Empty when it holds a control character.
[[nodiscard]] std::optional<QString> systemdArgument(const QString &argument);

// The folder of the user's own units: $XDG_CONFIG_HOME/systemd/user.
[[nodiscard]] QString userUnitFolder();

// Writes the units into `unitFolder` and enables the timer (`systemctl --user daemon-reload`,
// `systemctl --user enable --now NAME.timer`, the arguments given as a list, no shell). The
// reason, one sentence with systemctl's own message, when that fails (the units are removed
// again); empty on success.
[[nodiscard]] QString installUserTimer(const UserTimerUnits &units, const QString &unitFolder);
