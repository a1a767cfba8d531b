#pragma once

#include "grid/GridRect.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>

#include <vector>

class Canvas;

// A grid of text cells addressed by column and row, with one fixed heading row (row 0)
// drawn at the top of the client area and no fixed column: column 0 starts at the left
// edge of the client area. Cells are separated by 1-pixel grid lines that lie outside
// the cell rectangles, so column c starts at the sum of (width + 1) of the columns before
// it and data row topRow() starts at rowHeight(0) + 1.
//
// Cells are kept as one QString list per column, and painting visits only the rows on
// screen, so a grid of 64001 rows paints as fast as one of 20. Each cell is drawn by the
// virtual DrawCell after the grid has filled its rectangle with the default background;
// subclasses draw their own cells there.
//
// The mouse selects a range of data cells and drags column borders in the heading row.
// Cells cannot be edited. Every mouse-button release is reported by mouseReleased in
// client (viewport) pixels.
class StringGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class ScrollBars { None, Horizontal, Vertical, Both };

    // What DrawCell is told about a cell.
    struct DrawState
    {
        bool selected = false; // inside the selected range
        bool focused = false;  // the current cell, while the grid has the keyboard focus
        bool fixed = false;    // a heading cell
    };

    explicit StringGrid(QWidget *parent = nullptr);
    ~StringGrid() override;

    // Text of a cell; an empty text outside the grid. Writing repaints the cell when it is
    // on screen; writes outside the grid are ignored.
    [[nodiscard]] QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);

    [[nodiscard]] int colCount() const { return int(m_columns.size()); }
    void setColCount(int count);
    [[nodiscard]] int rowCount() const { return m_rowCount; }
    // At least 1 (the heading row). New cells are empty; cells cut off are dropped.
    void setRowCount(int count);
    [[nodiscard]] int fixedRows() const { return 1; }

    // Width of a column in pixels, 0 outside the grid; negative widths count as 0.
    [[nodiscard]] int colWidth(int col) const;
    void setColWidth(int col, int width);
    // Sets the widths of the first widths.size() columns.
    void setColWidths(const QList<int> &widths);
    // Width given to columns added later.
    [[nodiscard]] int defaultColWidth() const { return m_defaultColWidth; }
    void setDefaultColWidth(int width);
    // All rows share one height.
    [[nodiscard]] int rowHeight(int row) const;
    [[nodiscard]] int defaultRowHeight() const { return m_rowHeight; }
    void setDefaultRowHeight(int height);

    // The first data row shown under the heading, 1 .. the last row that still fills the
    // client area; values outside are clamped.
    [[nodiscard]] int topRow() const;
    void setTopRow(int row);
    // Data rows that fit completely under the heading.
    [[nodiscard]] int visibleRowCount() const;

    [[nodiscard]] int clientWidth() const;
    [[nodiscard]] int clientHeight() const;

    [[nodiscard]] ScrollBars scrollBars() const { return m_scrollBars; }
    void setScrollBars(ScrollBars bars);

    // Convenience for the font of the cells: size in pixels, family kept.
    void setFontPixelSize(int pixels);

    // Colour of the 1-pixel grid lines.
    [[nodiscard]] QColor gridLineColor() const { return m_lineColor; }
    void setGridLineColor(const QColor &color);

    // The user may drag the column borders in the heading row (on by default).
    [[nodiscard]] bool colSizing() const { return m_colSizing; }
    void setColSizing(bool on) { m_colSizing = on; }

    // Current cell and the selected range (cell coordinates, inclusive; x = column, y = row).
    [[nodiscard]] int col() const { return m_current.x(); }
    [[nodiscard]] int row() const { return m_current.y(); }
    [[nodiscard]] QRect selection() const { return m_selection; }
    // Makes (col, row) the current cell and the whole selection; rows below 1 become 1.
    void setCurrentCell(int col, int row);
    // Selects the range between two cells, the second becoming the current cell.
    void setSelection(int col1, int row1, int col2, int row2);

    // Rectangle of a cell in client pixels at the present scroll position (may lie
    // outside the client area for rows that are scrolled away).
    [[nodiscard]] GridRect cellRect(int col, int row) const;
    // The cell under a client point; false on grid lines and outside the cells.
    bool cellAt(QPoint pos, int *col, int *row) const;

    // Fits the scroll bars to rows added since they were last fitted. Adding rows defers
    // that to the event loop or to the next repaint, of the grid or of its window (whoever
    // repaints the window without the event loop calls this first).
    void fitScrollBars();
    // The same only when the bars would look different: for a window that redraws itself
    // every few rows added (the event loop fits them exactly later).
    void fitScrollBarsWhenItShows();

    // Repaints the whole grid at once, before returning.
    void repaintGrid();
    // Paints what earlier writes have invalidated, before returning.
    void processPendingRepaints();

    // Draws one cell. The default draws the text at (left + 2, top + 2) over the background
    // the grid has already filled. `canvas` has the grid's font when this is called.
    virtual void DrawCell(Canvas &canvas, int ACol, int ARow, const GridRect &rect, DrawState state);

signals:
    // A mouse button was released over the grid: button, modifier keys, client position.
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

    // Marks a region of the client area for the next paint.
    void invalidate(const QRect &rect);
    void invalidateAll();

private:
    [[nodiscard]] int colLeft(int col) const; // without horizontal scrolling
    [[nodiscard]] int totalWidth() const;
    [[nodiscard]] int maxTopRow() const;
    [[nodiscard]] int sizingColumnAt(QPoint pos) const;
    void updateScrollBars();
    void deferScrollBars();
    void scrollToShow(int row);
    void invalidateCell(int col, int row);
    void invalidateSelection(const QRect &cells);
    [[nodiscard]] QRect cellArea(const QRect &cells) const;

    std::vector<QList<QString>> m_columns;
    std::vector<int> m_widths;
    int m_rowCount = 5;
    int m_defaultColWidth = 64;
    int m_rowHeight = 24;
    int m_hOffset = 0;
    ScrollBars m_scrollBars = ScrollBars::Both;
    QColor m_lineColor{0xC0, 0xC0, 0xC0};
    bool m_colSizing = true;

    QPoint m_current{0, 1};
    QPoint m_anchor{0, 1};
    QRect m_selection{0, 1, 1, 1};
    bool m_selecting = false;
    int m_sizingCol = -1;
    int m_sizingStartX = 0;
    int m_sizingStartWidth = 0;

    QRegion m_pending; // invalidated since the last paint
    bool m_scrollBarsStale = false; // rows were added since the bars were fitted
    int m_fittedRowCount = 0;       // the row count the bars were last fitted to
};
