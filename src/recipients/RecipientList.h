#pragma once

#include "recipients/RecipientRow.h"

#include <vector>

// The recipient list: what the import read, in the order of the last sort. Row r of the grid
// shows the recipient at position r (1 and up); the grid only shows the list, the salutation,
// the preview, the send run and the send log read it here.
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
    [[nodiscard]] const Recipient &operator[](int row) const { return m_rows[size_t(row - 1)]; }
    [[nodiscard]] Recipient &operator[](int row) { return m_rows[size_t(row - 1)]; }

    // Adds a recipient after the last one; its row becomes size().
    void append(Recipient recipient);
    // Puts a recipient at `row`; rows up to it that the list did not hold become empty
    // recipients.
    void put(int row, Recipient recipient);
    void reserve(int count) { m_rows.reserve(size_t(count)); }
    void clear() { m_rows.clear(); }

    // Puts the recipients of rows lo to lo + order.size() - 1 into a new order: position p
    // of that range takes the recipient that stood at lo + order[p]. Each keeps the row it
    // now stands at.
    void reorder(int lo, const std::vector<int> &order);

private:
    std::vector<Recipient> m_rows;
};
