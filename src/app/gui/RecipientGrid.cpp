#include "app/gui/RecipientGrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>

// Stand-in until the string grid control is available: a table whose header row is row 0.

namespace {

const QColor FontColors[] = {QColor(0x00, 0x00, 0x00), QColor(0x80, 0x00, 0x00), QColor(0x00, 0x00, 0x80)};

Qt::Alignment alignmentOf(int justStyle)
{
    switch (justStyle) {
    case 1: return Qt::AlignHCenter | Qt::AlignVCenter;
    case 2: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

MouseButton buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Left;
    }
}

} // namespace

RecipientGrid::RecipientGrid(int columns, int rows, QWidget *parent)
    : QObject(parent), m_table(new QTableWidget(std::max(rows - 1, 0), columns, parent)),
      m_fontStyles{0, 0, 0, 0, 1, 1, 1}, m_justStyles{2, 0, 0, 0, 2, 2, 2}
{
    m_fontStyles.resize(columns, 2);
    m_justStyles.resize(columns, 2);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->verticalHeader()->setDefaultSectionSize(18);
    for (int c = 0; c < columns; ++c)
        m_table->setHorizontalHeaderItem(c, new QTableWidgetItem());
    m_table->viewport()->installEventFilter(this);
}

QWidget *RecipientGrid::widget() const { return m_table; }

QString RecipientGrid::cell(int col, int row) const
{
    if (col < 0 || col >= colCount() || row < 0 || row >= rowCount())
        return {};
    const QTableWidgetItem *item = row == 0 ? m_table->horizontalHeaderItem(col) : m_table->item(row - 1, col);
    return item ? item->text() : QString();
}

void RecipientGrid::setCell(int col, int row, const QString &text)
{
    if (col < 0 || col >= colCount() || row < 0 || row >= rowCount())
        return;
    if (row == 0) {
        m_table->horizontalHeaderItem(col)->setText(text);
        return;
    }
    QTableWidgetItem *item = m_table->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem();
        item->setForeground(FontColors[std::clamp(m_fontStyles[col], 0, 2)]);
        item->setTextAlignment(alignmentOf(m_justStyles[col]));
        m_table->setItem(row - 1, col, item);
    }
    item->setText(text);
}

int RecipientGrid::rowCount() const { return m_table->rowCount() + 1; }

void RecipientGrid::setRowCount(int rows)
{
    m_table->setRowCount(std::max(rows, 1) - 1);
}

int RecipientGrid::colCount() const { return m_table->columnCount(); }
int RecipientGrid::colWidth(int col) const { return col >= 0 && col < colCount() ? m_table->columnWidth(col) : 0; }
void RecipientGrid::setColWidth(int col, int width)
{
    if (col >= 0 && col < colCount())
        m_table->setColumnWidth(col, width);
}

int RecipientGrid::rowHeight(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    return row == 0 ? m_table->horizontalHeader()->height() : m_table->rowHeight(row - 1);
}

void RecipientGrid::setSelectedRow(int row)
{
    if (row == m_selectedRow)
        return;
    m_selectedRow = row;
    if (row >= 1 && row < rowCount())
        m_table->selectRow(row - 1);
    else
        m_table->clearSelection();
    m_table->repaint();
}

int RecipientGrid::topRow() const
{
    const int first = m_table->rowAt(0);
    return first < 0 ? 1 : first + 1;
}

void RecipientGrid::setTopRow(int row)
{
    if (row >= 1 && row < rowCount())
        m_table->scrollToItem(m_table->item(row - 1, 0), QAbstractItemView::PositionAtTop);
}

int RecipientGrid::fontStyle(int col) const { return col >= 0 && col < colCount() ? m_fontStyles[col] : 0; }
int RecipientGrid::justStyle(int col) const { return col >= 0 && col < colCount() ? m_justStyles[col] : 0; }

void RecipientGrid::setFontStyle(int col, int style)
{
    if (col < 0 || col >= colCount())
        return;
    m_fontStyles[col] = style;
    applyColumnLook(col);
}

void RecipientGrid::setJustStyle(int col, int style)
{
    if (col < 0 || col >= colCount())
        return;
    m_justStyles[col] = style;
    applyColumnLook(col);
}

void RecipientGrid::applyColumnLook(int col)
{
    for (int r = 0; r < m_table->rowCount(); ++r) {
        if (QTableWidgetItem *item = m_table->item(r, col)) {
            item->setForeground(FontColors[std::clamp(m_fontStyles[col], 0, 2)]);
            item->setTextAlignment(alignmentOf(m_justStyles[col]));
        }
    }
}

bool RecipientGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint p = m_table->viewport()->mapTo(m_table, mouse->position().toPoint());
        emit mouseUp(buttonOf(mouse->button()), mouse->modifiers(), p.x(), p.y());
    }
    return QObject::eventFilter(watched, event);
}
