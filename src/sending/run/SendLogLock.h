#pragma once

#include "window/Language.h"

#include <QString>

#include <memory>

class QLockFile;

// One run at a time per send log: the lock file "<send log>.lock" beside the log, held from
// before a run's first mail to its end, by the window's run and by postello-send alike. Two
// runs on one log would read the same rows as not yet sent and mail them twice.
//
// A lock left by a process that no longer runs on this machine (killed, crashed) is taken
// over; a live holder keeps its lock however long its run takes (no age limit: a run may
// last for hours). A lock written on another machine (a shared folder) is never taken over:
// whether its holder still runs cannot be told from here, and the message names the file.
class SendLogLock
{
public:
    // The lock of the send log at `sendLog`; an empty path (a run without a log, such as the
    // dry run) has no lock, and tryLock() always takes it.
    explicit SendLogLock(const QString &sendLog);
    ~SendLogLock(); // releases the lock when held
    SendLogLock(const SendLogLock &) = delete;
    SendLogLock &operator=(const SendLogLock &) = delete;

    // Takes the lock, making the log's folder when missing. False when another run holds it
    // or the lock file cannot be made; refusal() then says which. Never raises.
    [[nodiscard]] bool tryLock();

    [[nodiscard]] const QString &lockFile() const { return m_lockFile; }
    // Why the last tryLock() failed, in `language`: the send log, the lock file and its holder
    // (program, process and machine, as far as the file tells), and that nothing was sent.
    [[nodiscard]] QString refusal(Language language) const;

private:
    QString m_sendLog;
    QString m_lockFile;
    std::unique_ptr<QLockFile> m_lock;
};
