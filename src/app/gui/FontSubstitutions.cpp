#include "app/gui/FontSubstitutions.h"

#include "app/MainFormDesign.h"

#include <QFontDatabase>

void FontSubstitutions::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    // A bitmap font of old Windows; the system's sans font is what users expect in its place.
    const QString systemSans = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QFont::insertSubstitution(DefaultFontFamily, systemSans.isEmpty() ? QStringLiteral("Liberation Sans") : systemSans);
}

QFont FontSubstitutions::controlFont(const QString &family, int pixelSize, bool bold)
{
    if (pixelSize <= 0)
        return windowDefaultFont();
    QFont font(family.isEmpty() ? QStringLiteral("Arial") : family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont FontSubstitutions::windowDefaultFont()
{
    QFont font(DefaultFontFamily);
    font.setPixelSize(DefaultFontPx);
    return font;
}
