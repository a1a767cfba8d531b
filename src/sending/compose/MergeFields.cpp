/*
 * Turns text with {{...}} fields and {{#if}} conditions into one flat list of pieces, then walks
 * that list for each recipient to build text, lines, an address or a check of the values.
 * parseLines() joins wrapped lines into paragraphs, parseParagraph() cuts each into pieces and
 * parseTag() handles the conditions, while ParseState carries the open ones across paragraphs.
 * Most results come through forEachShown(), which hands on the pieces whose conditions hold and
 * sets the paragraph ends. A caller may pass its own MergeConditionState, so that a condition
 * opened in one fragment still governs the next. Parsing stops at the first fault and returns it
 * in place of the template.
 */
#include "sending/compose/MergeFields.h"

#include "recipients/AsciiCase.h"
#include "recipients/ListHeadings.h"
#include "recipients/Recipient.h"

#include <QUrl>

#include <algorithm>
#include <limits>

namespace {

// The names are the list's (ListHeadings), which keeps further fields from taking them.
constexpr MergeFieldName named(MergeField field)
{
    // The enum's value is the index, so BuiltInFieldNames has to keep the order of MergeField.
    const BuiltInFieldName &n = BuiltInFieldNames[static_cast<int>(field)];
    return {field, n.german, n.english};
}
constexpr MergeFieldName Names[] = {
    named(MergeField::FirstName), named(MergeField::LastName), named(MergeField::Title),
    named(MergeField::Salutation), named(MergeField::Email), named(MergeField::DisplayName),
    named(MergeField::Row),
};
// These catch a field added on one side only. They compare counts, not order, so a swapped pair of
// names would still compile.
static_assert(std::size(BuiltInFieldNames) == MergeFieldCount);
static_assert(std::size(Names) == MergeFieldCount);

// An unclosed field is quoted with this much of the rest of its line.
constexpr qsizetype UnclosedQuoteLength = 30;
// A field or condition is quoted whole up to this length.
constexpr qsizetype FieldQuoteLength = 80;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool hasLineBreak(const QString &value)
{
    return value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
}

// Splits a value at its line breaks: CR LF, a lone CR or a lone LF.
QStringList valueLines(const QString &value)
{
    // N breaks give N + 1 lines, so the list holds at least one entry, which expandLines() relies
    // on when it takes the first. A break at the end leaves an empty last line.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(value.mid(start, i - start));
        // CR LF is one break: "a\r\nb" gives "a" and "b". Without the skip the LF would add an
        // empty line between them.
        if (c == QLatin1Char('\r') && i + 1 < value.size() && value[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines.append(value.mid(start));
    return lines;
}

} // namespace

std::span<const MergeFieldName> mergeFieldNames()
{
    return Names;
}

std::optional<MergeField> mergeFieldNamed(QStringView name)
{
    qsizetype from = 0;
    qsizetype to = name.size();
    while (from < to && isBlank(name[from]))
        ++from;
    while (to > from && isBlank(name[to - 1]))
        --to;
    const QStringView bare = name.mid(from, to - from);
    // Both languages' names match whatever the language of the mailing, so a German template may
    // use English names and the other way round.
    for (const MergeFieldName &n : Names) {
        if (EqualsIgnoringAsciiCase(bare, QString::fromLatin1(n.german))
            || EqualsIgnoringAsciiCase(bare, QString::fromLatin1(n.english)))
            return n.field;
    }
    return std::nullopt;
}

QString furtherFieldNamed(QStringView name, const QStringList &fieldNames)
{
    const QStringView bare = name.trimmed();
    for (const QString &n : fieldNames) {
        // Returns the list's spelling, not the typed one, because further() looks the name up
        // exactly: "firma" in the text becomes "Firma" if the column is called that.
        if (EqualsIgnoringAsciiCase(bare, n))
            return n;
    }
    return {};
}

MergeValues::MergeValues(const Recipient &recipient, const QString &salutation, Language language)
    : m_more(recipient.more), m_sex(recipient.sex), m_language(language)
{
    // The values stand in the same order as Names. The row goes in as decimal text, which
    // unfitFormat() turns back into a number.
    m_values = {recipient.firstName, recipient.lastName,    recipient.title,
                salutation,          recipient.email,       recipient.displayName,
                QString::number(recipient.row)};
}

const QString &MergeValues::further(const QString &name) const
{
    // A reference is returned, so the empty value must outlive the call. A column the recipient
    // lacks thus reads like an empty cell.
    static const QString none;
    const auto found = m_more.constFind(name);
    return found == m_more.cend() ? none : *found;
}

namespace {

// A word of the condition's language: compared without ASCII case.
bool isWord(QStringView text, std::initializer_list<const char *> words)
{
    for (const char *w : words) {
        if (EqualsIgnoringAsciiCase(text, QString::fromUtf8(w)))
            return true;
    }
    return false;
}

// `text` without the word it begins with ("nicht Firma" -> "Firma"); empty when it does not
// begin with one of `words` followed by a blank.
std::optional<QStringView> afterWord(QStringView text, std::initializer_list<const char *> words)
{
    qsizetype blank = 0;
    while (blank < text.size() && !isBlank(text[blank]))
        ++blank;
    // The word must be followed by a blank: "notiz" does not begin with "not", and "not" standing
    // alone stays usable as a column's name.
    if (blank == text.size() || !isWord(text.left(blank), words))
        return std::nullopt;
    return text.mid(blank).trimmed();
}

// The value to compare with: a pair of double quotes around it does not count.
QString comparedValue(QStringView text)
{
    QStringView t = text.trimmed();
    // The size check keeps a lone quote from counting as both ends of a pair. Quotes that do not
    // match stay part of the value.
    if (t.size() >= 2 && ((t.front() == u'"' && t.back() == u'"') || (t.front() == QChar(0x201E) && t.back() == QChar(0x201C))
                          || (t.front() == QChar(0x201C) && t.back() == QChar(0x201D))))
        t = t.mid(1, t.size() - 2);
    return t.toString();
}

} // namespace

// Reads a condition in a fixed order: a leading "not", then a comparison with "=", then the words
// for the sex, and last a bare name, which asks whether the field is filled. `unknownName` is
// written only when a name was read that is no field; parseTag() tells its two kinds of fault
// apart by that.
std::optional<MergeCondition> mergeConditionNamed(QStringView text, const QStringList &fieldNames, QString *unknownName)
{
    MergeCondition c;
    QStringView t = text.trimmed();
    if (const std::optional<QStringView> rest = afterWord(t, {"nicht", "not"})) {
        c.negated = true;
        t = *rest;
    }
    if (t.isEmpty())
        return std::nullopt;
    // Built-in names go before the list's columns. The lambda fills the condition's field and
    // reports whether the name was known.
    const auto named = [&](QStringView name) {
        if (const std::optional<MergeField> field = mergeFieldNamed(name)) {
            c.builtIn = true;
            c.field = *field;
            return true;
        }
        c.further = furtherFieldNamed(name, fieldNames);
        c.builtIn = false;
        if (c.further.isEmpty() && unknownName)
            *unknownName = name.trimmed().toString();
        return !c.further.isEmpty();
    };
    // The first "=" splits, so the value may hold more of them. An "=" at the very start has no
    // name before it and is left to the cases below; this also keeps the index equals - 1 in
    // range.
    if (const qsizetype equals = t.indexOf(u'='); equals > 0) {
        const bool notEqual = t[equals - 1] == u'!';
        c.kind = MergeCondition::Kind::Equals;
        // Two negations cancel out: "not Ort != Bonn" has both flags true, which gives false, the
        // same as "Ort = Bonn".
        c.negated = c.negated != notEqual;
        c.value = comparedValue(t.mid(equals + 1));
        if (!named(t.left(notEqual ? equals - 1 : equals)))
            return std::nullopt;
        return c;
    }
    c.kind = MergeCondition::Kind::Sex;
    // The words for the sex are tried before the names, so a column called "Frau" can be compared
    // with "=" but not tested by its bare name.
    if (isWord(t, {"Herr", "Mr", "Mr."})) {
        c.sex = Sex::Male;
        return c;
    }
    if (isWord(t, {"Frau", "Mrs", "Mrs.", "Ms", "Ms."})) {
        c.sex = Sex::Female;
        return c;
    }
    if (isWord(t, {"unbestimmt", "undecided"})) {
        c.sex = Sex::Unknown;
        return c;
    }
    c.kind = MergeCondition::Kind::Filled;
    if (!named(t))
        return std::nullopt;
    return c;
}

bool MergeCondition::holdsFor(const MergeValues &values) const
{
    bool holds = false;
    switch (kind) {
    case Kind::Sex: {
        const Sex s = values.sex();
        // Undecided means neither male nor female, not equality with one value, so a further value
        // of Sex would fall under it too.
        holds = sex == Sex::Unknown ? s != Sex::Male && s != Sex::Female : s == sex;
        break;
    }
    case Kind::Filled:
    case Kind::Equals: {
        const QString &v = builtIn ? values[field] : values.further(further);
        // A cell of blanks alone counts as not filled, and "Ort =" with nothing after it holds for
        // just such a cell. The comparison ignores case beyond ASCII, unlike that of the names.
        holds = kind == Kind::Filled ? !v.trimmed().isEmpty()
                                     : v.trimmed().compare(value, Qt::CaseInsensitive) == 0;
        break;
    }
    }
    // The negation comes last and for every kind alike, so "not Herr" holds for women and for the
    // undecided.
    return holds != negated;
}

void MergeConditionState::open(bool holds)
{
    // The frame keeps whether the surroundings were active and whether a branch was taken. Inside
    // a hidden part no branch can be taken, however its own condition turns out.
    m_frames.push_back(Frame{m_active, m_active && holds});
    m_active = m_active && holds;
}

void MergeConditionState::otherwise(std::optional<bool> holds)
{
    if (m_frames.empty())
        return;
    Frame &f = m_frames.back();
    // No value stands for a plain "else", which is taken if no branch before it was. After
    // open(false) and otherwise(true), a further otherwise() only switches off, because `taken`
    // stays set.
    if (f.outerActive && !f.taken && holds.value_or(true)) {
        f.taken = true;
        m_active = true;
    } else {
        m_active = false;
    }
}

bool MergeConditionState::mayTakeBranch() const
{
    return !m_frames.empty() && m_frames.back().outerActive && !m_frames.back().taken;
}

void MergeConditionState::close()
{
    if (m_frames.empty())
        return;
    // Goes back to the state around the condition and not simply to active, so that the rest of a
    // hidden outer branch stays hidden.
    m_active = m_frames.back().outerActive;
    m_frames.pop_back();
}

// What the parse of one text keeps from paragraph to paragraph: the conditions still open.
struct MergeTemplate::ParseState
{
    // Where a condition was opened, so that one left unclosed can be reported at its opening tag
    // and not at the end of the text.
    struct Open
    {
        QString quoted;
        int line;
        int column;
        // After "else" neither a second "else" nor an "else if" may follow.
        bool hadElse;
    };
    std::vector<Open> open;
    // In a fragment the partner of a tag may stand in another fragment, so a stray "else" or end
    // is accepted, and a paragraph of tags alone keeps its blanks.
    bool fragment = false;
    bool anyColumn = false; // a name that is no field is a column without a value
    // Of the paragraph just parsed: whether it held a condition and nothing but blanks beside.
    bool anyTag = false;
    bool onlyTags = true;
};

const QString &MergeTemplate::valueOf(const Piece &piece, const MergeValues &values)
{
    // The raw cell, before format and fallback. For a further field the piece's text is the
    // column's name.
    return piece.kind == Piece::Kind::Further ? values.further(piece.text) : values[piece.field];
}

QString MergeTemplate::shownValue(const Piece &piece, const MergeValues &values)
{
    const QString &value = valueOf(piece, values);
    QString shown = value;
    if (piece.format) {
        // A cell the format cannot show was refused before the first mail; the preview of
        // such a row shows the cell as it is.
        if (std::optional<QString> formatted = formatCell(value, *piece.format, values.language()))
            shown = std::move(*formatted);
    }
    // The fallback is judged after the format and on trimmed text: {{Ort|unbekannt}} shows
    // "unbekannt" for a cell that is empty or holds only blanks.
    if (!piece.fallback.isEmpty() && shown.trimmed().isEmpty())
        return piece.fallback;
    return shown;
}

// `inside` must be trimmed and begin with "#" or "/", as the first character is read unchecked;
// parseParagraph() sees to both. The keyword is settled first, then the condition, then the
// nesting, and only a tag that passes all three becomes a piece.
std::optional<MergeFieldFault> MergeTemplate::parseTag(QStringView inside, const QString &quoted, int line, int column,
                                                       const QStringList &fieldNames, ParseState &state)
{
    const auto fault = [&](MergeFieldFault::Kind kind) { return MergeFieldFault{kind, quoted, line, column, 0, {}}; };
    const bool closing = inside.front() == u'/';
    const QStringView rest = inside.mid(1).trimmed();
    // Starts out as the end of a condition, so the closing form only has its word checked. The -1
    // means that the piece has no entry in m_conditions.
    Piece piece{Piece::Kind::End, {}, {}, {}, {}, -1, line, column};
    QStringView condition;
    if (closing) {
        if (!isWord(rest, {"wenn", "if"}))
            return fault(MergeFieldFault::Kind::UnknownKeyword);
    } else if (const std::optional<QStringView> after = afterWord(rest, {"wenn", "if"})) {
        piece.kind = Piece::Kind::If;
        condition = *after;
    } else if (isWord(rest, {"sonst", "else"})) {
        piece.kind = Piece::Kind::Else;
    } else if (const std::optional<QStringView> other = afterWord(rest, {"sonst", "else"})) {
        // The form in two words, "sonst wenn" or "else if". Anything else after "else" is a fault,
        // not ignored text.
        const std::optional<QStringView> after = afterWord(*other, {"wenn", "if"});
        if (!after)
            return fault(MergeFieldFault::Kind::UnknownKeyword);
        piece.kind = Piece::Kind::ElseIf;
        condition = *after;
    } else if (const std::optional<QStringView> after = afterWord(rest, {"sonstwenn", "elif", "elseif"})) {
        piece.kind = Piece::Kind::ElseIf;
        condition = *after;
    } else {
        return fault(MergeFieldFault::Kind::UnknownKeyword);
    }
    if (piece.kind == Piece::Kind::If || piece.kind == Piece::Kind::ElseIf) {
        QString unknown;
        std::optional<MergeCondition> c = mergeConditionNamed(condition, fieldNames, &unknown);
        // Where any column is allowed, the condition is read again with the unknown name as the
        // only column. It then tests a value that is empty for a recipient without that column.
        if (!c && !unknown.isEmpty() && state.anyColumn)
            c = mergeConditionNamed(condition, QStringList{unknown}, nullptr);
        // `unknown` stays empty when there was no name to read, as in "#if != Bonn"; that counts
        // as a faulty keyword, not as an unknown name.
        if (!c)
            return fault(unknown.isEmpty() ? MergeFieldFault::Kind::UnknownKeyword : MergeFieldFault::Kind::UnknownName);
        // An index, taken before the push, and not a pointer: it stays right when the vector grows
        // or the template is copied.
        piece.condition = int(m_conditions.size());
        m_conditions.push_back(*c);
    }
    switch (piece.kind) {
    case Piece::Kind::If:
        // The size counts the conditions open before this one, so exactly MaxConditionDepth may be
        // nested.
        if (state.open.size() >= size_t(MaxConditionDepth))
            return fault(MergeFieldFault::Kind::TooDeep);
        state.open.push_back({quoted, line, column, false});
        break;
    case Piece::Kind::ElseIf:
    case Piece::Kind::Else:
        if (state.open.empty() || state.open.back().hadElse) {
            if (!state.fragment)
                return fault(MergeFieldFault::Kind::StrayCondition);
        } else if (piece.kind == Piece::Kind::Else) {
            state.open.back().hadElse = true;
        }
        break;
    case Piece::Kind::End:
        if (state.open.empty()) {
            if (!state.fragment)
                return fault(MergeFieldFault::Kind::StrayCondition);
        } else {
            state.open.pop_back();
        }
        break;
    default:
        break;
    }
    m_pieces.push_back(std::move(piece));
    ++m_fieldCount;
    return std::nullopt;
}

// Parses one paragraph into pieces; `wraps` are the offsets in it where the memo wrapped it.
std::optional<MergeFieldFault> MergeTemplate::parseParagraph(QStringView text, const std::vector<qsizetype> &wraps,
                                                             int line, const QStringList &fieldNames, ParseState &state)
{
    // These two flags belong to one paragraph and start afresh; state.open is left alone, because
    // a condition may span paragraphs.
    state.anyTag = false;
    state.onlyTags = true;
    // The paragraph's start: a LineEnd piece, which goes with a paragraph of conditions alone.
    const size_t start = m_pieces.size();
    m_pieces.push_back(Piece{Piece::Kind::LineEnd, {}, {}, {}, {}, -1, 0, 0});
    // The first wrap not yet dealt with. It only moves forward, so the paragraph has to be worked
    // through from left to right.
    size_t nextWrap = 0;
    const auto addWrapsBefore = [&](qsizetype limit) {
        for (; nextWrap < wraps.size() && wraps[nextWrap] < limit; ++nextWrap) {
            m_pieces.push_back(Piece{Piece::Kind::Wrap, {}, {}, {}, {}, -1, 0, 0});
        }
    };
    const auto addText = [&](qsizetype from, qsizetype to) {
        if (state.onlyTags && !text.mid(from, to - from).trimmed().isEmpty())
            state.onlyTags = false;
        while (from < to) {
            // Cuts the text at each wrap: "ab cd" with a wrap at 3 becomes the text "ab ", a wrap
            // and the text "cd". A wrap exactly at `to` is left for whatever comes next.
            const qsizetype upTo = nextWrap < wraps.size() && wraps[nextWrap] < to ? std::max(from, wraps[nextWrap]) : to;
            if (upTo > from)
                m_pieces.push_back(Piece{Piece::Kind::Text, text.mid(from, upTo - from).toString(), {}, {}, {}, -1, 0, 0});
            if (upTo < to)
                addWrapsBefore(upTo + 1);
            from = upTo;
        }
    };

    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u"{{", pos);
        if (open < 0)
            break;
        addText(pos, open);
        // The search begins behind the opening braces, and the first "}}" closes, so a field
        // cannot contain one.
        const qsizetype close = text.indexOf(u"}}", open + 2);
        if (close < 0) {
            QString quoted = text.mid(open).toString();
            if (quoted.size() > UnclosedQuoteLength)
                quoted = quoted.left(UnclosedQuoteLength) + QChar(0x2026);
            return MergeFieldFault{MergeFieldFault::Kind::Unclosed, quoted, line, int(open + 1), 0, {}};
        }
        const QStringView inside = text.mid(open + 2, close - open - 2);
        // A fault quotes the field as written, cut where outside text made it long.
        QString quoted = text.mid(open, std::min(close + 2 - open, FieldQuoteLength + 1)).toString();
        // One character more than the limit was fetched above, so the length shows whether to cut:
        // 80 characters stay whole, while 81 become the first 80 and an ellipsis.
        if (quoted.size() > FieldQuoteLength)
            quoted = quoted.left(FieldQuoteLength) + QChar(0x2026);
        // A wrap where the field begins stands before it; wraps inside it vanish.
        addWrapsBefore(open + 1);
        // A wrap right behind the closing braces has the offset close + 2 and is not skipped; it
        // still ends its line.
        while (nextWrap < wraps.size() && wraps[nextWrap] < close + 2)
            ++nextWrap;
        const QStringView bare = inside.trimmed();
        if (!bare.isEmpty() && (bare.front() == u'#' || bare.front() == u'/')) {
            if (std::optional<MergeFieldFault> fault = parseTag(bare, quoted, line, int(open + 1), fieldNames, state))
                return fault;
            state.anyTag = true;
            pos = close + 2;
            continue;
        }
        state.onlyTags = false;
        Piece piece{Piece::Kind::Field, {}, {}, {}, {}, -1, line, int(open + 1)};
        // The whole text inside the braces first: a column's heading may hold "|" or ":".
        QStringView name = inside;
        std::optional<MergeField> field = mergeFieldNamed(name);
        QString further = field ? QString() : furtherFieldNamed(name, fieldNames);
        QStringView formatName;
        if (!field && further.isEmpty()) {
            // The fallback is cut off before the format, so it may hold a colon itself:
            // {{Ort:f|a:b}} gives the name "Ort", the format "f" and the fallback "a:b".
            if (const qsizetype bar = name.indexOf(u'|'); bar >= 0) {
                piece.fallback = name.mid(bar + 1).trimmed().toString();
                name = name.left(bar);
            }
            if (const qsizetype colon = name.indexOf(u':'); colon >= 0) {
                formatName = name.mid(colon + 1);
                name = name.left(colon);
            }
            field = mergeFieldNamed(name);
            further = field ? QString() : furtherFieldNamed(name, fieldNames);
        }
        // Uses the name left after fallback and format were cut off. An empty one is still refused
        // below.
        if (!field && further.isEmpty() && state.anyColumn)
            further = name.trimmed().toString();
        if (!field && further.isEmpty())
            return MergeFieldFault{MergeFieldFault::Kind::UnknownName, quoted, line, int(open + 1), 0, {}};
        piece.quoted = quoted;
        // Asks for null, not for empty: a colon with nothing behind it was still written as a
        // format and goes to the lookup.
        if (!formatName.isNull()) {
            piece.format = cellFormatNamed(formatName);
            if (!piece.format)
                return MergeFieldFault{MergeFieldFault::Kind::UnknownFormat, quoted, line, int(open + 1), 0, {}};
            ++m_formatCount;
        }
        if (field) {
            piece.field = *field;
        } else {
            // From here on `text` holds the column's name and no text to show, so code that walks
            // the pieces must look at the kind first.
            piece.kind = Piece::Kind::Further;
            piece.text = further;
        }
        m_pieces.push_back(std::move(piece));
        ++m_fieldCount;
        pos = close + 2;
    }
    addText(pos, text.size());
    // Wraps at the very end of the paragraph remain here, since addText() only takes those before
    // its end.
    addWrapsBefore(std::numeric_limits<qsizetype>::max());
    // A line with nothing but tags, such as {{#if Ort}} alone, must not leave an empty line in the
    // mail. Its blanks, wraps and paragraph start go, and only the tags stay.
    if (state.anyTag && state.onlyTags && !state.fragment) {
        const auto blank = [](const Piece &p) {
            return p.kind == Piece::Kind::Text || p.kind == Piece::Kind::Wrap || p.kind == Piece::Kind::LineEnd;
        };
        m_pieces.erase(std::remove_if(m_pieces.begin() + qsizetype(start), m_pieces.end(), blank), m_pieces.end());
    } else {
        const auto content = [](const Piece &p) {
            return p.kind == Piece::Kind::Text || p.kind == Piece::Kind::Wrap || p.kind == Piece::Kind::Field
                   || p.kind == Piece::Kind::Further;
        };
        // Marks a paragraph with nothing to show. forEachShown() needs this, as no later piece
        // would make such a paragraph appear.
        m_pieces[start].emptyParagraph = std::none_of(m_pieces.begin() + qsizetype(start), m_pieces.end(), content);
    }
    return std::nullopt;
}

std::variant<MergeTemplate, MergeFieldFault> MergeTemplate::parse(QStringView text, const QStringList &fieldNames)
{
    return parseLines(QStringList{text.toString()}, {LineEnd::Paragraph}, fieldNames);
}

std::variant<MergeTemplate, MergeFieldFault> MergeTemplate::parseFragment(QStringView text, const QStringList &fieldNames)
{
    MergeTemplate t;
    ParseState state;
    // Conditions still open at the end are no fault here; the MergeConditionState passed at
    // expansion carries them into the next fragment.
    state.fragment = true;
    if (std::optional<MergeFieldFault> fault = t.parseParagraph(text, {}, 1, fieldNames, state))
        return *fault;
    return t;
}

std::variant<MergeTemplate, MergeFieldFault> MergeTemplate::parseForRow(QStringView text, const QStringList &fieldNames)
{
    MergeTemplate t;
    ParseState state;
    state.anyColumn = true;
    if (std::optional<MergeFieldFault> fault = t.parseParagraph(text, {}, 1, fieldNames, state))
        return *fault;
    return t;
}

std::variant<MergeTemplate, MergeFieldFault> MergeTemplate::parseLines(const QStringList &lines,
                                                                       const std::vector<LineEnd> &ends,
                                                                       const QStringList &fieldNames)
{
    MergeTemplate t;
    ParseState state;
    int paragraphNumber = 0;
    qsizetype i = 0;
    while (i < lines.size()) {
        // One paragraph: this line and the lines that continue it after a wrap.
        QString paragraph = lines[i];
        std::vector<qsizetype> wraps;
        // A line without an entry in `ends` closes its paragraph, so `ends` may be shorter than
        // `lines`.
        while (i + 1 < lines.size() && size_t(i) < ends.size() && ends[size_t(i)] == LineEnd::Wrap) {
            wraps.push_back(paragraph.size());
            paragraph += lines[++i];
        }
        ++i;
        ++paragraphNumber;
        if (std::optional<MergeFieldFault> fault = t.parseParagraph(paragraph, wraps, paragraphNumber, fieldNames, state))
            return *fault;
    }
    // Of several open conditions the innermost is reported, the one opened last.
    if (!state.open.empty()) {
        const ParseState::Open &o = state.open.back();
        return MergeFieldFault{MergeFieldFault::Kind::OpenCondition, o.quoted, o.line, o.column, 0, {}};
    }
    // Tells no lines at all from one empty line, which otherwise give the same shown result:
    // expandLines() returns an empty list for the first and one empty line for the second.
    t.m_empty = lines.isEmpty();
    return t;
}

// Calls `visit` for each text, field and wrap whose conditions hold, in order, with a paragraph
// end between the paragraphs shown. Tags are not handed on. With paragraphs A, B and C and B
// hidden, the visitor gets A, one end and C. Conditions left open remain in `state` for the
// caller's next call.
template<typename Visit>
void MergeTemplate::forEachShown(const MergeValues &values, MergeConditionState *state, Visit &&visit) const
{
    static const Piece paragraphEnd{Piece::Kind::LineEnd, {}, {}, {}, {}, -1, 0, 0};
    MergeConditionState own;
    MergeConditionState &st = state ? *state : own;
    // A paragraph goes in when anything of it does (a text, a field, even an empty one), or,
    // for an empty one, when it stands where the text goes in; the paragraph end comes before
    // every paragraph that goes in but the first.
    bool anyParagraph = false;
    bool pending = false;
    const auto startParagraph = [&] {
        if (anyParagraph)
            visit(paragraphEnd);
        anyParagraph = true;
        pending = false;
    };
    for (const Piece &p : m_pieces) {
        switch (p.kind) {
        case Piece::Kind::If:
            // Inside a hidden part the condition is not looked at, yet the frame is still opened,
            // so that the matching end closes the right one.
            st.open(st.active() && m_conditions[size_t(p.condition)].holdsFor(values));
            break;
        case Piece::Kind::ElseIf:
            // The condition is looked at only when no branch before was taken.
            st.otherwise(st.mayTakeBranch() && m_conditions[size_t(p.condition)].holdsFor(values));
            break;
        case Piece::Kind::Else:
            st.otherwise(std::nullopt);
            break;
        case Piece::Kind::End:
            st.close();
            break;
        case Piece::Kind::LineEnd:
            // A paragraph with content waits until its first piece is really shown; if all of it
            // is hidden, its end is never sent.
            pending = !p.emptyParagraph;
            if (p.emptyParagraph && st.active())
                startParagraph();
            break;
        default:
            if (!st.active())
                break;
            if (pending)
                startParagraph();
            visit(p);
            break;
        }
    }
}

QString MergeTemplate::expand(const MergeValues &values, QStringView paragraphEnd, QStringView valueBreak,
                              MergeConditionState *state) const
{
    QString out;
    forEachShown(values, state, [&](const Piece &p) {
        switch (p.kind) {
        case Piece::Kind::Text:
            out += p.text;
            break;
        case Piece::Kind::Field:
        case Piece::Kind::Further: {
            const QString value = shownValue(p, values);
            // Line breaks inside a value are replaced by `valueBreak`, so a cell with several
            // lines can look different from a new paragraph.
            if (hasLineBreak(value))
                out += valueLines(value).join(valueBreak);
            else
                out += value;
            break;
        }
        case Piece::Kind::LineEnd:
            out += paragraphEnd;
            break;
        // Wraps add nothing, so the lines the memo wrapped flow together again.
        default:
            break;
        }
    });
    return out;
}

QString MergeTemplate::expandInAddress(const MergeValues &values, MergeConditionState *state) const
{
    QString out;
    forEachShown(values, state, [&](const Piece &p) {
        if (p.kind == Piece::Kind::Field || p.kind == Piece::Kind::Further) {
            const QString value = valueLines(shownValue(p, values)).join(u' ').trimmed();
            // Until a colon is in the output, a value goes in as it is, since it may be the whole
            // address and encoding would turn its ":" into "%3A". Behind the colon it is only a
            // part, so "a&b" becomes "a%26b" and cannot split the address.
            const bool start = !out.contains(u':');
            out += start ? value : QString::fromLatin1(QUrl::toPercentEncoding(value));
        } else if (p.kind == Piece::Kind::Text) {
            out += p.text;
        }
    });
    return out;
}

QStringList MergeTemplate::expandLines(const MergeValues &values) const
{
    if (m_empty)
        return {};
    QStringList lines;
    QString line;
    forEachShown(values, nullptr, [&](const Piece &p) {
        switch (p.kind) {
        case Piece::Kind::Text:
            line += p.text;
            break;
        case Piece::Kind::Field:
        case Piece::Kind::Further: {
            const QString value = shownValue(p, values);
            if (!hasLineBreak(value)) {
                line += value;
                break;
            }
            // The first part continues the current line and the last stays open for what follows:
            // "An ", the value "A\nB" and "!" give "An A" and "B!".
            const QStringList parts = valueLines(value);
            line += parts.first();
            for (qsizetype k = 1; k < parts.size(); ++k) {
                lines.append(line);
                line = parts[k];
            }
            break;
        }
        // Unlike expand(), a wrap ends the line here too, so the result keeps the memo's layout.
        case Piece::Kind::LineEnd:
        case Piece::Kind::Wrap:
            lines.append(line);
            line.clear();
            break;
        default:
            break;
        }
    });
    // The last line has no end behind it and is added here. If every condition hides its text, the
    // result is one empty line, not an empty list.
    lines.append(line);
    return lines;
}

qint64 MergeTemplate::valueBytes(const MergeValues &values) const
{
    // Counts the shown values only, not the template's own text; a field used twice counts twice.
    qint64 bytes = 0;
    forEachShown(values, nullptr, [&](const Piece &p) {
        if (p.kind != Piece::Kind::Field && p.kind != Piece::Kind::Further)
            return;
        bytes += utf8Size(shownValue(p, values));
    });
    return bytes;
}

qint64 utf8Size(QStringView text)
{
    // Counts without building the encoded text: "ä" (U+00E4) is two bytes, "€" (U+20AC) is three.
    qint64 bytes = 0;
    // A surrogate half is two of a pair's four bytes.
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 || c.isSurrogate() ? 2 : 3;
    return bytes;
}

bool MergeTemplate::valuesFitAPath(const MergeValues &values) const
{
    bool fits = true;
    forEachShown(values, nullptr, [&](const Piece &p) {
        // The walk cannot be broken off, so once a value has failed the remaining pieces are just
        // passed over.
        if (!fits || (p.kind != Piece::Kind::Field && p.kind != Piece::Kind::Further))
            return;
        const QString value = shownValue(p, values);
        // Each value is judged by itself, after format and fallback. "a..b" passes, and separators
        // in the template's own text are not looked at.
        if (value == QLatin1String(".") || value == QLatin1String(".."))
            fits = false;
        for (const QChar c : value) {
            if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
                fits = false;
        }
    });
    return fits;
}

QString MergeTemplate::resolveConditions(const MergeValues &values) const
{
    // Decides the conditions but puts no values in. Paragraph ends and wraps add nothing, so
    // paragraphs would run together.
    QString out;
    forEachShown(values, nullptr, [&](const Piece &p) {
        if (p.kind == Piece::Kind::Text)
            out += p.text;
        else if (p.kind == Piece::Kind::Field || p.kind == Piece::Kind::Further)
            out += p.quoted;
    });
    return out;
}

QString MergeTemplate::withoutConditions(QStringView mark) const
{
    QString out;
    // Goes through the pieces directly, as there are no values to decide by, so every branch
    // appears. With "|" as the mark, a{{#if Ort}}b{{#else}}c{{/if}} gives "a|b|c|".
    for (const Piece &p : m_pieces) {
        switch (p.kind) {
        case Piece::Kind::Text:
            out += p.text;
            break;
        case Piece::Kind::Field:
        case Piece::Kind::Further:
            out += p.quoted;
            break;
        case Piece::Kind::If:
        case Piece::Kind::ElseIf:
        case Piece::Kind::Else:
        case Piece::Kind::End:
            out += mark;
            break;
        default:
            break;
        }
    }
    return out;
}

std::optional<MergeFieldFault> MergeTemplate::unfitFormat(const MergeValues &values) const
{
    if (m_formatCount == 0)
        return std::nullopt;
    // Looks at all pieces, including fields in branches this recipient would not see, and reports
    // the first misfit.
    for (const Piece &p : m_pieces) {
        if (!p.format || (p.kind != Piece::Kind::Field && p.kind != Piece::Kind::Further))
            continue;
        // The raw cell is tested, because shownValue() would hide the failure by showing the cell
        // unformatted.
        const QString &value = valueOf(p, values);
        if (formatCell(value, *p.format, values.language()))
            continue;
        QString shown = value.left(FieldQuoteLength);
        if (value.size() > FieldQuoteLength)
            shown += QChar(0x2026);
        return MergeFieldFault{MergeFieldFault::Kind::NotDateOrNumber, p.quoted, p.line, p.column,
                               values[MergeField::Row].toInt(), shown};
    }
    return std::nullopt;
}

// Finds out which line ends are wraps by laying the lines along the whole text. For "ab ", "cd",
// "ef" and "ab cd\r\nef", no CR LF follows at offset 3, so the first is a wrap; one follows at 5,
// so the second ends a paragraph; the third ends at 9, the text's length. If anything does not
// match, each line counts as a paragraph.
std::vector<MergeTemplate::LineEnd> memoLineEnds(const QStringList &lines, const QString &whole)
{
    using LineEnd = MergeTemplate::LineEnd;
    const std::vector<LineEnd> eachAParagraph(size_t(lines.size()), LineEnd::Paragraph);
    std::vector<LineEnd> ends(size_t(lines.size()), LineEnd::Paragraph);
    const QStringView rest(whole);
    qsizetype pos = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (rest.size() - pos < line.size() || rest.mid(pos, line.size()) != line)
            return eachAParagraph;
        pos += line.size();
        // The last line must reach the end of the text exactly; text left over means that the two
        // do not belong together.
        if (i + 1 == lines.size())
            return pos == rest.size() ? ends : eachAParagraph;
        if (rest.mid(pos, 2) == u"\r\n")
            pos += 2;
        else
            ends[size_t(i)] = LineEnd::Wrap;
    }
    // Only an empty list gets here, because the last line returns inside the loop.
    return whole.isEmpty() ? ends : eachAParagraph;
}
