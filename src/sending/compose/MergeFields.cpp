#include "sending/compose/MergeFields.h"

#include "recipients/AsciiCase.h"
#include "recipients/ListHeadings.h"
#include "recipients/Recipient.h"

#include <QUrl>

#include <algorithm>
#include <limits>

namespace {

// The names are the list's (ListHeadings), which keeps further fields from taking them.
constexpr MergeFieldName named(MergeField field)
{
    const BuiltInFieldName &n = BuiltInFieldNames[static_cast<int>(field)];
    return {field, n.german, n.english};
}
constexpr MergeFieldName Names[] = {
    named(MergeField::FirstName), named(MergeField::LastName), named(MergeField::Title),
    named(MergeField::Salutation), named(MergeField::Email), named(MergeField::DisplayName),
    named(MergeField::Row),
};
static_assert(std::size(BuiltInFieldNames) == MergeFieldCount);
static_assert(std::size(Names) == MergeFieldCount);

// An unclosed field is quoted with this much of the rest of its line.
constexpr qsizetype UnclosedQuoteLength = 30;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool hasLineBreak(const QString &value)
{
    return value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
}

// Splits a value at its line breaks: CR LF, a lone CR or a lone LF.
QStringList valueLines(const QString &value)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(value.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < value.size() && value[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines.append(value.mid(start));
    return lines;
}

} // namespace

std::span<const MergeFieldName> mergeFieldNames()
{
    return Names;
}

std::optional<MergeField> mergeFieldNamed(QStringView name)
{
    qsizetype from = 0;
    qsizetype to = name.size();
    while (from < to && isBlank(name[from]))
        ++from;
    while (to > from && isBlank(name[to - 1]))
        --to;
    const QStringView bare = name.mid(from, to - from);
    for (const MergeFieldName &n : Names) {
        if (EqualsIgnoringAsciiCase(bare, QString::fromLatin1(n.german))
            || EqualsIgnoringAsciiCase(bare, QString::fromLatin1(n.english)))
            return n.field;
    }
    return std::nullopt;
}

QString furtherFieldNamed(QStringView name, const QStringList &fieldNames)
{
    const QStringView bare = name.trimmed();
    for (const QString &n : fieldNames) {
        if (EqualsIgnoringAsciiCase(bare, n))
            return n;
    }
    return {};
}

MergeValues::MergeValues(const Recipient &recipient, const QString &salutation)
    : m_more(recipient.more)
{
    m_values = {recipient.firstName, recipient.lastName,    recipient.title,
                salutation,          recipient.email,       recipient.displayName,
                QString::number(recipient.row)};
}

const QString &MergeValues::further(const QString &name) const
{
    static const QString none;
    const auto found = m_more.constFind(name);
    return found == m_more.cend() ? none : *found;
}

const QString &MergeTemplate::valueOf(const Piece &piece, const MergeValues &values)
{
    return piece.kind == Piece::Kind::Further ? values.further(piece.text) : values[piece.field];
}

// Parses one paragraph into pieces; `wraps` are the offsets in it where the memo wrapped it.
std::optional<MergeFieldFault> MergeTemplate::parseParagraph(QStringView text, const std::vector<qsizetype> &wraps,
                                                             int line, const QStringList &fieldNames)
{
    size_t nextWrap = 0;
    const auto addWrapsBefore = [&](qsizetype limit) {
        for (; nextWrap < wraps.size() && wraps[nextWrap] < limit; ++nextWrap)
            m_pieces.push_back(Piece{Piece::Kind::Wrap, {}, {}});
    };
    const auto addText = [&](qsizetype from, qsizetype to) {
        while (from < to) {
            const qsizetype upTo = nextWrap < wraps.size() && wraps[nextWrap] < to ? std::max(from, wraps[nextWrap]) : to;
            if (upTo > from)
                m_pieces.push_back(Piece{Piece::Kind::Text, text.mid(from, upTo - from).toString(), {}});
            if (upTo < to)
                addWrapsBefore(upTo + 1);
            from = upTo;
        }
    };

    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u"{{", pos);
        if (open < 0)
            break;
        addText(pos, open);
        const qsizetype close = text.indexOf(u"}}", open + 2);
        if (close < 0) {
            QString quoted = text.mid(open).toString();
            if (quoted.size() > UnclosedQuoteLength)
                quoted = quoted.left(UnclosedQuoteLength) + QChar(0x2026);
            return MergeFieldFault{MergeFieldFault::Kind::Unclosed, quoted, line, int(open + 1)};
        }
        const QStringView inside = text.mid(open + 2, close - open - 2);
        const std::optional<MergeField> field = mergeFieldNamed(inside);
        const QString further = field ? QString() : furtherFieldNamed(inside, fieldNames);
        if (!field && further.isEmpty())
            return MergeFieldFault{MergeFieldFault::Kind::UnknownName, text.mid(open, close + 2 - open).toString(), line,
                                   int(open + 1)};
        // A wrap where the field begins stands before it; wraps inside it vanish.
        addWrapsBefore(open + 1);
        while (nextWrap < wraps.size() && wraps[nextWrap] < close + 2)
            ++nextWrap;
        if (field)
            m_pieces.push_back(Piece{Piece::Kind::Field, {}, *field});
        else
            m_pieces.push_back(Piece{Piece::Kind::Further, further, {}});
        ++m_fieldCount;
        pos = close + 2;
    }
    addText(pos, text.size());
    addWrapsBefore(std::numeric_limits<qsizetype>::max());
    return std::nullopt;
}

std::variant<MergeTemplate, MergeFieldFault> MergeTemplate::parse(QStringView text, const QStringList &fieldNames)
{
    return parseLines(QStringList{text.toString()}, {LineEnd::Paragraph}, fieldNames);
}

std::variant<MergeTemplate, MergeFieldFault> MergeTemplate::parseLines(const QStringList &lines,
                                                                       const std::vector<LineEnd> &ends,
                                                                       const QStringList &fieldNames)
{
    MergeTemplate t;
    int paragraphNumber = 0;
    qsizetype i = 0;
    while (i < lines.size()) {
        // One paragraph: this line and the lines that continue it after a wrap.
        QString paragraph = lines[i];
        std::vector<qsizetype> wraps;
        while (i + 1 < lines.size() && size_t(i) < ends.size() && ends[size_t(i)] == LineEnd::Wrap) {
            wraps.push_back(paragraph.size());
            paragraph += lines[++i];
        }
        ++i;
        ++paragraphNumber;
        if (paragraphNumber > 1)
            t.m_pieces.push_back(Piece{Piece::Kind::LineEnd, {}, {}});
        if (std::optional<MergeFieldFault> fault = t.parseParagraph(paragraph, wraps, paragraphNumber, fieldNames))
            return *fault;
    }
    t.m_empty = lines.isEmpty();
    return t;
}

QString MergeTemplate::expand(const MergeValues &values, QStringView paragraphEnd, QStringView valueBreak) const
{
    QString out;
    for (const Piece &p : m_pieces) {
        switch (p.kind) {
        case Piece::Kind::Text:
            out += p.text;
            break;
        case Piece::Kind::Field:
        case Piece::Kind::Further: {
            const QString &value = valueOf(p, values);
            if (hasLineBreak(value))
                out += valueLines(value).join(valueBreak);
            else
                out += value;
            break;
        }
        case Piece::Kind::LineEnd:
            out += paragraphEnd;
            break;
        case Piece::Kind::Wrap:
            break;
        }
    }
    return out;
}

QString MergeTemplate::expandInAddress(const MergeValues &values) const
{
    QString out;
    for (const Piece &p : m_pieces) {
        if (p.kind == Piece::Kind::Field || p.kind == Piece::Kind::Further) {
            const QString value = valueLines(valueOf(p, values)).join(u' ').trimmed();
            const bool start = !out.contains(u':');
            out += start ? value : QString::fromLatin1(QUrl::toPercentEncoding(value));
        } else if (p.kind == Piece::Kind::Text) {
            out += p.text;
        }
    }
    return out;
}

QStringList MergeTemplate::expandLines(const MergeValues &values) const
{
    if (m_empty)
        return {};
    QStringList lines;
    QString line;
    for (const Piece &p : m_pieces) {
        switch (p.kind) {
        case Piece::Kind::Text:
            line += p.text;
            break;
        case Piece::Kind::Field:
        case Piece::Kind::Further: {
            const QString &value = valueOf(p, values);
            if (!hasLineBreak(value)) {
                line += value;
                break;
            }
            const QStringList parts = valueLines(value);
            line += parts.first();
            for (qsizetype k = 1; k < parts.size(); ++k) {
                lines.append(line);
                line = parts[k];
            }
            break;
        }
        case Piece::Kind::LineEnd:
        case Piece::Kind::Wrap:
            lines.append(line);
            line.clear();
            break;
        }
    }
    lines.append(line);
    return lines;
}

qint64 MergeTemplate::valueBytes(const MergeValues &values) const
{
    qint64 bytes = 0;
    for (const Piece &p : m_pieces) {
        if (p.kind != Piece::Kind::Field && p.kind != Piece::Kind::Further)
            continue;
        bytes += utf8Size(valueOf(p, values));
    }
    return bytes;
}

qint64 utf8Size(QStringView text)
{
    qint64 bytes = 0;
    // A surrogate half is two of a pair's four bytes.
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 || c.isSurrogate() ? 2 : 3;
    return bytes;
}

bool MergeTemplate::valuesFitAPath(const MergeValues &values) const
{
    for (const Piece &p : m_pieces) {
        if (p.kind != Piece::Kind::Field && p.kind != Piece::Kind::Further)
            continue;
        const QString &value = valueOf(p, values);
        if (value == QLatin1String(".") || value == QLatin1String(".."))
            return false;
        for (const QChar c : value) {
            if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
                return false;
        }
    }
    return true;
}

std::vector<MergeTemplate::LineEnd> memoLineEnds(const QStringList &lines, const QString &whole)
{
    using LineEnd = MergeTemplate::LineEnd;
    const std::vector<LineEnd> eachAParagraph(size_t(lines.size()), LineEnd::Paragraph);
    std::vector<LineEnd> ends(size_t(lines.size()), LineEnd::Paragraph);
    const QStringView rest(whole);
    qsizetype pos = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (rest.size() - pos < line.size() || rest.mid(pos, line.size()) != line)
            return eachAParagraph;
        pos += line.size();
        if (i + 1 == lines.size())
            return pos == rest.size() ? ends : eachAParagraph;
        if (rest.mid(pos, 2) == u"\r\n")
            pos += 2;
        else
            ends[size_t(i)] = LineEnd::Wrap;
    }
    return whole.isEmpty() ? ends : eachAParagraph;
}
