#pragma once

#include "recipients/RecipientRow.h"

#include <QString>

class WindowOps;

// How the grid `Adressen` shows a recipient: seven columns, row r for the recipient at row r.

// The text of column `col` (RecipientColumn) for `recipient`; empty for other columns.
[[nodiscard]] QString columnText(const Recipient &recipient, int col);

// Writes the columns `firstCol` to 6 of the recipient's row.
void showRecipient(WindowOps &ui, const Recipient &recipient, int firstCol = 0);
