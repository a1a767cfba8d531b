#pragma once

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

    // The codes of an interface language.
    [[nodiscard]] static SalutationCodes of(Language language)
    {
        const Texts &t = textsFor(language);
        return {t.maleCode, t.femaleCode, t.undecidedCode};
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

// What the recipient list owns: the codes, the first-name table, the sort state, the number
// of rows the last import placed and the file they came from.
struct RecipientState : SalutationCodes, FirstNameTable, SortState
{
    qint32 RecipientCount = 0;
    ImportedFile AddressFile;
};
