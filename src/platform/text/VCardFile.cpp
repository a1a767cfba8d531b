#include "platform/text/VCardFile.h"

#include "platform/system/PostelloError.h"
#include "platform/text/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

// A contacts export is far smaller; the bound keeps a runaway file from eating memory.
constexpr qint64 MaxFileMegabytes = 64;
constexpr qint64 MaxFileBytes = MaxFileMegabytes * 1024 * 1024;
// Above PREF's range (1..100): an address without a preference.
constexpr int NoPreference = 101;

[[noreturn]] void broken(PostelloError::Sentence sentence, const QString &path, int line)
{
    const QString native = QDir::toNativeSeparators(path);
    throw PostelloError(ErrorKind::InOut, sentence, {native, QString::number(line)}, native);
}

// What the parameters of a property say about its value.
struct Params
{
    int preference = NoPreference;
    bool quotedPrintable = false;
    QString charset;
};

// The index of the first `wanted` character outside double quotes, or -1.
qsizetype indexOutsideQuotes(QStringView text, QChar wanted, qsizetype from = 0)
{
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == u'"')
            quoted = !quoted;
        else if (text[i] == wanted && !quoted)
            return i;
    }
    return -1;
}

// Splits at every `separator` outside quotes.
QList<QStringView> splitOutsideQuotes(QStringView text, QChar separator)
{
    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype end; (end = indexOutsideQuotes(text, separator, start)) >= 0; start = end + 1)
        parts.append(text.sliced(start, end - start));
    parts.append(text.sliced(start));
    return parts;
}

QStringView unquoted(QStringView text)
{
    text = text.trimmed();
    return text.size() >= 2 && text.front() == u'"' && text.back() == u'"' ? text.sliced(1, text.size() - 2) : text;
}

// One word of a TYPE list or a bare 2.1 parameter ("EMAIL;PREF;INTERNET").
void readWord(QStringView word, Params &params)
{
    if (word.compare(u"pref", Qt::CaseInsensitive) == 0)
        params.preference = std::min(params.preference, 1);
    else if (word.compare(u"quoted-printable", Qt::CaseInsensitive) == 0)
        params.quotedPrintable = true;
}

// `text` is everything between the property's name and the ':' of its value, from its first ';'.
Params readParams(QStringView text)
{
    Params params;
    for (QStringView param : splitOutsideQuotes(text, u';')) {
        const qsizetype eq = param.indexOf(u'=');
        if (eq < 0) {
            readWord(param.trimmed(), params);
            continue;
        }
        const QStringView name = param.first(eq).trimmed();
        for (QStringView item : splitOutsideQuotes(param.sliced(eq + 1), u',')) {
            // A quoted TYPE may list several words itself: TYPE="work,pref".
            for (QStringView value : unquoted(item).split(u',')) {
                value = value.trimmed();
                if (name.compare(u"TYPE", Qt::CaseInsensitive) == 0) {
                    readWord(value, params);
                } else if (name.compare(u"PREF", Qt::CaseInsensitive) == 0) {
                    bool ok = false;
                    const int n = value.toInt(&ok);
                    if (ok && n >= 1 && n <= 100)
                        params.preference = std::min(params.preference, n);
                } else if (name.compare(u"ENCODING", Qt::CaseInsensitive) == 0) {
                    readWord(value, params);
                } else if (name.compare(u"CHARSET", Qt::CaseInsensitive) == 0) {
                    params.charset = value.toString();
                }
            }
        }
    }
    return params;
}

bool isUtf8Charset(const QString &charset)
{
    return charset.compare(u"UTF-8", Qt::CaseInsensitive) == 0 || charset.compare(u"UTF8", Qt::CaseInsensitive) == 0;
}

// Bytes in a named charset: UTF-8, or Windows-1252 (which holds ISO-8859-1's letters) for the
// rest; without a name, the file's own rule.
QString decodeCharset(QByteArrayView bytes, const QString &charset)
{
    if (charset.isEmpty())
        return IsValidUtf8(bytes) ? DecodeUtf8(bytes) : DecodeAnsi(bytes);
    return isUtf8Charset(charset) ? DecodeUtf8(bytes) : DecodeAnsi(bytes);
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The value as text, still with its backslash escapes: a 2.1 value may be quoted-printable
// and name the charset of its bytes.
QString decodedValue(QStringView value, const Params &params, TextEncoding fileEncoding)
{
    if (params.quotedPrintable) {
        QByteArray bytes;
        bytes.reserve(value.size());
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar c = value[i];
            if (c == u'=' && i + 2 < value.size() && hexDigit(value[i + 1]) >= 0 && hexDigit(value[i + 2]) >= 0) {
                bytes.append(char(hexDigit(value[i + 1]) * 16 + hexDigit(value[i + 2])));
                i += 2;
            } else if (c.unicode() < 0x80) {
                bytes.append(char(c.unicode()));
            } else {
                // A raw letter in a quoted-printable value: its bytes as the file held them.
                bytes.append(fileEncoding == TextEncoding::Ansi ? EncodeAnsi(QStringView(&c, 1))
                                                                : QStringView(&c, 1).toUtf8());
            }
        }
        return decodeCharset(bytes, params.charset);
    }
    // A UTF-8 value in a file that as a whole is not UTF-8 was decoded as Windows-1252, which
    // gives back its bytes unchanged.
    if (fileEncoding == TextEncoding::Ansi && isUtf8Charset(params.charset)) {
        const QByteArray bytes = EncodeAnsi(value);
        if (IsValidUtf8(bytes))
            return DecodeUtf8(bytes);
    }
    return value.toString();
}

// Splits at every `separator` not escaped by a backslash.
QList<QStringView> splitUnescaped(QStringView text, QChar separator)
{
    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\')
            ++i;
        else if (text[i] == separator) {
            parts.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    parts.append(text.sliced(start));
    return parts;
}

// \, \; \: \\ and \n or \N; any other backslash stays as written.
QString unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[i + 1];
        if (next == u'n' || next == u'N') {
            out += u'\n';
            ++i;
        } else if (next == u',' || next == u';' || next == u':' || next == u'\\') {
            out += next;
            ++i;
        } else {
            out += c;
        }
    }
    return out.trimmed();
}

// A component that may list several items ("Dr.,Prof."): the items joined by `glue`.
QString listed(QStringView component, QStringView glue)
{
    QStringList items;
    for (QStringView item : splitUnescaped(component, u',')) {
        QString text = unescaped(item);
        if (!text.isEmpty())
            items.append(std::move(text));
    }
    return items.join(glue);
}

// One property line, folds joined: [group.]NAME[;params]:value.
struct Property
{
    QStringView name;
    QStringView params;
    QStringView value;
};

// False when the line has no ':' after its name and parameters.
bool readProperty(QStringView line, Property &property)
{
    qsizetype nameEnd = 0;
    while (nameEnd < line.size() && line[nameEnd] != u';' && line[nameEnd] != u':')
        ++nameEnd;
    if (nameEnd == line.size())
        return false;
    const qsizetype colon = line[nameEnd] == u':' ? nameEnd : indexOutsideQuotes(line, u':', nameEnd);
    if (colon < 0)
        return false;
    QStringView name = line.first(nameEnd).trimmed();
    const qsizetype dot = name.lastIndexOf(u'.');
    property.name = dot >= 0 ? name.sliced(dot + 1) : name;
    property.params = colon > nameEnd ? line.sliced(nameEnd + 1, colon - nameEnd - 1) : QStringView();
    property.value = line.sliced(colon + 1);
    return true;
}

// The property name of a line's first physical line, when it is there in full.
QStringView leadingName(QStringView line)
{
    qsizetype end = 0;
    while (end < line.size() && line[end] != u';' && line[end] != u':')
        ++end;
    if (end == line.size())
        return {};
    const QStringView name = line.first(end);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 ? name.sliced(dot + 1) : name;
}

bool is(QStringView name, QStringView wanted)
{
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

// The properties a card is read for; all others are passed over without joining their folds.
bool isRead(QStringView name)
{
    for (QStringView wanted : {u"BEGIN", u"END", u"N", u"FN", u"TITLE", u"ORG", u"EMAIL"}) {
        if (is(name, wanted))
            return true;
    }
    return false;
}

// The file's text, line by line, with folded lines joined.
class LogicalLines
{
public:
    explicit LogicalLines(const QString &text) : m_text(text) {}

    // The next line and the number of its first physical line; false at the end. Folds of a
    // property the card is not read for are skipped, not joined, so a long PHOTO costs nothing.
    bool next(QStringView &line, int &number)
    {
        QStringView first;
        if (!nextPhysical(first))
            return false;
        number = m_number;
        const QStringView name = leadingName(first);
        // Without its name and ':' on the first line, the line is joined to be judged whole.
        const bool join = name.isEmpty() || isRead(name) || !first.contains(u':');
        const qsizetype colon = first.indexOf(u':');
        const bool quotedPrintable =
            first.first(colon >= 0 ? colon : first.size()).contains(u"QUOTED-PRINTABLE", Qt::CaseInsensitive);
        bool joined = false;
        QStringView last = first;
        auto append = [&](QStringView part) {
            if (!join)
                return;
            if (!joined) {
                m_joined.resize(0);
                m_joined.append(first);
                joined = true;
            }
            m_joined.append(part);
        };
        for (;;) {
            QStringView part;
            while (startsFold() && nextPhysical(part)) {
                append(part.sliced(1));
                last = part;
            }
            // A quoted-printable soft line break: '=' at the end, the value goes on in the next line.
            if (quotedPrintable && last.endsWith(u'=') && m_pos < m_text.size() && nextPhysical(part)) {
                if (join && !joined)
                    append({});
                if (join)
                    m_joined.chop(1);
                append(part);
                last = part;
                continue;
            }
            break;
        }
        line = joined ? QStringView(m_joined) : first;
        return true;
    }

private:
    bool startsFold() const
    {
        return m_pos < m_text.size() && (m_text[m_pos] == u' ' || m_text[m_pos] == u'\t');
    }

    bool nextPhysical(QStringView &line)
    {
        if (m_pos >= m_text.size())
            return false;
        qsizetype end = m_text.indexOf(u'\n', m_pos);
        const qsizetype next = end < 0 ? m_text.size() : end + 1;
        if (end < 0)
            end = m_text.size();
        line = QStringView(m_text).sliced(m_pos, end - m_pos);
        if (line.endsWith(u'\r'))
            line.chop(1);
        m_pos = next;
        ++m_number;
        return true;
    }

    const QString &m_text;
    qsizetype m_pos = 0;
    int m_number = 0;
    QString m_joined; // keeps its capacity from line to line
};

QString readText(const QString &path, TextEncoding &encoding)
{
    const QString native = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PostelloError(ErrorKind::FileOpen, &ErrorTexts::fileCannotOpen, {native, file.errorString()}, native);
    auto tooLarge = [&] {
        return PostelloError(ErrorKind::InOut, &ErrorTexts::vcardTooLarge,
                             {native, QString::number(MaxFileMegabytes)}, native);
    };
    if (file.size() > MaxFileBytes)
        throw tooLarge();
    // Read in pieces into one buffer of the file's size, so that a file that grows while it is
    // read, or a device without a size, stops at the bound too.
    QByteArray data;
    data.reserve(file.size() + 1);
    for (;;) {
        const qsizetype old = data.size();
        const qint64 room = std::min<qint64>(MaxFileBytes + 1 - old, qint64(1) << 20);
        data.resize(old + room);
        const qint64 got = file.read(data.data() + old, room);
        if (got < 0)
            throw PostelloError(ErrorKind::InOut, &ErrorTexts::fileCannotRead, {native, file.errorString()}, native);
        data.resize(old + got);
        if (data.size() > MaxFileBytes)
            throw tooLarge();
        if (got == 0)
            break;
    }
    if (const std::optional<QStringDecoder::Encoding> utf16 = Utf16EncodingOf(data)) {
        // Windows' and macOS' address books save UTF-16; its letters are Unicode already.
        encoding = TextEncoding::Utf8;
        QStringDecoder decoder(*utf16, QStringDecoder::Flag::Default); // drops the byte-order mark
        return decoder.decode(data);
    }
    encoding = DetectEncoding(data);
    const QByteArrayView body = HasUtf8Bom(data) ? QByteArrayView(data).sliced(3) : QByteArrayView(data);
    return DecodeText(body, encoding);
}

// Reads the cards' properties into cards, keeping the preferred address.
class CardBuilder
{
public:
    CardBuilder(int line, TextEncoding encoding) : m_encoding(encoding) { m_card.line = line; }

    void add(const Property &property)
    {
        const QStringView name = property.name;
        const bool read = is(name, u"N") || is(name, u"FN") || is(name, u"TITLE") || is(name, u"ORG") || is(name, u"EMAIL");
        if (!read)
            return;
        const Params params = readParams(property.params);
        const QString value = decodedValue(property.value, params, m_encoding);
        if (is(name, u"N")) {
            const QList<QStringView> parts = splitUnescaped(value, u';');
            QString *fields[] = {&m_card.familyName, &m_card.givenName, &m_card.additionalNames, &m_card.prefix,
                                 &m_card.suffix};
            for (qsizetype i = 0; i < std::min<qsizetype>(parts.size(), 5); ++i)
                *fields[i] = listed(parts[i], u" ");
        } else if (is(name, u"FN")) {
            m_card.formattedName = unescaped(value);
        } else if (is(name, u"TITLE")) {
            m_card.jobTitle = unescaped(value);
        } else if (is(name, u"ORG")) {
            QStringList units;
            for (QStringView unit : splitUnescaped(value, u';')) {
                QString text = unescaped(unit);
                if (!text.isEmpty())
                    units.append(std::move(text));
            }
            m_card.organisation = units.join(u", ");
        } else {
            QString address = unescaped(value);
            if (!address.isEmpty() && params.preference < m_emailPreference) {
                m_card.email = std::move(address);
                m_emailPreference = params.preference;
            }
        }
    }

    VCard take() { return std::move(m_card); }

private:
    TextEncoding m_encoding;
    VCard m_card;
    // One above the worst, so that the first address without a preference is taken.
    int m_emailPreference = NoPreference + 1;
};

bool isCardMark(const Property &property, QStringView mark)
{
    return is(property.name, mark) && is(property.value.trimmed(), u"VCARD");
}

} // namespace

std::optional<QStringDecoder::Encoding> Utf16EncodingOf(QByteArrayView start)
{
    if (start.startsWith("\xFF\xFE"))
        return QStringDecoder::Utf16LE;
    if (start.startsWith("\xFE\xFF"))
        return QStringDecoder::Utf16BE;
    // Without a mark: a text that begins with ASCII letters has a zero byte beside each of
    // them, which neither UTF-8 nor Windows-1252 text holds.
    if (start.size() >= 4 && start[0] != 0 && start[1] == 0 && start[2] != 0 && start[3] == 0)
        return QStringDecoder::Utf16LE;
    if (start.size() >= 4 && start[0] == 0 && start[1] != 0 && start[2] == 0 && start[3] != 0)
        return QStringDecoder::Utf16BE;
    return std::nullopt;
}

bool StartsAsVCard(QByteArrayView start)
{
    QString text;
    if (const std::optional<QStringDecoder::Encoding> utf16 = Utf16EncodingOf(start)) {
        QStringDecoder decoder(*utf16, QStringDecoder::Flag::Default);
        text = decoder.decode(start);
    } else {
        text = DecodeUtf8(start); // a UTF-8 mark is dropped; "BEGIN:VCARD" is ASCII in either
    }
    return text.trimmed().left(11).compare(u"BEGIN:VCARD", Qt::CaseInsensitive) == 0;
}

std::vector<VCard> ReadVCards(const QString &path)
{
    TextEncoding encoding = TextEncoding::Utf8;
    const QString text = readText(path, encoding);
    std::vector<VCard> cards;
    std::optional<CardBuilder> card;
    LogicalLines lines(text);
    QStringView line;
    int number = 0;
    int cardLine = 0;
    while (lines.next(line, number)) {
        if (line.trimmed().isEmpty())
            continue;
        Property property;
        const bool isProperty = readProperty(line, property);
        if (!card) {
            // Text outside the cards is passed over.
            if (isProperty && isCardMark(property, u"BEGIN")) {
                card.emplace(number, encoding);
                cardLine = number;
            } else if (isProperty && isCardMark(property, u"END")) {
                broken(&ErrorTexts::vcardEndWithoutBegin, path, number);
            }
            continue;
        }
        if (!isProperty)
            broken(&ErrorTexts::vcardNoColon, path, number);
        if (isCardMark(property, u"BEGIN"))
            broken(&ErrorTexts::vcardBeginInCard, path, number);
        if (isCardMark(property, u"END")) {
            cards.push_back(card->take());
            card.reset();
            continue;
        }
        card->add(property);
    }
    if (card)
        broken(&ErrorTexts::vcardNoEnd, path, cardLine);
    if (cards.empty()) {
        const QString native = QDir::toNativeSeparators(path);
        throw PostelloError(ErrorKind::InOut, &ErrorTexts::vcardNoCard, {native}, native);
    }
    return cards;
}
