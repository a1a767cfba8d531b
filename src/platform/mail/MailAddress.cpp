#include "platform/mail/MailAddress.h"

#include "platform/system/PostelloError.h"

namespace {

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

[[noreturn]] void refuse(const QString &text, PostelloError::Sentence why)
{
    QString shown = text;
    for (QChar &c : shown) {
        if (c.category() == QChar::Other_Control)
            c = QChar(u'?');
    }
    throw PostelloError(ErrorKind::Address, why, {shown}, shown);
}

QString unquote(QString name)
{
    name = name.trimmed();
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"')) {
        name = name.mid(1, name.size() - 2);
        QString plain;
        plain.reserve(name.size());
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (name[i] == u'\\' && i + 1 < name.size())
                ++i;
            plain += name[i];
        }
        return plain;
    }
    return name;
}

} // namespace

QString MailAddress::toString() const
{
    if (name.isEmpty())
        return address;
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    bool needsQuotes = false;
    for (const QChar c : name)
        needsQuotes = needsQuotes || specials.contains(c);
    if (!needsQuotes)
        return QStringLiteral("%1 <%2>").arg(name, address);
    QString quoted = name;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return QStringLiteral("\"%1\" <%2>").arg(quoted, address);
}

void MailAddress::checkSafe(const QString &address)
{
    if (hasControlCharacter(address))
        refuse(address, &ErrorTexts::addressHasControl);
    if (address.contains(u'<') || address.contains(u'>'))
        refuse(address, &ErrorTexts::addressHasAngle);
}

MailAddress MailAddress::parse(const QString &text)
{
    if (hasControlCharacter(text))
        refuse(text, &ErrorTexts::addressHasControl);
    const QString item = text.trimmed();
    MailAddress mailbox;
    const qsizetype open = item.lastIndexOf(u'<');
    if (open >= 0 && item.endsWith(u'>')) {
        mailbox.name = unquote(item.left(open));
        mailbox.address = item.mid(open + 1, item.size() - open - 2).trimmed();
    } else {
        mailbox.address = item;
    }
    checkSafe(mailbox.address);
    return mailbox;
}

QList<MailAddress> MailAddress::parseList(const QString &text)
{
    QList<MailAddress> list;
    QString item;
    bool inQuotes = false;
    bool inBrackets = false;
    auto flush = [&] {
        if (!item.trimmed().isEmpty())
            list.append(parse(item));
        item.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes && c == u'\\' && i + 1 < text.size()) {
            item += c;
            item += text[++i];
            continue;
        }
        if (c == u'"' && !inBrackets)
            inQuotes = !inQuotes;
        else if (c == u'<' && !inQuotes)
            inBrackets = true;
        else if (c == u'>' && !inQuotes)
            inBrackets = false;
        else if (c == u',' && !inQuotes && !inBrackets) {
            flush();
            continue;
        }
        item += c;
    }
    flush();
    return list;
}
