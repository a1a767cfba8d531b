#include "platform/mail/ImapMailboxName.h"

#include <optional>
#include <utility>

namespace {

QByteArray base64Run(const QString &run)
{
    QByteArray utf16;
    for (const QChar c : run) {
        utf16 += static_cast<char>(c.unicode() >> 8);
        utf16 += static_cast<char>(c.unicode() & 0xff);
    }
    QByteArray encoded = utf16.toBase64(QByteArray::OmitTrailingEquals);
    encoded.replace('/', ',');
    return '&' + encoded + '-';
}

std::optional<QString> decodeStrict(const QByteArray &wire)
{
    QString out;
    for (qsizetype i = 0; i < wire.size(); ++i) {
        const char c = wire[i];
        if (static_cast<uchar>(c) < 0x20 || static_cast<uchar>(c) > 0x7e)
            return std::nullopt;
        if (c != '&') {
            out += QLatin1Char(c);
            continue;
        }
        const qsizetype end = wire.indexOf('-', i + 1);
        if (end < 0)
            return std::nullopt;
        if (end == i + 1) {
            out += u'&';
            i = end;
            continue;
        }
        QByteArray encoded = wire.mid(i + 1, end - i - 1);
        encoded.replace(',', '/');
        const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
        const QByteArray *bytes = &*decoded;
        if (!decoded || bytes->size() % 2 != 0)
            return std::nullopt;
        for (qsizetype k = 0; k < bytes->size(); k += 2)
            out += QChar(static_cast<char16_t>((static_cast<uchar>((*bytes)[k]) << 8) | static_cast<uchar>((*bytes)[k + 1])));
        i = end;
    }
    return out;
}

} // namespace

QByteArray ImapMailboxName::encode(const QString &name)
{
    QByteArray out;
    QString run;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u <= 0x7e) {
            if (!run.isEmpty())
                out += base64Run(std::exchange(run, QString()));
            out += u == u'&' ? QByteArray("&-") : QByteArray(1, static_cast<char>(u));
        } else {
            run += c;
        }
    }
    if (!run.isEmpty())
        out += base64Run(run);
    return out;
}

QString ImapMailboxName::decode(const QByteArray &wire)
{
    if (const auto strict = decodeStrict(wire))
        return *strict;
    return QString::fromUtf8(wire);
}
