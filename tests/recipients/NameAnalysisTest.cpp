#include "FirstNameTable.h"
#include "recipients/NameAnalysis.h"

#include <gtest/gtest.h>

namespace {
struct AnalysisCase
{
    const char *label;
    QString F, L, D, A;
    QString VName, NName;
    Sex Gesch;
    QString Herkunft;
};

std::ostream &operator<<(std::ostream &os, const AnalysisCase &c) { return os << c.label; }

class AnalyseNameTest : public testing::TestWithParam<AnalysisCase>
{};

TEST_P(AnalyseNameTest, GivesNamesSexAndOrigin)
{
    const AnalysisCase &c = GetParam();
    const ProgramState st = workedExampleState();
    const TNamensSatz r = AnalyseName(st.recipients, c.F, c.L, c.D, c.A);
    EXPECT_EQ(r.VName, c.VName);
    EXPECT_EQ(r.NName, c.NName);
    EXPECT_EQ(r.Gesch, c.Gesch);
    EXPECT_EQ(r.Herkunft, c.Herkunft);
}

// The worked examples, row by row; the address stands by its local part.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, AnalyseNameTest, testing::Values(
    AnalysisCase{"first_last", "Hans", "Meier", "", "", "Hans", "Meier", Sex::Male, ""},
    AnalysisCase{"swapped_fields", "Meier", "Hans", "", "", "Hans", "Meier", Sex::Male, ""},
    AnalysisCase{"last_comma_first_field", "Meier,", "Hans", "", "", "Hans", "Meier", Sex::Male, ""},
    AnalysisCase{"last_comma_first_in_one_field", "Meier, Hans", "Schulz", "", "", "Hans", "Meier", Sex::Male, ""},
    AnalysisCase{"particle", "Ludwig van", "Beethoven", "", "", "Ludwig", "van Beethoven", Sex::Male, ""},
    AnalysisCase{"double_name_second_decides", "Andrea Maria", "Schulz", "", "", "Andrea Maria", "Schulz", Sex::Female, ""},
    AnalysisCase{"either_sex", "Andrea", "Schulz", "", "", "Andrea", "Schulz", Sex::Either, ""},
    AnalysisCase{"hyphenated_first_part_decides", "Hans-Peter", "Schulz", "", "", "Hans-Peter", "Schulz", Sex::Male, ""},
    AnalysisCase{"initial", "H.", "Meier", "", "", "H.", "Meier", Sex::Unknown, ""},
    AnalysisCase{"mdb_uses_address", "Hans", "Meier MdB", "", "hans.meier@bundestag.de", "hans", "meier", Sex::Male, "M"},
    AnalysisCase{"display_name", "", "", "Hans Meier", "", "Hans", "Meier", Sex::Male, "A"},
    AnalysisCase{"display_last_comma_first", "", "", "Meier, Hans", "", "Hans", "Meier", Sex::Male, "A"},
    AnalysisCase{"display_doctor", "", "", "Dr. Hans Meier", "", "Dr. Hans", "Meier", Sex::Male, "A"},
    AnalysisCase{"display_three_words", "", "", "Hans Peter Meier", "", "Hans Peter", "Meier", Sex::Male, "A"},
    AnalysisCase{"display_one_word_drops_code", "Klaus", "", "Schmidt", "", "Klaus", "Schmidt", Sex::Unknown, "A"},
    AnalysisCase{"last_name_only", "", "Meier", "", "hans.meier@example.de", "", "Meier", Sex::Unknown, ""},
    AnalysisCase{"address_initial", "", "", "", "meier.h@example.de", "h", "meier", Sex::Unknown, "M"},
    AnalysisCase{"address_first_name", "", "", "", "hans@example.de", "hans", "", Sex::Male, "M"},
    AnalysisCase{"address_role", "", "", "", "info@example.de", "", "info", Sex::Unknown, "M"}),
    [](const auto &info) { return std::string(info.param.label); });

// The rules around the examples that a slip in a comparison or a length would break.
INSTANTIATE_TEST_SUITE_P(EdgeCases, AnalyseNameTest, testing::Values(
    AnalysisCase{"doctor_in_first_name_stops", "Dr. Hans", "Meier", "Hans Meier", "hans@x.de", "Dr. Hans", "Meier", Sex::Unknown, ""},
    AnalysisCase{"first_name_of_20_is_kept", "Hans Christoph Maxim", "Meier", "", "", "Hans Christoph Maxim", "Meier", Sex::Male, ""},
    AnalysisCase{"first_name_of_21_is_dropped", "Hans Christoph Maximi", "Meier", "", "", "", "", Sex::Unknown, "M"},
    AnalysisCase{"display_of_20_is_used", "", "", "Hans Meierxxxxxxxxxx", "", "Hans", "Meierxxxxxxxxxx", Sex::Male, "A"},
    AnalysisCase{"display_of_21_is_not", "", "", "Hans Meierxxxxxxxxxxx", "", "", "", Sex::Unknown, "M"},
    AnalysisCase{"zero_in_last_name", "Hans", "Meier0", "", "", "", "", Sex::Unknown, "M"},
    AnalysisCase{"other_digit_in_last_name", "Hans", "Meier2", "", "", "Hans", "Meier2", Sex::Male, ""},
    AnalysisCase{"zero_in_display_name", "", "", "Hans Meier0", "", "", "", Sex::Unknown, "M"},
    AnalysisCase{"zero_in_address", "", "", "", "hans.meier0@x.de", "", "", Sex::Unknown, ""},
    AnalysisCase{"other_digit_in_address", "", "", "", "hans.meier1@x.de", "hans", "meier1", Sex::Male, "M"},
    AnalysisCase{"at_in_name_field", "hans@x.de", "Meier", "", "sabine.schulz@x.de", "sabine", "schulz", Sex::Female, "M"},
    AnalysisCase{"remark_in_name_field", "Hans (Vertrieb)", "Meier", "", "", "", "", Sex::Unknown, "M"},
    AnalysisCase{"particle_with_empty_last_name", "Hans von", "", "", "", "Hans", "von ", Sex::Male, ""},
    AnalysisCase{"doctor_in_last_name_moved_by_swap", "Meier,", "Dr. Hans", "", "", " Hans", "Dr. Meier", Sex::Unknown, ""},
    AnalysisCase{"leading_blank_finds_no_code", " Hans", "Meier", "", "", " Hans", "Meier", Sex::Unknown, ""},
    AnalysisCase{"only_first_name_known_in_last_field", "", "Sabine", "", "", "Sabine", "", Sex::Female, "M"},
    AnalysisCase{"display_cut_at_address", "", "", "Maria@x.de", "", "Maria", "", Sex::Female, "M"},
    AnalysisCase{"display_cut_before_dash", "", "", "Hans Meier - Verkauf", "", "Hans", "Meier", Sex::Male, "A"},
    AnalysisCase{"display_same_as_unknown_first_name", "Xaver", "", "xaver", "", "Xaver", "", Sex::Unknown, "M"},
    AnalysisCase{"display_mdb", "", "", "Hans Meier MdB", "hans@x.de", "hans", "", Sex::Male, "M"},
    AnalysisCase{"display_one_word_same_as_first_name", "Klaus", "", "klaus", "", "klaus", "", Sex::Male, "M"},
    AnalysisCase{"address_underscore", "", "", "", "maria_schulz@x.de", "maria", "schulz", Sex::Female, "M"},
    AnalysisCase{"address_last_first", "", "", "", "meier.sabine@x.de", "sabine", "meier", Sex::Female, "M"},
    AnalysisCase{"address_without_at", "", "", "", "hans.meier", "", "", Sex::Unknown, "M"}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(SexCodeOf, SetsTheSwapFlagOnlyWhenItLooksUp)
{
    const ProgramState st = stateWithNames({{"Hans", 'm'}, {"Kim", 'W'}, {"Maria", 'w'}, {"Andrea", 'g'}});
    struct Row { QString name, second; Sex sex; quint8 flag; };
    const Row rows[] = {
        {"Hans", "", Sex::Male, 0},
        {"Meier", "Hans", Sex::Male, 1},
        {"Meier", "Schulz", Sex::Unknown, 1},
        {"H", "Hans", Sex::Unknown, 7},           // one letter: never looked up, flag untouched
        {"H.", "Hans", Sex::Unknown, 7},
        {"Dr. Maria", "", Sex::Female, 0},   // "Dr." drops the first four characters
        {"Kim", "", Sex::Either, 0},          // a capital W is undecided
        {"Andrea-Maria", "", Sex::Female, 0},
        {"Andrea Meier", "", Sex::Either, 0}, // the second part is no first name
        {"ANDREA", "", Sex::Either, 0},
    };
    for (const Row &row : rows) {
        quint8 flag = 7;
        EXPECT_EQ(SexCodeOf(st.recipients, row.name, row.second, flag), row.sex) << row.name.toStdString();
        EXPECT_EQ(flag, row.flag) << row.name.toStdString();
    }
}

TEST(NameHelpers, TextRules)
{
    struct Row { QString (*fn)(const QString &); QString in, out; };
    const QString longLower = QString(150, QLatin1Char('a'));
    const Row rows[] = {
        {StripComment, "Hans (Vertrieb)", "Hans"},
        {StripComment, "Hans(Vertrieb)", "Hans"},
        {StripComment, "Hans (a) (b)", "Hans"},
        {StripComment, " (a)", ""},
        {StripComment, "(a)", ""},
        {StripComment, "Hans", "Hans"},
        {TrimLeadingSpaces, "  Hans ", "Hans "},
        {TrimLeadingSpaces, "\tHans", "\tHans"},
        {TrimLeadingSpaces, "   ", ""},
        {CapitalizeFirst, "", ""},
        {CapitalizeFirst, "h", "H"},
        {CapitalizeFirst, "von meier", "Von meier"},
        {CapitalizeFirst, QStringLiteral("änne"), QStringLiteral("änne")},
        {CapitalizeFirst, "Hans", "Hans"},
        {CapitalizeFirst, longLower, QLatin1Char('A') + QString(100, QLatin1Char('a'))},
        {CapitalizeFirst, QLatin1Char('A') + longLower, QLatin1Char('A') + longLower},
        // A particle written small at the start of a last name stays small; nothing else changes.
        {CapitalizeLastName, "von Berg", "von Berg"},
        {CapitalizeLastName, "van der Velde", "van der Velde"},
        {CapitalizeLastName, "zu Guttenberg", "zu Guttenberg"},
        {CapitalizeLastName, "de Vries", "de Vries"},
        {CapitalizeLastName, "Von Berg", "Von Berg"},
        {CapitalizeLastName, "vonberg", "Vonberg"},
        {CapitalizeLastName, "von ", "Von "},
        {CapitalizeLastName, "meier", "Meier"},
        {CapitalizeLastName, "o'neill", "O'neill"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(row.fn(row.in), row.out) << row.in.toStdString();
}

TEST(NameHelpers, IsRoleMailboxComparesWholeTexts)
{
    struct Row { QString address, lastName; bool role; };
    const Row rows[] = {
        {"Info@x.de", "Meier", true},
        {"Infos@x.de", "", false},
        {"INFO2@x.de", "", false},
        {"hans@x.de", "Webmaster", true},
        {"hans@x.de", "admin", true},
        {"info", "", false},        // without "@" there is no local part
        {"abuse@info@x.de", "", true},
        {"hans@x.de", "Meier", false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(IsRoleMailbox(row.address, row.lastName), row.role) << row.address.toStdString();
}

TEST(NameHelpers, MoveNameParticleSearchesInItsOrder)
{
    struct Row { QString v, n, vOut, nOut; };
    const Row rows[] = {
        {"Ludwig van", "Beethoven", "Ludwig", "van Beethoven"},
        {"Hans Von", "Meier", "Hans", "Von Meier"},
        {"Jan Van von X", "Y", "Jan Van", "von X Y"}, // " von" is searched before " Van"
        {"Hans", "Meier", "Hans", "Meier"},
        {"vonHans", "Meier", "vonHans", "Meier"},
    };
    for (const Row &row : rows) {
        TNamensSatz r{row.v, row.n, Sex::Male, "A"};
        MoveNameParticle(r);
        EXPECT_EQ(r.VName, row.vOut);
        EXPECT_EQ(r.NName, row.nOut);
        EXPECT_EQ(r.Gesch, Sex::Male);
    }
}
}
