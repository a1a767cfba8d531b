#include "grid/GridFonts.h"

#include <QFont>
#include <QFontDatabase>

#include <mutex>

void GridFonts::install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), systemSansFamily());
    });
}

QString GridFonts::systemSansFamily()
{
    const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // Some platforms answer with a generic alias only; fontconfig resolves "Sans Serif".
    if (family.isEmpty() || family == QLatin1String("MS Sans Serif"))
        return QStringLiteral("Sans Serif");
    return family;
}
