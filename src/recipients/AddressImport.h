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
    // Told once the file shows itself an address list (a line held a valid mail address, or
    // the file has no line at all), before `lines` hears of its first line.
    std::function<void()> listFound;
    // False for a caller that only looks at the recipients as they come (postello-check):
    // the list and the file's fingerprint for the send log stay as they were.
    bool keepList = true;
    // Of a workbook the sheet to read (compared without case); empty: the first.
    QString sheet;
};

// The import apart from any window, for the window and both command-line programs: sets the
// salutation codes of `language`, reloads the first-name table from `firstNamesFile`, reads
// the file at `path` with AddressReader and puts every recipient whose line yields a first
// name into `st.list` from row 1 on. The first accepted recipient starts a new list; a file
// that yields none leaves the list as it was. Sets `st.AddressFile` once the file was read
// and `st.RecipientCount` at the end.
// A file in which no line holds a valid mail address (a mail text picked by mistake) is no
// address list: `lines` hears nothing of it, the list, `st.AddressFile` and
// `st.RecipientCount` stay as they were, and the result says `noAddressList`. What the lines
// give therefore waits until the first valid address; from then on a real list streams. At most MaxRecipients recipients; further ones are
// refused with a note. Throws PostelloError when Vornamen.csv or the address file cannot be
// read (the list keeps what was accepted before).
AddressReader::Result ImportAddresses(RecipientState &st, Language language, const QString &firstNamesFile,
                                      const QString &path, const ImportSteps &steps = {});

// Shown the columns of a list with headings, its first rows and the file's path before any row
// is read: may change the columns; false stops the import, which then changes nothing.
using ColumnCheck = std::function<bool(ColumnMap &, const std::vector<QStringList> &, const QString &)>;

// What a column gives, for the column dialog and the command-line programs:
// "Spalte 3 „E-Mail“: E-Mail-Adresse".
[[nodiscard]] QString ColumnLine(const ColumnMap &map, int column, Language language);
// Why a column or a choice could not be used, in `language`.
[[nodiscard]] QString ColumnProblemText(const ColumnMap::Problem &problem, const ColumnMap &map, Language language);

// One line of the error window's list: the refused entry and, in `language`, why.
[[nodiscard]] QString RefusedListLine(const QString &entry, AddressReader::Refusal reason, Language language);

// What the window's import does with duplicate rows (the same address and name as an earlier
// row, see ImportReview): asks the user, or keeps them or leaves them out as the command line
// says.
enum class DuplicateChoice { Ask, Keep, LeaveOut };

// The import of the file at `path` as the window shows it: empties the error window's list
// (`FehlForm_Memo1`), imports with ImportAddresses (a list with headings is shown to
// `checkColumns` first; without one, what its columns could not give is told in a message box), shows each accepted recipient in the grid
// (the grid's row count follows) and lists each refused line with its reason; `Gauge` shows
// the progress; a file that is no address list changes neither the grid nor the error list,
// and a message box names it;
// `VonEd`/`BisED` take the accepted range and `SendBut` is enabled once a recipient was
// accepted. Then the rows are reviewed (ImportReview): duplicates are left out of the list
// (the rows after them move up) unless `duplicates` or the user's answer keeps them; the
// error list names them and, as postello-check warns of them, the rows whose mail would fail
// for their address. The error window is shown at the end when it lists anything. Gives what
// the reader found (its count of refused lines).
AddressReader::Result ImportFile(WindowOps &ui, RecipientState &st, Language language, const QString &firstNamesFile,
                                 const QString &path, const ColumnCheck &checkColumns = {}, const QString &sheet = {},
                                 DuplicateChoice duplicates = DuplicateChoice::Ask);

// The click handler of `ImportBut`: sets the salutation codes by the interface language,
// asks for an address file (`OpenDialog1`) and imports it with ImportFile.
void Importieren(WindowOps &ui, RecipientState &st, Language language, const QString &firstNamesFile,
                 const ColumnCheck &checkColumns = {});
