// The recipient fields alone: parsing once, the faults with their line and column, and the
// expansion of subject, text and attachment path for one recipient.
#include "recipients/Recipient.h"
#include "sending/compose/MailDraft.h"
#include "sending/compose/MailMerge.h"
#include "sending/compose/MailPreview.h"
#include "sending/compose/MergeFields.h"
#include "platform/system/PostelloError.h"

#include <gtest/gtest.h>

namespace {

// Checks how text with {{fields}} is parsed and filled in, without a window or a server. Parsing
// returns either a template or a fault, so the tests look at which of the two they hold before
// going on. A template is then expanded with the values of one recipient, as running text or as
// separate lines. The later tests do the same through MailMerge, which treats subject, text and
// attachment of a draft together. Most expectations rest on the recipient built here, whose row
// number is 7.
Recipient mueller()
{
    Recipient r;
    r.row = 7;
    r.sex = Sex::Male;
    r.title = QStringLiteral("Dr.");
    r.firstName = QStringLiteral("Jürgen");
    r.lastName = QStringLiteral("Müller");
    r.email = QStringLiteral("j.mueller@example.de");
    r.displayName = QStringLiteral("Jürgen Müller (Einkauf)");
    return r;
}

// Passed in beside the recipient: {{Anrede}} yields this finished text and is not put together
// from the title and name during expansion.
const QString Salutation = QStringLiteral("Sehr geehrter Herr Dr. Müller,");

// Parses and expands in one step for tests that expect no fault. A refused text is reported with
// ADD_FAILURE, because the ASSERT macros cannot be used in a function that returns a value, and
// the empty result then fails the caller's comparison as well.
QString expandOne(const QString &text, const Recipient &r = mueller())
{
    const auto parsed = MergeTemplate::parse(text);
    const auto *t = std::get_if<MergeTemplate>(&parsed);
    if (!t) {
        ADD_FAILURE() << "refused: " << text.toStdString();
        return {};
    }
    // The first string goes between paragraphs, the second replaces line breaks inside a value.
    return t->expand(MergeValues(r, Salutation), u"\r\n", u" ");
}

struct Expansion
{
    // Also the suffix of the test's name, so letters and digits only, and no two alike.
    const char *name;
    const char *text;
    const char *expected;
};
void PrintTo(const Expansion &e, std::ostream *out) { *out << e.name; }

class FieldExpansion : public testing::TestWithParam<Expansion>
{};

TEST_P(FieldExpansion, GivesTheRecipientsValue)
{
    EXPECT_EQ(expandOne(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().expected));
}

// Some cases mark the edges of the syntax. In "{{Vorname}}}" the field ends at the first pair of
// closing braces and the third stays as text. Blanks and tabs inside the braces are ignored. The
// "%1" must survive, which it would not if values were inserted with QString::arg.
INSTANTIATE_TEST_SUITE_P(
    Names, FieldExpansion,
    testing::Values(
        Expansion{"germanNames", "{{Anrede}} {{Titel}} {{Vorname}} {{Name}} <{{E-Mail}}> {{Anzeigename}} Nr. {{Nr}}",
                  "Sehr geehrter Herr Dr. Müller, Dr. Jürgen Müller <j.mueller@example.de> Jürgen Müller (Einkauf) Nr. 7"},
        Expansion{"englishNames",
                  "{{Salutation}} {{Title}} {{FirstName}} {{LastName}} <{{Email}}> {{DisplayName}} No. {{Row}}",
                  "Sehr geehrter Herr Dr. Müller, Dr. Jürgen Müller <j.mueller@example.de> Jürgen Müller (Einkauf) No. 7"},
        Expansion{"caseBlind", "{{VORNAME}} {{lastname}} {{e-mail}} {{nR}}", "Jürgen Müller j.mueller@example.de 7"},
        Expansion{"blanksInsideTheBraces", "Hallo {{ Vorname }}{{\tName  }}!", "Hallo JürgenMüller!"},
        Expansion{"fieldsSideBySide", "{{Vorname}}{{Name}}{{Nr}}", "JürgenMüller7"},
        Expansion{"singleBracesStay", "{Vorname} }} { {Name}} {{Vorname}}}", "{Vorname} }} { {Name}} Jürgen}"},
        Expansion{"noFieldAtAll", "Sommerfest 2025", "Sommerfest 2025"},
        Expansion{"percentSignsStay", "100 % für {{Vorname}} %1", "100 % für Jürgen %1"}),
    [](const testing::TestParamInfo<Expansion> &info) { return info.param.name; });

struct FaultCase
{
    const char *name;
    const char *text;
    MergeFieldFault::Kind kind;
    // The faulty piece as the user wrote it, including braces and inner blanks.
    const char *quoted;
    int line;
    // Line and column both start at 1, and columns count characters, not bytes: in "Grüße
    // {{Straße}}" the field begins at column 7 although ü and ß take two bytes each in UTF-8.
    int column;
};
void PrintTo(const FaultCase &c, std::ostream *out) { *out << c.name; }

class FieldFaults : public testing::TestWithParam<FaultCase>
{};

TEST_P(FieldFaults, AreQuotedWithLineAndColumn)
{
    const FaultCase &c = GetParam();
    const QStringList lines = QString::fromUtf8(c.text).split(QLatin1Char('\n'));
    // Every line is declared a paragraph of its own, so a field cannot continue on the next one.
    // That is what makes "{{Vorname" followed by "}}" on a new line an unclosed field.
    const auto parsed =
        MergeTemplate::parseLines(lines, std::vector(size_t(lines.size()), MergeTemplate::LineEnd::Paragraph));
    const auto *f = std::get_if<MergeFieldFault>(&parsed);
    // Fatal, since the checks below dereference the pointer, which is null when the text was
    // accepted.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kind, c.kind);
    EXPECT_EQ(f->quoted, QString::fromUtf8(c.quoted));
    EXPECT_EQ(f->line, c.line);
    EXPECT_EQ(f->column, c.column);
}

using K = MergeFieldFault::Kind;
// With three opening braces the field starts at the first one, so the name read is "{Vorname" and
// is unknown. The ſ case guards against Unicode case folding, which would treat that letter as an
// s. A long unclosed field is quoted with its first 30 characters and an ellipsis. In the last
// case "{{Nr}} " fills seven columns, so the unknown field is reported at column 8 and the open
// one behind it not at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldFaults,
    testing::Values(
        FaultCase{"unknownName", "Hallo {{Vornme}},", K::UnknownName, "{{Vornme}}", 1, 7},
        FaultCase{"unknownOnThirdLine", "Hallo,\n\nIhre Nummer: {{ Kundennummer }}.", K::UnknownName,
                  "{{ Kundennummer }}", 3, 14},
        FaultCase{"emptyName", "{{}}", K::UnknownName, "{{}}", 1, 1},
        FaultCase{"umlautsCountOnce", "Grüße {{Straße}}", K::UnknownName, "{{Straße}}", 1, 7},
        FaultCase{"onlyAsciiLettersIgnoreCase", "{{ſalutation}}", K::UnknownName, "{{ſalutation}}", 1, 1},
        FaultCase{"tripleBrace", "{{{Vorname}}}", K::UnknownName, "{{{Vorname}}", 1, 1},
        FaultCase{"unclosed", "Liebe {{Vorname,\nwir laden ein.", K::Unclosed, "{{Vorname,", 1, 7},
        FaultCase{"closedOnlyOnTheNextLine", "a\nb {{Vorname\n}}", K::Unclosed, "{{Vorname", 2, 3},
        FaultCase{"unclosedQuoteIsCut", "{{Vorname und ein sehr langer Rest der Zeile", K::Unclosed,
                  "{{Vorname und ein sehr langer …", 1, 1},
        FaultCase{"firstFaultWins", "{{Nr}} {{X}} {{", K::UnknownName, "{{X}}", 1, 8}),
    [](const testing::TestParamInfo<FaultCase> &info) { return info.param.name; });

// Values are inserted after parsing, so braces in a name are plain text. Otherwise the first name
// would turn into the last name, and the lone "{{" would count as an unclosed field.
TEST(MergeValuesTest, AreNeverReadForFieldsAgain)
{
    Recipient r = mueller();
    r.firstName = QStringLiteral("{{Name}}");
    r.lastName = QStringLiteral("{{");
    EXPECT_EQ(expandOne(QStringLiteral("{{Vorname}} {{Name}}"), r), QStringLiteral("{{Name}} {{"));
}

TEST(MergeValuesTest, EmptyValuesGiveEmptyText)
{
    Recipient r;
    r.row = 3;
    EXPECT_EQ(expandOne(QStringLiteral("[{{Titel}}][{{Vorname}}][{{Anzeigename}}]"), r), QStringLiteral("[][][]"));
}

// The memo shows "Hallo {{Vor" and "name}}, schön" as two rows of one paragraph, then a
// second paragraph.
TEST(MergeTemplateTest, AFieldMayRunOverAWrapButTheLinesStayWhereTheMemoBrokeThem)
{
    const QStringList lines = {"Hallo {{Vor", "name}}, schön", "dass Sie {{Nr}}", "kommen."};
    const QString whole = QStringLiteral("Hallo {{Vorname}}, schöndass Sie {{Nr}}\r\nkommen.");
    // Compares the rows shown with the whole text to find the real breaks. The whole text has
    // nothing between "{{Vor" and "name}}" or between "schön" and "dass", so rows 1 and 2 end in a
    // wrap. A line break follows row 3, and the last row counts as a paragraph.
    const std::vector<MergeTemplate::LineEnd> ends = memoLineEnds(lines, whole);
    using E = MergeTemplate::LineEnd;
    EXPECT_EQ(ends, (std::vector{E::Wrap, E::Wrap, E::Paragraph, E::Paragraph}));

    const auto parsed = MergeTemplate::parseLines(lines, ends);
    const auto &t = std::get<MergeTemplate>(parsed);
    const MergeValues values(mueller(), Salutation);
    // Four rows become three, because the field that ran over the first wrap takes that break with
    // it. The second wrap lies outside any field and stays.
    EXPECT_EQ(t.expandLines(values), (QStringList{"Hallo Jürgen, schön", "dass Sie 7", "kommen."}));
    // In running text a wrap leaves nothing behind, hence "schöndass"; the given line end appears
    // where a paragraph ends, but not after the last one.
    EXPECT_EQ(t.expand(values, u"\r\n", u"\r\n"), QStringLiteral("Hallo Jürgen, schöndass Sie 7\r\nkommen."));
}

// If the rows cannot be found in the whole text, as with "xyz", no wrap can be told from a break
// and all rows count as paragraphs. An empty last row after a line break is kept as a row, and no
// rows give an empty result.
TEST(MergeTemplateTest, LinesThatDoNotMatchTheWholeTextCountAsParagraphs)
{
    using E = MergeTemplate::LineEnd;
    EXPECT_EQ(memoLineEnds({"a", "b"}, QStringLiteral("a\r\nb")), (std::vector{E::Paragraph, E::Paragraph}));
    EXPECT_EQ(memoLineEnds({"a", "b"}, QStringLiteral("ab")), (std::vector{E::Wrap, E::Paragraph}));
    EXPECT_EQ(memoLineEnds({"a", "b"}, QStringLiteral("xyz")), (std::vector{E::Paragraph, E::Paragraph}));
    EXPECT_EQ(memoLineEnds({"a", ""}, QStringLiteral("a\r\n")), (std::vector{E::Paragraph, E::Paragraph}));
    EXPECT_TRUE(memoLineEnds({}, QString()).empty());
}

TEST(MergeTemplateTest, LineBreaksInAValue)
{
    Recipient r = mueller();
    // Contains all three styles of line break. Each counts as one, so \r\n must not produce two
    // blanks or an empty row.
    r.displayName = QStringLiteral("Einkauf\r\nHaus 2\nRaum 3\rTür 4");
    const auto parsed = MergeTemplate::parseLines({"An {{Anzeigename}}:", "Text"},
                                                  {MergeTemplate::LineEnd::Paragraph, MergeTemplate::LineEnd::Paragraph});
    const auto &t = std::get<MergeTemplate>(parsed);
    const MergeValues values(r, Salutation);
    EXPECT_EQ(t.expand(values, u"\r\n", u" "), QStringLiteral("An Einkauf Haus 2 Raum 3 Tür 4:\r\nText"));
    // As lines, the breaks in the value open new rows. The text around the field stays attached:
    // "An " before the first part and ":" after the last.
    EXPECT_EQ(t.expandLines(values), (QStringList{"An Einkauf", "Haus 2", "Raum 3", "Tür 4:", "Text"}));
}

TEST(MergeTemplateTest, ValuesThatWouldLeaveTheirFolder)
{
    const auto parsed = MergeTemplate::parse(QStringLiteral("/srv/rechnungen/{{Name}}-{{Nr}}.pdf"));
    const auto &t = std::get<MergeTemplate>(parsed);
    // Each value is judged by itself, not the finished path: ".." is refused although "..-7.pdf"
    // would be a harmless name. Slashes, backslashes and control characters such as a tab are
    // refused too, while "..." and an empty value pass.
    const struct
    {
        const char *lastName;
        bool fits;
    } cases[] = {{"Müller", true},        {"Müller-Lüdenscheidt", true}, {"..", false}, {".", false},
                 {"../../etc/passwd", false}, {"a/b", false},             {"a\\b", false}, {"a\tb", false},
                 {"...", true},           {"", true},                    {"O'Neill", true}};
    for (const auto &c : cases) {
        Recipient r = mueller();
        r.lastName = QString::fromUtf8(c.lastName);
        EXPECT_EQ(t.valuesFitAPath(MergeValues(r, Salutation)), c.fits) << c.lastName;
    }
}

// Fills textLines and text from the same rows, joined with line breaks, so the two agree and each
// row is a paragraph.
MailDraft draftWith(const QString &subject, const QStringList &lines, const QString &attachment = {})
{
    MailDraft d;
    d.subject = subject;
    d.textLines = lines;
    d.text = lines.join(QStringLiteral("\r\n"));
    d.attachment = attachment;
    return d;
}

TEST(MailMergeTest, ADraftWithoutDoubleBracesStaysAsItIs)
{
    // Single braces, lone closing pairs and empty rows must come through unchanged, and so must a
    // draft without any text.
    const MailDraft drafts[] = {
        draftWith(QStringLiteral("Sommerfest {in} Köln }}"), {"Hallo {Vorname},", "", "}} {x} { {"},
                  QStringLiteral("/tmp/{Name}.pdf")),
        draftWith(QStringLiteral("Einladung"), {}),
    };
    for (const MailDraft &draft : drafts) {
        const auto parsed = MailMerge::parse(draft);
        // std::get throws if parsing returned a problem, so a refused draft fails the test here.
        // The reference points into parsed, which has to stay alive as long as merge is used.
        const auto &merge = std::get<MailMerge>(parsed);
        EXPECT_FALSE(merge.personalAttachment());
        const MailDraft d = personalise(merge, draft, mueller(), Salutation, Language::German).sendable();
        EXPECT_EQ(d.subject, draft.subject);
        EXPECT_EQ(d.textLines, draft.textLines);
        EXPECT_EQ(d.text, draft.text);
        EXPECT_EQ(d.attachment, draft.attachment);
    }
}

TEST(MailMergeTest, PersonalisesSubjectTextAndAttachment)
{
    Recipient r = mueller();
    // The line break in the first name must not reach the subject, where it would start a new
    // header line. It becomes a blank: "Für Jürgen Josef Müller".
    r.firstName = QStringLiteral("Jürgen\r\nJosef");
    const MailDraft draft = draftWith(QStringLiteral("Für {{Vorname}} {{Name}}"), {"{{Anrede}}", "Ihre Nr. {{Nr}}"},
                                      QStringLiteral("/srv/{{Name}}-{{Nr}}.pdf"));
    const auto parsed = MailMerge::parse(draft);
    const auto &merge = std::get<MailMerge>(parsed);
    EXPECT_TRUE(merge.personalAttachment());
    const MailDraft d = personalise(merge, draft, r, Salutation, Language::German).sendable();
    EXPECT_EQ(d.subject, QStringLiteral("Für Jürgen Josef Müller"));
    EXPECT_EQ(d.textLines, (QStringList{Salutation, "Ihre Nr. 7"}));
    EXPECT_EQ(d.text, Salutation + QStringLiteral("\r\nIhre Nr. 7"));
    EXPECT_EQ(d.attachment, QStringLiteral("/srv/Müller-7.pdf"));

    // The same parsed draft is used for another value, so the path is judged per recipient and not
    // while parsing. sendable() throws for such a recipient, whereas attachmentFor reports it in
    // fitsAPath and lets the caller decide.
    r.lastName = QStringLiteral("../../home/x/.ssh/id_rsa");
    EXPECT_THROW((void)personalise(merge, draft, r, Salutation, Language::German).sendable(), PostelloError);
    EXPECT_FALSE(merge.attachmentFor(r, Salutation).fitsAPath);
}

// Each draft has faults from the expected place onwards: the first in all three places, the last
// in the attachment alone. The place reported therefore shows the order of the checks.
TEST(MailMergeTest, ChecksSubjectThenTextThenAttachment)
{
    const struct
    {
        MailDraft draft;
        MergePlace place;
    } cases[] = {
        {draftWith(QStringLiteral("{{X}}"), {"{{Y}}"}, QStringLiteral("{{Z}}")), MergePlace::Subject},
        {draftWith(QStringLiteral("ok"), {"{{Y}}"}, QStringLiteral("{{Z}}")), MergePlace::Text},
        {draftWith(QStringLiteral("ok"), {"ok"}, QStringLiteral("{{Z}}")), MergePlace::Attachment},
    };
    for (const auto &c : cases) {
        const auto parsed = MailMerge::parse(c.draft);
        const auto *problem = std::get_if<MergeProblem>(&parsed);
        ASSERT_NE(problem, nullptr);
        EXPECT_EQ(problem->place, c.place);
    }
}

// The problems are built by hand, so the wording is tested apart from the parser. The language
// decides the quotation marks and also which set of field names is offered as known.
TEST(MailMergeTest, MessagesQuoteTheFieldInTheInterfaceLanguage)
{
    const MergeProblem unknown{MergePlace::Text, {K::UnknownName, "{{Vornme}}", 3, 12}};
    EXPECT_EQ(mergeProblemText(unknown, Language::German),
              QStringLiteral("Unbekanntes Feld „{{Vornme}}“ im Mailtext, Zeile 3, Spalte 12. Bekannte Felder: "
                             "{{Vorname}}, {{Name}}, {{Titel}}, {{Anrede}}, {{E-Mail}}, {{Anzeigename}}, {{Nr}}."));
    EXPECT_EQ(mergeProblemText(unknown, Language::English),
              QStringLiteral("Unknown field \"{{Vornme}}\" in the mail text, line 3, column 12. Known fields: "
                             "{{FirstName}}, {{LastName}}, {{Title}}, {{Salutation}}, {{Email}}, {{DisplayName}}, "
                             "{{Row}}."));
    // The "%3" inside the quoted text is deliberate: filling the message with chained arg() calls
    // would replace it with a later value, such as the line or column.
    const MergeProblem unclosed{MergePlace::Subject, {K::Unclosed, "{{%3 Name", 1, 5}};
    EXPECT_EQ(mergeProblemText(unclosed, Language::German),
              QStringLiteral("Nicht geschlossenes Feld „{{%3 Name“ im Betreff, Zeile 1, Spalte 5: es fehlt „}}“."));
    EXPECT_EQ(mergeProblemText(unclosed, Language::English),
              QStringLiteral("Unclosed field \"{{%3 Name\" in the subject, line 1, column 5: \"}}\" is missing."));
}

} // namespace
