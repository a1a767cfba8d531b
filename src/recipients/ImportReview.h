#pragma once

#include "recipients/Recipient.h"
#include "window/Language.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class RecipientList;

// What the import tells of the rows it accepted, besides the lines it refused: the rows whose
// address field is not one valid address (their mail would fail), and the duplicates, rows
// with the address and the name (first and last, without ASCII case; title, display name and
// further fields aside) of an earlier row. People who share an address under different names
// are no duplicates, nor are rows without an address. The window, postello-send and
// postello-check all review their rows here.
class ImportReview
{
public:
    enum class Duplicates {
        Keep,    // a duplicate stays a row of its own
        LeaveOut // a duplicate is left out: the rows after it move up
    };

    // A row that repeats an earlier one: its row as the import read it, and the row it
    // repeats, as it stands once the duplicates are dealt with.
    struct Duplicate
    {
        int row = 0;
        int firstRow = 0;
        QString name; // first and last name, as the duplicate has them
        QString email;
    };

    ImportReview(Duplicates duplicates, Language language) : m_duplicates(duplicates), m_language(language) {}

    // Told of each accepted row in the order of the list. False for a duplicate that is left
    // out. Otherwise `recipient.row` becomes the row it stands at with the duplicates before
    // it left out, and under that number a problem with its address is noted.
    [[nodiscard]] bool take(Recipient &recipient);

    // The rows whose mail would fail for their address: one sentence each, in the language
    // given, naming the row (RecipientAddressProblem).
    [[nodiscard]] const QStringList &addressProblems() const { return m_problems; }
    [[nodiscard]] const std::vector<Duplicate> &duplicates() const { return m_found; }
    // The error list's line for each duplicate: what it repeats and whether it was left out.
    [[nodiscard]] QStringList duplicateLines() const;

private:
    Duplicates m_duplicates;
    Language m_language;
    QHash<QString, int> m_firstRows; // address and name, upper-cased, to the row that has them
    int m_leftOut = 0;
    QStringList m_problems;
    std::vector<Duplicate> m_found;
};

// Reviews the rows 1 to `rows` of `list` in order (the list itself stays as it is).
[[nodiscard]] ImportReview ReviewRows(const RecipientList &list, int rows, ImportReview::Duplicates duplicates,
                                      Language language);

// "3, 7, 12": the first twenty rows, then "…".
[[nodiscard]] QString NamedRows(const std::vector<int> &rows);
