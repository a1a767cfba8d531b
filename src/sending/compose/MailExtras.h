#pragma once

#include "sending/compose/FormattedText.h"

#include <QString>
#include <QStringList>

#include <optional>

struct Recipient;

// The default size limit of one mail after encoding: below what the common providers take.
inline constexpr qint64 DefaultMailSizeLimit = 20LL * 1024 * 1024;

// What a mailing holds beyond the window's single controls: the attachments after the first
// (the first stays `FName`), the copies and the reply address for the whole run, the size
// limit of one mail and a formatted mail text. All empty: a mail exactly as without them.
struct MailExtras
{
    // Paths of further attachments, in order; each may hold recipient fields as `FName` does.
    QStringList attachments;
    // Addresses for the whole run, separated by commas or semicolons. An entry "{{Name}}"
    // is a field: a recipient field or a column of the list, whose value (exactly one
    // address, or nothing) each recipient gets.
    QString cc;
    QString bcc;
    // Replaces the settings' reply-to address when not empty; may be a field as above.
    QString replyTo;
    // The most bytes one mail may have on the wire; 0 or less: no limit.
    qint64 sizeLimit = DefaultMailSizeLimit;
    // A formatted mail text (HTML or Markdown) in place of the memo's plain text.
    std::optional<FormattedSource> formatted;

    [[nodiscard]] bool hasCopies() const { return !cc.trimmed().isEmpty() || !bcc.trimmed().isEmpty(); }
};

// The copies and the reply address of one recipient's mail, each entry one plain address.
struct CopyAddresses
{
    QStringList cc;
    QStringList bcc;
    QStringList replyTo;

    [[nodiscard]] bool isEmpty() const { return cc.isEmpty() && bcc.isEmpty() && replyTo.isEmpty(); }
    // "cc a@x b@y; bcc c@z; reply-to d@w": what the send log keeps of them.
    [[nodiscard]] QString logText() const;
};

// What is wrong with a list of copy addresses.
struct CopyFault
{
    enum class Kind {
        UnknownField, // "{{Name}}" names neither a recipient field nor a column of the list
        NotOneAddress, // an entry that is not one valid plain address
    };
    Kind kind = Kind::NotOneAddress;
    QString entry; // the entry as written, or the field's value
    QString field; // the field's name when the entry came from one
};

// The entries of an address list as written: split at commas and semicolons, trimmed,
// empty ones left out.
[[nodiscard]] QStringList copyEntries(const QString &text);

// The field name of an entry "{{Name}}" (blanks inside the braces trimmed); empty for a
// plain entry.
[[nodiscard]] QString copyFieldName(const QString &entry);

// Checks the form of a list for the whole run: every plain entry one valid address, every
// field entry a recipient field or one of `columns`. The first fault, or nullopt.
[[nodiscard]] std::optional<CopyFault> checkCopyList(const QString &text, const QStringList &columns);

// The list as `recipient` gets it: each field entry replaced by the recipient's value,
// every address checked. A fault instead when a value is not exactly one valid address
// (a cell with two addresses, separated by a comma, a semicolon or blanks, is a fault).
struct ExpandedCopies
{
    QStringList addresses;
    std::optional<CopyFault> fault;
};
[[nodiscard]] ExpandedCopies expandCopyList(const QString &text, const Recipient &recipient, const QString &salutation);
