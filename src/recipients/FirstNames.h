#pragma once

#include "app/ProgramState.h"
#include "app/WindowOps.h"

#include <QString>

// The first-name table: `Vornamen.csv` beside the executable, one "Name;letter" per line.

// Reloads `st.Vornamen` from the executable's folder's Vornamen.csv, from the first entry on,
// sets `st.VornamenAnzahl` and rebuilds `st.VornamenIndex`. Empty lines are skipped; there is
// no limit on the number of lines. Drives the progress bar `Gauge` (maximum 13000, +10 on
// every eleventh line). Throws PostelloError (ErrorType::FileOpen, naming the file) when the
// file cannot be read; the table then keeps its previous contents.
void LoadFirstNames(WindowOps &ui, ProgramState &st);

// The sex letter of the first entry whose name equals `name` after ASCII upper-casing, as a
// one-character text; when no entry does, of the first entry whose FoldedName equals that of
// `name` (so BÜŞRA, büşra and Busra find Büşra, Malgorzata finds Małgorzata); empty when
// `name` is empty or found neither way. Answers like these two scans of entries
// 0 .. VornamenAnzahl-1 in file order, through the index built at load.
[[nodiscard]] QString LookupFirstName(const ProgramState &st, const QString &name);

// Rebuilds `st.VornamenIndex` from entries 0 .. VornamenAnzahl-1 (the first entry of a name
// wins, as written and folded alike). Whoever fills the table calls it.
void BuildFirstNameIndex(ProgramState &st);
