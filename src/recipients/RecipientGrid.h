#pragma once

#include "recipients/Recipient.h"
#include "window/Language.h"
#include "window/RowState.h"

#include <QString>
#include <QStringList>

class RecipientList;
class WindowOps;

// How the grid `Adressen` shows a recipient: seven columns, row r for the recipient at row r.

// The text of column `col` (RecipientColumn) for `recipient`; empty for other columns.
[[nodiscard]] QString columnText(const Recipient &recipient, int col);

// Writes the columns from `firstCol` on of the recipient's row: the seven columns, then its
// values of the list's further fields `fieldNames`, one column each (as showFieldColumns
// heads them).
void showRecipient(WindowOps &ui, const Recipient &recipient, const QStringList &fieldNames, int firstCol = 0);

// Gives the grid one column per further field of the list after the seven, headed by its name.
void showFieldColumns(WindowOps &ui, const QStringList &fieldNames);

// What the grid tells of a row's state after a run, in `language` (`reason`: why its mail
// failed); empty for RowState::None.
[[nodiscard]] QString rowStateText(RowState state, const QString &reason, Language language);

// Shows the state the last run left the recipient at `row` in (the list must hold it).
void showRowState(WindowOps &ui, const RecipientList &list, int row, Language language);
// Shows the state of every row of the list, after a sort, a change of language or an import.
void showRowStates(WindowOps &ui, const RecipientList &list, Language language);

// The recipient row under the grid's point at height `y` (client pixels), or 0 for none (the
// heading, a grid line, a row the list does not hold). Unlike the heading click's walk it
// goes on past a row without a salutation code: every recipient row has its menu.
[[nodiscard]] int recipientRowAt(const WindowOps &ui, const RecipientList &list, int y);
