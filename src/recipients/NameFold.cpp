#include "recipients/NameFold.h"

namespace {
bool isAscii(QStringView s) noexcept
{
    for (QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The plain spelling of a letter that no decomposition splits into base letter and mark;
// null when the letter has none.
const char16_t *plainSpelling(char16_t c) noexcept
{
    switch (c) {
    case u'ł': case u'Ł': return u"l";
    case u'ı': return u"i";
    case u'đ': case u'Đ': return u"d";
    case u'ø': case u'Ø': return u"o";
    case u'ß': case u'ẞ': return u"ss";
    case u'æ': case u'Æ': return u"ae";
    case u'œ': case u'Œ': return u"oe";
    case u'þ': case u'Þ': return u"th";
    default: return nullptr;
    }
}
}

QString FoldedName(QStringView name)
{
    // Nearly every name of a German list is plain ASCII: no decomposition needed, and the
    // lower case is made in one pass.
    if (isAscii(name)) {
        QString lower(name.size(), Qt::Uninitialized);
        QChar *out = lower.data();
        for (QChar c : name) {
            const char16_t u = c.unicode();
            *out++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
        }
        return lower;
    }

    const QString decomposed = name.toString().normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.isMark())
            continue; // the accent, cedilla, ogonek or dot above of the letter before it
        if (const char16_t *plain = plainSpelling(c.unicode()))
            folded += QStringView(plain);
        else
            folded += c;
    }
    return folded.toLower();
}
