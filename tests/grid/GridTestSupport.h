#pragma once

#include "GuiTestApp.h"
#include "grid/TStringGridPlus.h"

#include <QImage>
#include <memory>

// A grid set up like the main window's recipient grid: 7 columns, widths 31, 27, 27, 80,
// 95, 159, 148, 11-pixel text, the seven headings, text colours and alignment of columns
// 4 to 6, vertical scroll bar only.
inline std::unique_ptr<TStringGridPlus> makeRecipientGrid(int rows = 40)
{
    guiTestApp();
    auto grid = std::make_unique<TStringGridPlus>();
    grid->setColCount(7);
    grid->setRowCount(rows);
    grid->setColWidths({31, 27, 27, 80, 95, 159, 148});
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    grid->setFont(font);
    grid->setScrollBars(StringGrid::ScrollBars::Vertical);
    const int fontStyles[] = {0, 1, 2};
    for (int c = 4; c <= 6; ++c) {
        grid->FontStyles[c] = quint8(fontStyles[c - 4]);
        grid->JustStyles[c] = 0;
    }
    grid->SetHeadLine({"Nr.", "Anr.", "Titel", "Vorname", "Name", "E-Mail", "Anzeigename"});
    grid->resize(577, 320);
    grid->show(); // lays out the viewport; offscreen, nothing appears
    QApplication::processEvents();
    return grid;
}

// The client area as it is painted now.
inline QImage renderClient(StringGrid &grid)
{
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    grid.viewport()->render(&image);
    return image;
}
