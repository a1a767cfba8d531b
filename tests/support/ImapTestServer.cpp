#include "support/ImapTestServer.h"

#include "support/TestCertificates.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUuid>

#include <stdexcept>

#include <signal.h>
#include <unistd.h>

namespace {

quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("ImapTestServer: no free port");
    return probe.serverPort();
}

// Dovecot greets at once on the plain port; the TLS port waits for the handshake.
bool answers(quint16 port, bool greets)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(500))
        return false;
    return !greets || (socket.waitForReadyRead(2000) && socket.readAll().startsWith("* OK"));
}

} // namespace

ImapTestServer::ImapTestServer(const Options &options) : m_user(options.user)
{
    if (!QFile::exists(QStringLiteral("/usr/sbin/dovecot")))
        throw std::runtime_error("ImapTestServer: /usr/sbin/dovecot is missing (dovecot-imapd)");
    if (!m_dir.isValid())
        throw std::runtime_error("ImapTestServer: no temporary folder");
    const TestCertificates &certificates = TestCertificates::instance();
    // Dovecot's own user reads the key when it is not root; a copy of its own keeps the test CA's private.
    const QString cert = m_dir.filePath(QStringLiteral("cert.pem"));
    const QString key = m_dir.filePath(QStringLiteral("key.pem"));
    const TestCertificates::Pair &pair =
        options.wrongHostCertificate ? certificates.wrongHost() : certificates.server();
    QFile::copy(pair.cert, cert);
    QFile::copy(pair.key, key);
    m_plainPort = freePort();
    m_tlsPort = freePort();
    while (m_tlsPort == m_plainPort)
        m_tlsPort = freePort();
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments = {m_dir.path(), cert, key, options.user, options.password, QString::number(m_plainPort),
                             QString::number(m_tlsPort)};
    const bool oauth = !options.oauthIntrospectionUrl.isEmpty();
    if (!options.smtpAuthUser.isEmpty() || oauth)
        arguments << (options.smtpAuthUser.isEmpty() ? QString() : smtpAuthSocket()) << options.smtpAuthUser;
    if (oauth)
        arguments << options.oauthIntrospectionUrl << options.oauthScope;
    m_process.start(QStringLiteral(POSTELLO_SOURCE_DIR "/tests/support/imap_server.sh"), arguments);
    if (!m_process.waitForStarted(10000))
        throw std::runtime_error("ImapTestServer: the script does not start");
    QElapsedTimer clock;
    clock.start();
    while (!answers(m_plainPort, true) || !answers(m_tlsPort, false)) {
        if (m_process.state() == QProcess::NotRunning || clock.elapsed() > 20000) {
            throw std::runtime_error("ImapTestServer: Dovecot did not start: " + log().toStdString());
        }
        QThread::msleep(50);
    }
}

void ImapTestServer::dropSessions() const
{
    const qint64 master = m_process.processId();
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool number = false;
        const qint64 id = pid.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": the name may hold blanks, the parent follows its ")".
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QByteArray name = line.mid(open + 1, close - open - 1);
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() > 1 && rest[1].toLongLong() == master && name == "imap")
            ::kill(static_cast<pid_t>(id), SIGKILL);
    }
}

ImapTestServer::~ImapTestServer()
{
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString ImapTestServer::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("dovecot.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString ImapTestServer::maildir() const
{
    return m_dir.filePath(QStringLiteral("home/%1/Maildir").arg(m_user));
}

QString ImapTestServer::mailboxBase() const
{
    return m_dir.filePath(QStringLiteral("home"));
}

QString ImapTestServer::smtpAuthSocket() const
{
    return m_dir.filePath(QStringLiteral("auth-smtp"));
}

void ImapTestServer::deliver(const QByteArray &mail, const QString &folder) const
{
    const QString base = folder.isEmpty() ? maildir() : maildir() + QStringLiteral("/.") + folder;
    for (const char *sub : {"tmp", "new", "cur"})
        QDir().mkpath(base + u'/' + QLatin1String(sub));
    const QString name = QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".postello");
    QFile file(base + QStringLiteral("/tmp/") + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(mail) != mail.size())
        throw std::runtime_error("ImapTestServer: cannot deliver");
    file.close();
    if (::getuid() == 0)
        (void)QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("dovecot:"), m_dir.filePath(QStringLiteral("home"))});
    QFile::rename(base + QStringLiteral("/tmp/") + name, base + QStringLiteral("/new/") + name);
}
