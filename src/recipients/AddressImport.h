#pragma once

#include "recipients/AddressReader.h"
#include "recipients/RecipientState.h"
#include "window/Language.h"
#include "window/WindowOps.h"

#include <QString>

// The address import behind `ImportBut`.

// Asks for an address file (`OpenDialog1`), reloads the first-name table from
// `firstNamesFile`, reads the file with AddressReader and writes every recipient whose line
// yields a first name into the grid from row 1 on; refused lines go to the error window's list (`FehlForm_Memo1`), which is shown at the end when it got any.
// Sets the salutation codes by the interface language, `VonEd`/`BisED` to the accepted
// range, enables `SendBut`, and sets `st.RecipientCount`. At most MaxRecipients rows are
// written; further recipients are listed with a note. Throws PostelloError when
// Vornamen.csv or the address file cannot be read (the grid is then unchanged).
void Importieren(WindowOps &ui, RecipientState &st, Language language, const QString &firstNamesFile);
