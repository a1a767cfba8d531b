#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// A list whose first line names its columns ("Vorname;Nachname;E-Mail;Firma", the CSV of a
// mail program or a phone): which column holds what, found by the headings.

// What a column of a list with headings gives the recipient.
enum class ColumnMeaning {
    Field,       // a further field, named by its heading ({{Firma}})
    FirstName,
    LastName,
    DisplayName,
    Email,
    Title,
    Salutation,  // "Herr", "Frau", "Mr.", "Ms." (a title beside it, "Herr Dr.", is kept as the title)
    Ignored,     // read by nobody (no heading, or a field name that cannot be used)
};
inline constexpr int ColumnMeaningCount = 8;

// The meaning a heading names, compared without case, blanks, hyphens, dots and underscores;
// nullopt for a heading that names none (a further field).
[[nodiscard]] std::optional<ColumnMeaning> meaningOfHeading(QStringView heading);

// The names of the fields every recipient has ({{Vorname}}, {{FirstName}}, ...), German then
// English, in the order the mail merge numbers them.
struct BuiltInFieldName
{
    const char *german;
    const char *english;
};
inline constexpr BuiltInFieldName BuiltInFieldNames[] = {
    {"Vorname", "FirstName"}, {"Name", "LastName"},           {"Titel", "Title"}, {"Anrede", "Salutation"},
    {"E-Mail", "Email"},      {"Anzeigename", "DisplayName"}, {"Nr", "Row"},
};
// True when `name` (blanks around it and ASCII case aside) is one of them.
[[nodiscard]] bool isBuiltInFieldName(QStringView name);

// What the columns of a list with headings give: one meaning per column, the field name of
// each Field column, and what could not be used as asked.
struct ColumnMap
{
    // Something about a column that the user should know: a field name two columns share,
    // one that is a built-in field's name, or a choice that names no column.
    struct Problem
    {
        enum class Kind { SharedName, BuiltInName, UnusableName, UnknownColumn, UnknownMeaning };
        Kind kind;
        int column = -1; // from 0; -1 for a choice that names no column
        QString name;    // the heading or the name asked for
    };

    QStringList headings;                // as written, quotes and outer blanks removed
    std::vector<ColumnMeaning> meanings; // one per heading
    std::vector<Problem> problems;

    // The first column of `meaning`, or -1.
    [[nodiscard]] int columnOf(ColumnMeaning meaning) const;
    // The field columns in order, as (column, name).
    [[nodiscard]] std::vector<std::pair<int, QString>> fields() const;
    // The names of the field columns, in order.
    [[nodiscard]] QStringList fieldNames() const;

    // The meanings found for `headings`: each known heading takes its meaning (the first of
    // several address columns is the address, later ones become fields); "Name" is the last
    // name beside a first-name column without a last-name one, else the display name; every other column
    // is a field named by its heading. Shared and built-in field names are reported and their
    // columns ignored.
    [[nodiscard]] static ColumnMap of(const QStringList &headings);

    // Changes the choice for one column: `column` is a heading (case-blind) or a column number
    // from 1, `meaning` a meaning's name as meaningOfHeading knows it ("E-Mail", "Vorname",
    // "FirstName", ...), "Feld"/"Field" for a further field or "-" to ignore the column.
    // A column taking a meaning other than Field takes it from any column that had it. Returns
    // false (and notes a problem) when the column or the meaning is unknown.
    bool choose(const QString &column, const QString &meaning);
    // Sets `column` to `meaning` directly (the column dialog).
    void set(int column, ColumnMeaning meaning);

private:
    void checkFieldNames();
};

// The separator of a list's heading line: a tab, ";" or "," (the one that occurs most outside
// quotes; "," when none does).
[[nodiscard]] QChar separatorOf(QStringView headingLine);

// Splits one record of a list with headings: fields separated by `separator`; a field that
// begins with a double quote runs to the next lone quote, a doubled quote inside it standing
// for one, separators and line breaks inside it being text. Blanks around an unquoted field
// stay. Returns false when a quoted field is still open at the end of `record` (the record
// goes on in the next line).
bool splitRecord(QStringView record, QChar separator, QStringList &fields);

// True when the fields of a list's first line are headings: no field holds an "@", and either
// a field names the address column or at least two fields are known headings.
[[nodiscard]] bool isHeadingLine(const QStringList &fields);
