#include "recipients/AsciiCase.h"

namespace {
constexpr char16_t asciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}
}

QString AsciiUpper(QStringView s)
{
    QString result(s.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (qsizetype i = 0; i < s.size(); ++i)
        out[i] = QChar(asciiUpper(s[i].unicode()));
    return result;
}

bool EqualsIgnoringAsciiCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i].unicode()) != asciiUpper(b[i].unicode()))
            return false;
    }
    return true;
}
