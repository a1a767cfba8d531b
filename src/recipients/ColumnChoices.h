#pragma once

#include "recipients/ListHeadings.h"
#include "window/Language.h"

#include <QString>
#include <QStringList>

#include <functional>

// The columns of a list with headings as the command-line programs take them: the choices of
// `--column MEANING=COLUMN` (MEANING as ColumnMap::choose knows it: E-Mail, Vorname, Nachname,
// Anzeigename, Titel, Anrede, Feld or -; COLUMN a heading or a column number from 1), applied
// to `map`; then every column's use, and every problem, goes to `print`, one line each.
// False (after a line that says why) when a choice names no column or no meaning, or when no
// column gives the address of the list `file`.
// The choices that give `map`'s columns their meanings again, one "MEANING=COLUMN" per column
// with the column's number (as TakeColumnChoices takes them): what a mailing keeps of the
// columns a person confirmed.
[[nodiscard]] QStringList ColumnChoicesOf(const ColumnMap &map);

[[nodiscard]] bool TakeColumnChoices(ColumnMap &map, const QStringList &choices, const QString &file,
                                     Language language, const std::function<void(const QString &)> &print);
