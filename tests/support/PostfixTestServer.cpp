#include "support/PostfixTestServer.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace {

quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("PostfixTestServer: no free port");
    return probe.serverPort();
}

bool greets(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(500))
        return false;
    return socket.waitForReadyRead(2000) && socket.readAll().startsWith("220 ");
}

// The folders of Postfix's queue where a mail waits (its hashed subfolders included).
constexpr const char *QueueFolders[] = {"maildrop", "incoming", "active", "deferred", "hold"};

} // namespace

QString PostfixTestServer::unavailableReason()
{
    if (::geteuid() != 0)
        return QStringLiteral("Postfix's master runs only as root");
    return {};
}

PostfixTestServer::PostfixTestServer(const Options &options) : m_domain(options.domain)
{
    const QString reason = unavailableReason();
    if (!reason.isEmpty())
        throw std::runtime_error("PostfixTestServer: " + reason.toStdString());
    if (!m_dir.isValid())
        throw std::runtime_error("PostfixTestServer: no temporary folder");
    // Postfix's daemons run as "postfix" (its own account, which install-deps makes) and may
    // only ask Dovecot to check logins; delivery writes as Dovecot's mail user.
    m_imap = std::make_unique<ImapTestServer>(ImapTestServer::Options{
        .user = options.user, .password = options.password, .smtpAuthUser = QStringLiteral("postfix")});
    const passwd *mailUser = ::getpwnam("dovecot");
    if (mailUser == nullptr)
        throw std::runtime_error("PostfixTestServer: no user dovecot (dovecot-core)");
    // A port found free may be taken by another test before Postfix binds it: then Postfix
    // ends at once, and it tries another.
    for (int attempt = 1;; ++attempt) {
        m_smtpPort = freePort();
        while (m_smtpPort == m_imap->plainPort() || m_smtpPort == m_imap->tlsPort())
            m_smtpPort = freePort();
        if (start(QString::number(mailUser->pw_uid), QString::number(mailUser->pw_gid), options))
            return;
        if (attempt == 3)
            throw std::runtime_error("PostfixTestServer: Postfix did not start: " + log().toStdString());
    }
}

bool PostfixTestServer::start(const QString &uid, const QString &gid, const Options &options)
{
    QStringList arguments = {m_dir.path(), m_imap->mailboxBase(), m_imap->smtpAuthSocket(), m_domain,
                             QString::number(m_smtpPort), uid, gid, options.user};
    arguments += options.mailboxes;
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(QStringLiteral(POSTELLO_SOURCE_DIR "/tests/support/postfix_server.sh"), arguments);
    if (!m_process.waitForStarted(10000))
        throw std::runtime_error("PostfixTestServer: the script does not start");
    QElapsedTimer clock;
    clock.start();
    while (!greets(m_smtpPort)) {
        if (m_process.state() == QProcess::NotRunning)
            return false;
        if (clock.elapsed() > 20000)
            throw std::runtime_error("PostfixTestServer: Postfix does not answer: " + log().toStdString());
        QThread::msleep(50);
    }
    return true;
}

PostfixTestServer::~PostfixTestServer()
{
    // Postfix's master ends its daemons when it is ended.
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

int PostfixTestServer::mailCount(const QString &local) const
{
    int count = 0;
    for (const char *sub : {"new", "cur"})
        count += static_cast<int>(
            QDir(m_imap->mailboxBase() + u'/' + local + QStringLiteral("/Maildir/") + QLatin1String(sub))
                .entryList(QDir::Files)
                .size());
    return count;
}

int PostfixTestServer::queuedFiles() const
{
    int count = 0;
    for (const char *folder : QueueFolders) {
        QDirIterator it(m_dir.filePath(QStringLiteral("queue/") + QLatin1String(folder)), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++count;
        }
    }
    return count;
}

bool PostfixTestServer::waitUntilQueueEmpty(int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    while (queuedFiles() > 0) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

QString PostfixTestServer::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("postfix.log")));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no log)");
    return QString::fromUtf8(file.readAll());
}
