#include "recipients/HeadingSort.h"

#include "recipients/AsciiCase.h"
#include "recipients/RecipientGrid.h"
#include "recipients/RecipientState.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

// Columns that move with a recipient; column 0 (the running number) stays.
constexpr int FirstMovingCol = 1;

// The Shell sort with halving gaps over positions 0 .. n - 1. `outOfOrder(a, b)` says
// whether the item at position a must come after the one at b; `swap` exchanges them.
template <typename OutOfOrder, typename Swap>
void shellSort(int n, OutOfOrder outOfOrder, Swap swap)
{
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < n; ++i) {
            for (int j = i - gap; j >= 0 && outOfOrder(j, j + gap); j -= gap)
                swap(j, j + gap);
        }
    }
}

bool outOfOrder(int order, bool descending)
{
    return descending ? order < 0 : order > 0;
}

} // namespace

HeadingSort::HeadingSort(WindowOps &window, RecipientState &state) : m_window(window), m_state(state) {}

bool HeadingSort::wouldSort(MouseButton Button, int X, int Y) const
{
    return Button == MouseButton::Left && GibZeile(X, Y) == 0 && GibSpalte(X, Y) != 0;
}

void HeadingSort::MausLos(MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    if (!wouldSort(Button, X, Y))
        return;
    const int c = GibSpalte(X, Y);
    SortState &sort = m_state.sort;
    if (c != sort.LastSortCol)
        sort.SortDescending = false;
    else
        sort.SortDescending = !sort.SortDescending;
    SortRows(1, m_state.RecipientCount, c);
    sort.LastSortCol = c;
}

int HeadingSort::GibSpalte(int X, int Y) const
{
    if (Y > m_window.rowHeight(0))
        return 0;
    int start = m_window.colWidth(0) + 1;
    for (int c = 1; c < m_window.colCount(); ++c) {
        const int w = m_window.colWidth(c);
        if (start + 5 <= X && X <= start + w - 4)
            return c;
        start += w + 1;
    }
    return 0;
}

int HeadingSort::GibZeile(int, int Y) const
{
    if (Y < m_window.rowHeight(0))
        return 0;
    const int rows = m_window.rowCount();
    const int top = m_window.topRow();
    int start = m_window.rowHeight(0) + 1;
    for (int k = 1; k < rows; ++k) {
        const int row = k + top - 1;
        if (row >= rows || start >= Y)
            return 0; // past the last row, or past Y: no later row can hold it
        // A row without a salutation code (or without a recipient) ends the walk.
        if (!m_state.list.holds(row) || m_state.list.codeAt(row).isEmpty())
            return 0;
        const int height = m_window.rowHeight(row);
        if (start < Y && Y < start + height)
            return row;
        start += height + 1;
    }
    return 0;
}

bool HeadingSort::RowsOutOfOrder(int ARow1, int ARow2, int ACol) const
{
    const QString a = AsciiUpper(columnText(m_state.list.at(ARow1), ACol));
    const QString b = AsciiUpper(columnText(m_state.list.at(ARow2), ACol));
    return outOfOrder(QStringView(a).compare(QStringView(b), Qt::CaseSensitive), m_state.sort.SortDescending);
}

void HeadingSort::SwapRows(int ARow1, int ARow2)
{
    if (!m_state.list.holds(ARow1) || !m_state.list.holds(ARow2) || ARow1 == ARow2)
        return;
    const int lo = std::min(ARow1, ARow2);
    std::vector<int> order(static_cast<size_t>(std::abs(ARow2 - ARow1) + 1));
    std::iota(order.begin(), order.end(), 0);
    std::swap(order.front(), order.back());
    m_state.list.reorder(lo, order);
    for (int row : {ARow1, ARow2})
        showRecipient(m_window, m_state.list[row], m_state.list.fieldNames(), FirstMovingCol);
}

void HeadingSort::SortRows(int lo, int hi, int ACol)
{
    // Only the rows of the list move; the grid's empty rows take no part.
    const RecipientList &list = m_state.list;
    lo = std::max(lo, 1);
    hi = std::min(hi, list.size());
    const int n = hi - lo + 1;
    if (n < 2)
        return;

    // Each row's sort text, reduced to its rank among all of them: the sort then compares
    // integers and takes exactly the same steps as comparing the texts.
    std::vector<QString> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        keys[size_t(i)] = AsciiUpper(columnText(list[lo + i], ACol));
    std::vector<int> byText(static_cast<size_t>(n));
    std::iota(byText.begin(), byText.end(), 0);
    std::sort(byText.begin(), byText.end(),
              [&keys](int a, int b) { return QStringView(keys[size_t(a)]).compare(keys[size_t(b)]) < 0; });
    std::vector<int> rank(static_cast<size_t>(n));
    for (int i = 0, r = 0; i < n; ++i) {
        if (i > 0 && keys[size_t(byText[size_t(i)])] != keys[size_t(byText[size_t(i - 1)])])
            ++r;
        rank[size_t(byText[size_t(i)])] = r;
    }

    // At position p stands the recipient from row offset perm[p], whose text has rank at[p].
    std::vector<int> perm(static_cast<size_t>(n));
    std::iota(perm.begin(), perm.end(), 0);
    std::vector<int> at = rank;
    const bool descending = m_state.sort.SortDescending;
    shellSort(
        n,
        [&at, descending](int a, int b) {
            const int ra = at[size_t(a)];
            const int rb = at[size_t(b)];
            return outOfOrder(ra < rb ? -1 : ra > rb ? 1 : 0, descending);
        },
        [&](int a, int b) {
            std::swap(perm[size_t(a)], perm[size_t(b)]);
            std::swap(at[size_t(a)], at[size_t(b)]);
        });

    // The list takes the new order; the grid shows the rows that moved (column 0 stays).
    m_state.list.reorder(lo, perm);
    for (int p = 0; p < n; ++p) {
        if (perm[size_t(p)] != p)
            showRecipient(m_window, list[lo + p], list.fieldNames(), FirstMovingCol);
    }
}
