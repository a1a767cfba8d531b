#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <optional>

#include <vector>

// One contact of a vCard file.
struct VCard
{
    int line = 0;        // the line of its BEGIN:VCARD, from 1
    QString prefix, givenName, additionalNames, familyName, suffix; // the five parts of N
    QString formattedName; // FN
    QString jobTitle;      // TITLE
    QString organisation;  // ORG, its units joined with ", "
    QString email;         // the preferred address: PREF=1 (4.0) or TYPE=pref (3.0), else the first EMAIL
};

// Reads every card of a vCard file (4.0, 3.0 and the common parts of 2.1) in the order of the
// file. The file is read and decoded once: a UTF-8 byte-order mark is skipped, UTF-16 (see
// Utf16EncodingOf) is read as such, any other file that is not valid UTF-8 as Windows-1252. Folded lines are joined, property groups, case of
// names and unknown properties do not matter, values are unescaped; a 2.1 value may be
// quoted-printable and name its CHARSET. A value that lists several items (a part of N such
// as "Dr.,Prof.") gives them joined with a space.
//
// Throws PostelloError naming the file (and the line where it applies): ErrorKind::FileOpen
// when the file cannot be opened; ErrorKind::InOut, as for a damaged spreadsheet, when reading
// fails, the file is over 64 MB, holds no card, a card has no END:VCARD, a card begins inside
// a card, a line of a card has no ':' or a card ends that has not begun.
[[nodiscard]] std::vector<VCard> ReadVCards(const QString &path);

// A file that begins with UTF-16 text (a byte-order mark, or ASCII letters each beside a zero
// byte, as an address book of Windows or macOS may save it): which byte order; nullopt for
// any other file. ReadVCards reads such a file as UTF-16.
[[nodiscard]] std::optional<QStringDecoder::Encoding> Utf16EncodingOf(QByteArrayView start);
// True when `start` (the file's first bytes) begins, after blanks, with BEGIN:VCARD, in UTF-8
// (with or without its mark), Windows-1252 or UTF-16.
[[nodiscard]] bool StartsAsVCard(QByteArrayView start);
