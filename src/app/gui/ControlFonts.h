#pragma once

#include <QFont>
#include <QString>

// The fonts of the window's design. The family substitutions (Liberation for the Windows
// fonts, the system's sans font for "MS Sans Serif") are GridFonts'.
class ControlFonts
{
public:
    // `family` (empty: Arial) at `pixelSize`; the window's default font when `pixelSize` is 0.
    [[nodiscard]] static QFont controlFont(const QString &family, int pixelSize, bool bold);
    // "MS Sans Serif", 11 px.
    [[nodiscard]] static QFont windowDefaultFont();
};
