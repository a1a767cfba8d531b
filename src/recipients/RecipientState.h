#pragma once

#include "recipients/RecipientList.h"
#include "recipients/RecipientTypes.h"
#include "window/Texts.h"

#include <QString>
#include <vector>

// The code words the import writes into the salutation column (set by the import and by a
// switch of the interface language).
struct SalutationCodes
{
    QString MaleCode;
    QString FemaleCode;
    QString UndecidedCode;
    // The language of the three words (German while they are still empty).
    Language language = Language::German;

    // The codes of an interface language.
    [[nodiscard]] static SalutationCodes of(Language language)
    {
        const Texts &t = textsFor(language);
        return {t.maleCode, t.femaleCode, t.undecidedCode, language};
    }

    // What a code word means under these words, compared exactly: a man, a woman, Either for
    // any other text (the undecided word, a word of the other language), Unknown for none.
    [[nodiscard]] Sex sexOf(const QString &code) const
    {
        if (code.isEmpty())
            return Sex::Unknown;
        if (code == MaleCode)
            return Sex::Male;
        if (code == FemaleCode)
            return Sex::Female;
        return Sex::Either;
    }
};

// The first-name table (the import reloads it). Entries from VornamenAnzahl on are never
// consulted. The index maps a name, without ASCII case, to the first entry bearing it.
struct FirstNameTable
{
    std::vector<TVorname> Vornamen;
    qint32 VornamenAnzahl = 0;
    FirstNameIndex VornamenIndex;
};

// The heading sort's memory of the last click (grid mouse handling).
struct SortState
{
    qint32 LastSortCol = 0;
    bool SortDescending = false;
};

// The address file of the last import, which the grid's rows came from: its path and the
// SHA-256 of the bytes read (hex). The send log names the list by them.
struct ImportedFile
{
    QString path;
    QString sha256;
};

// What the recipient part of the program owns: the list, the current code words, the
// first-name table, the sort state, the number of rows the last import placed and the file
// they came from.
struct RecipientState
{
    RecipientList list;
    SalutationCodes codes;
    FirstNameTable firstNames;
    SortState sort;
    qint32 RecipientCount = 0;
    ImportedFile AddressFile;
};
