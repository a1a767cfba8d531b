#include "grid/StringGrid.h"

#include "grid/Canvas.h"
#include "grid/GridFonts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {
// Half-width of the zone around a column border where a press starts resizing.
constexpr int SizingZone = 2;
}

StringGrid::StringGrid(QWidget *parent) : QAbstractScrollArea(parent)
{
    GridFonts::install();
    setColCount(5);
    setRowCount(5);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setScrollBars(ScrollBars::Both);
    verticalScrollBar()->setSingleStep(1);
}

StringGrid::~StringGrid() = default;

QString StringGrid::cell(int col, int row) const
{
    if (col < 0 || col >= colCount() || row < 0 || row >= m_rowCount)
        return {};
    return m_columns[size_t(col)].at(row);
}

void StringGrid::setCell(int col, int row, const QString &text)
{
    if (col < 0 || col >= colCount() || row < 0 || row >= m_rowCount)
        return;
    m_columns[size_t(col)][row] = text;
    invalidateCell(col, row);
}

void StringGrid::setColCount(int count)
{
    count = std::max(count, 1);
    if (count == colCount())
        return;
    m_columns.resize(size_t(count));
    for (auto &column : m_columns)
        column.resize(m_rowCount);
    m_widths.resize(size_t(count), m_defaultColWidth);
    if (m_current.x() >= count)
        setCurrentCell(count - 1, m_current.y());
    m_selection &= QRect(0, 0, count, m_rowCount);
    updateScrollBars();
    invalidateAll();
}

void StringGrid::setRowCount(int count)
{
    count = std::max(count, 1);
    if (count == m_rowCount)
        return;
    const int oldCount = m_rowCount;
    const int oldTop = topRow();
    m_rowCount = count;
    for (auto &column : m_columns)
        column.resize(count);
    if (m_current.y() >= count)
        setCurrentCell(m_current.x(), count - 1);
    m_selection &= QRect(0, 0, colCount(), count);
    // Rows added leave the scroll position valid: the bars are fitted before the grid or its
    // window is drawn next, or the position is set, once for all rows added until then (the
    // import adds 64000 rows one at a time). Rows removed may move the position at once.
    if (count > oldCount)
        deferScrollBars();
    else
        updateScrollBars();
    // Only the rows from the first added or removed one down can look different; the import
    // adds rows one at a time, mostly below what is on screen.
    const int firstChanged = std::min(oldCount, count);
    if (topRow() != oldTop || firstChanged <= topRow()) {
        invalidateAll();
        return;
    }
    const int top = cellRect(0, firstChanged).top - 1;
    invalidate(QRect(0, top, viewport()->width(), viewport()->height() - top));
}

int StringGrid::colWidth(int col) const
{
    if (col < 0 || col >= colCount())
        return 0;
    return m_widths[size_t(col)];
}

void StringGrid::setColWidth(int col, int width)
{
    if (col < 0 || col >= colCount())
        return;
    width = std::max(width, 0);
    if (m_widths[size_t(col)] == width)
        return;
    m_widths[size_t(col)] = width;
    updateScrollBars();
    invalidateAll();
}

void StringGrid::setColWidths(const QList<int> &widths)
{
    for (int c = 0; c < widths.size(); ++c)
        setColWidth(c, widths[c]);
}

void StringGrid::setDefaultColWidth(int width)
{
    m_defaultColWidth = std::max(width, 0);
}

int StringGrid::rowHeight(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return 0;
    return m_rowHeight;
}

void StringGrid::setDefaultRowHeight(int height)
{
    height = std::max(height, 1);
    if (height == m_rowHeight)
        return;
    m_rowHeight = height;
    updateScrollBars();
    invalidateAll();
}

int StringGrid::topRow() const
{
    return verticalScrollBar()->value() + 1;
}

void StringGrid::setTopRow(int row)
{
    fitScrollBars();
    verticalScrollBar()->setValue(std::clamp(row, 1, maxTopRow()) - 1);
}

int StringGrid::visibleRowCount() const
{
    const int count = (clientHeight() - m_rowHeight) / (m_rowHeight + 1);
    return std::clamp(count, 0, m_rowCount - 1);
}

int StringGrid::maxTopRow() const
{
    return std::max(1, m_rowCount - visibleRowCount());
}

int StringGrid::clientWidth() const
{
    return viewport()->width();
}

int StringGrid::clientHeight() const
{
    return viewport()->height();
}

void StringGrid::setScrollBars(ScrollBars bars)
{
    m_scrollBars = bars;
    const bool horizontal = bars == ScrollBars::Horizontal || bars == ScrollBars::Both;
    const bool vertical = bars == ScrollBars::Vertical || bars == ScrollBars::Both;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (!horizontal)
        horizontalScrollBar()->setValue(0);
    updateScrollBars();
}

void StringGrid::setFontPixelSize(int pixels)
{
    QFont f = font();
    f.setPixelSize(pixels);
    setFont(f);
}

void StringGrid::setGridLineColor(const QColor &color)
{
    m_lineColor = color;
    invalidateAll();
}

void StringGrid::setCurrentCell(int col, int row)
{
    setSelection(col, row, col, row);
}

void StringGrid::setSelection(int col1, int row1, int col2, int row2)
{
    const auto clampCol = [this](int c) { return std::clamp(c, 0, colCount() - 1); };
    const auto clampRow = [this](int r) { return std::clamp(r, std::min(1, m_rowCount - 1), m_rowCount - 1); };
    const QPoint anchor(clampCol(col1), clampRow(row1));
    const QPoint current(clampCol(col2), clampRow(row2));
    const QRect selection = QRect(anchor, current).normalized();
    if (anchor == m_anchor && current == m_current && selection == m_selection)
        return;
    invalidateSelection(m_selection);
    invalidateCell(m_current.x(), m_current.y());
    m_anchor = anchor;
    m_current = current;
    m_selection = selection;
    invalidateSelection(m_selection);
    invalidateCell(m_current.x(), m_current.y());
}

int StringGrid::colLeft(int col) const
{
    int x = 0;
    for (int c = 0; c < col && c < colCount(); ++c)
        x += m_widths[size_t(c)] + 1;
    return x;
}

int StringGrid::totalWidth() const
{
    return colLeft(colCount());
}

GridRect StringGrid::cellRect(int col, int row) const
{
    const int left = colLeft(col) - m_hOffset;
    const int top = row == 0 ? 0 : m_rowHeight + 1 + (row - topRow()) * (m_rowHeight + 1);
    return {left, top, left + colWidth(col), top + rowHeight(row)};
}

bool StringGrid::cellAt(QPoint pos, int *col, int *row) const
{
    int r = -1;
    if (pos.y() >= 0 && pos.y() < m_rowHeight) {
        r = 0;
    } else if (pos.y() > m_rowHeight) {
        const int offset = pos.y() - (m_rowHeight + 1);
        if (offset % (m_rowHeight + 1) == m_rowHeight)
            return false; // on a grid line
        r = topRow() + offset / (m_rowHeight + 1);
    }
    if (r < 0 || r >= m_rowCount)
        return false;
    int x = -m_hOffset;
    for (int c = 0; c < colCount(); ++c) {
        const int w = m_widths[size_t(c)];
        if (pos.x() >= x && pos.x() < x + w) {
            *col = c;
            *row = r;
            return true;
        }
        x += w + 1;
    }
    return false;
}

QRect StringGrid::cellArea(const QRect &cells) const
{
    if (cells.isEmpty())
        return {};
    const GridRect first = cellRect(cells.left(), cells.top());
    const GridRect last = cellRect(cells.right(), cells.bottom());
    // One pixel more on each side: drawings may reach onto the surrounding grid lines.
    return QRect(QPoint(first.left - 1, first.top - 1), QPoint(last.right, last.bottom));
}

void StringGrid::invalidate(const QRect &rect)
{
    const QRect visible = rect & viewport()->rect();
    if (visible.isEmpty())
        return;
    m_pending += visible;
    viewport()->update(visible);
}

void StringGrid::invalidateAll()
{
    invalidate(viewport()->rect());
}

void StringGrid::invalidateCell(int col, int row)
{
    if (row != 0 && (row < topRow() || cellRect(col, row).top >= clientHeight()))
        return; // scrolled away: nothing on screen to repaint
    invalidate(cellArea(QRect(col, row, 1, 1)));
}

void StringGrid::invalidateSelection(const QRect &cells)
{
    QRect rows = cells;
    rows.setTop(std::max(rows.top(), topRow()));
    invalidate(cellArea(rows));
}

void StringGrid::repaintGrid()
{
    fitScrollBars();
    m_pending = QRegion();
    if (viewport()->isVisible())
        viewport()->repaint();
}

void StringGrid::processPendingRepaints()
{
    fitScrollBars();
    if (m_pending.isEmpty())
        return;
    const QRegion region = m_pending;
    m_pending = QRegion();
    if (viewport()->isVisible())
        viewport()->repaint(region);
}

void StringGrid::DrawCell(Canvas &canvas, int ACol, int ARow, const GridRect &rect, DrawState)
{
    canvas.textOut(rect.left + 2, rect.top + 2, cell(ACol, ARow));
}

void StringGrid::paintEvent(QPaintEvent *event)
{
    m_pending = QRegion();
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const QPalette &pal = palette();
    painter.fillRect(dirty, pal.color(QPalette::Base));

    // The rows on screen: the heading, then the data rows from topRow() down.
    std::vector<int> rows;
    rows.push_back(0);
    const int height = clientHeight();
    for (int r = topRow(), y = m_rowHeight + 1; r < m_rowCount && y < height; ++r, y += m_rowHeight + 1)
        rows.push_back(r);
    const int rowsBottom = m_rowHeight + 1 + int(rows.size() - 1) * (m_rowHeight + 1);
    const int right = totalWidth() - m_hOffset;

    // Grid lines first; cells may draw onto them afterwards (the heading's 3D border).
    for (int i = 0, y = m_rowHeight; i < int(rows.size()); ++i, y += m_rowHeight + 1)
        painter.fillRect(-m_hOffset, y, right + m_hOffset, 1, m_lineColor);
    for (int c = 0, x = -m_hOffset; c < colCount(); ++c) {
        x += m_widths[size_t(c)];
        painter.fillRect(x, 0, 1, rowsBottom, m_lineColor);
        x += 1;
    }

    Canvas canvas(&painter);
    const QColor fixedColor = pal.color(QPalette::Button);
    const QColor selectedColor = pal.color(QPalette::Highlight);
    const QColor baseColor = pal.color(QPalette::Base);
    const bool focused = hasFocus();
    for (const int r : rows) {
        const int top = r == 0 ? 0 : m_rowHeight + 1 + (r - topRow()) * (m_rowHeight + 1);
        if (top - 1 > dirty.bottom() || top + m_rowHeight < dirty.top())
            continue;
        int x = -m_hOffset;
        for (int c = 0; c < colCount(); ++c) {
            const int w = m_widths[size_t(c)];
            const GridRect rect{x, top, x + w, top + m_rowHeight};
            x += w + 1;
            if (rect.left - 1 > dirty.right() || rect.right < dirty.left() || w == 0)
                continue;
            DrawState state;
            state.fixed = r == 0;
            state.selected = !state.fixed && m_selection.contains(c, r);
            state.focused = !state.fixed && focused && m_current == QPoint(c, r);
            const QColor background = state.fixed ? fixedColor
                                      : (state.selected && !state.focused) ? selectedColor
                                                                           : baseColor;
            painter.fillRect(rect.left, rect.top, w, m_rowHeight, background);
            canvas.setFont(font());
            canvas.setFontColor(state.selected && !state.focused ? pal.color(QPalette::HighlightedText)
                                                                 : pal.color(QPalette::Text));
            canvas.setBrushColor(background);
            canvas.setPenColor(Qt::black);
            DrawCell(canvas, c, r, rect, state);
        }
    }
}

void StringGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void StringGrid::scrollContentsBy(int, int)
{
    m_hOffset = horizontalScrollBar()->value();
    invalidateAll();
}

void StringGrid::deferScrollBars()
{
    if (m_scrollBarsStale)
        return;
    m_scrollBarsStale = true;
    QMetaObject::invokeMethod(this, &StringGrid::fitScrollBars, Qt::QueuedConnection);
}

void StringGrid::fitScrollBars()
{
    if (m_scrollBarsStale)
        updateScrollBars();
}

void StringGrid::fitScrollBarsWhenItShows()
{
    // The handle's length is the share of the rows on screen; once rows have grown by less
    // than a sixty-fourth since the last fit it moves by less than that share of itself (and
    // not at all once it is at its shortest).
    if (m_scrollBarsStale && m_rowCount - m_fittedRowCount >= std::max(1, m_fittedRowCount / 64))
        updateScrollBars();
}

void StringGrid::updateScrollBars()
{
    m_scrollBarsStale = false;
    m_fittedRowCount = m_rowCount;
    QScrollBar *vbar = verticalScrollBar();
    const int top = topRow();
    vbar->setRange(0, maxTopRow() - 1);
    vbar->setPageStep(std::max(1, visibleRowCount()));
    vbar->setValue(std::clamp(top, 1, maxTopRow()) - 1);

    QScrollBar *hbar = horizontalScrollBar();
    const bool horizontal = m_scrollBars == ScrollBars::Horizontal || m_scrollBars == ScrollBars::Both;
    hbar->setRange(0, horizontal ? std::max(0, totalWidth() - clientWidth()) : 0);
    hbar->setPageStep(std::max(1, clientWidth()));
    hbar->setSingleStep(m_defaultColWidth > 0 ? m_defaultColWidth : 20);
    m_hOffset = hbar->value();
}

void StringGrid::scrollToShow(int row)
{
    if (row < 1)
        return;
    if (row < topRow())
        setTopRow(row);
    else if (row >= topRow() + std::max(1, visibleRowCount()))
        setTopRow(row - std::max(1, visibleRowCount()) + 1);
}

int StringGrid::sizingColumnAt(QPoint pos) const
{
    if (!m_colSizing || pos.y() < 0 || pos.y() > m_rowHeight)
        return -1;
    int x = -m_hOffset;
    for (int c = 0; c < colCount(); ++c) {
        x += m_widths[size_t(c)];
        if (pos.x() >= x - SizingZone && pos.x() <= x + SizingZone)
            return c;
        x += 1;
    }
    return -1;
}

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const int sizing = sizingColumnAt(pos);
    if (sizing >= 0) {
        m_sizingCol = sizing;
        m_sizingStartX = pos.x();
        m_sizingStartWidth = colWidth(sizing);
        return;
    }
    int c = 0;
    int r = 0;
    if (cellAt(pos, &c, &r) && r >= 1) {
        if (event->modifiers() & Qt::ShiftModifier)
            setSelection(m_anchor.x(), m_anchor.y(), c, r);
        else
            setCurrentCell(c, r);
        m_selecting = true;
    }
}

void StringGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_sizingCol >= 0) {
        setColWidth(m_sizingCol, m_sizingStartWidth + pos.x() - m_sizingStartX);
        return;
    }
    if (m_selecting && (event->buttons() & Qt::LeftButton)) {
        // Dragging past the top or bottom edge scrolls one row at a time.
        if (pos.y() >= clientHeight() && topRow() < maxTopRow())
            setTopRow(topRow() + 1);
        else if (pos.y() <= m_rowHeight && topRow() > 1)
            setTopRow(topRow() - 1);
        int c = 0;
        int r = 0;
        const QPoint inside(std::clamp(pos.x(), 0, std::max(0, clientWidth() - 1)),
                            std::clamp(pos.y(), m_rowHeight + 1, std::max(m_rowHeight + 1, clientHeight() - 1)));
        if (cellAt(inside, &c, &r) && r >= 1)
            setSelection(m_anchor.x(), m_anchor.y(), c, r);
        return;
    }
    viewport()->setCursor(sizingColumnAt(pos) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void StringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_sizingCol = -1;
        m_selecting = false;
    }
    const QPoint pos = event->position().toPoint();
    emit mouseReleased(event->button(), event->modifiers(), pos.x(), pos.y());
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    int c = m_current.x();
    int r = m_current.y();
    const int page = std::max(1, visibleRowCount());
    switch (event->key()) {
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    case Qt::Key_Left: --c; break;
    case Qt::Key_Right: ++c; break;
    case Qt::Key_PageUp: r -= page; break;
    case Qt::Key_PageDown: r += page; break;
    case Qt::Key_Home: c = 0; break;
    case Qt::Key_End: c = colCount() - 1; break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    if (event->modifiers() & Qt::ShiftModifier)
        setSelection(m_anchor.x(), m_anchor.y(), c, r);
    else
        setCurrentCell(c, r);
    scrollToShow(m_current.y());
}

void StringGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    invalidateCell(m_current.x(), m_current.y());
}

void StringGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    invalidateCell(m_current.x(), m_current.y());
}

void StringGrid::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        invalidateAll();
}
