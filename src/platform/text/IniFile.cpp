#include "platform/text/IniFile.h"

#include "platform/system/Error.h"
#include "platform/text/WholeNumber.h"

#define SI_NO_CONVERSION
// Debian's header keeps its template bodies behind this switch; upstream ignores it.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <string>

// SimpleIni works on UTF-8 text here; the file's own encoding is dealt with on the way in
// and out.
class IniFile::Store : public CSimpleIniA
{
public:
    Store() : CSimpleIniA(true, false, false)
    {
        SetSpaces(false);
        SetQuotes(true); // keeps spaces at either end of a value
    }
};

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path), m_store(std::make_unique<Store>())
{
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_readable = false;
        return;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_readable = false;
        return;
    }
    m_hasBom = HasUtf8Bom(bytes);
    m_encoding = DetectEncoding(bytes);
    if (m_hasBom)
        bytes.remove(0, 3);
    reload(m_encoding == TextEncoding::Utf8 ? bytes : DecodeAnsi(bytes).toUtf8());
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
        const QByteArray line = utf8Text.mid(pos, lineEnd - pos).trimmed();
        if (!line.isEmpty() && !line.startsWith(';') && !line.startsWith('#'))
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
    return value ? QString::fromUtf8(value) : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const char *text = m_store->GetValue(utf8(section).c_str(), utf8(key).c_str());
    if (!text)
        return defaultValue;
    return ParseWholeNumber(QString::fromUtf8(text)).value_or(defaultValue);
}

QByteArray IniFile::fileBytes(const QByteArray &utf8Text)
{
    if (m_encoding == TextEncoding::Ansi) {
        const QString decoded = QString::fromUtf8(utf8Text);
        const QByteArray ansi = EncodeAnsi(decoded);
        if (DecodeAnsi(ansi) == decoded)
            return ansi;
        // A character the code page lacks: UTF-8 keeps it, and the reading rule knows it.
        m_encoding = TextEncoding::Utf8;
    }
    return m_hasBom ? QByteArray("\xEF\xBB\xBF") + utf8Text : utf8Text;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const auto fail = [this] {
        reload(m_saved);
        throw PostelloError(ErrorType::IniWrite,
                            QStringLiteral("In %1 kann nicht geschrieben werden").arg(QDir::toNativeSeparators(m_path)),
                            QDir::toNativeSeparators(m_path));
    };
    if (!m_readable)
        fail();

    QString clean = value;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    if (m_store->SetValue(utf8(section).c_str(), utf8(key).c_str(), utf8(clean).c_str()) < 0)
        fail();

    const QByteArray utf8Text = text();
    const TextEncoding encodingBefore = m_encoding;
    const QByteArray bytes = fileBytes(utf8Text);
    // Unbuffered: Qt's buffered flush reports a short write (disk full, size limit) as
    // success, so the byte count of the one direct write is what tells.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()
        || !file.commit()) {
        m_encoding = encodingBefore;
        fail();
    }
    m_saved = utf8Text;
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}
