#pragma once

#include "recipients/Recipient.h"
#include "window/RowState.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The recipient list: what the import read, in the order of the last sort. Row r of the grid
// shows the recipient at position r (1 and up); the grid only shows the list, the salutation,
// the preview, the send run and the send log read it here.
//
// A list of 64000 recipients stays small: titles, names and the values of further fields,
// which many rows repeat (a company, a town), are kept once each (and the grid shows those
// very texts, QString being shared), each row holding their numbers in that store; further
// fields are kept only for rows that have any.
class RecipientList
{
public:
    [[nodiscard]] int size() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] bool isEmpty() const { return m_rows.empty(); }
    // True for the rows 1 to size().
    [[nodiscard]] bool holds(qint64 row) const { return row >= 1 && row <= size(); }

    // The recipient at `row`; for a row the list does not hold (the heading row, the empty
    // rows of the grid), a recipient whose fields are all empty, numbered `row`.
    [[nodiscard]] Recipient at(int row) const;
    // The recipient at `row`, which the list must hold.
    [[nodiscard]] Recipient operator[](int row) const;
    // The salutation code the grid shows at `row`, which the list must hold.
    [[nodiscard]] const QString &codeAt(int row) const;

    // Adds a recipient after the last one and returns it as the list keeps it: numbered
    // size(), its title and names the list's shared copies.
    Recipient append(Recipient recipient);
    // Puts a recipient at `row`; rows up to it that the list did not hold become empty
    // recipients.
    void put(int row, Recipient recipient);
    void clear();
    void reserve(int rows) { m_rows.reserve(size_t(rows)); }

    // The further fields of the list (the columns of a list with headings that name no
    // built-in field), in the order of its columns. clear() empties them; a recipient put
    // with a field the list lacks adds it at the end.
    [[nodiscard]] const QStringList &fieldNames() const { return m_fieldNames; }
    void setFieldNames(const QStringList &names) { m_fieldNames = names; }
    // After a list was filled: gives back the look-up of shared texts that the filling
    // kept. Later additions share less.
    void squeeze();

    // Puts the recipients of rows lo to lo + order.size() - 1 into a new order: position p
    // of that range takes the recipient that stood at lo + order[p]. Each keeps the row it
    // now stands at.
    void reorder(int lo, const std::vector<int> &order);
    // What the last send run did with the recipient at `row` (which the list must hold), and
    // why its mail failed; a recipient keeps them through a sort, a new list starts without.
    [[nodiscard]] RowState stateAt(int row) const { return m_rows[size_t(row - 1)].state; }
    [[nodiscard]] const QString &stateReasonAt(int row) const { return m_texts[m_rows[size_t(row - 1)].reason]; }
    void setState(int row, RowState state, const QString &reason = QString());
    // Takes the recipients of `rows` (ascending, each one the list holds) out of the list;
    // the recipients after them move up and take the rows they then stand at.
    void removeRows(const std::vector<int> &rows);

private:
    struct Entry
    {
        QString email;
        QString displayName;
        quint32 title = 0;     // number in m_texts; 0 the empty text
        quint32 firstName = 0;
        quint32 lastName = 0;
        quint32 more = 0;      // number in m_more plus one; 0 none
        Sex sex = Sex::Unknown;
        Language codeLanguage = Language::German;
        RowState state = RowState::None;
        quint32 reason = 0; // number in m_texts
    };

    [[nodiscard]] quint32 shared(QString &text);
    [[nodiscard]] Entry entryOf(Recipient &recipient);
    [[nodiscard]] Recipient recipientOf(const Entry &entry, int row) const;

    std::vector<Entry> m_rows;
    std::vector<QString> m_texts{QString()};    // titles, names and field values, each once
    QHash<QString, quint32> m_textNumbers;      // their numbers, while the list is filled
    // The values of the further fields of the rows that have any, as numbers in m_texts in
    // the order of m_fieldNames (a row's list may be shorter).
    std::vector<std::vector<quint32>> m_more;
    QStringList m_fieldNames;
};
