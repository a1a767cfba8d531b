#pragma once

#include "recipients/RecipientList.h"
#include "recipients/RecipientRow.h"
#include "recipients/RecipientTypes.h"
#include "window/Texts.h"

#include <QString>
#include <optional>
#include <vector>

// The code words the import shows in the salutation column (set by the import and by a
// switch of the interface language to German; empty until then).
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

    // The language whose words for a man and a woman these are, compared exactly; none while
    // they are empty or any other words (then no recipient is addressed as a man or a woman).
    [[nodiscard]] std::optional<Language> language() const
    {
        for (Language l : {Language::German, Language::English}) {
            if (MaleCode == codeWord(Sex::Male, l) && FemaleCode == codeWord(Sex::Female, l))
                return l;
        }
        return std::nullopt;
    }

    // The language a recipient read now gets its code words in: German while there is none.
    [[nodiscard]] Language languageOrGerman() const { return language().value_or(Language::German); }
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
