#pragma once

#include "recipients/ListHeadings.h"
#include "recipients/Recipient.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class LineReader;
struct RecipientState;

// Reads an address file apart from any window: recognises the layout (the standard list, an
// address-book export, or a list whose first line holds headings), converts each line,
// analyses its names and hands every result to the caller. The import writes them into the
// grid; postello-check prints them.
//
// A first line holding "Spitzname" or ",,,,," keeps the export layout. Otherwise the first
// line is a heading line when, split at its separator (tab, ";" or ",", whichever it holds
// most), no field holds an "@" and a field names the address column or two fields are known
// headings (ListHeadings). The rows of such a list are split at that separator with the
// quoting of CSV (a quoted field may hold separators, doubled quotes and line breaks), and
// read by the columns the headings name; every other column becomes a further field.
//
// A spreadsheet (.xlsx, .ods; told by its content, not its name) is read as a list whose
// cells are its fields: with headings as above, or without by the places of the standard
// layout. A vCard file (.vcf) is a list with headings of its own: the title, first and last
// name, formatted name and preferred address of each card, its organisation and job title as
// the fields "Organisation" and "Position".
class AddressReader
{
public:
    // Why a line yields no recipient.
    enum class Refusal {
        NoFirstName, // no first name found in the names, the display name or the address
        RoleMailbox, // a role address (info@, ...) without a name that tells the sex
        QuotedField, // an empty quoted field or one that begins with a doubled quote
        OverLimit,   // beyond the MaxRecipients rows of the grid
        EmptyLine,
    };
    static constexpr int RefusalCount = 5;

    struct Callbacks
    {
        // A recipient the list accepted, numbered from row 1 on; the callee may take it over.
        std::function<void(Recipient &)> accepted;
        // A line that yields no recipient: its address as read (the whole line when it could
        // not be split into fields) and why.
        std::function<void(const QString &, Refusal)> refused;
        // Every 21st line read, for a progress bar.
        std::function<void()> step;
        // A list with headings: the columns found, which the callee may change, and its first
        // rows (at most FirstRowsShown). False stops the import before any row is read.
        std::function<bool(ColumnMap &, const std::vector<QStringList> &)> columns;
    };
    static constexpr int FirstRowsShown = 5;

    struct Result
    {
        int accepted = 0;
        int refused = 0;
        // No line held a valid mail address: the file is no address list (the import then
        // hands nothing on and keeps the list it had).
        bool noAddressList = false;
        // The `columns` callback stopped the import.
        bool stopped = false;
        // A list with headings: its columns as read (problems included).
        std::optional<ColumnMap> columns;
    };

    // Opens and reads the whole file (of a workbook the sheet named `sheet`, or the first);
    // throws PostelloError (naming the file) when it cannot be read.
    explicit AddressReader(const QString &path, const QString &sheet = {});
    ~AddressReader();
    AddressReader(const AddressReader &) = delete;
    AddressReader &operator=(const AddressReader &) = delete;

    // Goes through the lines with the first-name table and the codes of `st`. At most
    // MaxRecipients recipients are accepted; further ones are refused with a note.
    Result read(const RecipientState &st, const Callbacks &callbacks);

    // The columns of a list with headings, as the last read() used them; nullptr for a list
    // without headings.
    [[nodiscard]] const ColumnMap *columns() const { return m_columns ? &*m_columns : nullptr; }

private:
    struct Record
    {
        QStringList fields;
        QString text;      // as read, for the error list when it cannot be split
        bool open = false; // a quoted field never closed
        bool empty = false;
    };
    bool nextRecord(QChar separator, Record &record);
    void readWithHeadings(const RecipientState &st, const Callbacks &callbacks, QChar separator, Result &result);
    void readTable(const RecipientState &st, const Callbacks &callbacks, Result &result);
    // One line of a list without headings, its fields separated by ";" alone.
    void readFixedPlaces(const RecipientState &st, const Callbacks &callbacks, QStringView line, bool exportLayout,
                         bool emptyLine, Result &result);

    std::unique_ptr<LineReader> m_file;
    // A spreadsheet or vCard file: the next row's cells; false after the last.
    std::function<bool(QStringList &)> m_nextRow;
    std::optional<ColumnMap> m_columns;
    std::deque<QByteArray> m_ahead; // lines read ahead and given back
};

// One raw line of the address file to a line in which ";" alone separates fields: removes
// apostrophes except those inside a name (a letter on both sides: O'Neill), turns commas
// outside double quotes into ";", drops the quotes of a quoted run.
// A quote stays only where a run was empty or began with a doubled quote.
[[nodiscard]] QByteArray ConvertLine(QByteArrayView line);

// Takes the next field off `line`: the text before the first ";", or the whole rest when
// there is none (the line is then used up, so a later read gives an empty text).
[[nodiscard]] QString NextField(QStringView &line);

// Takes up to `count` fields off `line`; fields past the line's last one are empty.
void SkipFields(QStringView &line, int count);

