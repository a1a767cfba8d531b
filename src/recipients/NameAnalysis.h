#pragma once

#include "recipients/RecipientState.h"
#include "recipients/RecipientTypes.h"

#include <QString>

// Finding first name, last name and salutation code of one address-file line. None of these
// routines fails; a result with an empty VName means that no first name was found.
// Positions follow the list's text rules: case-sensitive unless said otherwise, upper-casing
// of a..z only, and every "text after a position" is at most 100 characters long.

// Analyses the first-name field F, last-name field L, display name D (each already without a
// remark in parentheses) and e-mail address A: name fields first, then the display name,
// then the address's local part. Gesch is the sex the first-name table gave (Unknown when no
// name was found); Herkunft is "" (name fields), "A" (display name) or "M" (address). The
// code words are made from the sex only where they are shown.
[[nodiscard]] TNamensSatz AnalyseName(const RecipientState &st, const QString &F, const QString &L,
                                      const QString &D, const QString &A);

// The sex of `name` (after dropping a "Dr." and splitting off a second word or hyphenated
// part); when `name` is not in the table, of `second`. A name for either sex lets the second
// part decide; any letter but "m" and "w" is Either. Sets `swapFlag` to 0 when `name` was
// found, to 1 when `second` was tried; leaves it alone for a one-letter name or an initial
// such as "H.". Unknown when neither name is known.
[[nodiscard]] Sex SexCodeOf(const RecipientState &st, const QString &name, const QString &second,
                                quint8 &swapFlag);

// Exchanges VName and NName; Gesch and Herkunft stay.
void SwapNames(TNamensSatz &r);

// Moves a particle (" van", " von", " Von", " Van", in this order of search) and what follows
// it from VName to the front of NName.
void MoveNameParticle(TNamensSatz &r);

// True when the local part of `address` (before its first "@"; empty without one) or
// `lastName`, upper-cased, equals one of RoleMailboxNames as a whole.
[[nodiscard]] bool IsRoleMailbox(const QString &address, const QString &lastName);

// Drops a remark in parentheses: the text before the first " (" (or, without one, the first
// "("); the blank before the parenthesis goes with the remark.
[[nodiscard]] QString StripComment(const QString &s);

// Removes blanks (U+0020 only) from the start; tabs and trailing blanks stay.
[[nodiscard]] QString TrimLeadingSpaces(const QString &s);

// Upper-cases the first character when it is a..z (umlauts stay). A changed text keeps at
// most 100 characters after the first one.
[[nodiscard]] QString CapitalizeFirst(const QString &s);

// The last name as the grid and the salutation show it: CapitalizeFirst, except that a name
// particle written small at its start stays small, as German writes it after "Herr" or
// "Frau" ("von Berg", "van Beethoven", "de Vries", "zu Guttenberg").
[[nodiscard]] QString CapitalizeLastName(const QString &s);
