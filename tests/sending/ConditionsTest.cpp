// Conditions, fallbacks and formats in the texts of a mailing: what each recipient gets, and
// the faults, each with its place.
#include "recipients/Recipient.h"
#include "recipients/RecipientState.h"
#include "sending/compose/CellFormat.h"
#include "sending/compose/FormattedText.h"
#include "sending/compose/MailDraft.h"
#include "sending/compose/MailMerge.h"
#include "sending/compose/MailPreview.h"
#include "sending/compose/Salutation.h"
#include "sending/compose/MergeFields.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QStringList Columns = {QStringLiteral("Firma"), QStringLiteral("Ort"), QStringLiteral("Eintritt"),
                             QStringLiteral("Beitrag"), QStringLiteral("Status|alt")};

Recipient anna()
{
    Recipient r;
    r.row = 1;
    r.sex = Sex::Female;
    r.firstName = QStringLiteral("Anna");
    r.lastName = QStringLiteral("Berger");
    r.more.insert(QStringLiteral("Firma"), QStringLiteral("Berger & Söhne"));
    r.more.insert(QStringLiteral("Ort"), QStringLiteral("München"));
    r.more.insert(QStringLiteral("Eintritt"), QStringLiteral("2027-07-12"));
    r.more.insert(QStringLiteral("Beitrag"), QStringLiteral("1234.5"));
    return r;
}

Recipient hans()
{
    Recipient r;
    r.row = 2;
    r.sex = Sex::Male;
    r.firstName = QStringLiteral("Hans");
    r.lastName = QStringLiteral("Huber");
    r.more.insert(QStringLiteral("Ort"), QStringLiteral("  berlin "));
    r.more.insert(QStringLiteral("Eintritt"), QStringLiteral("03.01.2026"));
    r.more.insert(QStringLiteral("Beitrag"), QStringLiteral("12"));
    return r;
}

// A first name both sexes bear, and no further cells.
Recipient kim()
{
    Recipient r;
    r.row = 3;
    r.sex = Sex::Either;
    r.firstName = QStringLiteral("Kim");
    r.lastName = QStringLiteral("Lang");
    return r;
}

// No first name at all.
Recipient nobody()
{
    Recipient r;
    r.row = 4;
    r.lastName = QStringLiteral("Schmitt");
    r.more.insert(QStringLiteral("Status|alt"), QStringLiteral("x"));
    return r;
}

struct Case
{
    const char *name;
    const char *text; // lines split at "\n", each a paragraph
    std::function<Recipient()> recipient;
    Language language;
    const char *expected; // paragraphs joined with "\n"
};
void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

QString expandText(const QString &text, const Recipient &r, Language language)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto parsed =
        MergeTemplate::parseLines(lines, std::vector(size_t(lines.size()), MergeTemplate::LineEnd::Paragraph), Columns);
    if (const auto *f = std::get_if<MergeFieldFault>(&parsed)) {
        ADD_FAILURE() << "refused: " << f->quoted.toStdString() << " at " << f->line << ":" << f->column;
        return {};
    }
    return std::get<MergeTemplate>(parsed).expand(MergeValues(r, QString(), language), u"\n", u" ");
}

class ConditionExpansion : public testing::TestWithParam<Case>
{};

TEST_P(ConditionExpansion, GivesTheTextThatFitsTheRecipient)
{
    const Case &c = GetParam();
    EXPECT_EQ(expandText(QString::fromUtf8(c.text), c.recipient(), c.language), QString::fromUtf8(c.expected));
}

constexpr auto De = Language::German;
constexpr auto En = Language::English;
const char *const Greeting = "{{#wenn Frau}}Liebe{{#sonst wenn Herr}}Lieber{{#sonst}}Hallo{{/wenn}} {{Vorname|Mitglied}},";
const char *const EnglishGreeting = "{{#if Mrs}}Dear Ms{{#else if Mr}}Dear Mr{{#else}}Hello{{/if}} {{LastName}}";

INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionExpansion,
    testing::Values(
        Case{"woman", Greeting, anna, De, "Liebe Anna,"},
        Case{"man", Greeting, hans, De, "Lieber Hans,"},
        Case{"eitherSexIsUndecided", Greeting, kim, De, "Hallo Kim,"},
        Case{"noFirstNameTakesTheFallback", Greeting, nobody, De, "Hallo Mitglied,"},
        Case{"englishWoman", EnglishGreeting, anna, En, "Dear Ms Berger"},
        Case{"englishMan", EnglishGreeting, hans, En, "Dear Mr Huber"},
        Case{"englishUndecided", EnglishGreeting, kim, En, "Hello Lang"},
        Case{"msIsAWomanToo", "{{#if Ms}}w{{/if}}{{#if not Ms}}m{{/if}}", anna, En, "w"},
        Case{"undecidedWord", "{{#wenn unbestimmt}}?{{#sonst}}!{{/wenn}}", kim, De, "?"},
        Case{"undecidedWordForAMan", "{{#if undecided}}?{{#else}}!{{/if}}", hans, En, "!"},
        Case{"keywordsOfBothLanguagesMix", "{{#if Frau}}a{{#sonst}}b{{/wenn}}", hans, De, "b"},
        Case{"keywordsIgnoreAsciiCase", "{{#WENN frau}}a{{#Sonst}}b{{/Wenn}}", anna, De, "a"},
        Case{"filledField", "Hallo{{#wenn Firma}} von {{Firma}}{{/wenn}}.", anna, De, "Hallo von Berger & Söhne."},
        Case{"emptyField", "Hallo{{#wenn Firma}} von {{Firma}}{{/wenn}}.", hans, De, "Hallo."},
        Case{"notFilled", "{{#wenn nicht Firma}}privat{{#sonst}}Firma{{/wenn}}", hans, De, "privat"},
        Case{"blankValueIsEmpty", "{{#if Ort}}[{{Ort}}]{{/if}}", kim, En, ""},
        Case{"equalsIgnoresCaseAndBlanks", "{{#wenn Ort = Berlin}}Berlin{{#sonst}}anderswo{{/wenn}}", hans, De,
             "Berlin"},
        Case{"equalsQuoted", "{{#wenn Ort = \"München\"}}M{{/wenn}}", anna, De, "M"},
        Case{"notEqual", "{{#if Ort != Berlin}}not Berlin{{/if}}", anna, En, "not Berlin"},
        Case{"builtInFieldCondition", "{{#if FirstName}}{{FirstName}}{{#else}}{{LastName}}{{/if}}", nobody, En,
             "Schmitt"},
        Case{"nested", "{{#wenn Frau}}F{{#wenn Firma}}+{{Firma}}{{#sonst}}-{{/wenn}}{{#sonst}}M{{#wenn Ort}}+{{/wenn}}{{/wenn}}",
             anna, De, "F+Berger & Söhne"},
        Case{"nestedOtherBranch", "{{#wenn Frau}}F{{#wenn Firma}}+{{/wenn}}{{#sonst}}M{{#wenn Ort}}+{{Ort}}{{/wenn}}{{/wenn}}",
             hans, De, "M+  berlin "},
        Case{"elseIfChainTakesTheFirstThatHolds", "{{#if Firma}}1{{#else if Ort}}2{{#else if Vorname}}3{{#else}}4{{/if}}",
             hans, En, "2"},
        Case{"elseIfChainToTheElse", "{{#if Firma}}1{{#else if Ort}}2{{#elif Vorname}}3{{#else}}4{{/if}}", nobody, En,
             "4"},
        Case{"acrossParagraphs", "Hallo,\n{{#wenn Firma}}\nIhre Firma {{Firma}}\n{{/wenn}}\nGrüße", anna, De,
             "Hallo,\nIhre Firma Berger & Söhne\nGrüße"},
        Case{"acrossParagraphsLeftOut", "Hallo,\n{{#wenn Firma}}\nIhre Firma {{Firma}}\n{{/wenn}}\nGrüße", hans, De,
             "Hallo,\nGrüße"},
        Case{"conditionOnTheLastLine", "Grüße\n{{#wenn Firma}}\n{{Firma}}\n{{/wenn}}", hans, De, "Grüße"},
        Case{"aLineOfAConditionAloneGoesWithIt", "A\n{{#wenn Firma}}Ihre Firma {{Firma}}{{/wenn}}\nB", hans, De,
             "A\nB"},
        Case{"emptyLinesStay", "Hallo,\n\n{{#wenn Firma}}\nX\n{{/wenn}}\n\nGrüße", hans, De, "Hallo,\n\n\nGrüße"},
        Case{"closedAtTheStartOfALine", "{{#wenn Firma}}X\n{{/wenn}}Rest", hans, De, "Rest"},
        Case{"conditionInsideAParagraphKeepsItsLine", "A\nx {{#wenn Firma}}y{{/wenn}}\nB", hans, De, "A\nx \nB"},
        Case{"fallbackForAFurtherField", "Firma: {{Firma|keine}}", hans, De, "Firma: keine"},
        Case{"fallbackNotTakenWhenFilled", "Firma: {{Firma | keine}}", anna, De, "Firma: Berger & Söhne"},
        Case{"headingWithABarIsAFieldAsAWhole", "{{Status|alt}}", nobody, De, "x"},
        Case{"valuesAreNotReadAgain", "{{#wenn Firma}}{{Firma}}{{/wenn}}", [] {
                 Recipient r = anna();
                 r.more[QStringLiteral("Firma")] = QStringLiteral("{{/wenn}}{{#wenn");
                 return r;
             },
             De, "{{/wenn}}{{#wenn"},
        Case{"longDateGerman", "Mitglied seit {{Eintritt:Datum lang}}", anna, De, "Mitglied seit 12. Juli 2027"},
        Case{"longDateEnglish", "Member since {{Eintritt:long date}}", anna, En, "Member since 12 July 2027"},
        Case{"dateFromGermanText", "{{Eintritt:Datum}} {{Eintritt:Tag}}. {{Eintritt:Monat}} {{Eintritt:Jahr}}", hans,
             De, "03.01.2026 3. Januar 2026"},
        Case{"shortDateEnglish", "{{Eintritt:date}}", hans, En, "03/01/2026"},
        Case{"amountGerman", "{{Beitrag:Betrag}}", anna, De, "1.234,50\u00a0€"},
        Case{"amountEnglish", "{{Beitrag:amount}}", anna, En, "€1,234.50"},
        Case{"numberWithDecimals", "{{Beitrag:Zahl 2}} {{Beitrag:Zahl}} {{Beitrag:Zahl 0}}", anna, De,
             "1.234,50 1.234,5 1.235"},
        Case{"emptyCellWithFormatTakesTheFallback", "{{Beitrag:Betrag|frei}}", kim, De, "frei"}),
    [](const testing::TestParamInfo<Case> &info) { return info.param.name; });

struct FaultCase
{
    const char *name;
    const char *text;
    MergeFieldFault::Kind kind;
    const char *quoted;
    int line;
    int column;
};
void PrintTo(const FaultCase &c, std::ostream *out) { *out << c.name; }

class ConditionFaults : public testing::TestWithParam<FaultCase>
{};

TEST_P(ConditionFaults, NameThePlace)
{
    const FaultCase &c = GetParam();
    const QStringList lines = QString::fromUtf8(c.text).split(QLatin1Char('\n'));
    const auto parsed =
        MergeTemplate::parseLines(lines, std::vector(size_t(lines.size()), MergeTemplate::LineEnd::Paragraph), Columns);
    const auto *f = std::get_if<MergeFieldFault>(&parsed);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kind, c.kind);
    EXPECT_EQ(f->quoted, QString::fromUtf8(c.quoted));
    EXPECT_EQ(f->line, c.line);
    EXPECT_EQ(f->column, c.column);
}

using K = MergeFieldFault::Kind;
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionFaults,
    testing::Values(
        FaultCase{"leftOpen", "Hallo\n{{#wenn Frau}}Liebe\nGrüße", K::OpenCondition, "{{#wenn Frau}}", 2, 1},
        FaultCase{"innerLeftOpen", "{{#if Firma}} {{#if Ort}}x{{/if}}", K::OpenCondition, "{{#if Firma}}", 1, 1},
        FaultCase{"unknownKeyword", "ab {{#falls Frau}}x{{/wenn}}", K::UnknownKeyword, "{{#falls Frau}}", 1, 4},
        FaultCase{"unknownClosing", "{{#wenn Frau}}x{{/ende}}", K::UnknownKeyword, "{{/ende}}", 1, 16},
        FaultCase{"conditionWithoutWords", "{{#wenn}}x{{/wenn}}", K::UnknownKeyword, "{{#wenn}}", 1, 1},
        FaultCase{"elseWithoutIf", "x\n  {{#sonst}}", K::StrayCondition, "{{#sonst}}", 2, 3},
        FaultCase{"endWithoutIf", "{{/if}}", K::StrayCondition, "{{/if}}", 1, 1},
        FaultCase{"elseAfterElse", "{{#if Mr}}a{{#else}}b{{#else}}c{{/if}}", K::StrayCondition, "{{#else}}", 1, 22},
        FaultCase{"elseIfAfterElse", "{{#if Mr}}a{{#else}}b{{#else if Mrs}}c{{/if}}", K::StrayCondition,
                  "{{#else if Mrs}}", 1, 22},
        FaultCase{"unknownFieldInCondition", "{{#wenn Firmma}}x{{/wenn}}", K::UnknownName, "{{#wenn Firmma}}", 1, 1},
        FaultCase{"unknownFieldInEquals", "{{#if Stadt = Berlin}}x{{/if}}", K::UnknownName, "{{#if Stadt = Berlin}}", 1,
                  1},
        FaultCase{"unknownFieldWithFallback", "{{Vornam|Mitglied}}", K::UnknownName, "{{Vornam|Mitglied}}", 1, 1},
        FaultCase{"unknownFormat", "am {{Eintritt:Wochentag}}", K::UnknownFormat, "{{Eintritt:Wochentag}}", 1, 4},
        FaultCase{"tooManyDecimals", "{{Beitrag:Zahl 7}}", K::UnknownFormat, "{{Beitrag:Zahl 7}}", 1, 1},
        FaultCase{"unclosedTag", "{{#wenn Frau", K::Unclosed, "{{#wenn Frau", 1, 1},
        // A field made long by outside text is quoted cut, so that the message stays readable.
        FaultCase{"longFieldIsQuotedCut",
                  "x {{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{}}",
                  K::UnknownName,
                  "{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{…", 1, 3}),
    [](const testing::TestParamInfo<FaultCase> &info) { return info.param.name; });

TEST(ConditionDepthTest, IsBoundedAndTheBoundItselfParses)
{
    const auto nested = [](int depth) {
        QString text;
        for (int i = 0; i < depth; ++i)
            text += QStringLiteral("{{#if Firma}}");
        text += QStringLiteral("x");
        for (int i = 0; i < depth; ++i)
            text += QStringLiteral("{{/if}}");
        return text;
    };
    const auto deepest = MergeTemplate::parse(nested(MaxConditionDepth), Columns);
    ASSERT_TRUE(std::holds_alternative<MergeTemplate>(deepest));
    EXPECT_EQ(std::get<MergeTemplate>(deepest).expand(MergeValues(anna(), {}), u"\n", u" "), QStringLiteral("x"));
    const auto deeper = MergeTemplate::parse(nested(MaxConditionDepth + 1), Columns);
    const auto *f = std::get_if<MergeFieldFault>(&deeper);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kind, K::TooDeep);
    EXPECT_EQ(f->column, 1 + MaxConditionDepth * 13);
}

// Many conditions side by side, each closed: parsed and expanded in one pass.
TEST(ConditionDepthTest, ManyConditionsSideBySide)
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("{{#wenn Frau}}a{{#sonst}}b{{/wenn}}");
    const auto parsed = MergeTemplate::parse(text, Columns);
    ASSERT_TRUE(std::holds_alternative<MergeTemplate>(parsed));
    EXPECT_EQ(std::get<MergeTemplate>(parsed).expand(MergeValues(hans(), {}), u"\n", u" "), QString(20000, u'b'));
}

struct FormatCase
{
    const char *name;
    const char *cell;
    const char *format;
    Language language;
    const char *expected; // nullptr: the cell is refused
};
void PrintTo(const FormatCase &c, std::ostream *out) { *out << c.name; }

class CellFormats : public testing::TestWithParam<FormatCase>
{};

TEST_P(CellFormats, ShowTheCellOrRefuseIt)
{
    const FormatCase &c = GetParam();
    const std::optional<CellFormat> format = cellFormatNamed(QString::fromUtf8(c.format));
    ASSERT_TRUE(format) << c.format;
    const std::optional<QString> shown = formatCell(QString::fromUtf8(c.cell), *format, c.language);
    if (!c.expected) {
        EXPECT_FALSE(shown) << shown.value_or(QString()).toStdString();
        return;
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellFormats,
    testing::Values(FormatCase{"isoDate", "2027-07-12", "Datum lang", De, "12. Juli 2027"},
                    FormatCase{"isoDateWithTime", "2027-07-12 10:30", "long date", En, "12 July 2027"},
                    FormatCase{"germanDate", "1.3.2027", "Datum", De, "01.03.2027"},
                    FormatCase{"twoDigitYear", "12.07.27", "Jahr", De, "2027"},
                    FormatCase{"usShortDate", "7/12/2027", "month", En, "July"},
                    FormatCase{"dayFirstWhenNoMonth", "25/12/2027", "Tag", De, "25"},
                    FormatCase{"noSuchDay", "31.02.2027", "Datum", De, nullptr},
                    FormatCase{"wordIsNoDate", "bald", "Datum", De, nullptr},
                    FormatCase{"numberIsNoDate", "45000", "Datum", De, nullptr},
                    FormatCase{"blankCellIsEmpty", "  ", "Datum", De, ""},
                    FormatCase{"germanGroupedNumber", "1.234,5", "number 2", En, "1,234.50"},
                    FormatCase{"englishGroupedNumber", "1,234.5", "Zahl 2", De, "1.234,50"},
                    FormatCase{"negative", "-3.25", "Betrag", De, "-3,25\u00a0€"},
                    FormatCase{"euroSignAround", "12,00 €", "currency", En, "€12.00"},
                    FormatCase{"groupsOfThree", "1.234.567", "Zahl", De, "1.234.567"},
                    FormatCase{"badGroup", "1.23.4", "Zahl", De, nullptr},
                    FormatCase{"wordIsNoNumber", "zwölf", "Zahl", De, nullptr},
                    FormatCase{"dateIsNoNumber", "12.07.2027", "Betrag", De, nullptr}),
    [](const testing::TestParamInfo<FormatCase> &info) { return info.param.name; });

MailDraft draftWith(const QString &subject, const QStringList &lines)
{
    MailDraft d;
    d.subject = subject;
    d.textLines = lines;
    d.text = lines.join(QStringLiteral("\r\n"));
    return d;
}

TEST(MailMergeConditionsTest, SubjectTextAttachmentAndCopiesFollowTheRecipient)
{
    MailDraft draft = draftWith(QStringLiteral("{{#wenn Frau}}Liebe{{#sonst}}Lieber{{/wenn}} {{Vorname}}"),
                                {QStringLiteral("{{#if Firma}}"), QStringLiteral("Firma {{Firma}}"), QStringLiteral("{{/if}}"),
                                 QStringLiteral("Ende")});
    draft.attachment = QStringLiteral("/tmp/{{#wenn Firma}}firma{{#sonst}}privat{{/wenn}}.pdf");
    draft.extras.cc = QStringLiteral("{{#wenn Firma}}chef@example.de, {{E-Mail}}{{#sonst}}info@example.de{{/wenn}}");
    const auto parsed = MailMerge::parse(draft, Columns);
    ASSERT_TRUE(std::holds_alternative<MailMerge>(parsed));
    const MailMerge &merge = std::get<MailMerge>(parsed);

    Recipient a = anna();
    a.email = QStringLiteral("anna@example.de");
    const MailDraft forAnna = personalise(merge, draft, a, QString(), Language::German).sendable();
    EXPECT_EQ(forAnna.subject, QStringLiteral("Liebe Anna"));
    EXPECT_EQ(forAnna.textLines, (QStringList{"Firma Berger & Söhne", "Ende"}));
    EXPECT_EQ(forAnna.text, QStringLiteral("Firma Berger & Söhne\r\nEnde"));
    EXPECT_EQ(forAnna.attachment, QStringLiteral("/tmp/firma.pdf"));
    EXPECT_EQ(copiesFor(draft, a, QString(), De).cc, (QStringList{"chef@example.de", "anna@example.de"}));

    const MailDraft forHans = personalise(merge, draft, hans(), QString(), Language::German).sendable();
    EXPECT_EQ(forHans.subject, QStringLiteral("Lieber Hans"));
    EXPECT_EQ(forHans.textLines, QStringList{QStringLiteral("Ende")});
    EXPECT_EQ(forHans.attachment, QStringLiteral("/tmp/privat.pdf"));
    EXPECT_EQ(copiesFor(draft, hans(), QString(), De).cc, QStringList{QStringLiteral("info@example.de")});
}

TEST(MailMergeConditionsTest, FaultsNameTheirPlaceInBothLanguages)
{
    MailDraft draft = draftWith(QStringLiteral("ok"), {QStringLiteral("Hallo"), QStringLiteral("{{#wenn Frau}}Liebe")});
    auto parsed = MailMerge::parse(draft, Columns);
    auto *problem = std::get_if<MergeProblem>(&parsed);
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(mergeProblemText(*problem, De),
              QStringLiteral("Die Bedingung „{{#wenn Frau}}“ im Mailtext, Zeile 2, Spalte 1, wird nicht geschlossen: "
                             "es fehlt „{{/wenn}}“."));
    EXPECT_EQ(mergeProblemText(*problem, En),
              QStringLiteral("The condition \"{{#wenn Frau}}\" in the mail text, line 2, column 1, is never closed: "
                             "\"{{/if}}\" is missing."));

    draft = draftWith(QStringLiteral("ok"), {QStringLiteral("ok")});
    draft.extras.bcc = QStringLiteral("{{#if Firma}}a@example.de");
    parsed = MailMerge::parse(draft, Columns);
    problem = std::get_if<MergeProblem>(&parsed);
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(problem->place, MergePlace::Copies);
    EXPECT_EQ(mergeProblemText(*problem, De),
              QStringLiteral("Die Bedingung „{{#if Firma}}“ in den Kopie-Adressen, Zeile 1, Spalte 1, wird nicht "
                             "geschlossen: es fehlt „{{/wenn}}“."));

    draft = draftWith(QStringLiteral("{{#wenn Frau}}x{{/wenn}} {{#sonst}}"), {QStringLiteral("ok")});
    parsed = MailMerge::parse(draft, Columns);
    problem = std::get_if<MergeProblem>(&parsed);
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(mergeProblemText(*problem, En),
              QStringLiteral("\"{{#sonst}}\" in the subject, line 1, column 26, belongs to no open condition "
                             "\"{{#if …}}\"."));
}

TEST(MailMergeConditionsTest, ACellTheFormatCannotShowIsFoundWithItsRow)
{
    const MailDraft draft = draftWith(QStringLiteral("ok"), {QStringLiteral("Hallo"), QStringLiteral("seit {{Eintritt:Datum lang}}")});
    const auto parsed = MailMerge::parse(draft, Columns, En);
    ASSERT_TRUE(std::holds_alternative<MailMerge>(parsed));
    const MailMerge &merge = std::get<MailMerge>(parsed);
    EXPECT_FALSE(merge.unfitFormat(anna(), {}));
    EXPECT_FALSE(merge.unfitFormat(kim(), {})); // an empty cell is a value
    Recipient r = hans();
    r.more[QStringLiteral("Eintritt")] = QStringLiteral("seit Mai");
    const std::optional<MergeProblem> problem = merge.unfitFormat(r, {});
    ASSERT_TRUE(problem);
    EXPECT_EQ(mergeProblemText(*problem, En),
              QStringLiteral("The field \"{{Eintritt:Datum lang}}\" in the mail text, line 2, column 6, needs a date or "
                             "a number, but recipient 2 has \"seit Mai\" there."));
    EXPECT_EQ(mergeProblemText(*problem, De),
              QStringLiteral("Das Feld „{{Eintritt:Datum lang}}“ im Mailtext, Zeile 2, Spalte 6, verlangt ein Datum oder "
                             "eine Zahl, aber Empfänger 2 hat dort „seit Mai“."));
    EXPECT_EQ(personalise(merge, draft, anna(), {}, Language::German).sendable().textLines,
              (QStringList{"Hallo", "seit 12 July 2027"}));
}

// A condition of a formatted text may open in one run and close in another paragraph; what
// it leaves out goes with its pictures and empty paragraphs.
TEST(MailMergeConditionsTest, FormattedTextAcrossRunsAndParagraphs)
{
    MailDraft draft;
    draft.formatted = ReadMarkdown(
        QStringLiteral("{{#wenn Frau}}Liebe{{#sonst}}**Lieber**{{/wenn}} {{Vorname}},\n\n{{#wenn Firma}}Ihre *Firma* "
                       "{{Firma}}\n\nund {{Ort}}{{/wenn}}\n\nGrüße"),
        QDir::tempPath());
    draft.textLines = FormattedPlainLines(*draft.formatted, {});
    draft.text = draft.textLines.join(QStringLiteral("\r\n"));
    const auto parsed = MailMerge::parse(draft, Columns);
    ASSERT_TRUE(std::holds_alternative<MailMerge>(parsed));
    const MailMerge &merge = std::get<MailMerge>(parsed);
    const MailDraft forAnna = merge.personaliseText(draft, anna(), {});
    ASSERT_TRUE(forAnna.formatted);
    EXPECT_EQ(FormattedPlainLines(*forAnna.formatted, {}),
              (QStringList{"Liebe Anna,", "", "Ihre Firma Berger & Söhne", "", "und München", "", "Grüße"}));
    const MailDraft forHans = merge.personaliseText(draft, hans(), {});
    EXPECT_EQ(FormattedPlainLines(*forHans.formatted, {}), (QStringList{"Lieber Hans,", "", "Grüße"}));
    EXPECT_TRUE(FormattedHtml(*forHans.formatted, {}, [](const QString &p) { return p; }).contains(QStringLiteral("<b>Lieber</b>")));
}

} // namespace

namespace {

// The preview and the test mail make a row's mail with personalMail: its subject and text
// show what that row gets, the salutation of the informal form among it, and the dates in
// the interface's language.
TEST(MailMergeConditionsTest, ThePreviewShowsWhatTheRowGets)
{
    RecipientState recipients;
    recipients.list.setFieldNames(Columns);
    recipients.codes.MaleCode = QStringLiteral("Herr");
    recipients.codes.FemaleCode = QStringLiteral("Frau");
    Recipient a = anna();
    a.email = QStringLiteral("anna@example.de");
    Recipient h = hans();
    h.email = QStringLiteral("hans@example.de");
    recipients.list.append(a);
    recipients.list.append(h);
    MailDraft draft = draftWith(QStringLiteral("{{#wenn Firma}}Für {{Firma}}{{#sonst}}Privat{{/wenn}}"),
                                {QStringLiteral("{{Anrede}}"), QStringLiteral("seit {{Eintritt:Datum lang}}")});
    draft.form = SalutationForm::Informal;
    const struct
    {
        int row;
        Language language;
        const char *subject;
        QStringList lines;
    } cases[] = {
        {1, De, "Für Berger & Söhne", {"Liebe Anna,", "seit 12. Juli 2027"}},
        {2, De, "Privat", {"Lieber Hans,", "seit 3. Januar 2026"}},
        {1, En, "Für Berger & Söhne", {"Dear Anna,", "seit 12 July 2027"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.subject);
        const auto made = personalMail(draft, c.language, recipients, c.row);
        const auto *mail = std::get_if<PersonalMail>(&made);
        ASSERT_NE(mail, nullptr);
        EXPECT_EQ(mail->draft.subject, QString::fromUtf8(c.subject));
        EXPECT_EQ(mail->draft.textLines, c.lines);
    }
}

} // namespace
