#include "sending/run/NumberText.h"

#include <limits>

namespace {

struct Parsed
{
    qint64 value = 0;
    bool anyDigit = false;
    bool overflow = false;
    qsizetype end = 0; // index after the last character that belongs to the number
};

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'a' && u <= 'f')
        v = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    return v >= 0 && v < base ? v : -1;
}

Parsed parse(const QString &s)
{
    Parsed p;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && (s[i] == QLatin1Char('$') || s[i] == QLatin1Char('x') || s[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && s[i] == QLatin1Char('0') && (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    const qint64 limit = negative ? qint64(std::numeric_limits<qint32>::max()) + 1 : std::numeric_limits<qint32>::max();
    qint64 v = 0;
    for (; i < n; ++i) {
        const int d = digitValue(s[i], base);
        if (d < 0)
            break;
        p.anyDigit = true;
        if (!p.overflow) {
            v = v * base + d;
            if (v > limit) {
                p.overflow = true;
                v = limit;
            }
        }
    }
    p.value = negative ? -v : v;
    p.end = i;
    return p;
}

} // namespace

qint32 LenientToInt(const QString &text)
{
    const Parsed p = parse(text);
    return p.anyDigit ? static_cast<qint32>(p.value) : 0;
}

std::optional<qint32> StrictToInt(const QString &text)
{
    const Parsed p = parse(text);
    if (!p.anyDigit || p.overflow || p.end != text.size())
        return std::nullopt;
    return static_cast<qint32>(p.value);
}
