#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>

#include <optional>

class SmtpConnection;

// One value of an IMAP response: an atom (also numbers, flags and "BODY[HEADER]"), a string
// (quoted or a literal), NIL, or a parenthesised list.
struct ImapValue
{
    enum class Kind { Atom, String, Nil, List };
    Kind kind = Kind::Atom;
    QByteArray text;       // the atom or the string's bytes
    QList<ImapValue> items; // the list's values

    [[nodiscard]] bool isAtom(QByteArrayView word) const
    {
        return kind == Kind::Atom && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    [[nodiscard]] bool isList() const { return kind == Kind::List; }
    // The atom as a number; nothing when it is none or beyond 32 bits.
    [[nodiscard]] std::optional<quint32> number() const;
};

// One response: a status response (tagged or untagged OK/NO/BAD/BYE/PREAUTH, with its
// response code and text), untagged data ("* 3 EXISTS", "* LIST (...) "/" INBOX"), or a
// continuation request ("+ ...").
struct ImapResponse
{
    enum class Kind { Tagged, Untagged, Continuation };
    Kind kind = Kind::Untagged;
    QByteArray tag;     // the tagged response's tag
    QByteArray status;  // upper case; empty for data
    QByteArray code;    // the response code without its brackets ("UIDNEXT 17"); empty without
    QByteArray text;    // the human text, or the continuation's text
    QList<ImapValue> data; // untagged data, from its first word on

    [[nodiscard]] bool isStatus() const { return !status.isEmpty(); }
    // The response code's first word, upper case ("APPENDUID").
    [[nodiscard]] QByteArray codeName() const;
    // "OK [CODE] text" as the server wrote it, for error messages.
    [[nodiscard]] QString toString() const;
};

// What one command's responses may hold together: a hostile or broken server cannot make the
// client wait past the command's time limit or build more than this.
struct ImapBudget
{
    qint64 bytes = 64 * 1024 * 1024;
    qint64 items = 200000;
    int depth = 32; // lists in lists
    // What was allowed at the start, for the message.
    qint64 allowedBytes = bytes;
    qint64 allowedItems = items;
};

// Reads responses from a connection, charging each to a budget. Raises PostelloError: the
// connection's errors, EProtocol (imapUnreadable, imapTooLarge, imapLiteralTooLarge).
class ImapResponseReader
{
public:
    ImapResponseReader(SmtpConnection &connection, QString server) : m_connection(connection), m_server(std::move(server)) {}
    [[nodiscard]] ImapResponse read(QDeadlineTimer deadline, ImapBudget &budget);

    // Parses one response from its lines and the literal that follows each line (the last
    // line has none); the same rules and budget as read(). For the fuzz target and the tests.
    [[nodiscard]] static ImapResponse parse(const QList<QByteArray> &lines, const QList<QByteArray> &literals,
                                            ImapBudget &budget, const QString &server = {});
    // The size of the literal announced at the line's end ("{12}" or "{12+}"), or -1.
    // Raises imapUnreadable for a size of more than 12 digits.
    [[nodiscard]] static qint64 announcedLiteral(const QByteArray &line, const QString &server = {});
    // Whether the first line starts a status or continuation response, which carries no literals.
    [[nodiscard]] static bool isStatusLine(const QByteArray &line);

private:
    SmtpConnection &m_connection;
    QString m_server;
};
