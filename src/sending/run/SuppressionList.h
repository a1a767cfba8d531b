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
    SuppressionList() = default;

    // Reads the list at `path`; no file (or no path) is an empty list. Raises PostelloError
    // (ErrorKind::FileOpen, with the path as detail) when the file exists but cannot be read.
    [[nodiscard]] static SuppressionList read(const QString &path);
    // Adds `address` (its bare address) to the list at `path`, making the folder and the file
    // when missing; an address the list holds already is not written again. Raises
    // PostelloError (ErrorKind::FileOpen) when the file cannot be written.
    static void add(const QString &path, const QString &address);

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
