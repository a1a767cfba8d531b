#pragma once

#include "window/Language.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// How a field written {{Eintritt:Datum lang}} or {{Beitrag:Betrag}} shows its cell: as a date
// (short, long, or only its day, month name or year) or as a number (with a fixed number of
// decimals, or as an amount in euros), in the interface's language.
struct CellFormat
{
    enum class Kind { Date, LongDate, Day, Month, Year, Number, Currency };
    Kind kind = Kind::Date;
    int decimals = -1; // Number: the decimals shown; -1 as many as the cell has (up to 6)

    [[nodiscard]] bool isDate() const { return kind <= Kind::Year; }
    bool operator==(const CellFormat &) const = default;
};

// The most decimals a number format may ask for.
inline constexpr int MaxCellDecimals = 6;

// The format a name after the field's ":" stands for, in German or English ("Datum",
// "date", "Datum lang", "long date", "Tag", "day", "Monat", "month", "Jahr", "year",
// "Zahl", "number", "Zahl 2", "number 2", "Betrag", "Euro", "amount", "currency");
// ASCII case and blanks around the words do not count. Empty for no format.
[[nodiscard]] std::optional<CellFormat> cellFormatNamed(QStringView name);

// The date a cell shows: 2027-07-12 (with a time after it or not), 12.07.2027 or 12.7.27, or
// 07/12/2027 (month first, as the spreadsheet's English short date is; day first when the
// first number cannot be a month). Empty when the text is no date.
[[nodiscard]] std::optional<QDate> cellDate(QStringView text);
// The number a cell shows: 1234.5, 1234,5, 1.234,50, 1,234.50, with a sign, blanks and a
// "€" or "EUR" around it. Empty when the text is no number.
[[nodiscard]] std::optional<double> cellNumber(QStringView text);

// The cell `text` shown in `format` in `language`; empty when the cell is no date or number
// as the format needs. A blank cell gives an empty text (a value, not a fault).
[[nodiscard]] std::optional<QString> formatCell(QStringView text, const CellFormat &format, Language language);
