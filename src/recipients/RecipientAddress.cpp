#include "recipients/RecipientAddress.h"

#include "platform/system/PostelloError.h"
#include "window/ErrorSentence.h"

#include <QRegularExpression>

namespace {

// The longest address a path in SMTP can carry (RFC 5321).
constexpr qsizetype MaxAddressLength = 254;

bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// A character that never stands in a plain address: blanks, controls and the specials that
// would make it a display name, a route, a group or a list.
bool isForbidden(QChar c)
{
    static const QString specials = QStringLiteral("<>()[],;:\"\\");
    return isBlank(c) || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
           || specials.contains(c);
}

bool isPlainAddress(QStringView text)
{
    if (text.size() > MaxAddressLength)
        return false;
    for (const QChar c : text) {
        if (isForbidden(c))
            return false;
    }
    const qsizetype at = text.indexOf(u'@');
    if (at <= 0 || at == text.size() - 1 || text.indexOf(u'@', at + 1) >= 0)
        return false;
    const QStringView domain = text.mid(at + 1);
    return !domain.startsWith(u'.') && !domain.endsWith(u'.') && !domain.contains(QStringLiteral(".."));
}

// The text as it may be shown on one line: control characters become "?".
QString shown(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.category() == QChar::Other_Control)
            c = u'?';
    }
    return out;
}

} // namespace

AddressKind ClassifyAddress(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return AddressKind::Empty;
    if (isPlainAddress(trimmed))
        return AddressKind::Single;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    int addresses = 0;
    for (const QString &part : trimmed.split(separators, Qt::SkipEmptyParts))
        addresses += part.contains(u'@') ? 1 : 0;
    return addresses > 1 ? AddressKind::Several : AddressKind::Invalid;
}

std::optional<PostelloError> RecipientAddressError(const QString &field, int row)
{
    const QString number = QString::number(row);
    switch (ClassifyAddress(field)) {
    case AddressKind::Single: return std::nullopt;
    case AddressKind::Empty: return PostelloError(ErrorKind::Recipient, &ErrorTexts::rowNoAddress, {number}, field);
    case AddressKind::Several:
        return PostelloError(ErrorKind::Recipient, &ErrorTexts::rowSeveralAddresses, {number, shown(field)}, field);
    case AddressKind::Invalid:
        break;
    }
    return PostelloError(ErrorKind::Recipient, &ErrorTexts::rowInvalidAddress, {number, shown(field)}, field);
}

QString RecipientAddressProblem(const QString &field, int row, Language language)
{
    const std::optional<PostelloError> error = RecipientAddressError(field, row);
    return error ? ErrorSentence(*error, language) : QString();
}

void CheckRecipientAddress(const QString &field, int row)
{
    if (std::optional<PostelloError> error = RecipientAddressError(field, row))
        throw *error;
}
