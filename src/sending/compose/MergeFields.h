#pragma once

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
// name inside the braces do not count.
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
// empty when no form is chosen) and its row number.
class MergeValues
{
public:
    MergeValues(const Recipient &recipient, const QString &salutation);

    [[nodiscard]] const QString &operator[](MergeField field) const { return m_values[static_cast<size_t>(field)]; }
    // A further field of the recipient's list by its name; empty when the row has none.
    [[nodiscard]] const QString &further(const QString &name) const;

private:
    std::array<QString, MergeFieldCount> m_values;
    QHash<QString, QString> m_more;
};

// Why a text cannot be personalised.
struct MergeFieldFault
{
    enum class Kind {
        UnknownName, // {{...}} names no field
        Unclosed,    // a {{ without }} on its line
    };
    Kind kind = Kind::UnknownName;
    QString quoted; // the field as written, or the unclosed {{ with the rest of its line (cut)
    int line = 1;   // from 1
    int column = 1; // of the first brace, from 1, in UTF-16 code units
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

    [[nodiscard]] bool hasFields() const { return m_fieldCount > 0; }

    // The text with every field replaced by its value: the end of a paragraph becomes
    // `paragraphEnd`, a wrap nothing, and a line break inside a value (CR LF, CR or LF)
    // becomes `valueBreak`.
    [[nodiscard]] QString expand(const MergeValues &values, QStringView paragraphEnd, QStringView valueBreak) const;
    // A link's address with the fields replaced, each value percent-encoded (only letters,
    // digits and "-._~" stay), so a value with "&", "#" or a blank stays one value of the
    // address. A field that the address begins with, before any ":", gives the address's start
    // (a column of web addresses) and goes in as it is.
    [[nodiscard]] QString expandInAddress(const MergeValues &values) const;
    // The lines of the text with the fields replaced: every paragraph end and every wrap ends
    // a line, except a wrap inside a field, and a line break inside a value ends one too.
    [[nodiscard]] QStringList expandLines(const MergeValues &values) const;

    // The UTF-8 bytes of the values that go into the text, every field counted as often as it
    // stands there; what expand() adds to the text, without making it.
    [[nodiscard]] qint64 valueBytes(const MergeValues &values) const;

    // True when every value that goes into the text can stand in one part of a file path: it
    // holds no path separator ("/" or "\"), no control character, and is not "." or "..".
    [[nodiscard]] bool valuesFitAPath(const MergeValues &values) const;

private:
    struct Piece
    {
        enum class Kind { Text, Field, LineEnd, Wrap, Further };
        Kind kind;
        QString text;            // Text; the field's name for Further
        MergeField field{};      // Field
    };
    std::optional<MergeFieldFault> parseParagraph(QStringView text, const std::vector<qsizetype> &wraps, int line,
                                                  const QStringList &fieldNames);
    [[nodiscard]] static const QString &valueOf(const Piece &piece, const MergeValues &values);

    std::vector<Piece> m_pieces;
    int m_fieldCount = 0;
    bool m_empty = false; // a text without any line
};

// How each of the memo's lines ends, found by laying `lines` (as the memo shows them) over
// `whole` (its paragraphs joined with CR LF). When the two do not match, every line counts
// as a paragraph of its own.
[[nodiscard]] std::vector<MergeTemplate::LineEnd> memoLineEnds(const QStringList &lines, const QString &whole);

// The bytes of `text` in UTF-8, counted without making it (a mail text may be large).
[[nodiscard]] qint64 utf8Size(QStringView text);

// True when `text` holds "{{" and so needs parsing at all.
[[nodiscard]] inline bool mayHoldFields(QStringView text)
{
    return text.contains(u"{{");
}
