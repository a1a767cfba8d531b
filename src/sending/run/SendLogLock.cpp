#include "sending/run/SendLogLock.h"

#include "window/Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

SendLogLock::SendLogLock(const QString &sendLog) : m_sendLog(sendLog)
{
    if (sendLog.isEmpty())
        return;
    m_lockFile = sendLog + QStringLiteral(".lock");
    m_lock = std::make_unique<QLockFile>(m_lockFile);
    // Only a holder that no longer runs makes the lock stale, never its age.
    m_lock->setStaleLockTime(0);
}

SendLogLock::~SendLogLock() = default;

bool SendLogLock::tryLock()
{
    if (!m_lock)
        return true;
    QDir().mkpath(QFileInfo(m_lockFile).absolutePath());
    return m_lock->tryLock(0);
}

QString SendLogLock::refusal(Language language) const
{
    const Texts &texts = textsFor(language);
    const QString log = QDir::toNativeSeparators(m_sendLog);
    const QString lock = QDir::toNativeSeparators(m_lockFile);
    if (!m_lock || m_lock->error() != QLockFile::LockFailedError) {
        const QString reason = m_lock && m_lock->error() == QLockFile::PermissionError
                                   ? QStringLiteral(" (%1)").arg(texts.fileFaults[1].str())
                                   : QString();
        return texts.runLockFailed.arg(lock + reason, log);
    }
    qint64 pid = 0;
    QString host;
    QString program;
    const QString holder = m_lock->getLockInfo(&pid, &host, &program)
                               ? QStringLiteral("%1 (PID %2, %3)").arg(program).arg(pid).arg(host)
                               : texts.lockHolderUnknown.str();
    return texts.runLocked.arg(log, lock, holder);
}
