#include "recipients/RecipientList.h"

Recipient RecipientList::at(int row) const
{
    if (!holds(row)) {
        Recipient empty;
        empty.row = row;
        return empty;
    }
    return m_rows[size_t(row - 1)];
}

void RecipientList::append(Recipient recipient)
{
    recipient.row = size() + 1;
    m_rows.push_back(std::move(recipient));
}

void RecipientList::reorder(int lo, const std::vector<int> &order)
{
    std::vector<Recipient> moved;
    moved.reserve(order.size());
    for (int from : order)
        moved.push_back(std::move(m_rows[size_t(lo - 1 + from)]));
    for (size_t p = 0; p < moved.size(); ++p) {
        Recipient &r = m_rows[size_t(lo - 1) + p];
        r = std::move(moved[p]);
        r.row = lo + static_cast<int>(p);
    }
}

void RecipientList::put(int row, Recipient recipient)
{
    while (size() < row)
        append(Recipient());
    recipient.row = row;
    m_rows[size_t(row - 1)] = std::move(recipient);
}
