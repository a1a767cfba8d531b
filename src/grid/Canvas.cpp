#include "grid/Canvas.h"

#include "grid/GridFonts.h"

#include <QPainter>

Canvas::Canvas(QPaintDevice *device) : m_device(device)
{
    GridFonts::install();
}

Canvas::Canvas(QPainter *painter) : m_device(painter->device()), m_painter(painter)
{
    GridFonts::install();
}

void Canvas::setPainter(QPainter *painter)
{
    m_painter = painter;
    m_painterFontStale = true;
}

void Canvas::setFont(const QFont &font)
{
    if (font == m_font && font.family() == m_font.family())
        return;
    m_font = font;
    m_metrics.reset();
    m_painterFontStale = true;
}

void Canvas::setFontName(const QString &name)
{
    if (m_font.family() == name)
        return;
    QFont font = m_font;
    font.setFamily(name);
    setFont(font);
}

void Canvas::setFontSize(int points)
{
    if (m_font.pointSize() == points)
        return;
    QFont font = m_font;
    font.setPointSize(points);
    setFont(font);
}

void Canvas::setFontPixelSize(int pixels)
{
    if (m_font.pixelSize() == pixels)
        return;
    QFont font = m_font;
    font.setPixelSize(pixels);
    setFont(font);
}

void Canvas::setFontBold(bool bold)
{
    if (m_font.bold() == bold)
        return;
    QFont font = m_font;
    font.setBold(bold);
    setFont(font);
}

const QFontMetrics &Canvas::metrics()
{
    if (!m_metrics)
        m_metrics.emplace(m_font, m_device);
    return *m_metrics;
}

int Canvas::textWidth(const QString &text)
{
    return metrics().horizontalAdvance(text);
}

int Canvas::textHeight(const QString &)
{
    const QFontMetrics &fm = metrics();
    return fm.ascent() + fm.descent();
}

void Canvas::fill(int left, int top, int right, int bottom, const QColor &color)
{
    if (m_painter && right > left && bottom > top)
        m_painter->fillRect(left, top, right - left, bottom - top, color);
}

void Canvas::moveTo(int x, int y)
{
    m_penX = x;
    m_penY = y;
}

void Canvas::lineTo(int x, int y)
{
    if (m_painter) {
        if (y == m_penY) {
            // Horizontal: the end point is left out.
            if (x > m_penX)
                fill(m_penX, y, x, y + 1, m_penColor);
            else if (x < m_penX)
                fill(x + 1, y, m_penX + 1, y + 1, m_penColor);
        } else if (x == m_penX) {
            if (y > m_penY)
                fill(x, m_penY, x + 1, y, m_penColor);
            else
                fill(x, y + 1, x + 1, m_penY + 1, m_penColor);
        } else {
            // Slanted lines are never drawn by the grid; drawn with the end point.
            m_painter->save();
            m_painter->setRenderHint(QPainter::Antialiasing, false);
            m_painter->setPen(QPen(m_penColor, 0));
            m_painter->drawLine(m_penX, m_penY, x, y);
            m_painter->restore();
        }
    }
    m_penX = x;
    m_penY = y;
}

void Canvas::frameRect(const GridRect &r)
{
    if (r.isEmpty())
        return;
    fill(r.left, r.top, r.right, r.top + 1, m_brushColor);
    fill(r.left, r.bottom - 1, r.right, r.bottom, m_brushColor);
    fill(r.left, r.top, r.left + 1, r.bottom, m_brushColor);
    fill(r.right - 1, r.top, r.right, r.bottom, m_brushColor);
}

void Canvas::rectangle(const GridRect &r)
{
    if (r.isEmpty())
        return;
    fill(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, m_brushColor);
    const QColor brush = m_brushColor;
    m_brushColor = m_penColor;
    frameRect(r);
    m_brushColor = brush;
}

void Canvas::drawText(int x, int y, const QString &text)
{
    if (m_painterFontStale) {
        m_painter->setFont(m_font);
        m_painterFontStale = false;
    }
    m_painter->setPen(m_fontColor);
    m_painter->drawText(x, y + metrics().ascent(), text);
}

void Canvas::textOut(int x, int y, const QString &text)
{
    if (!m_painter || text.isEmpty())
        return;
    drawText(x, y, text);
}

void Canvas::textRect(const GridRect &r, int x, int y, const QString &text)
{
    if (!m_painter || r.isEmpty())
        return;
    fill(r.left, r.top, r.right, r.bottom, m_brushColor);
    if (text.isEmpty())
        return;
    const bool clipped = m_painter->hasClipping();
    const QRegion oldClip = clipped ? m_painter->clipRegion() : QRegion();
    m_painter->setClipRect(r.left, r.top, r.width(), r.height(), clipped ? Qt::IntersectClip : Qt::ReplaceClip);
    drawText(x, y, text);
    if (clipped)
        m_painter->setClipRegion(oldClip);
    else
        m_painter->setClipping(false);
}
