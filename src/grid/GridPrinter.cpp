#include "grid/GridPrinter.h"

#include <QPageLayout>
#include <QPrinter>

GridPrinter::GridPrinter(QPrinter &printer) : m_printer(printer), m_canvas(static_cast<QPaintDevice *>(&printer))
{}

GridPrinter::~GridPrinter()
{
    if (m_painter.isActive())
        endDoc();
}

int GridPrinter::pageWidth() const
{
    return m_printer.width();
}

int GridPrinter::pageHeight() const
{
    return m_printer.height();
}

bool GridPrinter::isLandscape() const
{
    return m_printer.pageLayout().orientation() == QPageLayout::Landscape;
}

void GridPrinter::setTitle(const QString &title)
{
    m_printer.setDocName(title);
}

bool GridPrinter::beginDoc()
{
    if (m_painter.isActive())
        return true;
    if (!m_painter.begin(&m_printer))
        return false;
    m_canvas.setPainter(&m_painter);
    return true;
}

void GridPrinter::newPage()
{
    if (m_painter.isActive())
        m_printer.newPage();
}

void GridPrinter::endDoc()
{
    m_canvas.setPainter(nullptr);
    if (m_painter.isActive())
        m_painter.end();
}
