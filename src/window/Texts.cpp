#include "window/Texts.h"
#include "window/TextTables.h"

#include <QLocale>

const Texts &textsFor(Language language)
{
    return language == Language::English ? EnglishTexts : GermanTexts;
}

QString megabytesText(qint64 bytes, Language language)
{
    const QLocale locale(language == Language::English ? QLocale::English : QLocale::German);
    return locale.toString(double(bytes) / (1024 * 1024), 'f', 1);
}

QString Texts::caption(Control control, int item) const
{
    for (const CaptionText &t : captions) {
        if (t.control == control && t.item == item)
            return QString::fromUtf8(t.text);
    }
    return {};
}
