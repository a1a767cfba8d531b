#pragma once

#include "window/WindowOps.h"

#include <QtCore/qnamespace.h>

struct RecipientState;

// Sorting the recipient grid by a click on a column heading. A left-button release on the
// heading of columns 1 to 6 sorts the recipient rows by that column; a second release on
// the same heading reverses the order. Whole recipients (columns 1 to 6) move; the running
// numbers in column 0 stay where they are. The list is sorted; the grid shows the rows that
// moved.
//
// The pixel arithmetic takes grid lines as 1 pixel, row 0 as the only fixed row and column
// 0 at the left edge of the client area. When the list is scrolled, GibZeile walks the rows
// actually shown (from TopRow down): the k-th shown row is row k + TopRow - 1, and that
// row's text and height are the ones tested.
class HeadingSort
{
public:
    // `window` and `state` are not owned and must outlive this object.
    HeadingSort(WindowOps &window, RecipientState &state);

    // Mouse-up handler of the grid: sorts when a left-button release hits the sensitive
    // part of a heading of columns 1 and up, and updates LastSortCol and SortDescending.
    void MausLos(MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // Whether MausLos would sort on that release (the window says why it waits during a run).
    [[nodiscard]] bool wouldSort(MouseButton Button, int X, int Y) const;

    // The column whose heading lies under (X, Y), or 0 for none. Only the pixels from the
    // 6th to the 4th-last of a column count; column 0 is never reported.
    [[nodiscard]] int GibSpalte(int X, int Y) const;
    // The data row under (X, Y), or 0 for none (the heading, a grid line, the first pixel
    // line of a row, or a row at or after the first one without text in column 1).
    [[nodiscard]] int GibZeile(int X, int Y) const;

    // Sorts rows lo .. hi by the text of column ACol in the direction SortDescending, with
    // a Shell sort with halving gaps (not stable). Rows the list does not hold take no
    // part. The list is put in its new order at once and the grid shows the rows that moved,
    // each cell once; the result is the same as exchanging the rows step by step.
    void SortRows(int lo, int hi, int ACol);
    // True when row ARow1 must come after row ARow2 in the current direction: the texts of
    // column ACol, ASCII letters upper-cased, compared by UTF-16 code units.
    [[nodiscard]] bool RowsOutOfOrder(int ARow1, int ARow2, int ACol) const;
    // Exchanges the recipients of two rows of the list; the grid shows both.
    void SwapRows(int ARow1, int ARow2);

private:
    WindowOps &m_window;
    RecipientState &m_state;
};
