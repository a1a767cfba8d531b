#pragma once

#include "recipients/Sex.h"
#include "sending/compose/CellFormat.h"
#include "window/Language.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <span>
#include <variant>
#include <vector>

struct Recipient;

// The recipient fields that a subject, a mail text or an attachment path may hold, written
// {{Vorname}} or {{FirstName}}: names are compared without ASCII case, and blanks around the
// name inside the braces do not count. A field may have a fallback for an empty value,
// {{Vorname|Mitglied}}, and a format for a date or number, {{Eintritt:Datum lang}}; parts of
// the text may stand under a condition, {{#wenn Frau}}...{{#sonst}}...{{/wenn}} (see
// MergeCondition).
enum class MergeField { FirstName, LastName, Title, Salutation, Email, DisplayName, Row };
inline constexpr int MergeFieldCount = 7;

// The German and the English name of each field, in the order of MergeField.
struct MergeFieldName
{
    MergeField field;
    const char *german;
    const char *english;
};
[[nodiscard]] std::span<const MergeFieldName> mergeFieldNames();

// The field a name inside the braces stands for (blanks around it and ASCII case ignored).
[[nodiscard]] std::optional<MergeField> mergeFieldNamed(QStringView name);
// The further field of a list (one of `fieldNames`, the columns of a list with headings) that
// a name inside the braces stands for, compared in the same way; empty for none.
[[nodiscard]] QString furtherFieldNamed(QStringView name, const QStringList &fieldNames);

// One recipient's field values: the row's cells, its salutation line (without line break;
// empty when no form is chosen), its row number and sex, and the language that dates and
// numbers are shown in.
class MergeValues
{
public:
    MergeValues(const Recipient &recipient, const QString &salutation, Language language = Language::German);

    [[nodiscard]] const QString &operator[](MergeField field) const { return m_values[static_cast<size_t>(field)]; }
    // A further field of the recipient's list by its name; empty when the row has none.
    [[nodiscard]] const QString &further(const QString &name) const;

    [[nodiscard]] Sex sex() const { return m_sex; }
    [[nodiscard]] Language language() const { return m_language; }

private:
    std::array<QString, MergeFieldCount> m_values;
    QHash<QString, QString> m_more;
    Sex m_sex = Sex::Unknown;
    Language m_language = Language::German;
};

// What a part of a text stands under, written after {{#wenn ...}} or {{#if ...}}:
//   Herr / Mr (a man), Frau / Mrs / Ms (a woman), unbestimmt / undecided (neither found);
//   a field name (its value not blank); Feld = Wert (the value, blanks around it and case
//   not counting; the value may be quoted "..."), Feld != Wert;
//   nicht / not before any of them turns it round.
struct MergeCondition
{
    enum class Kind { Sex, Filled, Equals };
    Kind kind = Kind::Filled;
    bool negated = false;
    Sex sex = Sex::Unknown;  // Sex: Male, Female, or Unknown for "undecided"
    bool builtIn = true;     // Filled, Equals: a built-in field, else a further one
    MergeField field{};      // ... the built-in field
    QString further;         // ... the further field's name
    QString value;           // Equals: the value compared with

    [[nodiscard]] bool holdsFor(const MergeValues &values) const;
};

// How deep conditions may stand inside each other; a deeper one is refused, so outside
// text cannot make the expansion's stack grow without end.
inline constexpr int MaxConditionDepth = 16;

// Where the conditions of a text stand while it is expanded piece by piece (the formatted
// text's runs): what is open and whether the text goes in.
class MergeConditionState
{
public:
    [[nodiscard]] bool active() const { return m_active; }
    void open(bool holds);
    // True when an {{#sonst wenn}} here would have its condition looked at: no branch before
    // was taken and the text around goes in.
    [[nodiscard]] bool mayTakeBranch() const;
    void otherwise(std::optional<bool> holds); // {{#sonst wenn}} with its condition; {{#sonst}} without
    void close();

private:
    struct Frame
    {
        bool outerActive;
        bool taken;
    };
    std::vector<Frame> m_frames;
    bool m_active = true;
};

// Why a text cannot be personalised.
struct MergeFieldFault
{
    enum class Kind {
        UnknownName,    // {{...}} names no field
        Unclosed,       // a {{ without }} on its line
        UnknownKeyword, // {{#...}} or {{/...}} with a word that is no keyword
        OpenCondition,  // a {{#wenn}} without its {{/wenn}}
        StrayCondition, // a {{#sonst}} or {{/wenn}} without a {{#wenn}}, or after a {{#sonst}}
        TooDeep,        // conditions deeper than MaxConditionDepth
        UnknownFormat,  // a format after ":" that is none
        NotDateOrNumber, // a cell that the field's format cannot show (found per row)
    };
    Kind kind = Kind::UnknownName;
    QString quoted; // the field as written, or the unclosed {{ with the rest of its line (cut)
    int line = 1;   // from 1
    int column = 1; // of the first brace, from 1, in UTF-16 code units
    int row = 0;    // NotDateOrNumber: the list's row
    QString value;  // NotDateOrNumber: the cell (cut after 80 characters)
};

// A text with fields, parsed once and expanded for every recipient. A value goes in as plain
// text: it is never read for fields again.
class MergeTemplate
{
public:
    // How a line of a multi-line text ends: with its paragraph (a line break of the text), or
    // where the memo wraps a longer paragraph (no character of the text). A field may run
    // over a wrap but not over a paragraph's end.
    enum class LineEnd { Paragraph, Wrap };

    // A text of one line (subject, attachment path). Line breaks in it, if any, are text.
    // `fieldNames` are the further fields the recipient list has beside the built-in ones.
    [[nodiscard]] static std::variant<MergeTemplate, MergeFieldFault> parse(QStringView text,
                                                                            const QStringList &fieldNames = {});
    // A text of lines; `ends[i]` says how line i ends (the last entry is not used). Lines
    // and columns of a fault count paragraphs and the position in the paragraph.
    [[nodiscard]] static std::variant<MergeTemplate, MergeFieldFault> parseLines(const QStringList &lines,
                                                                                 const std::vector<LineEnd> &ends,
                                                                                 const QStringList &fieldNames = {});
    // A piece of a longer text (a run of the formatted text, checked as a whole before): its
    // conditions may open or close in another piece, so none is refused for that.
    [[nodiscard]] static std::variant<MergeTemplate, MergeFieldFault> parseFragment(QStringView text,
                                                                                    const QStringList &fieldNames = {});
    // A text of one line checked before against the list's fields, parsed for one row: a
    // name that is neither a built-in field nor one of `fieldNames` (the row's own columns)
    // is a column the row has no value in.
    [[nodiscard]] static std::variant<MergeTemplate, MergeFieldFault> parseForRow(QStringView text,
                                                                                  const QStringList &fieldNames);

    [[nodiscard]] bool hasFields() const { return m_fieldCount > 0; }

    // The text with every field replaced by its value: the end of a paragraph becomes
    // `paragraphEnd`, a wrap nothing, and a line break inside a value (CR LF, CR or LF)
    // becomes `valueBreak`.
    // `state` carries the conditions from one fragment to the next.
    [[nodiscard]] QString expand(const MergeValues &values, QStringView paragraphEnd, QStringView valueBreak,
                                 MergeConditionState *state = nullptr) const;
    // A link's address with the fields replaced, each value percent-encoded (only letters,
    // digits and "-._~" stay), so a value with "&", "#" or a blank stays one value of the
    // address. A field that the address begins with, before any ":", gives the address's start
    // (a column of web addresses) and goes in as it is.
    [[nodiscard]] QString expandInAddress(const MergeValues &values, MergeConditionState *state = nullptr) const;
    // The lines of the text with the fields replaced: every paragraph end and every wrap ends
    // a line, except a wrap inside a field, and a line break inside a value ends one too.
    [[nodiscard]] QStringList expandLines(const MergeValues &values) const;

    // The UTF-8 bytes of the values that go into the text, every field counted as often as it
    // stands there; what expand() adds to the text, without making it.
    [[nodiscard]] qint64 valueBytes(const MergeValues &values) const;

    // True when every value that goes into the text can stand in one part of a file path: it
    // holds no path separator ("/" or "\"), no control character, and is not "." or "..".
    [[nodiscard]] bool valuesFitAPath(const MergeValues &values) const;

    // The text with the conditions taken for `values` and every field left as it is written
    // (the copy entries, which read their fields themselves).
    [[nodiscard]] QString resolveConditions(const MergeValues &values) const;
    // The text with every condition's mark replaced by `mark` and the fields as written: what
    // any recipient may get, for a check of every entry.
    [[nodiscard]] QString withoutConditions(QStringView mark) const;

    // True when a field has a format (a date or number), which each row's cell must fit.
    [[nodiscard]] bool hasFormats() const { return m_formatCount > 0; }
    // The first field whose format the recipient's cell does not fit (a NotDateOrNumber
    // fault with the field's place and the cell), looked at whether the field goes in or not.
    [[nodiscard]] std::optional<MergeFieldFault> unfitFormat(const MergeValues &values) const;

private:
    struct Piece
    {
        // LineEnd: where a paragraph begins (the first one too); the paragraph before ends there
        // when both go in.
        enum class Kind { Text, Field, LineEnd, Wrap, Further, If, ElseIf, Else, End };
        Kind kind;
        QString text;            // Text; the field's name for Further
        MergeField field{};      // Field
        QString fallback;        // Field, Further: the text for an empty value
        std::optional<CellFormat> format; // Field, Further
        int condition = -1;      // If, ElseIf: index in m_conditions
        int line = 0, column = 0; // a field: where it stands ...
        QString quoted;           // ... and how it is written
        bool emptyParagraph = false; // LineEnd: the paragraph holds no text or field
    };
    struct ParseState;
    std::optional<MergeFieldFault> parseParagraph(QStringView text, const std::vector<qsizetype> &wraps, int line,
                                                  const QStringList &fieldNames, ParseState &state);
    std::optional<MergeFieldFault> parseTag(QStringView inside, const QString &quoted, int line, int column,
                                            const QStringList &fieldNames, ParseState &state);
    [[nodiscard]] static const QString &valueOf(const Piece &piece, const MergeValues &values);
    // The value that goes in for a field: formatted, or its fallback when empty.
    [[nodiscard]] static QString shownValue(const Piece &piece, const MergeValues &values);
    // Calls `visit` with every piece that goes in for `values`, in order, the conditions
    // taken into account.
    template<typename Visit>
    void forEachShown(const MergeValues &values, MergeConditionState *state, Visit &&visit) const;

    std::vector<Piece> m_pieces;
    std::vector<MergeCondition> m_conditions;
    int m_fieldCount = 0;
    int m_formatCount = 0;
    bool m_empty = false; // a text without any line
};

// How each of the memo's lines ends, found by laying `lines` (as the memo shows them) over
// `whole` (its paragraphs joined with CR LF). When the two do not match, every line counts
// as a paragraph of its own.
[[nodiscard]] std::vector<MergeTemplate::LineEnd> memoLineEnds(const QStringList &lines, const QString &whole);

// The condition written after {{#wenn or {{#if (as MergeCondition says); empty when it names
// nothing known. `unknownName` gets the field name that was not found, if that was why.
[[nodiscard]] std::optional<MergeCondition> mergeConditionNamed(QStringView text, const QStringList &fieldNames,
                                                                QString *unknownName = nullptr);

// True when `text` holds a condition's mark ("{{#" or "{{/").
[[nodiscard]] inline bool mayHoldConditions(QStringView text)
{
    return text.contains(u"{{#") || text.contains(u"{{/");
}

// The bytes of `text` in UTF-8, counted without making it (a mail text may be large).
[[nodiscard]] qint64 utf8Size(QStringView text);

// True when `text` holds "{{" and so needs parsing at all.
[[nodiscard]] inline bool mayHoldFields(QStringView text)
{
    return text.contains(u"{{");
}
