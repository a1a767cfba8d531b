#pragma once

#include <QString>

class QApplication;

// The program's visual styles are Qt style sheets carried as resources, one per style name:
// "Sapphire Kamri" is ":/styles/SapphireKamri.qss".
class VisualStyle
{
public:
    static inline const QString ProgramStyle = QStringLiteral("Sapphire Kamri");

    // Applies the named style to the whole application. When there is no such style, shows
    // an error dialog with a Close button ("Stil '<name>' nicht gefunden"), keeps the default
    // look and returns false.
    static bool apply(QApplication &app, const QString &name);

    // The resource that holds the named style.
    [[nodiscard]] static QString resourcePath(const QString &name);
    // The text of the dialog shown when the named style is missing.
    [[nodiscard]] static QString missingText(const QString &name);

    // Registers this library's resources (styles, flags, icon); a static library's resources
    // are only there once registered. Safe to call again.
    static void loadResources();
};
