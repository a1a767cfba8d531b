#pragma once

#include <QString>
#include <optional>

// Whole numbers typed into the window. Both accept leading blanks, an optional "+" or "-",
// then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X".

// Reads as much of a number as the text holds and stops at the first character that does
// not belong to it; 0 when no digit was read. Never fails; values beyond 32 bits saturate.
[[nodiscard]] qint32 LenientToInt(const QString &text);

// The whole text (leading blanks aside) must form the number; nullopt otherwise, also when
// the value does not fit 32 bits.
[[nodiscard]] std::optional<qint32> StrictToInt(const QString &text);
