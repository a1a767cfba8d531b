#include "sending/compose/MailExtras.h"

#include "recipients/AsciiCase.h"
#include "recipients/RecipientAddress.h"
#include "recipients/Recipient.h"
#include "sending/compose/MergeFields.h"

#include <QRegularExpression>

namespace {

// The value of a field entry for a recipient: a recipient field, else a column of the list
// (its name compared without ASCII case); nullopt when the recipient has neither.
std::optional<QString> fieldValue(const QString &name, const Recipient &recipient, const QString &salutation)
{
    if (const std::optional<MergeField> field = mergeFieldNamed(name))
        return MergeValues(recipient, salutation)[*field];
    for (auto it = recipient.more.cbegin(); it != recipient.more.cend(); ++it) {
        if (EqualsIgnoringAsciiCase(it.key(), name))
            return it.value();
    }
    return std::nullopt;
}

bool isColumn(const QString &name, const QStringList &columns)
{
    for (const QString &column : columns) {
        if (EqualsIgnoringAsciiCase(column, name))
            return true;
    }
    return false;
}

} // namespace

QString CopyAddresses::logText() const
{
    QStringList parts;
    const auto add = [&parts](const char *name, const QStringList &list) {
        if (!list.isEmpty())
            parts.append(QString::fromLatin1(name) + QLatin1Char(' ') + list.join(QLatin1Char(' ')));
    };
    add("cc", cc);
    add("bcc", bcc);
    add("reply-to", replyTo);
    return parts.join(QStringLiteral("; "));
}

QStringList copyEntries(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    QStringList entries;
    for (const QString &part : text.split(separators, Qt::SkipEmptyParts)) {
        const QString entry = part.trimmed();
        if (!entry.isEmpty())
            entries.append(entry);
    }
    return entries;
}

QString copyFieldName(const QString &entry)
{
    if (!entry.startsWith(QLatin1String("{{")) || !entry.endsWith(QLatin1String("}}")) || entry.size() < 5)
        return {};
    const QString name = entry.mid(2, entry.size() - 4).trimmed();
    // A field name has no braces of its own.
    return name.contains(u'{') || name.contains(u'}') ? QString() : name;
}

std::optional<CopyFault> checkCopyList(const QString &text, const QStringList &columns)
{
    for (const QString &entry : copyEntries(text)) {
        const QString name = copyFieldName(entry);
        if (!name.isEmpty()) {
            if (!mergeFieldNamed(name) && !isColumn(name, columns))
                return CopyFault{CopyFault::Kind::UnknownField, entry, name};
            continue;
        }
        if (ClassifyAddress(entry) != AddressKind::Single)
            return CopyFault{CopyFault::Kind::NotOneAddress, entry, {}};
    }
    return std::nullopt;
}

ExpandedCopies expandCopyList(const QString &text, const Recipient &recipient, const QString &salutation)
{
    ExpandedCopies out;
    for (const QString &entry : copyEntries(text)) {
        const QString name = copyFieldName(entry);
        if (name.isEmpty()) {
            if (ClassifyAddress(entry) != AddressKind::Single) {
                out.fault = CopyFault{CopyFault::Kind::NotOneAddress, entry, {}};
                return out;
            }
            out.addresses.append(entry);
            continue;
        }
        // The list keeps no empty cells: a column this row has no value in is an empty one
        // (checkCopyList made sure before the first mail that the column exists).
        const QString value = fieldValue(name, recipient, salutation).value_or(QString()).trimmed();
        // A recipient without a value gets no copy of this entry.
        if (value.isEmpty())
            continue;
        // One cell gives one address: a second one would be a recipient that no column shows.
        if (ClassifyAddress(value) != AddressKind::Single) {
            out.fault = CopyFault{CopyFault::Kind::NotOneAddress, value, name};
            return out;
        }
        out.addresses.append(value);
    }
    return out;
}
