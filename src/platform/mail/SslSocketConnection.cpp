#include "platform/mail/SslSocketConnection.h"

#include "platform/system/PostelloError.h"

#include <QEventLoop>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

// A reply line longer than this is no SMTP; stop before it eats the memory.
constexpr qint64 MaxLineLength = 1 << 20;
// The most the socket holds unsent at a time. Qt's TLS layer encrypts all it is given in
// one go into one buffer that OpenSSL wipes on every growth and on release; handing a mail
// over a slice at a time keeps that buffer small, which makes sending several times cheaper.
constexpr qint64 SocketSlice = 256 * 1024;
// How often a wait looks whether the user asked to stop.
constexpr int StopLookMs = 50;

} // namespace

SslSocketConnection::SslSocketConnection(TlsHandler tls, std::function<bool()> stopRequested)
    : m_socket(std::make_unique<QSslSocket>()), m_tls(std::move(tls)), m_stopRequested(std::move(stopRequested))
{
    QObject::connect(m_socket.get(), &QAbstractSocket::errorOccurred, m_socket.get(),
                     [this](QAbstractSocket::SocketError error) {
                         if (m_failed)
                             return;
                         m_failed = true;
                         m_error = error;
                         m_errorText = m_socket->errorString();
                     });
    QObject::connect(m_socket.get(), &QSslSocket::sslErrors, m_socket.get(),
                     [this](const QList<QSslError> &errors) { m_sslErrors.append(errors); });
}

SslSocketConnection::~SslSocketConnection()
{
    m_socket->abort();
}

QString SslSocketConnection::endpoint() const
{
    return QStringLiteral("%1:%2").arg(m_host).arg(m_port);
}

void SslSocketConnection::waitUntil(const std::function<bool()> &done, QDeadlineTimer deadline, ErrorKind timeoutKind,
                                    PostelloError::Sentence timeoutText)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QSslSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QSslSocket::encrypted, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QSslSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QSslSocket::bytesWritten, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QSslSocket::encryptedBytesWritten, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QSslSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QSslSocket::errorOccurred, &loop, &QEventLoop::quit);
    // A click on Stop (or a signal) runs inside this loop; the next look sees it.
    QTimer stopLook;
    if (m_stopRequested) {
        QObject::connect(&stopLook, &QTimer::timeout, &loop, &QEventLoop::quit);
        stopLook.start(StopLookMs);
    }
    for (;;) {
        stopIfRequested();
        feedSocket();
        if (done())
            return;
        if (m_failed)
            raiseSocketError();
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            throw PostelloError(ErrorKind::Socket, &ErrorTexts::connectionClosed, {endpoint()});
        if (deadline.hasExpired())
            throw PostelloError(timeoutKind, timeoutText, {endpoint()});
        const qint64 remaining = deadline.remainingTime();
        if (remaining >= 0)
            timer.start(static_cast<int>(std::min<qint64>(remaining, INT_MAX)));
        loop.exec();
    }
}

void SslSocketConnection::stopIfRequested()
{
    if (!m_stopRequested || !m_stopRequested())
        return;
    close();
    throw PostelloError(ErrorKind::Stopped, &ErrorTexts::stoppedByUser, {endpoint()});
}

void SslSocketConnection::raiseSocketError()
{
    if (m_error == QAbstractSocket::SslHandshakeFailedError || !m_sslErrors.isEmpty()) {
        QStringList reasons;
        for (const QSslError &error : m_sslErrors)
            reasons.append(error.errorString());
        if (reasons.isEmpty())
            reasons.append(m_errorText);
        throw PostelloError(ErrorKind::Tls, &ErrorTexts::tlsFailed, {endpoint(), reasons.join(QStringLiteral("; "))},
                            m_errorText);
    }
    if (m_error == QAbstractSocket::RemoteHostClosedError)
        throw PostelloError(ErrorKind::Socket, &ErrorTexts::serverClosed, {endpoint()}, m_errorText);
    throw PostelloError(ErrorKind::Socket, &ErrorTexts::connectionFailed, {endpoint(), m_errorText}, m_errorText);
}

void SslSocketConnection::open(const QString &host, quint16 port, bool tls, QDeadlineTimer connectDeadline,
                               QDeadlineTimer handshakeDeadline)
{
    m_host = host;
    m_port = port;
    if (!QSslSocket::supportsSsl())
        throw PostelloError(ErrorKind::Tls, &ErrorTexts::noTlsLibrary);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_tls.extraCaCertificates().isEmpty())
        configuration.addCaCertificates(m_tls.extraCaCertificates());
    m_socket->setSslConfiguration(configuration);

    m_socket->connectToHost(host, port);
    waitUntil([this] { return m_socket->state() == QAbstractSocket::ConnectedState; }, connectDeadline,
              ErrorKind::ConnectTimeout, &ErrorTexts::connectTimeout);
    if (tls)
        handshake(handshakeDeadline);
}

void SslSocketConnection::handshake(QDeadlineTimer deadline)
{
    // The name given to connectToHost is the one checked against the certificate and sent by SNI.
    m_socket->startClientEncryption();
    waitUntil([this] { return m_socket->isEncrypted(); }, deadline, ErrorKind::ReadTimeout,
              &ErrorTexts::handshakeTimeout);
}

void SslSocketConnection::startTls(QDeadlineTimer deadline)
{
    // Plain bytes after the STARTTLS answer would be read as if they came encrypted: someone
    // on the line may have put them there (RFC 3207, section 4.2).
    if (m_socket->bytesAvailable() > 0)
        throw PostelloError(ErrorKind::Tls, &ErrorTexts::dataAfterStartTls, {endpoint()});
    handshake(deadline);
}

void SslSocketConnection::write(const QByteArray &bytes)
{
    if (m_failed || !isOpen())
        raiseSocketError();
    if (m_outgoingSent == m_outgoing.size()) {
        m_outgoing = bytes; // shared, not copied
    } else {
        m_outgoing.remove(0, m_outgoingSent);
        m_outgoing += bytes;
    }
    m_outgoingSent = 0;
    feedSocket();
}

void SslSocketConnection::feedSocket()
{
    if (m_failed || !isOpen())
        return; // the wait that follows says why
    while (m_outgoingSent < m_outgoing.size() && socketPendingBytes() < SocketSlice) {
        const qint64 size = std::min<qint64>(SocketSlice, m_outgoing.size() - m_outgoingSent);
        if (m_socket->write(m_outgoing.constData() + m_outgoingSent, size) != size)
            raiseSocketError();
        m_outgoingSent += size;
    }
    if (m_outgoingSent > 0 && m_outgoingSent == m_outgoing.size()) {
        m_outgoing.clear();
        m_outgoingSent = 0;
    }
}

qint64 SslSocketConnection::socketPendingBytes() const
{
    return m_socket->bytesToWrite() + m_socket->encryptedBytesToWrite();
}

qint64 SslSocketConnection::pendingBytes() const
{
    return socketPendingBytes() + (m_outgoing.size() - m_outgoingSent);
}

void SslSocketConnection::flush(int idleLimitMs)
{
    waitForRoom(0, idleLimitMs);
}

void SslSocketConnection::waitForRoom(qint64 maxPending, int idleLimitMs)
{
    for (qint64 pending = pendingBytes(); pending > maxPending; pending = pendingBytes()) {
        const QDeadlineTimer deadline = idleLimitMs > 0 ? QDeadlineTimer(idleLimitMs)
                                                        : QDeadlineTimer(QDeadlineTimer::Forever);
        waitUntil([&] { return pendingBytes() < pending; }, deadline, ErrorKind::ReadTimeout,
                  &ErrorTexts::dataNotTaken);
    }
}

QByteArray SslSocketConnection::readLine(QDeadlineTimer deadline)
{
    waitUntil(
        [this] {
            if (m_socket->canReadLine())
                return true;
            if (m_socket->bytesAvailable() > MaxLineLength)
                throw PostelloError(ErrorKind::Protocol, &ErrorTexts::lineTooLong, {endpoint()});
            return false;
        },
        deadline, ErrorKind::ReadTimeout, &ErrorTexts::replyTimeout);
    QByteArray line = m_socket->readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

QByteArray SslSocketConnection::readBytes(qint64 count, QDeadlineTimer deadline)
{
    waitUntil([&] { return m_socket->bytesAvailable() >= count; }, deadline, ErrorKind::ReadTimeout,
              &ErrorTexts::replyTimeout);
    return m_socket->read(count);
}

bool SslSocketConnection::isOpen() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

bool SslSocketConnection::isEncrypted() const
{
    return m_socket->isEncrypted();
}

bool SslSocketConnection::isPeerLoopback() const
{
    return m_socket->peerAddress().isLoopback();
}

QString SslSocketConnection::localAddress() const
{
    return m_socket->localAddress().toString();
}

void SslSocketConnection::close()
{
    m_outgoing.clear();
    m_outgoingSent = 0;
    m_socket->abort();
}
