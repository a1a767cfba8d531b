#include "platform/text/LineReader.h"

#include "platform/system/PostelloError.h"

#include <QDir>
#include <QFile>

#include <cstring>

LineReader::LineReader(const QString &path, Options options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw PostelloError(ErrorKind::FileOpen, &ErrorTexts::fileCannotOpen,
                            {QDir::toNativeSeparators(path), file.errorString()}, QDir::toNativeSeparators(path));
    }
    m_data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw PostelloError(ErrorKind::InOut, &ErrorTexts::fileCannotRead,
                            {QDir::toNativeSeparators(path), file.errorString()}, QDir::toNativeSeparators(path));
    }
    if (HasUtf8Bom(m_data)) {
        m_hasBom = true;
        m_pos = 3;
    }
    if (options.ctrlZEndsFile) {
        const qsizetype eof = m_data.indexOf('\x1A', m_pos);
        if (eof >= 0)
            m_data.truncate(eof);
    }
    m_encoding = (m_hasBom || IsValidUtf8(QByteArrayView(m_data).sliced(m_pos))) ? TextEncoding::Utf8
                                                                                   : TextEncoding::Ansi;
}

bool LineReader::readLine(QByteArray &line)
{
    if (atEnd()) {
        line.clear();
        return false;
    }
    const char *begin = m_data.constData() + m_pos;
    const qsizetype rest = m_data.size() - m_pos;
    const auto *lf = static_cast<const char *>(std::memchr(begin, '\n', size_t(rest)));
    const qsizetype length = lf ? lf - begin : rest;
    m_pos += lf ? length + 1 : length;

    // Lone CRs (and the CR of CR LF) are dropped; most lines have none, so copy once.
    const QByteArrayView raw(begin, length);
    // Into the caller's buffer, which keeps its capacity from line to line.
    line.resize(length);
    if (!raw.contains('\r')) {
        if (length > 0)
            std::memcpy(line.data(), begin, size_t(length));
        return true;
    }
    char *out = line.data();
    for (char c : raw) {
        if (c != '\r')
            *out++ = c;
    }
    line.resize(out - line.data());
    return true;
}

bool LineReader::readLine(QString &line)
{
    QByteArray bytes;
    const bool ok = readLine(bytes);
    line = ok ? decode(bytes) : QString();
    return ok;
}
