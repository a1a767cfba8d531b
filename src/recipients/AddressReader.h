#pragma once

#include "recipients/RecipientRow.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>

class LineReader;
struct RecipientState;

// Reads an address file apart from any window: recognises the layout (the standard list or
// an address-book export), converts each line, analyses its names and hands every result to
// the caller. The import writes them into the grid; postello-check prints them.
class AddressReader
{
public:
    struct Callbacks
    {
        // A recipient the list accepted, numbered from row 1 on.
        std::function<void(const Recipient &)> accepted;
        // A line that yields no recipient: the text for the error window's list.
        std::function<void(const QString &)> refused;
        // Every 21st line read, for a progress bar.
        std::function<void()> step;
    };

    struct Result
    {
        int accepted = 0;
        int refused = 0;
    };

    // Opens and reads the whole file; throws PostelloError (naming the file) when it cannot
    // be read.
    explicit AddressReader(const QString &path);
    ~AddressReader();
    AddressReader(const AddressReader &) = delete;
    AddressReader &operator=(const AddressReader &) = delete;

    // Goes through the lines with the first-name table and the codes of `st`. At most
    // MaxRecipients recipients are accepted; further ones are refused with a note.
    Result read(const RecipientState &st, const Callbacks &callbacks);

private:
    std::unique_ptr<LineReader> m_file;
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

// Notes behind the listed addresses that were refused for another reason than a missing
// first name (the list is bilingual like the error window's caption).
inline const QString OverLimitNote = QStringLiteral(" – mehr als 64000 Empfänger / more than 64000 recipients");
inline const QString QuotedLineNote = QStringLiteral(" – Zeile mit leerem Feld in Anführungszeichen übersprungen / line with an empty quoted field skipped");
