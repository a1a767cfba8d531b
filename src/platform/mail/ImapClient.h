#pragma once

#include "platform/mail/ImapResponse.h"
#include "platform/mail/SaslMechanism.h"
#include "platform/mail/TlsHandler.h"
#include "platform/system/PostelloError.h"
#include "platform/system/Secrets.h"

#include <QByteArray>
#include <QDate>
#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SmtpConnection;

// How an IMAP session uses TLS: none (only to this machine, or without a password), STARTTLS
// required on port 143, or TLS from the start on port 993.
enum class ImapSecurity { None, StartTls, ImplicitTls };

// A folder as LIST names it.
struct ImapFolder
{
    QString name;          // decoded from modified UTF-7
    QByteArray wireName;   // as the server sent it
    QStringList attributes; // "\Sent", "\Junk", "\Noselect", ...
    [[nodiscard]] bool has(const QString &attribute) const { return attributes.contains(attribute, Qt::CaseInsensitive); }
};

// What SELECT or EXAMINE reports.
struct ImapFolderState
{
    quint32 exists = 0;
    quint32 uidValidity = 0;
    quint32 uidNext = 0;
    bool readOnly = false;
};

// One message's answer to UID FETCH: its items by name, upper case ("UID", "FLAGS",
// "BODY[HEADER]", "BODY[2]", "RFC822.SIZE").
struct ImapFetched
{
    quint32 uid = 0;
    QMap<QByteArray, ImapValue> items;
    [[nodiscard]] QByteArray bytes(const QByteArray &item) const { return items.value(item.toUpper()).text; }
};

// An IMAP client session (RFC 3501) with what Postello needs: capabilities, login, folders
// with their special uses (RFC 6154), searching and fetching by UID, appending, flagging and
// moving. It talks only to SmtpConnection (the socket and TLS are SslSocketConnection's).
// Every command waits at most the read time-out for its tagged answer, and its responses
// together stay within the budget (bytes, items, list depth): a server that answers
// endlessly, announces a huge literal, falls silent or sends what is no IMAP fails the
// command with a raised error and the connection closed.
//
// No password crosses an unencrypted connection: before a login on a plain connection the
// session upgrades with STARTTLS when the server offers it and fails (EUnencryptedLogin)
// when it does not; connections to this machine itself are exempt (as in SmtpClient).
//
// Raises PostelloError: ESocketError, EConnectTimeout, EReadTimeout, ETlsError, EStopped
// (from the connection), EProtocol (no IMAP, beyond the budget), ESmtpReplyError (a NO or
// BAD answer; detail() holds it), EUnencryptedLogin, ESaslNotSupported, ESaslNotReady.
class ImapClient
{
public:
    static constexpr int DefaultReadTimeout = 5 * 60 * 1000;
    static constexpr int DefaultConnectTimeout = 30 * 1000;

    ImapClient();
    ~ImapClient();
    ImapClient(const ImapClient &) = delete;
    ImapClient &operator=(const ImapClient &) = delete;

    void setHost(const QString &host) { m_host = host; }
    void setPort(quint16 port) { m_port = port; }
    void setSecurity(ImapSecurity security) { m_security = security; }
    void setTlsHandler(const TlsHandler &tls) { m_tls = tls; }
    // The LOGIN command's credentials, used when no registered mechanism is offered.
    void setUsername(const QString &username) { m_username = username; }
    void setPassword(const QString &password) { m_password = HeldSecret(password); }
    // Registers a SASL mechanism; the login tries the offered ones from the last registered to
    // the first, before LOGIN.
    void addSaslMechanism(std::unique_ptr<SaslMechanism> mechanism);
    // Forgets the registered mechanisms (before a login with new credentials).
    void clearSaslMechanisms() { m_mechanisms.clear(); }
    void setConnectTimeout(int milliseconds) { m_connectTimeout = milliseconds; }
    void setReadTimeout(int milliseconds) { m_readTimeout = milliseconds; }
    void setBudget(const ImapBudget &budget) { m_budget = budget; }
    void setStopCheck(std::function<bool()> stopRequested) { m_stopRequested = std::move(stopRequested); }
    void setPlainLoginToLoopbackAllowed(bool allowed) { m_plainLoginToLoopback = allowed; }
    using ConnectionFactory = std::function<std::unique_ptr<SmtpConnection>(const TlsHandler &)>;
    void setConnectionFactory(ConnectionFactory factory) { m_connectionFactory = std::move(factory); }

    // Connects, reads the greeting, learns the capabilities and upgrades with STARTTLS where
    // the security asks for it.
    void connectToServer();
    // Logs in (nothing to do after a PREAUTH greeting).
    void login();
    // LOGOUT and close. Never raises.
    void logout();

    [[nodiscard]] bool isConnected() const;
    [[nodiscard]] bool isEncrypted() const;
    // Upper case: "IMAP4REV1", "AUTH=PLAIN", "SPECIAL-USE", "UIDPLUS", "MOVE", ...
    [[nodiscard]] const QSet<QByteArray> &capabilities() const { return m_capabilities; }
    [[nodiscard]] bool hasCapability(const QByteArray &name) const { return m_capabilities.contains(name.toUpper()); }
    [[nodiscard]] const QByteArray &loggedInWith() const { return m_loggedInWith; }

    // Every folder, with the special-use attributes where the server has them.
    [[nodiscard]] QList<ImapFolder> listFolders();
    // The folder with this special use ("\Sent"), if the server names one.
    [[nodiscard]] std::optional<ImapFolder> specialFolder(const QString &attribute);
    enum class Access { ReadWrite, ReadOnly };
    ImapFolderState select(const QString &folder, Access access = Access::ReadWrite);
    // UID SEARCH with criteria made by the caller from atoms and quoted() strings.
    [[nodiscard]] QList<quint32> uidSearch(const QByteArray &criteria);
    // The messages that arrived on or after the day.
    [[nodiscard]] QList<quint32> uidSearchSince(QDate day);
    // UID FETCH of the given items ("BODY.PEEK[HEADER]", "BODY.PEEK[]", "BODY.PEEK[2]").
    [[nodiscard]] QList<ImapFetched> uidFetch(const QList<quint32> &uids, const QByteArray &items);
    // A whole message, or its header only.
    [[nodiscard]] std::optional<QByteArray> fetchMessage(quint32 uid);
    [[nodiscard]] std::optional<QByteArray> fetchHeader(quint32 uid);
    // Appends a message; the new message's UID where the server tells it (UIDPLUS).
    std::optional<quint32> append(const QString &folder, const QByteArray &message, const QStringList &flags = {});
    // "+FLAGS.SILENT", "-FLAGS.SILENT", ...
    void uidStore(const QList<quint32> &uids, const QByteArray &how, const QStringList &flags);
    // MOVE where offered; else COPY, \Deleted and (with UIDPLUS) UID EXPUNGE of those only.
    void uidMove(const QList<quint32> &uids, const QString &folder);

    // A quoted string, or a literal marker when it cannot be quoted: for criteria and names.
    [[nodiscard]] static QByteArray quoted(QByteArrayView text);
    // "1:3,7"
    [[nodiscard]] static QByteArray uidSet(QList<quint32> uids);

private:
    struct Outcome
    {
        QList<ImapResponse> untagged;
        ImapResponse done;
    };
    // One piece of a command: text, or a literal's bytes.
    struct Piece
    {
        QByteArray bytes;
        bool literal = false;
    };
    [[nodiscard]] QDeadlineTimer readDeadline() const;
    [[nodiscard]] QString server() const;
    // Sends a command and reads until its tagged answer; raises on NO/BAD unless `mayFail`.
    Outcome run(const QList<Piece> &pieces, const QByteArray &name, bool mayFail = false);
    Outcome run(const QByteArray &command) { return run({Piece{command}}, command.left(command.indexOf(' '))); }
    [[nodiscard]] ImapResponse readResponse(QDeadlineTimer deadline, ImapBudget &budget);
    void noteUntagged(const ImapResponse &response);
    void askCapabilities();
    void startTls();
    [[nodiscard]] bool isSecureForLogin() const;
    [[nodiscard]] std::optional<PostelloError> authenticate(SaslMechanism &mechanism);
    [[nodiscard]] QByteArray astring(const QString &text) const;
    [[nodiscard]] QList<Piece> withAstring(const QByteArray &before, const QByteArray &value, const QByteArray &after = {}) const;
    void closeConnection();

    QString m_host;
    quint16 m_port = 993;
    ImapSecurity m_security = ImapSecurity::ImplicitTls;
    TlsHandler m_tls;
    QString m_username;
    HeldSecret m_password;
    std::vector<std::unique_ptr<SaslMechanism>> m_mechanisms;
    int m_connectTimeout = DefaultConnectTimeout;
    int m_readTimeout = DefaultReadTimeout;
    ImapBudget m_budget;
    std::function<bool()> m_stopRequested;
    bool m_plainLoginToLoopback = true;
    ConnectionFactory m_connectionFactory;

    std::unique_ptr<SmtpConnection> m_connection;
    int m_tagCounter = 0;
    QSet<QByteArray> m_capabilities;
    bool m_loggedIn = false;
    bool m_preauth = false;
    QByteArray m_loggedInWith;
};
