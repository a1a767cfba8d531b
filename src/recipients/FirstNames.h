#pragma once

#include "recipients/RecipientState.h"
#include "window/WindowOps.h"

#include <QString>

#include <functional>

// The first-name table: `Vornamen.csv` (ProgramPaths::firstNamesFile), one "Name;letter" per
// line.

// Reloads `st.Vornamen` from the file at `path`, from the first entry on,
// sets `st.VornamenAnzahl` and rebuilds `st.VornamenIndex`. Empty lines are skipped; there is
// no limit on the number of lines. Drives the progress bar `Gauge` (maximum 13000, +10 on
// every eleventh line). Throws PostelloError (ErrorKind::FileOpen, naming the file) when the
// file cannot be read; the table then keeps its previous contents.
void LoadFirstNames(WindowOps &ui, FirstNameTable &st, const QString &path);

// The same without a window: `opened` runs once the file was read, `step` on every eleventh
// line.
struct FirstNameProgress
{
    std::function<void()> opened;
    std::function<void()> step;
};
void LoadFirstNames(FirstNameTable &st, const QString &path, const FirstNameProgress &progress = {});

// The progress of a load as the window shows it: `Gauge` as LoadFirstNames(ui, ...) drives it.
[[nodiscard]] FirstNameProgress gaugeProgress(WindowOps &ui);

// The sex letter of the first entry whose name equals `name` after ASCII upper-casing, as a
// one-character text; when no entry does, of the first entry whose FoldedName equals that of
// `name` (so BÜŞRA, büşra and Busra find Büşra, Malgorzata finds Małgorzata); empty when
// `name` is empty or found neither way. Answers like these two scans of entries
// 0 .. VornamenAnzahl-1 in file order, through the index built at load.
[[nodiscard]] QString LookupFirstName(const FirstNameTable &st, const QString &name);

// Rebuilds `st.VornamenIndex` from entries 0 .. VornamenAnzahl-1 (the first entry of a name
// wins, as written and folded alike). Whoever fills the table calls it.
void BuildFirstNameIndex(FirstNameTable &st);
