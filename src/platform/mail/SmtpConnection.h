#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

// The byte stream under an SMTP or IMAP session. The protocols (SmtpClient, ImapClient) only
// see this; one implementation (SslSocketConnection) knows the socket and TLS. Every call that waits
// lets the window's events through and ends at its time limit, or at once when the user
// asks to stop (closing the connection). Failures raise PostelloError: ESocketError,
// EConnectTimeout, EReadTimeout, ETlsError or EStopped.
class SmtpConnection
{
public:
    virtual ~SmtpConnection() = default;
    // Opens the connection to host:port within the deadline; with `tls` the TLS handshake
    // follows at once (implicit TLS), limited by `handshakeDeadline`.
    virtual void open(const QString &host, quint16 port, bool tls, QDeadlineTimer connectDeadline,
                      QDeadlineTimer handshakeDeadline) = 0;
    // Turns the open plain connection into a TLS one (after STARTTLS).
    virtual void startTls(QDeadlineTimer deadline) = 0;
    // Queues bytes for sending; they leave while later calls wait.
    virtual void write(const QByteArray &bytes) = 0;
    // Waits until all queued bytes have left; raises when none leave for `idleLimitMs`
    // (a slow line may take long for a large mail, a stalled one may not) or on a lost
    // connection.
    virtual void flush(int idleLimitMs) = 0;
    // As flush, but returns once no more than `maxPending` bytes wait: a writer that makes
    // its bytes faster than the line takes them waits here instead of queueing all of them.
    virtual void waitForRoom(qint64 maxPending, int idleLimitMs) = 0;
    // Returns the next line without its line end.
    [[nodiscard]] virtual QByteArray readLine(QDeadlineTimer deadline) = 0;
    // Returns exactly the next `count` bytes (an IMAP literal); the caller bounds `count`.
    [[nodiscard]] virtual QByteArray readBytes(qint64 count, QDeadlineTimer deadline) = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;
    [[nodiscard]] virtual bool isEncrypted() const = 0;
    // True when the peer is this machine (127.0.0.0/8 or ::1).
    [[nodiscard]] virtual bool isPeerLoopback() const = 0;
    // Our end's address, for the EHLO argument when the host name is unusable.
    [[nodiscard]] virtual QString localAddress() const = 0;
    // Closes at once, without any SMTP words.
    virtual void close() = 0;
};
