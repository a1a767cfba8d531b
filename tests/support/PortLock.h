#pragma once

#include <QString>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Holds a fixed test port (25, 465, ...) for one test server at a time: tests that run side
// by side wait here instead of failing to listen. Port 0 (a free port) takes no lock.
class PortLock
{
public:
    explicit PortLock(quint16 port)
    {
        if (port == 0)
            return;
        const QByteArray path = QStringLiteral("/tmp/postello-test-port-%1.lock").arg(port).toLocal8Bit();
        m_fd = ::open(path.constData(), O_CREAT | O_RDWR, 0666);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~PortLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PortLock(const PortLock &) = delete;
    PortLock &operator=(const PortLock &) = delete;

private:
    int m_fd = -1;
};
