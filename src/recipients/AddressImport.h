#pragma once

#include "recipients/AddressReader.h"
#include "recipients/FirstNames.h"
#include "recipients/RecipientState.h"
#include "window/Language.h"
#include "window/WindowOps.h"

#include <QString>

// The address import: the list from an address file.

// What a caller follows of an import; every part may stay empty.
struct ImportSteps
{
    FirstNameProgress firstNames;  // loading Vornamen.csv
    std::function<void()> fileRead; // the address file was read; its lines come next
    // `accepted` is told of each recipient as it stands in the list.
    AddressReader::Callbacks lines;
};

// The import apart from any window, for the window and both command-line programs: sets the
// salutation codes of `language`, reloads the first-name table from `firstNamesFile`, reads
// the file at `path` with AddressReader and puts every recipient whose line yields a first
// name into `st.list` from row 1 on. The first accepted recipient starts a new list; a file
// that yields none leaves the list as it was. Sets `st.AddressFile` once the file was read
// and `st.RecipientCount` at the end. At most MaxRecipients recipients; further ones are
// refused with a note. Throws PostelloError when Vornamen.csv or the address file cannot be
// read (the list keeps what was accepted before).
AddressReader::Result ImportAddresses(RecipientState &st, Language language, const QString &firstNamesFile,
                                      const QString &path, const ImportSteps &steps = {});

// The import of the file at `path` as the window shows it: empties the error window's list
// (`FehlForm_Memo1`), imports with ImportAddresses, shows each accepted recipient in the grid
// (the grid's row count follows) and lists each refused line; `Gauge` shows the progress;
// `VonEd`/`BisED` take the accepted range and `SendBut` is enabled once a recipient was
// accepted. The error window is shown at the end when a line was refused.
void ImportFile(WindowOps &ui, RecipientState &st, Language language, const QString &firstNamesFile,
                const QString &path);

// The click handler of `ImportBut`: sets the salutation codes by the interface language,
// asks for an address file (`OpenDialog1`) and imports it with ImportFile.
void Importieren(WindowOps &ui, RecipientState &st, Language language, const QString &firstNamesFile);
