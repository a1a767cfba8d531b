#include "sending/run/BounceReport.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int MostHeaderLines = 2000;
constexpr qsizetype MostText = 1024 * 1024; // of the human-readable text, for the fallback
constexpr qsizetype MostDiagnostic = 300;

struct Field
{
    QByteArray name; // lower case
    QByteArray value;
};

struct Entity
{
    QList<Field> fields;
    QByteArrayView body;
};

QByteArray fieldValue(const QList<Field> &fields, QByteArrayView name)
{
    for (const Field &field : fields) {
        if (field.name == name)
            return field.value;
    }
    return {};
}

// The next line of `bytes` from `pos`, without its line end; `pos` moves past it.
QByteArrayView nextLine(QByteArrayView bytes, qsizetype &pos)
{
    const qsizetype start = pos;
    qsizetype end = bytes.indexOf('\n', start);
    if (end < 0) {
        pos = bytes.size();
        end = bytes.size();
    } else {
        pos = end + 1;
    }
    QByteArrayView line = bytes.sliced(start, end - start);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// Header fields (unfolded) up to the first empty line, and the body after it. Read as
// header fields too: the groups of a delivery-status part.
Entity splitEntity(QByteArrayView bytes)
{
    Entity entity;
    qsizetype pos = 0;
    int lines = 0;
    while (pos < bytes.size()) {
        const QByteArrayView line = nextLine(bytes, pos);
        if (line.isEmpty())
            break;
        if (++lines > MostHeaderLines)
            continue; // beyond the bound: read past, keep nothing
        if ((line.front() == ' ' || line.front() == '\t') && !entity.fields.isEmpty()) {
            if (entity.fields.last().value.size() < 64 * 1024)
                entity.fields.last().value += ' ' + line.trimmed().toByteArray();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        entity.fields.append({line.first(colon).trimmed().toByteArray().toLower(), line.sliced(colon + 1).trimmed().toByteArray()});
    }
    entity.body = bytes.sliced(pos);
    return entity;
}

struct ContentType
{
    QByteArray type = "text/plain"; // lower case, as RFC 2045 defaults it
    QHash<QByteArray, QByteArray> parameters; // names lower case
};

ContentType contentTypeOf(const QList<Field> &fields)
{
    ContentType out;
    const QByteArray value = fieldValue(fields, "content-type");
    if (value.isEmpty())
        return out;
    // Split at the semicolons outside quotes.
    QList<QByteArray> pieces;
    QByteArray piece;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == '\\' && quoted && i + 1 < value.size())
            piece += value[++i];
        else if (c == ';' && !quoted)
            pieces.append(std::exchange(piece, QByteArray()));
        else
            piece += c;
    }
    pieces.append(piece);
    out.type = pieces.first().trimmed().toLower();
    for (qsizetype i = 1; i < pieces.size() && i < 50; ++i) {
        const qsizetype eq = pieces[i].indexOf('=');
        if (eq > 0)
            out.parameters.insert(pieces[i].left(eq).trimmed().toLower(), pieces[i].mid(eq + 1).trimmed());
    }
    return out;
}

QByteArray decodeQuotedPrintable(QByteArrayView in)
{
    QByteArray out;
    out.reserve(in.size());
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c != '=') {
            out += c;
            continue;
        }
        if (i + 1 < in.size() && in[i + 1] == '\n') {
            ++i;
        } else if (i + 2 < in.size() && in[i + 1] == '\r' && in[i + 2] == '\n') {
            i += 2;
        } else if (i + 2 < in.size() && hex(in[i + 1]) >= 0 && hex(in[i + 2]) >= 0) {
            out += static_cast<char>(hex(in[i + 1]) * 16 + hex(in[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray decodedBody(const Entity &entity)
{
    const QByteArray encoding = fieldValue(entity.fields, "content-transfer-encoding").trimmed().toLower();
    if (encoding == "base64")
        return QByteArray::fromBase64(entity.body.toByteArray());
    if (encoding == "quoted-printable")
        return decodeQuotedPrintable(entity.body);
    return entity.body.toByteArray();
}

// The parts of a multipart body, between its boundary lines.
QList<QByteArrayView> splitParts(QByteArrayView body, const QByteArray &boundary, int most)
{
    QList<QByteArrayView> parts;
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = 0;
    qsizetype partStart = -1;
    while (pos < body.size()) {
        const qsizetype lineStart = pos;
        const QByteArrayView line = nextLine(body, pos);
        if (!line.startsWith(delimiter))
            continue;
        const QByteArrayView rest = line.sliced(delimiter.size());
        const bool last = rest.startsWith("--");
        if (!last && !rest.trimmed().isEmpty())
            continue;
        if (partStart >= 0) {
            qsizetype end = lineStart;
            // The line end before the boundary belongs to it.
            if (end > partStart && body[end - 1] == '\n')
                --end;
            if (end > partStart && body[end - 1] == '\r')
                --end;
            if (parts.size() >= most)
                return parts;
            parts.append(body.sliced(partStart, end - partStart));
        }
        if (last)
            return parts;
        partStart = pos;
    }
    // A mail cut short (a report that returns only the start of a large mail) keeps its last part.
    if (partStart >= 0 && partStart < body.size() && parts.size() < most)
        parts.append(body.sliced(partStart));
    return parts;
}

QString bareAddress(QByteArrayView value)
{
    QByteArrayView text = value;
    const qsizetype semicolon = text.indexOf(';');
    if (semicolon >= 0)
        text = text.sliced(semicolon + 1);
    QString address = QString::fromUtf8(text).trimmed();
    const qsizetype open = address.indexOf(u'<');
    const qsizetype close = address.indexOf(u'>', open + 1);
    if (open >= 0 && close > open)
        address = address.mid(open + 1, close - open - 1).trimmed();
    if (address.size() > 320 || address.count(u'@') != 1 || address.startsWith(u'@') || address.endsWith(u'@'))
        return {};
    for (const QChar c : address) {
        if (c.isSpace() || c.unicode() < 0x20 || c == u',' || c == u'"')
            return {};
    }
    return address.toLower();
}

QString messageIdOf(QByteArrayView value)
{
    QString id = QString::fromUtf8(value).trimmed();
    const qsizetype open = id.indexOf(u'<');
    const qsizetype close = id.indexOf(u'>', open + 1);
    if (open >= 0 && close > open)
        id = id.mid(open + 1, close - open - 1);
    id = id.trimmed();
    if (id.isEmpty() || id.size() > 250 || id.contains(u' '))
        return {};
    return id;
}

const QRegularExpression &statusPattern()
{
    static const QRegularExpression pattern(QStringLiteral("(?<![\\d.])([245])\\.(\\d{1,3})\\.(\\d{1,3})(?![\\d.]*\\d)"));
    return pattern;
}

QString statusOf(QByteArrayView value)
{
    const QRegularExpressionMatch match = statusPattern().match(QString::fromLatin1(value.first(std::min<qsizetype>(value.size(), 40))));
    return match.hasMatch() ? match.captured(0) : QString();
}

QString diagnosticOf(QByteArrayView value)
{
    QByteArrayView text = value;
    const qsizetype semicolon = text.indexOf(';');
    if (semicolon >= 0 && semicolon < 20)
        text = text.sliced(semicolon + 1);
    return QString::fromUtf8(text).simplified().left(MostDiagnostic);
}

// What the walk through a mail's parts found.
struct Findings
{
    bool isReport = false; // multipart/report; report-type=delivery-status
    QString reportingMta;
    QList<BounceRecipient> recipients;
    QString originalMessageId;
    QByteArray text; // the human-readable parts, for the fallback
    int parts = 0;
};

void readDeliveryStatus(QByteArrayView status, Findings &found)
{
    qsizetype pos = 0;
    bool first = true;
    while (pos < status.size() && found.recipients.size() < BounceReader::MostRecipients) {
        // Each group of fields ends at an empty line.
        while (pos < status.size() && (status[pos] == '\r' || status[pos] == '\n'))
            ++pos;
        if (pos >= status.size())
            break;
        const Entity group = splitEntity(status.sliced(pos));
        pos = status.size() - group.body.size();
        const QByteArray finalRecipient = fieldValue(group.fields, "final-recipient");
        if (first && finalRecipient.isEmpty()) {
            found.reportingMta = QString::fromUtf8(fieldValue(group.fields, "reporting-mta")).section(u';', -1).trimmed();
            first = false;
            continue;
        }
        first = false;
        if (finalRecipient.isEmpty())
            continue;
        BounceRecipient recipient;
        recipient.finalRecipient = bareAddress(finalRecipient);
        recipient.originalRecipient = bareAddress(fieldValue(group.fields, "original-recipient"));
        recipient.action = QString::fromLatin1(fieldValue(group.fields, "action")).trimmed().section(u' ', 0, 0).toLower();
        recipient.status = statusOf(fieldValue(group.fields, "status"));
        recipient.diagnostic = diagnosticOf(fieldValue(group.fields, "diagnostic-code"));
        if (recipient.action.isEmpty())
            recipient.action = recipient.status.startsWith(u'5') ? QStringLiteral("failed") : QStringLiteral("delayed");
        if (!recipient.finalRecipient.isEmpty())
            found.recipients.append(recipient);
    }
}

void walk(QByteArrayView bytes, int depth, Findings &found)
{
    if (depth > BounceReader::MostDepth || ++found.parts > BounceReader::MostParts)
        return;
    const Entity entity = splitEntity(bytes);
    const ContentType type = contentTypeOf(entity.fields);
    if (type.type.startsWith("multipart/")) {
        if (type.type == "multipart/report"
            && type.parameters.value("report-type").toLower().startsWith("delivery-status"))
            found.isReport = true;
        QByteArray boundary = type.parameters.value("boundary");
        for (const QByteArrayView part : splitParts(entity.body, boundary, BounceReader::MostParts))
            walk(part, depth + 1, found);
        return;
    }
    if (type.type == "message/delivery-status" || type.type == "message/global-delivery-status") {
        readDeliveryStatus(decodedBody(entity), found);
        return;
    }
    if (type.type == "message/rfc822" || type.type == "message/global" || type.type == "text/rfc822-headers"
        || type.type == "message/global-headers" || type.type == "message/rfc822-headers") {
        const QByteArray returned = decodedBody(entity);
        const QString id = messageIdOf(fieldValue(splitEntity(returned).fields, "message-id"));
        if (found.originalMessageId.isEmpty())
            found.originalMessageId = id;
        return;
    }
    if (type.type == "text/plain" && found.text.size() < MostText) {
        const QByteArray text = decodedBody(entity);
        found.text += text.left(MostText - found.text.size()) + '\n';
    }
}

bool looksLikeBounce(const QList<Field> &fields)
{
    // Not "Auto-Submitted" alone: bounces and out-of-office answers both carry it.
    if (!fieldValue(fields, "x-failed-recipients").isEmpty())
        return true;
    static const QRegularExpression from(QStringLiteral("mailer-daemon|postmaster|mail delivery (sub)?system"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression subject(
        QStringLiteral("undeliver|undelivered|delivery (status notification|failure|has failed|failed)|failure notice|"
                       "returned mail|mail delivery failed|non.?delivery|unzustellbar|nicht zugestellt|"
                       "zustellung fehlgeschlagen|nicht zustellbar"),
        QRegularExpression::CaseInsensitiveOption);
    const QString fromText = QString::fromUtf8(fieldValue(fields, "from").left(500));
    const QString subjectText = QString::fromUtf8(fieldValue(fields, "subject").left(500));
    return from.match(fromText).hasMatch() || subject.match(subjectText).hasMatch();
}

// The fallback for a bounce that follows no standard: its failed addresses, and the status
// code its text gives.
void readNonStandard(const QList<Field> &topFields, Findings &found)
{
    QStringList failed;
    for (const QByteArray &piece : fieldValue(topFields, "x-failed-recipients").split(',')) {
        const QString address = bareAddress(piece);
        if (!address.isEmpty() && !failed.contains(address))
            failed.append(address);
    }
    const QString text = QString::fromUtf8(found.text);
    // qmail: "<anna@example.org>:" at the start of a line.
    static const QRegularExpression qmail(QStringLiteral("^<([^<>\\s@]+@[^<>\\s@]+)>:"), QRegularExpression::MultilineOption);
    for (auto it = qmail.globalMatch(text); it.hasNext() && failed.size() < BounceReader::MostRecipients;) {
        const QString address = bareAddress(it.next().captured(1).toUtf8());
        if (!address.isEmpty() && !failed.contains(address))
            failed.append(address);
    }
    // exim: the indented addresses after "... the following address(es) failed:".
    const qsizetype list = text.indexOf(QStringLiteral("following address(es) failed"), 0, Qt::CaseInsensitive);
    if (list >= 0) {
        const QStringList lines = text.mid(list).split(u'\n');
        for (qsizetype i = 1; i < lines.size() && i < 200; ++i) {
            const QString line = lines[i].trimmed();
            if (line.isEmpty())
                continue;
            if (!lines[i].startsWith(u' ') && !lines[i].startsWith(u'\t'))
                break;
            const QString address = bareAddress(line.section(u' ', 0, 0).toUtf8());
            if (!address.isEmpty() && !failed.contains(address))
                failed.append(address);
        }
    }
    if (failed.isEmpty())
        return;
    // The first enhanced status code of the text, with its line as the diagnostic; else an
    // SMTP reply code. No code: reported, never taken for permanent.
    QString status;
    QString diagnostic;
    const QRegularExpressionMatch enhanced = statusPattern().match(text);
    if (enhanced.hasMatch()) {
        status = enhanced.captured(0);
        const qsizetype start = text.lastIndexOf(u'\n', enhanced.capturedStart()) + 1;
        const qsizetype end = text.indexOf(u'\n', enhanced.capturedStart());
        diagnostic = text.mid(start, end < 0 ? -1 : end - start).simplified().left(MostDiagnostic);
    } else {
        static const QRegularExpression reply(QStringLiteral("(?<!\\d)([45])\\d\\d(?=[ -][A-Za-z])"));
        const QRegularExpressionMatch code = reply.match(text);
        if (code.hasMatch()) {
            status = code.captured(1) + QStringLiteral(".0.0");
            const qsizetype start = text.lastIndexOf(u'\n', code.capturedStart()) + 1;
            const qsizetype end = text.indexOf(u'\n', code.capturedStart());
            diagnostic = text.mid(start, end < 0 ? -1 : end - start).simplified().left(MostDiagnostic);
        }
    }
    for (const QString &address : failed) {
        BounceRecipient recipient;
        recipient.finalRecipient = address;
        recipient.status = status;
        recipient.diagnostic = diagnostic;
        recipient.action = status.startsWith(u'4') ? QStringLiteral("delayed") : QStringLiteral("failed");
        found.recipients.append(recipient);
    }
    if (found.originalMessageId.isEmpty()) {
        // The returned mail quoted in the text.
        static const QRegularExpression quotedId(QStringLiteral("^\\s*Message-ID:\\s*<([^<>\\s]+)>"),
                                                 QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = quotedId.match(text);
        if (match.hasMatch())
            found.originalMessageId = match.captured(1);
    }
}

} // namespace

QString BounceRecipient::reason() const
{
    if (diagnostic.isEmpty())
        return status;
    if (status.isEmpty() || diagnostic.contains(status))
        return diagnostic;
    return status + u' ' + diagnostic;
}

bool BounceReader::mayBeReport(const QByteArray &header)
{
    const Entity entity = splitEntity(QByteArrayView(header).first(std::min<qsizetype>(header.size(), MostBytes)));
    return contentTypeOf(entity.fields).type == "multipart/report" || looksLikeBounce(entity.fields);
}

std::optional<BounceReport> BounceReader::read(const QByteArray &mail)
{
    const QByteArrayView bytes = QByteArrayView(mail).first(std::min<qsizetype>(mail.size(), MostBytes));
    const Entity top = splitEntity(bytes);
    Findings found;
    walk(bytes, 0, found);
    BounceReport report;
    if (!found.recipients.isEmpty()) {
        report.form = BounceReport::Form::DeliveryStatus;
    } else {
        if (!looksLikeBounce(top.fields))
            return std::nullopt;
        // Some servers send the delivery-status fields as plain text.
        if (found.text.contains("Final-Recipient:"))
            readDeliveryStatus(found.text.mid(found.text.indexOf("Final-Recipient:")), found);
        if (found.recipients.isEmpty())
            readNonStandard(top.fields, found);
        if (found.recipients.isEmpty())
            return std::nullopt;
        report.form = BounceReport::Form::NonStandard;
    }
    report.originalMessageId = found.originalMessageId;
    report.reportingMta = found.reportingMta;
    report.recipients = found.recipients;
    return report;
}
