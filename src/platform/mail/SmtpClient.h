#pragma once

#include "platform/mail/SaslMechanism.h"
#include "platform/mail/SmtpReply.h"
#include "platform/mail/TlsHandler.h"
#include "platform/system/PostelloError.h"
#include "platform/system/Secrets.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MailMessage;
class SmtpConnection;

// How the session uses TLS.
enum TIdUseTLS { utNoTLSSupport = 0, utUseImplicitTLS = 1, utUseRequireTLS = 2, utUseExplicitTLS = 3 };
// How the session logs in: not at all, AUTH LOGIN when a user name is set and the server
// lists LOGIN, or through the registered SASL mechanisms.
enum TIdSMTPAuthenticationType { satNone = 0, satDefault = 1, satSASL = 2 };

// An SMTP client session. connectToServer() reads the greeting and greets with EHLO (HELO
// when EHLO is refused); send() upgrades with STARTTLS where the TLS mode asks for it,
// logs in, and sends the envelope and the message; disconnect() says QUIT. Every wait
// lets the window's events through and has a time limit. Every failure raises
// PostelloError of one of the mail kinds of ErrorKind; a refusal carries the server's reply
// in its message and detail. The password never appears in an error.
//
// No password crosses an unencrypted connection: before a login on a plain connection the
// session upgrades with STARTTLS when the server offers it and fails (EUnencryptedLogin)
// when it does not. Connections to this machine itself are exempt.
class SmtpClient
{
public:
    static constexpr int DefaultReplyTimeout = 5 * 60 * 1000;    // RFC 5321: 5 minutes a reply
    static constexpr int DefaultDataEndTimeout = 10 * 60 * 1000; // RFC 5321: 10 minutes after the data
    static constexpr int DefaultConnectTimeout = 5 * 60 * 1000;  // when no connect time-out is set
    // The most a reply may hold (all its lines, line ends included); beyond it the mail
    // fails with ESmtpProtocolError.
    static constexpr int MaxReplyLines = 1000;
    static constexpr qsizetype MaxReplyBytes = 1 << 20;

    SmtpClient();
    // Closes any open connection at once, without QUIT.
    ~SmtpClient();
    SmtpClient(const SmtpClient &) = delete;
    SmtpClient &operator=(const SmtpClient &) = delete;

    void setHost(const QString &host) { m_host = host; }
    [[nodiscard]] const QString &host() const { return m_host; }
    void setPort(quint16 port) { m_port = port; }
    [[nodiscard]] quint16 port() const { return m_port; }
    // Credentials of the default login mode; the SASL mechanisms have their own provider.
    void setUsername(const QString &username) { m_username = username; }
    [[nodiscard]] const QString &username() const { return m_username; }
    void setPassword(const QString &password) { m_password = password; }

    // Makes the connection of each session from the TLS handler's settings: by default the
    // socket with TLS (SslSocketConnection); protocol tests give an in-memory one.
    using ConnectionFactory = std::function<std::unique_ptr<SmtpConnection>(const TlsHandler &)>;
    void setConnectionFactory(ConnectionFactory factory) { m_connectionFactory = std::move(factory); }

    // The TLS handler; the client owns it.
    void setTlsHandler(std::unique_ptr<TlsHandler> handler);
    [[nodiscard]] TlsHandler *tlsHandler() const { return m_tlsHandler.get(); }
    // Raises PostelloError (ETlsError) for a TLS mode without a TLS handler in place.
    void setUseTls(TIdUseTLS mode);
    [[nodiscard]] TIdUseTLS useTls() const { return m_useTls; }

    void setAuthType(TIdSMTPAuthenticationType type) { m_authType = type; }
    [[nodiscard]] TIdSMTPAuthenticationType authType() const { return m_authType; }
    // Registers a SASL mechanism; the login tries them from the last registered to the first.
    void addSaslMechanism(std::unique_ptr<SaslMechanism> mechanism);

    // Milliseconds; 0 means "no limit of its own" and uses DefaultConnectTimeout.
    void setConnectTimeout(int milliseconds) { m_connectTimeout = milliseconds; }
    [[nodiscard]] int connectTimeout() const { return m_connectTimeout; }
    void setReadTimeout(int milliseconds) { m_readTimeout = milliseconds; }
    void setDataEndTimeout(int milliseconds) { m_dataEndTimeout = milliseconds; }
    // False greets with HELO at once.
    void setUseEhlo(bool useEhlo) { m_useEhlo = useEhlo; }
    // Looked at all through every wait of the session: once it holds, the connection is
    // closed at once, in whatever state it is (connecting, TLS handshake, login, waiting for
    // a reply), and the waiting call raises EStopped. connectToServer() does not start then.
    void setStopCheck(std::function<bool()> stopRequested) { m_stopRequested = std::move(stopRequested); }
    // Whether a password may go to this machine itself without TLS (default true).
    void setPlainLoginToLoopbackAllowed(bool allowed) { m_plainLoginToLoopback = allowed; }

    // Runs once per mail when all of its data has been written and only the end-of-data mark
    // is still to go: after that the server may take the mail at any moment. An error it
    // raises closes the connection at once, without the mark, so the server drops the mail;
    // the error is raised again from send().
    void setBeforeDataEnd(std::function<void()> hook) { m_beforeDataEnd = std::move(hook); }
    // Where the following sends put each mail's bytes exactly as they went out after DATA,
    // before dot-stuffing (the caller's array, cleared at each send; null: nowhere), so that a
    // copy of the mail is the mail that was sent and no second writing of it.
    void setMessageCopy(QByteArray *copy) { m_messageCopy = copy; }
    // The server's reply that took the last mail ("250 2.0.0 Ok: queued as ..."); empty
    // until a mail was taken.
    [[nodiscard]] const QString &acceptedReply() const { return m_acceptedReply; }

    // Connects, reads the 220 greeting and greets. Raises on any failure, with the
    // connection closed.
    void connectToServer();
    // Writes the message (MessageWriter) and sends it to the envelope sender and all of
    // To, CC and BCC, encoding it while it goes out. An unreadable attachment, or a mail
    // without any recipient (ERecipientError), fails before anything is sent.
    void send(const MailMessage &message);
    // Sends ready-made message bytes (not yet dot-stuffed) to the given envelope.
    void sendData(const QString &from, const QStringList &recipients, const QByteArray &data);
    // Says QUIT and closes. Never raises: the mail is decided before.
    void disconnect();
    // RSET: ends a transaction that failed, so that the connection carries the next mail.
    // Raises as a refused step does, or on a lost connection.
    void reset();
    // With the server offering PIPELINING (RFC 2920), MAIL FROM, every RCPT TO and DATA go out
    // together and their replies are read and checked in order; the first refusal fails the
    // mail. A refusal answered by 354 to DATA closes the connection without any data, so that
    // nothing reaches the recipients that were taken. Off by default.
    void setPipelining(bool on) { m_pipelining = on; }
    // True when the last envelope went out pipelined.
    [[nodiscard]] bool pipelined() const { return m_lastPipelined; }
    // With the server offering CHUNKING (RFC 3030) and PIPELINING and pipelining on, a mail to
    // one envelope recipient goes as MAIL FROM, RCPT TO and "BDAT <size> LAST" followed by the
    // message (line ends CR LF, no dot-stuffing, no "." line) in one write; the replies are read
    // and checked in order: one round trip a mail. The before-data-end hook runs before that
    // write, which hands the mail over. A refused sender or recipient fails the mail whatever the
    // BDAT reply says (the server has no recipient for it). A mail to several recipients keeps
    // DATA, so that a refused recipient still stops it before any recipient gets it. Off by default.
    void setChunking(bool on) { m_chunking = on; }
    // True when the last mail went out with BDAT.
    [[nodiscard]] bool chunked() const { return m_lastChunked; }
    // True when the last mail went out with BDAT and the server refused it with a reply (to its
    // sender, recipient or data): the server took nothing, although the data had gone out.
    [[nodiscard]] bool refusedByReply() const { return m_refusedByReply; }

    [[nodiscard]] bool isConnected() const;
    [[nodiscard]] bool isEncrypted() const;
    // The keywords of the last EHLO reply, upper case ("STARTTLS", "AUTH", ...).
    [[nodiscard]] const QSet<QString> &extensions() const { return m_extensions; }
    // The AUTH mechanisms of the last EHLO reply, upper case.
    [[nodiscard]] const QStringList &authMechanisms() const { return m_authMechanisms; }
    // True when the last SASL login failed because the server refused every method tried
    // (not for a lost connection or a method that could not start); kept after disconnect().
    [[nodiscard]] bool loginRefused() const { return m_loginRefused; }
    // The mechanism of the successful login of this connection, empty when none.
    [[nodiscard]] const QByteArray &loggedInWith() const { return m_loggedInWith; }

    // Line ends made CR LF, every line that starts with "." given one more; ends in CR LF.
    [[nodiscard]] static QByteArray dotStuff(const QByteArray &data);

private:
    [[nodiscard]] QDeadlineTimer replyDeadline() const;
    [[nodiscard]] SmtpReply readReply(QDeadlineTimer deadline);
    [[nodiscard]] SmtpReply command(const QByteArray &line);
    // Raises the server's refusal (`what` with `values`, then the reply) unless the reply's
    // code is one of `codes`.
    void expect(const SmtpReply &reply, std::initializer_list<int> codes, PostelloError::Sentence what,
                const QStringList &values = {});
    void greet();
    [[nodiscard]] QString heloName() const;
    void startTls();
    void startTlsIfWanted();
    void login();
    [[nodiscard]] bool isSecureForLogin() const;
    void refuseUnencryptedLogin();
    // Runs one exchange; returns the error when the server refused it.
    [[nodiscard]] std::optional<PostelloError> authenticate(SaslMechanism &mechanism);
    void closeConnection();
    // Sends MAIL, RCPT and DATA (after prepareEnvelope).
    void beginData(const QString &from, const QStringList &recipients);
    // MAIL, RCPT and DATA in one write, their replies checked in order.
    void pipelineEnvelope(const QString &from, const QStringList &recipients);
    // Whether the mail to `recipients` goes with BDAT (setChunking).
    [[nodiscard]] bool chunksFor(const QStringList &recipients) const;
    // Checks the envelope, upgrades and logs in where due.
    void prepareEnvelope(const QString &from, const QStringList &recipients);
    // MAIL, RCPT and BDAT LAST with `data` (line ends mended, not stuffed) in one write, every
    // reply checked in order.
    void sendChunked(const QString &from, const QStringList &recipients, const QByteArray &data);
    // Runs the before-data-end hook; closes the connection when it raises.
    void runBeforeDataEnd();
    // Waits for the data to leave and for the server's answer to it.
    void endData();

    QString m_host;
    quint16 m_port = 25;
    QString m_username;
    HeldSecret m_password; // known to Secrets::clean while the client lives
    std::unique_ptr<TlsHandler> m_tlsHandler;
    TIdUseTLS m_useTls = utNoTLSSupport;
    TIdSMTPAuthenticationType m_authType = satDefault;
    std::vector<std::unique_ptr<SaslMechanism>> m_mechanisms;
    int m_connectTimeout = 0;
    int m_readTimeout = DefaultReplyTimeout;
    int m_dataEndTimeout = DefaultDataEndTimeout;
    bool m_useEhlo = true;
    bool m_plainLoginToLoopback = true;
    bool m_pipelining = false;
    bool m_lastPipelined = false;
    bool m_chunking = false;
    bool m_lastChunked = false;
    bool m_refusedByReply = false;

    ConnectionFactory m_connectionFactory;
    std::unique_ptr<SmtpConnection> m_connection;
    QSet<QString> m_extensions;
    QStringList m_authMechanisms;
    bool m_loggedIn = false;
    bool m_loginRefused = false;
    QByteArray m_loggedInWith;
    std::function<void()> m_beforeDataEnd;
    QByteArray *m_messageCopy = nullptr;
    std::function<bool()> m_stopRequested;
    QString m_acceptedReply;
};
