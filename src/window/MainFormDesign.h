#pragma once

#include "window/WindowOps.h"

#include <optional>
#include <QString>
#include <QStringList>
#include <span>

// The design state of every control of the four windows: kind, parent, geometry, font,
// initial text, items and enabled state. The Qt windows are built from this table and the
// headless window starts from it, so both begin in the same state.
enum class ControlKind {
    Window, Panel, Button, Label, Edit, PasswordEdit, Memo, CheckBox, RadioGroup, ComboBox,
    ProgressBar, Image, Bevel, Grid
};

struct ControlDesign
{
    Control control;
    ControlKind kind;
    Control parent;        // the window or panel it sits on; a window names itself
    int x, y, width, height;
    QString text;          // caption or initial text
    QStringList items;     // radio-group and drop-down items
    int chosen = -1;       // chosen item, or progress-bar maximum for progress bars
    bool enabled = true;
    int fontPx = 0;        // 0: the window's default font
    bool bold = false;
    std::optional<quint32> textRgb = {}; // 0xRRGGBB; empty: the default colour
    QString fontFamily = {}; // empty: Arial (or the window's default font when fontPx is 0)
    int columns = 1;       // radio groups: number of columns
    bool checked = false;  // check boxes: checked at start
    bool hidden = false;   // starts hidden (besides the secondary windows)
};

[[nodiscard]] std::span<const ControlDesign> mainFormDesign();
[[nodiscard]] const ControlDesign &designOf(Control c);

// The sample text that `Memo1` starts with, one entry per line.
[[nodiscard]] QStringList memoSampleText();

// The recipient grid as designed.
inline constexpr int DesignGridCols = 7;
inline constexpr int DesignGridRows = 600;
inline constexpr int DesignGridColWidths[DesignGridCols] = {31, 27, 27, 80, 95, 159, 148};
inline constexpr int DesignGridFontPx = 11;

// The window's default font.
inline const QString DefaultFontFamily = QStringLiteral("MS Sans Serif");
inline constexpr int DefaultFontPx = 11;

inline const QString ProgramCaption = QStringLiteral("Postello 1.3");

// The example in the hint of the server field ("z.B. " / "e.g " + host).
inline const QString ExampleSmtpHost = QStringLiteral("smtp.example.com");
