#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// A small tmpfs mounted for one test, in a mount namespace of this test process's own, so that
// it never shows outside the process and goes away with it at the latest. `options` are
// tmpfs's ("size=64k", "size=64k,ro", "mode=0755"). Needs the right to make a mount namespace
// (root); otherwise, and when the process has threads already, failure() says why.
class PrivateMount
{
public:
    PrivateMount(const QString &folder, const char *options) : m_folder(QFile::encodeName(folder))
    {
        static QString namespaceFailure = enterOwnMountNamespace();
        if (!namespaceFailure.isEmpty()) {
            m_failure = namespaceFailure;
            return;
        }
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0)
            m_failure = QStringLiteral("mount -t tmpfs -o %1: %2").arg(QLatin1String(options), QString::fromLocal8Bit(std::strerror(errno)));
        else
            m_mounted = true;
    }
    ~PrivateMount()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    PrivateMount(const PrivateMount &) = delete;
    PrivateMount &operator=(const PrivateMount &) = delete;

    // Empty when the tmpfs is mounted.
    [[nodiscard]] const QString &failure() const { return m_failure; }

private:
    static QString enterOwnMountNamespace()
    {
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("no mount namespace of its own (unshare: %1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        // Nothing mounted from here on reaches the namespace the process came from.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("mounts cannot be made private: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }

    QByteArray m_folder;
    QString m_failure;
    bool m_mounted = false;
};
