#pragma once

#include <QString>
#include <QStringView>

// The address list's rules for case: upper-casing and comparing without case concern the
// ASCII letters a to z only, so "änne" never finds "Änne".

// A copy of `s` with a..z turned into A..Z; every other character stays.
[[nodiscard]] QString AsciiUpper(QStringView s);

// True when `a` and `b` are equal after AsciiUpper.
[[nodiscard]] bool EqualsIgnoringAsciiCase(QStringView a, QStringView b);
