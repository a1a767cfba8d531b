#pragma once

#include <QString>
#include <QChar>

#include "recipients/AsciiCase.h"

#include <unordered_map>

// Columns of the recipient grid `Adressen`; row 0 holds the headings.
namespace RecipientColumn {
inline constexpr int Number = 0;
inline constexpr int Salutation = 1;
inline constexpr int Title = 2;
inline constexpr int FirstName = 3;
inline constexpr int LastName = 4;
inline constexpr int Email = 5;
inline constexpr int DisplayName = 6;
inline constexpr int Count = 7;
}

// The most recipients the grid keeps display styles for.
inline constexpr int MaxRecipients = 64000;

// The result of analysing the names of one address-file line.
struct TNamensSatz
{
    QString VName;    // first name, possibly several words or hyphenated
    QString NName;    // last name; "Dr. " and particles moved off the first name stand in front
    QString Gesch;    // salutation code: MaleCode, FemaleCode, UndecidedCode or empty
    QString Herkunft; // "" name fields, "A" display name, "M" e-mail address
};

// One entry of the first-name table.
struct TVorname
{
    QString name; // as written in Vornamen.csv, blanks included
    QChar sex;    // 'm', 'w', 'g'; anything else counts as undecided
};

// Mailbox names that are no person's name, in this order.
inline const QString RoleMailboxNames[9] = {
    QStringLiteral("ABUSE"), QStringLiteral("MAIL"), QStringLiteral("INFO"),
    QStringLiteral("SUPPORT"), QStringLiteral("SERVICE"), QStringLiteral("EMAIL"),
    QStringLiteral("SALES"), QStringLiteral("ADMIN"), QStringLiteral("WEBMASTER"),
};

// The first-name table's index: a name, compared without ASCII case, to the first entry
// bearing it.
using FirstNameIndex = std::unordered_map<QString, qint32, AsciiCaseHash, AsciiCaseEqual>;
