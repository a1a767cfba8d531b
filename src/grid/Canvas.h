#pragma once

#include "grid/GridRect.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <optional>

class QPainter;
class QPaintDevice;

// The drawing surface the grid draws on, the same for the screen and the printer: a font
// (name, size, bold, colour), a brush and a pen colour, text measuring, lines, frames,
// rectangles and text output, all in device pixels with exclusive right/bottom edges.
//
// A canvas measures on its paint device at any time; it draws only while it has a painter
// (set with setPainter). Everything is drawn aliased, pixel for pixel: a line excludes its
// end point, a frame is one pixel wide inside its rectangle.
class Canvas
{
public:
    // A canvas that measures on `device` (not owned); drawing needs setPainter.
    explicit Canvas(QPaintDevice *device);
    // A canvas that draws with `painter` (not owned) and measures on its device.
    explicit Canvas(QPainter *painter);

    // Starts or stops drawing with `painter` (not owned, may be null). The painter must
    // paint on the canvas's device.
    void setPainter(QPainter *painter);
    [[nodiscard]] QPainter *painter() const { return m_painter; }

    [[nodiscard]] QString fontName() const { return m_font.family(); }
    void setFontName(const QString &name);
    // Size in points; -1 when the font was given in pixels.
    [[nodiscard]] int fontSize() const { return m_font.pointSize(); }
    void setFontSize(int points);
    // Size in device pixels; -1 when the font was given in points.
    [[nodiscard]] int fontPixelSize() const { return m_font.pixelSize(); }
    void setFontPixelSize(int pixels);
    [[nodiscard]] bool fontBold() const { return m_font.bold(); }
    void setFontBold(bool bold);
    [[nodiscard]] QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color) { m_fontColor = color; }
    [[nodiscard]] const QFont &font() const { return m_font; }
    void setFont(const QFont &font);

    [[nodiscard]] QColor brushColor() const { return m_brushColor; }
    void setBrushColor(const QColor &color) { m_brushColor = color; }
    [[nodiscard]] QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color) { m_penColor = color; }

    // Advance width of the text in the current font, in device pixels.
    [[nodiscard]] int textWidth(const QString &text);
    // Height of a line of text in the current font (ascent + descent), in device pixels.
    [[nodiscard]] int textHeight(const QString &text);

    void moveTo(int x, int y);
    // Draws from the current position to (x, y) without the end point, in the pen colour,
    // and makes (x, y) the current position.
    void lineTo(int x, int y);
    // A 1-pixel outline just inside the rectangle, in the brush colour.
    void frameRect(const GridRect &rect);
    // A 1-pixel outline in the pen colour, filled inside with the brush colour.
    void rectangle(const GridRect &rect);
    // Writes the text with the top of its line at y, in the font colour, background untouched.
    void textOut(int x, int y, const QString &text);
    // Fills the rectangle with the brush colour, then writes the text at (x, y) clipped to it.
    void textRect(const GridRect &rect, int x, int y, const QString &text);

private:
    const QFontMetrics &metrics();
    void fill(int left, int top, int right, int bottom, const QColor &color);
    void drawText(int x, int y, const QString &text);

    QPaintDevice *m_device;
    QPainter *m_painter = nullptr;
    QFont m_font;
    std::optional<QFontMetrics> m_metrics; // for m_font on m_device; dropped on every change
    bool m_painterFontStale = true;
    QColor m_fontColor = Qt::black;
    QColor m_brushColor = Qt::white;
    QColor m_penColor = Qt::black;
    int m_penX = 0;
    int m_penY = 0;
};
