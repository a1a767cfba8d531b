#pragma once

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

// A network namespace of this test process's own, with loopback up: a test server on a fixed
// port (25) there meets no mail server of the machine and no test of another checkout, and
// every process the test starts (the server, postello-send) is in it too. As root the process
// unshares its network (`unshare --net`); otherwise a user namespace comes with it, the user
// mapped to root inside (`unshare -rn`), which only a process without threads may do.
namespace OwnNetwork {

namespace detail {
inline QString systemText(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

inline bool writeFile(const char *path, const QByteArray &text)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
}

inline QString makeOwnNetwork()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNET) != 0)
            return systemText("unshare(CLONE_NEWNET)");
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
            return systemText("unshare(CLONE_NEWUSER | CLONE_NEWNET)");
        if (!writeFile("/proc/self/setgroups", "deny") || !writeFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
            || !writeFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return QStringLiteral("the user cannot be mapped to root in the new user namespace");
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return systemText("socket");
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    const bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0
                    && (request.ifr_flags |= IFF_UP, ::ioctl(fd, SIOCSIFFLAGS, &request) == 0);
    const QString failure = up ? QString() : systemText("bringing up loopback");
    ::close(fd);
    return failure;
}
} // namespace detail

// Moves this process into its own network namespace the first time; empty when it is there,
// else why it cannot be.
inline QString enter()
{
    static const QString failure = detail::makeOwnNetwork();
    return failure;
}

// Whether enter() succeeded in this process.
inline bool entered()
{
    return enter().isEmpty();
}

} // namespace OwnNetwork

// Skips the test, naming the reason, when it cannot have a network namespace of its own.
#define POSTELLO_SKIP_WITHOUT_OWN_NETWORK()                                                                           \
    if (const QString ownNetworkFailure = OwnNetwork::enter(); !ownNetworkFailure.isEmpty())                        \
    GTEST_SKIP() << "needs a network namespace of its own for a server on a fixed port: "                          \
                 << ownNetworkFailure.toStdString()
