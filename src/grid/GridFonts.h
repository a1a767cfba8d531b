#pragma once

#include <QString>

// Font family substitutions shared by everything that measures or draws text in the grid.
// Text widths decide where cell texts are cut with ".." and how wide columns become, so
// "Arial", "Times New Roman", "Courier New" and "MS Sans Serif" must resolve to the same
// faces on every machine: the metric-compatible Liberation fonts, and the system's sans
// font for "MS Sans Serif". Where the named family is installed (Windows), Qt uses it and
// the substitution is never consulted.
class GridFonts
{
public:
    // Registers the substitutions once per process; later calls do nothing. Needs a
    // QGuiApplication.
    static void install();

    // The family that "MS Sans Serif" stands for on this machine.
    [[nodiscard]] static QString systemSansFamily();
};
