#include "platform/text/IniFile.h"

#include "platform/system/PostelloError.h"
#include "platform/text/WholeNumber.h"

#define SI_NO_CONVERSION
// Debian's header keeps its template bodies behind this switch; upstream ignores it.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

// SimpleIni works on UTF-8 text here; the file's own encoding is dealt with on the way in
// and out.
class SimpleIniStore : public CSimpleIniA
{
public:
    SimpleIniStore() : CSimpleIniA(true, false, false)
    {
        SetSpaces(false);
        SetQuotes(true); // keeps spaces at either end of a value
    }
};

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The stored UTF-8 as text; unlike QString::fromUtf8 it keeps a byte-order mark at the start,
// which a value may begin with.
QString fromUtf8(QByteArrayView text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(text);
}

// SimpleIni gives the entries after a line that opens a section without closing it ("[Smtp0")
// to a section named after all the text up to the next key, which no file can hold; such a
// line becomes a comment, so the entries after it stay in the section before, as SimpleIni
// means to do with an invalid line.
QByteArray withBrokenSectionLinesAsComments(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = text.indexOf('\n', pos);
        end = end < 0 ? text.size() : end + 1;
        const QByteArrayView line = QByteArrayView(text).sliced(pos, end - pos);
        qsizetype first = 0;
        while (first < line.size() && (line[first] == ' ' || line[first] == '\t'))
            ++first;
        if (first < line.size() && line[first] == '[' && !line.contains(']'))
            out += ';';
        out += line;
        pos = end;
    }
    return out;
}

struct DecodedFile
{
    QByteArray utf8Text;
    TextEncoding encoding = TextEncoding::Utf8;
    bool hasBom = false;
};

// The file's bytes as the UTF-8 text SimpleIni reads. A NUL byte would end SimpleIni's
// reading (and the next write would drop everything after it), so NUL bytes are left out;
// CR LF and a lone CR become LF, as SimpleIni ends a line at either, so that comment lines
// are told apart from entries the way SimpleIni does it.
DecodedFile decodeFile(QByteArray bytes)
{
    DecodedFile file;
    bytes.removeIf([](char c) { return c == '\0'; });
    file.hasBom = HasUtf8Bom(bytes);
    file.encoding = DetectEncoding(bytes);
    if (file.hasBom)
        bytes.remove(0, 3);
    file.utf8Text = file.encoding == TextEncoding::Utf8 ? bytes : DecodeAnsi(bytes).toUtf8();
    // SimpleIni skips one more mark at the start; any further one is invisible junk too.
    while (file.utf8Text.startsWith("\xEF\xBB\xBF"))
        file.utf8Text.remove(0, 3);
    file.utf8Text.replace("\r\n", "\n");
    file.utf8Text.replace('\r', '\n');
    file.utf8Text = withBrokenSectionLinesAsComments(file.utf8Text);
    return file;
}

// Every entry by section and key, both without ASCII case, as SimpleIni compares them.
using Entries = std::map<std::pair<std::string, std::string>, std::string>;

std::string lowerAscii(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

Entries entriesOf(const CSimpleIniA &store)
{
    Entries entries;
    CSimpleIniA::TNamesDepend sections;
    store.GetAllSections(sections);
    for (const auto &section : sections) {
        CSimpleIniA::TNamesDepend keys;
        store.GetAllKeys(section.pItem, keys);
        for (const auto &key : keys)
            entries[{lowerAscii(section.pItem), lowerAscii(key.pItem)}] = store.GetValue(section.pItem, key.pItem, "");
    }
    return entries;
}

// What a later read of these file bytes finds.
Entries entriesOnReading(const QByteArray &bytes)
{
    const QByteArray text = decodeFile(bytes).utf8Text;
    SimpleIniStore store;
    store.LoadData(text.constData(), size_t(text.size()));
    return entriesOf(store);
}

// SimpleIni drops one pair of quotes around a value when reading, and adds them only for a
// value with a blank at either end; so every value that is itself quoted (a new one, or one
// that read as '"x"' from '""x""') gets a pair of its own before the store is written out.
void quoteQuotedValues(CSimpleIniA &store)
{
    CSimpleIniA::TNamesDepend sections;
    store.GetAllSections(sections);
    for (const auto &section : sections) {
        CSimpleIniA::TNamesDepend keys;
        store.GetAllKeys(section.pItem, keys);
        for (const auto &key : keys) {
            const std::string value = store.GetValue(section.pItem, key.pItem, "");
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                store.SetValue(section.pItem, key.pItem, ('"' + value + '"').c_str());
        }
    }
}

// A value as written: CR, LF and NUL become spaces, so a value can never start a line of
// its own nor end early.
QString cleanValue(QString value)
{
    value.replace(u'\r', u' ').replace(u'\n', u' ').replace(QChar(u'\0'), u' ');
    return value;
}

} // namespace

class IniFile::Store : public SimpleIniStore
{};

IniFile::IniFile(const QString &path) : m_path(path), m_store(std::make_unique<Store>())
{
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_readable = false;
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_readable = false;
        return;
    }
    const DecodedFile decoded = decodeFile(bytes);
    m_hasBom = decoded.hasBom;
    m_encoding = decoded.encoding;
    reload(decoded.utf8Text);
}

IniFile::~IniFile() = default;

void IniFile::reload(const QByteArray &utf8Text)
{
    // SimpleIni keeps a comment only together with the section or key after it, so comment
    // lines after the last entry (or a file of comments alone) are kept aside here.
    qsizetype bodyEnd = 0;
    qsizetype pos = 0;
    while (pos < utf8Text.size()) {
        qsizetype lineEnd = utf8Text.indexOf('\n', pos);
        lineEnd = lineEnd < 0 ? utf8Text.size() : lineEnd + 1;
        // Blanks as SimpleIni skips them: a line that starts with a form feed or a vertical
        // tab before its ';' is an entry to SimpleIni, not a comment.
        qsizetype first = pos;
        while (first < lineEnd && (utf8Text[first] == ' ' || utf8Text[first] == '\t' || utf8Text[first] == '\n'))
            ++first;
        if (first < lineEnd && utf8Text[first] != ';' && utf8Text[first] != '#')
            bodyEnd = lineEnd;
        pos = lineEnd;
    }
    m_commentsFirst = bodyEnd == 0;
    m_comments = utf8Text.mid(bodyEnd);
    if (m_commentsFirst && !m_comments.isEmpty() && !m_comments.endsWith('\n'))
        m_comments += '\n';
    m_store->Reset();
    m_store->LoadData(utf8Text.constData(), size_t(bodyEnd));
    m_saved = utf8Text;
}

QByteArray IniFile::text() const
{
    std::string entries;
    m_store->Save(entries, false);
    const QByteArray body = QByteArray::fromStdString(entries);
    return m_commentsFirst ? m_comments + body : body + m_comments;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return m_store->GetValue(utf8(section).c_str(), utf8(key).c_str()) != nullptr;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const char *value = m_store->GetValue(utf8(section).c_str(), utf8(key).c_str());
    return value ? fromUtf8(value) : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const char *text = m_store->GetValue(utf8(section).c_str(), utf8(key).c_str());
    if (!text)
        return defaultValue;
    return ParseWholeNumber(fromUtf8(text)).value_or(defaultValue);
}

QByteArray IniFile::fileBytes(const QByteArray &utf8Text, TextEncoding encoding) const
{
    if (encoding == TextEncoding::Ansi)
        return EncodeAnsi(fromUtf8(utf8Text));
    return m_hasBom ? QByteArray("\xEF\xBB\xBF") + utf8Text : utf8Text;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    writeStrings(section, {{key, value}});
}

void IniFile::writeStrings(const QString &section, const QList<std::pair<QString, QString>> &values)
{
    const auto fail = [this] {
        reload(m_saved);
        throw PostelloError(ErrorKind::IniWrite, &ErrorTexts::iniCannotWrite, {QDir::toNativeSeparators(m_path)},
                            QDir::toNativeSeparators(m_path));
    };
    if (!m_readable)
        fail();

    // What a later read must find: every entry as it is, with the new values.
    Entries expected = entriesOf(*m_store);
    for (const auto &[key, value] : values) {
        const QString clean = cleanValue(value);
        expected[{lowerAscii(utf8(section)), lowerAscii(utf8(key))}] = utf8(clean);
        if (m_store->SetValue(utf8(section).c_str(), utf8(key).c_str(), utf8(clean).c_str()) < 0)
            fail();
    }
    quoteQuotedValues(*m_store);
    QByteArray utf8Text = text();
    // A first key that begins with the bytes of a byte-order mark would read back as a mark
    // and a shorter key; an empty first line keeps it a key.
    if (utf8Text.startsWith("\xEF\xBB\xBF"))
        utf8Text.prepend('\n');

    // The file's own encoding when the text reads back the same from it; else UTF-8, which
    // the reading rule always recognises (a Windows-1252 text that lacks a character, or
    // whose bytes happen to form valid UTF-8, would not).
    std::optional<TextEncoding> encoding;
    QByteArray bytes;
    for (const TextEncoding candidate : {m_encoding, TextEncoding::Utf8}) {
        bytes = fileBytes(utf8Text, candidate);
        if (entriesOnReading(bytes) == expected) {
            encoding = candidate;
            break;
        }
    }
    // Never write a file that would not load back to what was saved.
    if (!encoding)
        fail();

    // Unbuffered: Qt's buffered flush reports a short write (disk full, size limit) as
    // success, so the byte count of the one direct write is what tells.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()
        || !file.commit())
        fail();
    m_encoding = *encoding;
    // The store as a later read finds it (quoted values without their extra pair).
    reload(decodeFile(bytes).utf8Text);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}
