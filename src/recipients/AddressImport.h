#pragma once

#include "recipients/RecipientState.h"
#include "window/Language.h"
#include "window/WindowOps.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The address import behind `ImportBut`.

// Asks for an address file (`OpenDialog1`), reloads the first-name table from
// `firstNamesFile`, and writes every
// recipient whose line yields a first name into the grid from row 1 on; refused lines go to
// the error window's list (`FehlForm_Memo1`), which is shown at the end when it got any.
// Sets the salutation codes by the interface language, `VonEd`/`BisED` to the accepted
// range, enables `SendBut`, and sets `st.RecipientCount`. At most MaxRecipients rows are
// written; further recipients are listed with a note. Throws PostelloError when
// Vornamen.csv or the address file cannot be read (the grid is then unchanged).
void Importieren(WindowOps &ui, RecipientState &st, Language language, const QString &firstNamesFile);

// One raw line of the address file to a line in which ";" alone separates fields: removes
// apostrophes, turns commas outside double quotes into ";", drops the quotes of a quoted run.
// A quote stays only where a run was empty or began with a doubled quote.
[[nodiscard]] QByteArray ConvertLine(QByteArrayView line);

// Takes the next field off `line`: the text before the first ";", or the whole rest when
// there is none (the line is then used up, so a later read gives an empty text).
[[nodiscard]] QString NextField(QStringView &line);

// Takes up to `count` fields off `line`; fields past the line's last one are empty.
void SkipFields(QStringView &line, int count);

// Notes behind the listed addresses that were refused for another reason than a missing
// first name (the list is bilingual like the error window's caption).
inline const QString OverLimitNote = QStringLiteral(" – mehr als 64000 Empfänger / more than 64000 recipients");
inline const QString QuotedLineNote = QStringLiteral(" – Zeile mit leerem Feld in Anführungszeichen übersprungen / line with an empty quoted field skipped");
