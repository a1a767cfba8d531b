#pragma once

#include <QStringView>

#include <optional>

// A decimal whole number as settings store it: optional spaces, an optional sign, digits,
// and nothing else; it must fit 32 bits. Anything else is no number (nullopt).
[[nodiscard]] std::optional<int> ParseWholeNumber(QStringView text);
