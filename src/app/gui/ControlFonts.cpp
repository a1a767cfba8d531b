#include "app/gui/ControlFonts.h"

#include "window/MainFormDesign.h"

QFont ControlFonts::controlFont(const QString &family, int pixelSize, bool bold)
{
    if (pixelSize <= 0)
        return windowDefaultFont();
    QFont font(family.isEmpty() ? QStringLiteral("Arial") : family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont ControlFonts::windowDefaultFont()
{
    QFont font(DefaultFontFamily);
    font.setPixelSize(DefaultFontPx);
    return font;
}
