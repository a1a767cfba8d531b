#pragma once

#include "recipients/Sex.h"
#include "window/Language.h"

#include <QHash>
#include <QString>

// One recipient of the list: what the import found for one line of the address file.
struct Recipient
{
    int row = 0;          // the list position the recipient stands at, 1 and up (the grid row)
    Sex sex = Sex::Unknown;
    // The language of the code words current at the import ("Herr" or "Mr."): the grid shows
    // the sex in them, and the salutation addresses a man or a woman only while the current
    // code words are of the same language.
    Language codeLanguage = Language::German;
    QString title;
    QString firstName;
    QString lastName;
    QString email;
    QString displayName;
    // Further columns of the list, by name (none yet from the address file).
    QHash<QString, QString> more;

    // The running number the grid shows in column "Nr.".
    [[nodiscard]] QString number() const { return QString::number(row); }
    // The salutation code the grid shows in column "Anr.": "Herr", "Frau", "H/F" (or "Mr.",
    // "Mrs.", "M/W" by codeLanguage), empty when no sex was found.
    [[nodiscard]] const QString &code() const;
    // A further column by name; empty when the list has no such column.
    [[nodiscard]] QString field(const QString &name) const { return more.value(name); }
};

// The code word of a sex in a language (an empty text for Sex::Unknown). One shared copy per
// word, so that every row's salutation column holds the same text.
[[nodiscard]] const QString &codeWord(Sex sex, Language language);

// The sex whose code word `code` is among the code words of either language; Unknown for an
// empty or any other text.
[[nodiscard]] Sex sexOfCode(const QString &code, Language *language = nullptr);
