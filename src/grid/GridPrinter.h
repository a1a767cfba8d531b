#pragma once

#include "grid/Canvas.h"

#include <QPainter>
#include <QString>

class QPrinter;

// The printer as the grid's report sees it: page size in device pixels, orientation, a
// document title, begin/new page/end, and a canvas. Measuring works before the document
// is begun (the report computes its layout first); drawing only between beginDoc and
// endDoc.
class GridPrinter
{
public:
    // `printer` is not owned and must outlive this object.
    explicit GridPrinter(QPrinter &printer);
    ~GridPrinter();
    GridPrinter(const GridPrinter &) = delete;
    GridPrinter &operator=(const GridPrinter &) = delete;

    // Printable area of a page in device pixels.
    [[nodiscard]] int pageWidth() const;
    [[nodiscard]] int pageHeight() const;
    [[nodiscard]] bool isLandscape() const;

    void setTitle(const QString &title);
    // Starts the document (the first page); false when the printer cannot be opened.
    bool beginDoc();
    void newPage();
    void endDoc();
    [[nodiscard]] bool printing() const { return m_painter.isActive(); }

    [[nodiscard]] Canvas &canvas() { return m_canvas; }

private:
    QPrinter &m_printer;
    QPainter m_painter;
    Canvas m_canvas;
};
