#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "window/Language.h"

class WindowOps;
class RecipientList;

// The addresses that are never sent to, such as those of people who asked not to get the
// mailings again: a UTF-8 text file with one address a line ("anna@example.org" or
// "Anna <anna@example.org>"), compared without case. Blank lines and lines that start with
// "#" are skipped, and so is the rest of a line from a "#" after a blank.
class SuppressionList
{
public:
    // What a list may hold: far more than any real one, little enough to read at once.
    static constexpr qint64 MostBytes = 64LL * 1024 * 1024;
    static constexpr qsizetype MostLines = 2'000'000;
    static constexpr qsizetype MostLineBytes = 1000;

    // Whether the file must be there: the window's own list may be missing (nothing is
    // suppressed yet), a file the user named must not (a mistyped name would suppress nothing).
    enum class Missing { IsEmpty, IsError };

    SuppressionList() = default;

    // Reads the list at `path`; no path is an empty list, and so is no file when `missing` is
    // IsEmpty. Raises PostelloError with the path as detail: ErrorKind::FileOpen when the file
    // is missing (IsError), is no regular file (a folder, a named pipe or a device, which is
    // never opened) or cannot be opened; ErrorKind::InOut when reading fails, the file holds
    // more than MostBytes or MostLines, or a line is longer than MostLineBytes.
    [[nodiscard]] static SuppressionList read(const QString &path, Missing missing = Missing::IsEmpty);
    // Adds `address` (its bare address) to the list at `path`, making the folder and the file
    // when missing; an address the list holds already is not written again. A `comment`
    // (why, since when) follows it after " # ", on one line and cut to fit. Raises
    // PostelloError (ErrorKind::FileOpen) when the file cannot be written.
    static void add(const QString &path, const QString &address, const QString &comment = {});

    [[nodiscard]] bool isEmpty() const { return m_addresses.isEmpty(); }
    [[nodiscard]] qsizetype size() const { return m_addresses.size(); }
    // Whether the list holds any address of an e-mail field (one or several addresses, with or
    // without names), whatever its case.
    [[nodiscard]] bool contains(const QString &field) const;
    // The rows of `list` from `first` to `last` whose address the list holds.
    [[nodiscard]] QSet<int> rowsIn(const RecipientList &list, int first, int last) const;

private:
    QSet<QString> m_addresses; // bare addresses, lower case
};

// The suppression list the window and postello-send share, beside the send log in the
// user's data folder; empty when there is no such folder.
[[nodiscard]] QString DefaultSuppressionFile(const QString &dataFolder);

// After an import: every row of `list` whose address the suppression list at `path` holds is
// named in the error window ("on the suppression list: ..."), which is shown when there is
// any. Returns the rows. A list that cannot be read is said there too.
QList<int> ListSuppressedRows(WindowOps &ui, const RecipientList &list, int rows, const QString &path,
                              Language language);
