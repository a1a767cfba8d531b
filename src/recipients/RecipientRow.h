#pragma once

#include <QString>

class WindowOps;

// One recipient row of the grid `Adressen`, as the import wrote it and a sort left it.
struct Recipient
{
    int row = 0;          // grid row, 1 and up
    QString number;       // column "Nr."
    QString code;         // salutation code: MaleCode, FemaleCode, UndecidedCode or empty
    QString title;
    QString firstName;
    QString lastName;
    QString email;
    QString displayName;
};

// Reads grid row `row` (cells past the grid's end read as empty texts).
[[nodiscard]] Recipient readRecipient(const WindowOps &ui, int row);
