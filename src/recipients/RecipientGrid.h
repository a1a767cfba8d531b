#pragma once

#include "recipients/Recipient.h"

#include <QString>
#include <QStringList>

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
