#pragma once

#include <QFont>
#include <QString>

// The window's design names Windows fonts. Liberation's metric-compatible fonts stand in for
// them, so text widths (and with them cutting and column fitting) are the same everywhere.
class FontSubstitutions
{
public:
    // Registers the substitutes with QFont, once per process. Safe to call again.
    static void install();

    // The font of a control: `family` (empty: Arial) at `pixelSize`, or the window's default
    // font when `pixelSize` is 0.
    [[nodiscard]] static QFont controlFont(const QString &family, int pixelSize, bool bold);
    // "MS Sans Serif", 11 px, mapped to the system's sans font.
    [[nodiscard]] static QFont windowDefaultFont();
};
