#include "platform/text/WholeNumber.h"

#include <climits>

std::optional<int> ParseWholeNumber(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 n = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c - u'0');
        if (n > qint64(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        n = -n;
    if (n > INT_MAX || n < INT_MIN)
        return std::nullopt;
    return int(n);
}
