#pragma once

#include "app/WindowOps.h"

#include <QObject>
#include <QString>
#include <vector>

class QTableWidget;
class QWidget;

// The recipient grid `Adressen` as the window operations see it: text cells by column and
// row (row 0 the headings), the highlighted row, the top data row, per-column styles, and
// the mouse button released over it.
class RecipientGrid : public QObject
{
    Q_OBJECT
public:
    RecipientGrid(int columns, int rows, QWidget *parent);

    [[nodiscard]] QWidget *widget() const;

    [[nodiscard]] QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    [[nodiscard]] int rowCount() const;
    void setRowCount(int rows);
    [[nodiscard]] int colCount() const;
    [[nodiscard]] int colWidth(int col) const;
    void setColWidth(int col, int width);
    [[nodiscard]] int rowHeight(int row) const;
    [[nodiscard]] int selectedRow() const { return m_selectedRow; }
    void setSelectedRow(int row);
    [[nodiscard]] int topRow() const;
    void setTopRow(int row);
    [[nodiscard]] int fontStyle(int col) const;
    void setFontStyle(int col, int style);
    [[nodiscard]] int justStyle(int col) const;
    void setJustStyle(int col, int style);

signals:
    // In the grid's client pixels.
    void mouseUp(MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColumnLook(int col);

    QTableWidget *m_table;
    int m_selectedRow = -1;
    std::vector<int> m_fontStyles;
    std::vector<int> m_justStyles;
};
