#pragma once

#include "platform/mail/SmtpConnection.h"
#include "platform/mail/TlsHandler.h"
#include "platform/system/PostelloError.h"

#include <QAbstractSocket>
#include <QList>
#include <QSslError>

#include <functional>
#include <memory>

class QSslSocket;

// The one place that knows QSslSocket. Waits run a local event loop, so the window keeps
// painting and handling input while the session waits for the network. Needs a
// QCoreApplication (or QApplication) in the process.
class SslSocketConnection : public SmtpConnection
{
public:
    // `stopRequested`, when given, is looked at all through every wait (several times a
    // second and after every event); once it holds, the connection is closed at once and
    // the wait raises EStopped.
    explicit SslSocketConnection(TlsHandler tls = {}, std::function<bool()> stopRequested = {});
    ~SslSocketConnection() override;

    void open(const QString &host, quint16 port, bool tls, QDeadlineTimer connectDeadline,
              QDeadlineTimer handshakeDeadline) override;
    void startTls(QDeadlineTimer deadline) override;
    void write(const QByteArray &bytes) override;
    void flush(int idleLimitMs) override;
    void waitForRoom(qint64 maxPending, int idleLimitMs) override;
    [[nodiscard]] QByteArray readLine(QDeadlineTimer deadline) override;
    [[nodiscard]] QByteArray readBytes(qint64 count, QDeadlineTimer deadline) override;
    [[nodiscard]] bool isOpen() const override;
    [[nodiscard]] bool isEncrypted() const override;
    [[nodiscard]] bool isPeerLoopback() const override;
    [[nodiscard]] QString localAddress() const override;
    void close() override;

private:
    // Runs the event loop until `done` holds; raises on a socket error or at the deadline.
    void waitUntil(const std::function<bool()> &done, QDeadlineTimer deadline, ErrorKind timeoutKind,
                   PostelloError::Sentence timeoutText);
    [[noreturn]] void raiseSocketError();
    // Closes the connection and raises EStopped when the user asked to stop.
    void stopIfRequested();
    void handshake(QDeadlineTimer deadline);
    [[nodiscard]] QString endpoint() const;
    // Hands queued bytes to the socket while it holds less than a slice.
    void feedSocket();
    [[nodiscard]] qint64 socketPendingBytes() const;
    // Queued here and in the socket.
    [[nodiscard]] qint64 pendingBytes() const;

    std::unique_ptr<QSslSocket> m_socket;
    TlsHandler m_tls;
    std::function<bool()> m_stopRequested;
    QString m_host;
    quint16 m_port = 0;
    bool m_failed = false;
    QAbstractSocket::SocketError m_error = QAbstractSocket::UnknownSocketError;
    QString m_errorText;
    QList<QSslError> m_sslErrors;
    QByteArray m_outgoing; // written but not yet handed to the socket from m_outgoingSent on
    qsizetype m_outgoingSent = 0;
};
