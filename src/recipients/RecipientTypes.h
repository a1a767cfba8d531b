#pragma once

#include <QString>
#include <QChar>
#include <QHashFunctions>

#include "recipients/AsciiCase.h"
#include "recipients/Sex.h"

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
    Sex Gesch = Sex::Unknown; // the sex the first-name table gave; Unknown when no name was found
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

// The first-name table's index, rebuilt at each load; both maps lead to the first entry
// that bears a name.
struct FirstNameIndex
{
    // The name as written, compared without ASCII case.
    std::unordered_map<QString, qint32, AsciiCaseHash, AsciiCaseEqual> asWritten;
    // The name's FoldedName: finds Büşra for BÜŞRA or Busra when no entry is written so.
    std::unordered_map<QString, qint32> folded;
};
