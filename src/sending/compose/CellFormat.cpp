/*
 * Reads what a spreadsheet cell shows as text and writes it again in a named display format.
 * cellFormatNamed turns the words after a field's colon into a CellFormat, and formatCell applies
 * it: the kind decides whether cellDate or cellNumber reads the cell, and the interface language
 * then decides how the value is written. Reading does not depend on the language, since the
 * separators in the cell itself tell which notation it uses. The functions share no changing
 * state, and an empty optional is the answer to text or names that do not fit.
 */
#include "sending/compose/CellFormat.h"

#include "recipients/AsciiCase.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

struct FormatName
{
    // Kept as UTF-8, so a name with an umlaut has to go through fromUtf8 before it is compared.
    // Entries must be lower case with single blanks, because cellFormatNamed brings the typed name
    // into that form first.
    const char *name;
    CellFormat::Kind kind;
};
constexpr FormatName Names[] = {
    {"datum", CellFormat::Kind::Date},         {"date", CellFormat::Kind::Date},
    {"datum lang", CellFormat::Kind::LongDate}, {"langes datum", CellFormat::Kind::LongDate},
    {"long date", CellFormat::Kind::LongDate},  {"date long", CellFormat::Kind::LongDate},
    {"tag", CellFormat::Kind::Day},             {"day", CellFormat::Kind::Day},
    {"monat", CellFormat::Kind::Month},         {"month", CellFormat::Kind::Month},
    {"jahr", CellFormat::Kind::Year},           {"year", CellFormat::Kind::Year},
    {"zahl", CellFormat::Kind::Number},         {"number", CellFormat::Kind::Number},
    {"betrag", CellFormat::Kind::Currency},     {"euro", CellFormat::Kind::Currency},
    {"amount", CellFormat::Kind::Currency},     {"currency", CellFormat::Kind::Currency},
    {"währung", CellFormat::Kind::Currency},
};

// Blanks inside a name count as one.
QString simplified(QStringView name)
{
    return name.toString().simplified().toLower();
}

const QLocale &localeOf(Language language)
{
    // Built once at the first call and shared afterwards. Any language other than English gets the
    // German locale.
    static const QLocale german(QLocale::German, QLocale::Germany);
    static const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    return language == Language::English ? english : german;
}

// The digits of `text` from `from` as a number; -1 for none or more than `most` digits.
int digitsAt(QStringView text, qsizetype &from, int most)
{
    int value = 0;
    int count = 0;
    // QChar::isDigit also accepts digits of other scripts, for which subtracting '0' would give a
    // wrong value, hence the limit to ASCII.
    while (from < text.size() && text[from].isDigit() && text[from].unicode() < 0x80) {
        // The limit also keeps the value far from overflowing an int. `from` is left in the middle
        // of the digits here, so a caller must give up on -1 and not read on.
        if (++count > most)
            return -1;
        value = value * 10 + (text[from].unicode() - '0');
        ++from;
    }
    return count == 0 ? -1 : value;
}

} // namespace

std::optional<CellFormat> cellFormatNamed(QStringView name)
{
    QString bare = simplified(name);
    if (bare.isEmpty())
        return std::nullopt;
    // "Zahl 2", "number 0": a number with that many decimals.
    int decimals = -1;
    const qsizetype blank = bare.lastIndexOf(u' ');
    // Exactly one digit after the last blank counts as decimals: "zahl 2" has its blank at 4 and
    // size 6, so the name becomes "zahl" with 2 decimals. "zahl 12" keeps its digits and then
    // matches no name.
    if (blank > 0 && bare.size() - blank == 2 && bare.back().isDigit()) {
        decimals = bare.back().unicode() - '0';
        bare.truncate(blank);
    }
    for (const FormatName &n : Names) {
        if (bare != QString::fromUtf8(n.name))
            continue;
        // "datum 2" or "euro 3" is refused as a whole instead of dropping the digit.
        if (decimals >= 0 && n.kind != CellFormat::Kind::Number)
            return std::nullopt;
        if (decimals > MaxCellDecimals)
            return std::nullopt;
        // An amount has two decimals; for the other kinds the digit read above is passed on, or -1
        // when there was none.
        return CellFormat{n.kind, n.kind == CellFormat::Kind::Currency ? 2 : decimals};
    }
    return std::nullopt;
}

std::optional<QDate> cellDate(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype pos = 0;
    const int first = digitsAt(t, pos, 4);
    if (first < 0 || pos >= t.size())
        return std::nullopt;
    // Whatever follows the first number is taken as the separator. The second one must be the
    // same, and the branches below refuse all but '-', '.' and '/'.
    const QChar separator = t[pos];
    const qsizetype firstLength = pos;
    ++pos;
    const int second = digitsAt(t, pos, 2);
    if (second < 0 || pos >= t.size() || t[pos] != separator)
        return std::nullopt;
    ++pos;
    const qsizetype thirdFrom = pos;
    int third = digitsAt(t, pos, 4);
    if (third < 0)
        return std::nullopt;
    const qsizetype thirdLength = pos - thirdFrom;
    // A time of day may follow the date, as a spreadsheet shows a date with time.
    if (pos < t.size() && t[pos] != u' ' && t[pos] != u'T')
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    // The separator and the length of the first number choose the order: 2027-07-12 is year first,
    // 12.07.2027 day first. 2027.07.12 fits no branch.
    if (separator == u'-' && firstLength == 4) {
        year = first, month = second, day = third;
    } else if (separator == u'.' && firstLength <= 2) {
        day = first, month = second, year = third;
    } else if (separator == u'/' && firstLength <= 2) {
        month = first, day = second, year = third;
        // 07/12/2027 stays 12 July, while 25/12/2027 cannot have month 25 and becomes 25 December.
        if (month > 12)
            std::swap(month, day);
    } else {
        return std::nullopt;
    }
    // A two-digit year belongs to this century, so 12.7.27 is 2027. With '-' the year came first
    // and was already held to four digits.
    if (separator != u'-' && thirdLength == 2)
        year += 2000;
    else if (separator != u'-' && thirdLength != 4)
        return std::nullopt;
    // QDate refuses days that do not exist, such as 31.02.2027.
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<double> cellNumber(QStringView text)
{
    QString t = text.toString();
    t.remove(QChar(0x20AC));
    t.remove(QStringLiteral("EUR"));
    t.remove(QChar(0xA0));
    t.remove(QChar(0x202F));
    t = t.trimmed();
    if (t.isEmpty() || t.size() > 40)
        return std::nullopt;
    bool negative = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negative = t.front() == u'-';
        t.remove(0, 1);
    }
    // With both signs present the later one is the decimal sign: 1.234,50 has its comma last,
    // 1,234.50 its dot. A sign that stands alone is read as decimal, so "1.234" and "1,234" both
    // give 1.234.
    const qsizetype dot = t.lastIndexOf(u'.');
    const qsizetype comma = t.lastIndexOf(u',');
    QChar decimal = u'.';
    if (dot >= 0 && comma >= 0)
        decimal = dot > comma ? u'.' : u',';
    else if (comma >= 0)
        decimal = u',';
    else if (dot >= 0 && t.count(u'.') > 1)
        decimal = u','; // 1.234.567: dots that group, no decimals
    const QChar group = decimal == u'.' ? u',' : u'.';
    QString plain;
    bool seenDecimal = false;
    // -1 while no group sign has been met, otherwise the digits since the last one. In 1.234.567
    // it goes from 0 to 3 twice, and a group sign or decimal sign coming at any other count
    // refuses the text.
    qsizetype digitsSinceGroup = -1;
    for (const QChar c : std::as_const(t)) {
        if (c.isDigit() && c.unicode() < 0x80) {
            plain += c;
            if (digitsSinceGroup >= 0)
                ++digitsSinceGroup;
            continue;
        }
        if (c == group && !seenDecimal && !plain.isEmpty() && (digitsSinceGroup < 0 || digitsSinceGroup == 3)) {
            digitsSinceGroup = 0;
            continue;
        }
        if (c == decimal && !seenDecimal && (digitsSinceGroup < 0 || digitsSinceGroup == 3)) {
            seenDecimal = true;
            digitsSinceGroup = -1;
            plain += u'.';
            continue;
        }
        return std::nullopt;
    }
    // A group must hold three digits.
    if (digitsSinceGroup >= 0 && digitsSinceGroup != 3)
        return std::nullopt;
    // A decimal sign needs digits after it: "5," is refused, while ",5" gives 0.5.
    if (plain.isEmpty() || plain == u"." || plain.endsWith(u'.'))
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<QString> formatCell(QStringView text, const CellFormat &format, Language language)
{
    if (text.trimmed().isEmpty())
        return QString();
    const QLocale &locale = localeOf(language);
    // isDate compares the kind with Kind::Year, so the order of the enumerators decides which
    // reader is used here.
    if (format.isDate()) {
        const std::optional<QDate> date = cellDate(text);
        if (!date)
            return std::nullopt;
        const bool english = language == Language::English;
        switch (format.kind) {
        case CellFormat::Kind::Date:
            // The dots of the pattern are swapped afterwards: 12.07.2027 in German, 12/07/2027 in
            // English, day first in both.
            return locale.toString(*date, QStringLiteral("dd.MM.yyyy")).replace(u'.', english ? u'/' : u'.');
        case CellFormat::Kind::LongDate:
            return locale.toString(*date, english ? QStringLiteral("d MMMM yyyy") : QStringLiteral("d. MMMM yyyy"));
        case CellFormat::Kind::Day:
            return QString::number(date->day());
        case CellFormat::Kind::Month:
            return locale.monthName(date->month(), QLocale::LongFormat);
        case CellFormat::Kind::Year:
            return QString::number(date->year());
        default:
            return std::nullopt;
        }
    }
    const std::optional<double> number = cellNumber(text);
    if (!number)
        return std::nullopt;
    int decimals = format.decimals;
    if (decimals < 0) {
        // As many as the cell shows, no more than the most a format may ask for.
        const QString plain = QString::number(*number, 'f', MaxCellDecimals);
        // 1234.5 is written as "1234.500000"; without its zeros it ends at 6 and the point is at
        // 4, which leaves 6 - 4 - 1 = 1 decimal. For 1234 the end stops right behind the point and
        // gives 0.
        qsizetype end = plain.size();
        while (end > 0 && plain[end - 1] == u'0')
            --end;
        const qsizetype point = plain.indexOf(u'.');
        decimals = point < 0 || end <= point + 1 ? 0 : int(end - point - 1);
    }
    QString shown = locale.toString(*number, 'f', decimals);
    // English puts the sign in front (€1,234.50), German behind a no-break space, so a line break
    // cannot part the amount from its sign.
    if (format.kind == CellFormat::Kind::Currency)
        shown = language == Language::English ? QChar(0x20AC) + shown : shown + QChar(0xA0) + QChar(0x20AC);
    return shown;
}
