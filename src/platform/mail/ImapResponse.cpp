#include "platform/mail/ImapResponse.h"

#include "platform/mail/SmtpConnection.h"
#include "platform/system/PostelloError.h"

#include <algorithm>

namespace {

bool isStatusWord(QByteArrayView word)
{
    for (const char *status : {"OK", "NO", "BAD", "BYE", "PREAUTH"}) {
        if (word.compare(status, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// What an error shows of a line the server sent: its start, printable.
QString shown(QByteArrayView bytes)
{
    QString text = QString::fromUtf8(bytes.first(std::min<qsizetype>(bytes.size(), 120)));
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'?';
    }
    return bytes.size() > 120 ? text + QStringLiteral("...") : text;
}

[[noreturn]] void unreadable(const QString &server, QByteArrayView what)
{
    throw PostelloError(ErrorKind::Protocol, &ErrorTexts::imapUnreadable, {server, shown(what)});
}

void charge(ImapBudget &budget, qint64 bytes, qint64 items, const QString &server)
{
    budget.bytes -= bytes;
    budget.items -= items;
    if (budget.bytes < 0 || budget.items < 0)
        throw PostelloError(ErrorKind::Protocol, &ErrorTexts::imapTooLarge,
                            {server, QString::number(budget.allowedItems), QString::number(budget.allowedBytes)});
}

// Walks the lines of one data response and the literals between them.
class DataParser
{
public:
    DataParser(const QList<QByteArray> &lines, const QList<QByteArray> &literals, ImapBudget &budget,
               const QString &server)
        : m_lines(lines), m_literals(literals), m_budget(budget), m_server(server)
    {}

    QList<ImapValue> values(qsizetype line, qsizetype pos)
    {
        m_line = line;
        m_pos = pos;
        QList<ImapValue> out;
        for (;;) {
            skipSpaces();
            if (atEnd())
                return out;
            out.append(value(0));
        }
    }

private:
    const QByteArray &current() const { return m_lines[m_line]; }
    bool atLineEnd() const { return m_pos >= current().size(); }
    bool atEnd() const { return atLineEnd() && m_line + 1 >= m_lines.size(); }
    char peek() const { return current()[m_pos]; }

    void skipSpaces()
    {
        while (!atLineEnd() && peek() == ' ')
            ++m_pos;
    }

    ImapValue value(int depth)
    {
        charge(m_budget, 0, 1, m_server);
        if (atLineEnd())
            unreadable(m_server, current());
        const char c = peek();
        if (c == '(')
            return list(depth);
        if (c == '"')
            return quoted();
        if (c == '{')
            return literal();
        return atom();
    }

    ImapValue list(int depth)
    {
        if (depth >= m_budget.depth)
            unreadable(m_server, current());
        ++m_pos;
        ImapValue out{ImapValue::Kind::List, {}, {}};
        for (;;) {
            skipSpaces();
            if (atLineEnd())
                unreadable(m_server, current()); // a list without its end
            if (peek() == ')') {
                ++m_pos;
                return out;
            }
            out.items.append(value(depth + 1));
        }
    }

    ImapValue quoted()
    {
        const QByteArray &line = current();
        QByteArray text;
        for (qsizetype i = m_pos + 1; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '"') {
                m_pos = i + 1;
                return {ImapValue::Kind::String, text, {}};
            }
            if (c == '\\') {
                if (++i >= line.size())
                    break;
                text += line[i];
                continue;
            }
            text += c;
        }
        unreadable(m_server, line);
    }

    ImapValue literal()
    {
        // Only at the line's end: the literal's bytes follow the line.
        const QByteArray &line = current();
        // A literal needs its bytes and the line after them.
        if (ImapResponseReader::announcedLiteral(line, m_server) < 0 || line.lastIndexOf('{') != m_pos
            || m_line >= m_literals.size() || m_line + 1 >= m_lines.size())
            unreadable(m_server, line);
        ImapValue out{ImapValue::Kind::String, m_literals[m_line], {}};
        ++m_line;
        m_pos = 0;
        return out;
    }

    ImapValue atom()
    {
        const QByteArray &line = current();
        const qsizetype start = m_pos;
        int brackets = 0;
        while (m_pos < line.size()) {
            const char c = line[m_pos];
            if (brackets > 0) {
                if (c == ']')
                    --brackets;
                else if (c == '[')
                    ++brackets;
                ++m_pos;
                continue;
            }
            if (c == ' ' || c == '(' || c == ')' || c == '"' || c == '{' || c == ']' || static_cast<uchar>(c) < 0x20
                || c == 0x7f)
                break;
            if (c == '[') {
                if (++brackets > m_budget.depth)
                    unreadable(m_server, line);
            }
            ++m_pos;
        }
        if (brackets > 0 || m_pos == start)
            unreadable(m_server, line);
        // "BODY[]<0>": the origin octet after the section
        const QByteArray text = line.mid(start, m_pos - start);
        if (text.compare("NIL", Qt::CaseInsensitive) == 0)
            return {ImapValue::Kind::Nil, {}, {}};
        return {ImapValue::Kind::Atom, text, {}};
    }

    const QList<QByteArray> &m_lines;
    const QList<QByteArray> &m_literals;
    ImapBudget &m_budget;
    const QString &m_server;
    qsizetype m_line = 0;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<quint32> ImapValue::number() const
{
    if (kind != Kind::Atom || text.isEmpty() || text.size() > 10)
        return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    const qulonglong value = text.toULongLong();
    if (value > 0xffffffffULL)
        return std::nullopt;
    return static_cast<quint32>(value);
}

QByteArray ImapResponse::codeName() const
{
    const qsizetype space = code.indexOf(' ');
    return (space < 0 ? code : code.left(space)).toUpper();
}

QString ImapResponse::toString() const
{
    QString out = QString::fromUtf8(status);
    if (!code.isEmpty())
        out += QStringLiteral(" [%1]").arg(QString::fromUtf8(code));
    if (!text.isEmpty())
        out += u' ' + QString::fromUtf8(text);
    return out.trimmed();
}

bool ImapResponseReader::isStatusLine(const QByteArray &line)
{
    if (line.startsWith('+'))
        return true;
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return false;
    const qsizetype end = line.indexOf(' ', space + 1);
    return isStatusWord(QByteArrayView(line).sliced(space + 1, (end < 0 ? line.size() : end) - space - 1));
}

qint64 ImapResponseReader::announcedLiteral(const QByteArray &line, const QString &server)
{
    if (!line.endsWith('}'))
        return -1;
    const qsizetype open = line.lastIndexOf('{');
    if (open < 0)
        return -1;
    QByteArrayView digits = QByteArrayView(line).sliced(open + 1, line.size() - open - 2);
    if (digits.endsWith('+'))
        digits.chop(1);
    if (digits.isEmpty())
        return -1;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return -1;
    }
    if (digits.size() > 12)
        unreadable(server, line);
    return digits.toLongLong();
}

ImapResponse ImapResponseReader::parse(const QList<QByteArray> &lines, const QList<QByteArray> &literals,
                                       ImapBudget &budget, const QString &server)
{
    if (lines.isEmpty())
        unreadable(server, {});
    const QByteArray &first = lines.first();
    ImapResponse response;
    if (first.startsWith('+')) {
        response.kind = ImapResponse::Kind::Continuation;
        response.text = first.mid(first.startsWith("+ ") ? 2 : 1);
        return response;
    }
    const qsizetype space = first.indexOf(' ');
    if (space <= 0)
        unreadable(server, first);
    const QByteArray tag = first.left(space);
    response.kind = tag == "*" ? ImapResponse::Kind::Untagged : ImapResponse::Kind::Tagged;
    if (response.kind == ImapResponse::Kind::Tagged)
        response.tag = tag;
    if (isStatusLine(first)) {
        const qsizetype wordEnd = first.indexOf(' ', space + 1);
        response.status = first.mid(space + 1, (wordEnd < 0 ? first.size() : wordEnd) - space - 1).toUpper();
        QByteArray rest = wordEnd < 0 ? QByteArray() : first.mid(wordEnd + 1);
        if (rest.startsWith('[')) {
            const qsizetype close = rest.indexOf(']');
            if (close < 0)
                unreadable(server, first);
            response.code = rest.mid(1, close - 1);
            rest = rest.mid(close + 1);
        }
        response.text = rest.trimmed();
        return response;
    }
    if (response.kind == ImapResponse::Kind::Tagged)
        unreadable(server, first); // a tagged response is always a status
    response.data = DataParser(lines, literals, budget, server).values(0, space + 1);
    return response;
}

ImapResponse ImapResponseReader::read(QDeadlineTimer deadline, ImapBudget &budget)
{
    QList<QByteArray> lines{m_connection.readLine(deadline)};
    QList<QByteArray> literals;
    charge(budget, lines.last().size() + 2, 0, m_server);
    if (!isStatusLine(lines.first())) {
        for (qint64 size = announcedLiteral(lines.last(), m_server); size >= 0;
             size = announcedLiteral(lines.last(), m_server)) {
            // Checked before a byte of it is read: an announced gigabyte costs nothing.
            if (size > budget.bytes)
                throw PostelloError(ErrorKind::Protocol, &ErrorTexts::imapLiteralTooLarge,
                                    {m_server, QString::number(size), QString::number(budget.bytes)});
            charge(budget, size, 1, m_server);
            literals.append(m_connection.readBytes(size, deadline));
            lines.append(m_connection.readLine(deadline));
            charge(budget, lines.last().size() + 2, 1, m_server);
        }
    }
    return parse(lines, literals, budget, m_server);
}
