#pragma once

#include <QString>
#include <QStringView>

// The address list's rules for case: upper-casing and comparing without case concern the
// ASCII letters a to z only, so "änne" never finds "Änne".

// A copy of `s` with a..z turned into A..Z; every other character stays.
[[nodiscard]] QString AsciiUpper(QStringView s);

// True when `a` and `b` are equal after AsciiUpper.
[[nodiscard]] bool EqualsIgnoringAsciiCase(QStringView a, QStringView b);

// Hash and equality for names looked up without ASCII case, usable with QString keys and
// QStringView probes alike (so a lookup builds no upper-case copy).
struct AsciiCaseHash
{
    using is_transparent = void;
    [[nodiscard]] size_t operator()(QStringView s) const noexcept
    {
        size_t h = 1469598103934665603ull; // FNV-1a
        for (QChar c : s) {
            char16_t u = c.unicode();
            if (u >= u'a' && u <= u'z')
                u = static_cast<char16_t>(u - (u'a' - u'A'));
            h = (h ^ u) * 1099511628211ull;
        }
        return h;
    }
    [[nodiscard]] size_t operator()(const QString &s) const noexcept { return (*this)(QStringView(s)); }
};

struct AsciiCaseEqual
{
    using is_transparent = void;
    [[nodiscard]] bool operator()(QStringView a, QStringView b) const noexcept
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            char16_t x = a[i].unicode(), y = b[i].unicode();
            if (x >= u'a' && x <= u'z')
                x = static_cast<char16_t>(x - (u'a' - u'A'));
            if (y >= u'a' && y <= u'z')
                y = static_cast<char16_t>(y - (u'a' - u'A'));
            if (x != y)
                return false;
        }
        return true;
    }
};
