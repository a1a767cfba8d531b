#include "sending/run/PreviewWindow.h"
#include "app/ProgramState.h"
#include "support/RecipientRows.h"
#include "sending/compose/Salutation.h"
#include "window/HeadlessWindow.h"
#include "recipients/RecipientTypes.h"
#include "recipients/ImportHarness.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct SalutationCase
{
    const char *name;
    bool english;
    const char *maleCode;
    const char *femaleCode;
    const char *code, *title, *firstName, *lastName;
    int form;
    bool titleOption;
    const char *expected; // with the no-break flag true
};

void PrintTo(const SalutationCase &c, std::ostream *os) { *os << c.name; }

class SalutationTable : public ::testing::TestWithParam<SalutationCase>
{
protected:
    // Puts the case into row 3 of the list (rows 1 and 2 hold decoys).
    QString build(bool noBreak)
    {
        const SalutationCase &c = GetParam();
        putRecipient(ui, st.recipients, 1, recipientOf("Mr.", "x", "x", "x", "x"));
        putRecipient(ui, st.recipients, 2, recipientOf("Frau", "y", "y", "y", "y"));
        putRecipient(ui, st.recipients, 3,
                     recipientOf(QString::fromUtf8(c.code), QString::fromUtf8(c.title), QString::fromUtf8(c.firstName),
                                 QString::fromUtf8(c.lastName), QString()));
        // The list holds only the code words of the two languages.
        EXPECT_EQ(st.recipients.list[3].code(), QString::fromUtf8(c.code));
        ui.setChosenItem(Control::AnredeWahl, c.form);
        ui.setEnabled(Control::chkTitel, c.form == 1);
        ui.setChecked(Control::chkTitel, c.titleOption);
        st.interfaceLanguage.LanguageIsEnglish = c.english;
        st.recipients.codes.MaleCode = QString::fromUtf8(c.maleCode);
        st.recipients.codes.FemaleCode = QString::fromUtf8(c.femaleCode);
        return BuildSalutation(ui, st.language(), st.recipients, 3, noBreak);
    }

    HeadlessWindow ui;
    ProgramState st;
};

TEST_P(SalutationTable, BuildsTheLine)
{
    const QString expected = QString::fromUtf8(GetParam().expected);
    EXPECT_EQ(build(true), expected);
    // The line break follows the comma only; form 0 stays empty.
    EXPECT_EQ(build(false), expected.isEmpty() ? QString() : expected + QStringLiteral("\r\n"));
}

constexpr bool De = false;
constexpr bool En = true;

// Worked examples first, then the cases around them that catch faults.
const SalutationCase Cases[] = {
    {"MaleTitleOn", De, "Herr", "Frau", "Herr", "Dr.", "Klaus", "Weber", 1, true, "Sehr geehrter Herr Dr. Weber,"},
    {"MaleTitleOff", De, "Herr", "Frau", "Herr", "Dr.", "Klaus", "Weber", 1, false, "Sehr geehrter Herr Weber,"},
    {"FemaleNoTitle", De, "Herr", "Frau", "Frau", "", "Anna", "Berger", 1, true, "Sehr geehrte Frau Berger,"},
    {"Undecided", De, "Herr", "Frau", "H/F", "", "Kim", "Lang", 1, false, "Sehr geehrte(r) Frau/Herr Lang,"},
    {"FemaleNoLastName", De, "Herr", "Frau", "Frau", "", "Anna", "", 1, false, "Sehr geehrte Dame,"},
    {"AllEmpty", De, "Herr", "Frau", "", "", "", "", 1, false, "Sehr geehrte Dame, sehr geehrter Herr,"},
    {"FullName", De, "Herr", "Frau", "Frau", "", "Anna", "Berger", 3, false, "Hallo Anna Berger,"},
    {"FullNameNoFirst", De, "Herr", "Frau", "Frau", "", "", "Berger", 3, false, "Hallo,"},
    {"FormNone", De, "Herr", "Frau", "Frau", "", "Anna", "Berger", 0, false, ""},
    {"EnglishIgnoresTitle", En, "Herr", "Frau", "Herr", "Dr.", "Klaus", "Weber", 1, true, "Dear Mr. Weber,"},
    {"EnglishFullNameNoFirst", En, "Herr", "Frau", "Herr", "", "", "Weber", 3, false, "Dear Sir/Madam,"},

    {"MaleNoLastNameDropsTitle", De, "Herr", "Frau", "Herr", "Prof.", "Klaus", "", 1, true, "Sehr geehrter Herr,"},
    {"FemaleTitleOn", De, "Herr", "Frau", "Frau", "Dr.", "Anna", "Berger", 1, true, "Sehr geehrte Frau Dr. Berger,"},
    {"UndecidedTitleOn", De, "Herr", "Frau", "H/F", "Dr.", "Kim", "Lang", 1, true, "Sehr geehrte(r) Frau/Herr Dr. Lang,"},
    {"UndecidedNoLastName", De, "Herr", "Frau", "H/F", "Dr.", "Kim", "", 1, true, "Sehr geehrte Dame, sehr geehrter Herr,"},
    {"BlankCountsAsFilled", De, "Herr", "Frau", "Herr", " ", "Klaus", " ", 1, true, "Sehr geehrter Herr    ,"},
    // The current code words are compared exactly: one that differs in case or by a blank
    // matches no row.
    {"CurrentCodeCaseDiffers", De, "herr", "Frau", "Herr", "", "Klaus", "Weber", 1, false, "Sehr geehrte(r) Frau/Herr Weber,"},
    {"CurrentCodeTrailingBlank", De, "Herr ", "Frau", "Herr", "", "Klaus", "Weber", 1, false, "Sehr geehrte(r) Frau/Herr Weber,"},
    {"EnglishRowAfterGerman", De, "Herr", "Frau", "Mr.", "", "John", "Smith", 1, false, "Sehr geehrte(r) Frau/Herr Smith,"},
    {"GermanRowInEnglish", En, "Herr", "Frau", "Frau", "", "Anna", "Berger", 1, false, "Dear Mrs. Berger,"},
    {"EnglishCodesInEnglish", En, "Mr.", "Mrs.", "Mr.", "", "John", "Smith", 1, false, "Dear Mr. Smith,"},
    {"EnglishUndecided", En, "Mr.", "Mrs.", "M/W", "", "Kim", "Lang", 1, false, "Dear Mrs./Mr. Lang,"},
    {"EnglishMaleNoLastName", En, "Mr.", "Mrs.", "Mr.", "", "John", "", 1, false, "Dear Sir,"},
    {"EnglishFemaleNoLastName", En, "Mr.", "Mrs.", "Mrs.", "", "Jane", "", 1, false, "Dear Madam,"},
    {"EnglishNeutralNoLastName", En, "Mr.", "Mrs.", "", "", "", "", 1, false, "Dear Madam, Dear Sir,"},
    {"FirstName", De, "Herr", "Frau", "Frau", "", "Anna", "Berger", 2, true, "Hallo Anna,"},
    {"FirstNameEmpty", De, "Herr", "Frau", "Frau", "", "", "Berger", 2, false, "Hallo,"},
    {"EnglishFirstName", En, "Herr", "Frau", "Frau", "", "Anna", "Berger", 2, false, "Hello Anna,"},
    {"EnglishFirstNameEmpty", En, "Herr", "Frau", "Frau", "", "", "Berger", 2, false, "Hello,"},
    {"FullNameNoLast", De, "Herr", "Frau", "", "", "Anna", "", 3, false, "Hallo Anna,"},
    {"EnglishFullName", En, "Herr", "Frau", "", "Dr.", "Anna", "Berger", 3, true, "Dear Anna Berger,"},
    {"EnglishFormNone", En, "Herr", "Frau", "Herr", "", "Klaus", "Weber", 0, false, ""},
    {"Umlauts", De, "Herr", "Frau", "Herr", "Dr.", "Jürgen", "von Bülow", 1, true, "Sehr geehrter Herr Dr. von Bülow,"},
    // Before the first import or switch the code words are empty; an empty cell still
    // takes the neutral form.
    {"EmptyCodesEmptyCell", De, "", "", "", "", "Kim", "Lang", 1, false, "Sehr geehrte(r) Frau/Herr Lang,"},
    // The informal form: "Liebe(r)" by the sex, the whole name for anyone else.
    {"InformalWoman", De, "Herr", "Frau", "Frau", "Dr.", "Anna", "Berger", 4, true, "Liebe Anna,"},
    {"InformalMan", De, "Herr", "Frau", "Herr", "", "Hans", "Huber", 4, false, "Lieber Hans,"},
    {"InformalUndecided", De, "Herr", "Frau", "H/F", "", "Anna", "Berger", 4, false, "Hallo Anna Berger,"},
    {"InformalNoSexFound", De, "Herr", "Frau", "", "", "Kimani", "Otieno", 4, false, "Hallo Kimani Otieno,"},
    {"InformalManWithoutFirstName", De, "Herr", "Frau", "Herr", "", "", "Huber", 4, false, "Hallo Huber,"},
    {"InformalNothingKnown", De, "Herr", "Frau", "", "", "", "", 4, false, "Hallo,"},
    {"InformalEnglishRowAfterGerman", De, "Herr", "Frau", "Mr.", "", "John", "Smith", 4, false, "Hallo John Smith,"},
    {"EnglishInformalWoman", En, "Mr.", "Mrs.", "Mrs.", "", "Jane", "Smith", 4, false, "Dear Jane,"},
    {"EnglishInformalMan", En, "Mr.", "Mrs.", "Mr.", "", "John", "Smith", 4, false, "Dear John,"},
    {"EnglishInformalUndecided", En, "Mr.", "Mrs.", "M/W", "", "Kim", "Lang", 4, false, "Hello Kim Lang,"},
    {"EnglishInformalNoLastName", En, "Mr.", "Mrs.", "M/W", "", "Kim", "", 4, false, "Hello Kim,"},
    {"FormPastTheLastIsNone", De, "Herr", "Frau", "Frau", "", "Anna", "Berger", 5, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Salutation, SalutationTable, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Salutation, ReadsTheControlsAtCallTime)
{
    HeadlessWindow ui;
    ProgramState st;
    st.recipients.codes.MaleCode = QStringLiteral("Herr");
    st.recipients.codes.FemaleCode = QStringLiteral("Frau");
    putRecipient(ui, st.recipients, 1, recipientOf("Herr", "Dr.", "Klaus", "Weber", "klaus.weber@example.org"));
    ui.setChosenItem(Control::AnredeWahl, 1);
    ui.setChecked(Control::chkTitel, true);
    EXPECT_EQ(BuildSalutation(ui, st.language(), st.recipients, 1, true), QStringLiteral("Sehr geehrter Herr Dr. Weber,"));
    st.interfaceLanguage.LanguageIsEnglish = true;
    EXPECT_EQ(BuildSalutation(ui, st.language(), st.recipients, 1, true), QStringLiteral("Dear Mr. Weber,"));
    ui.setChosenItem(Control::AnredeWahl, 2);
    EXPECT_EQ(BuildSalutation(ui, st.language(), st.recipients, 1, false), QStringLiteral("Hello Klaus,\r\n"));
}

TEST(Salutation, NoFormChosenGivesNoLineAndNoComma)
{
    HeadlessWindow ui;
    ProgramState st;
    putRecipient(ui, st.recipients, 1, recipientOf("", "", "", "Weber", ""));
    ui.setChosenItem(Control::AnredeWahl, -1);
    ASSERT_EQ(ui.chosenItem(Control::AnredeWahl), -1);
    EXPECT_EQ(BuildSalutation(ui, st.language(), st.recipients, 1, false), QString());
    SalutationInput in;
    in.form = SalutationForm::Count; // one past the informal form
    in.lastName = QStringLiteral("Weber");
    EXPECT_EQ(GermanSalutation(in), QString());
    EXPECT_EQ(EnglishSalutation(in), QString());
}

// Which sex the formal form addresses: a man or a woman only while the current code words
// are those of the language the recipient's were made in.
struct SexCase
{
    const char *name;
    Sex sex;
    Language codeLanguage;
    const char *maleCode, *femaleCode; // the current code words
    Sex expected;
};

void PrintTo(const SexCase &c, std::ostream *os) { *os << c.name; }

class SalutationSexTable : public ::testing::TestWithParam<SexCase>
{};

TEST_P(SalutationSexTable, AddressesOnlyMatchingCodes)
{
    const SexCase &c = GetParam();
    Recipient r;
    r.sex = c.sex;
    r.codeLanguage = c.codeLanguage;
    SalutationCodes codes;
    codes.MaleCode = QString::fromUtf8(c.maleCode);
    codes.FemaleCode = QString::fromUtf8(c.femaleCode);
    EXPECT_EQ(salutationSex(r, codes), c.expected);
}

constexpr Language German = Language::German;
constexpr Language English = Language::English;

const SexCase SexCases[] = {
    {"GermanManGermanCodes", Sex::Male, German, "Herr", "Frau", Sex::Male},
    {"GermanWomanGermanCodes", Sex::Female, German, "Herr", "Frau", Sex::Female},
    {"EnglishManEnglishCodes", Sex::Male, English, "Mr.", "Mrs.", Sex::Male},
    {"EnglishWomanEnglishCodes", Sex::Female, English, "Mr.", "Mrs.", Sex::Female},
    {"EitherIsNeutral", Sex::Either, German, "Herr", "Frau", Sex::Unknown},
    {"UnknownIsNeutral", Sex::Unknown, English, "Mr.", "Mrs.", Sex::Unknown},
    {"EnglishManGermanCodes", Sex::Male, English, "Herr", "Frau", Sex::Unknown},
    {"GermanWomanEnglishCodes", Sex::Female, German, "Mr.", "Mrs.", Sex::Unknown},
    {"GermanManNoCodesYet", Sex::Male, German, "", "", Sex::Unknown},
    {"EnglishWomanNoCodesYet", Sex::Female, English, "", "", Sex::Unknown},
    {"CodesOfNoLanguage", Sex::Male, German, "herr", "Frau", Sex::Unknown},
};

INSTANTIATE_TEST_SUITE_P(Salutation, SalutationSexTable, ::testing::ValuesIn(SexCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Recipients of the communities whose names the shipped first-name table learnt last: one
// line of an address file, imported with data/Vornamen.csv, greeted in the formal form. Each
// of these names gave "Frau/Herr" before (unknown, or a wrong or undecided letter).
struct CommunityCase
{
    const char *name;
    bool english;
    const char *firstName, *lastName;
    const char *expected;
};

void PrintTo(const CommunityCase &c, std::ostream *os) { *os << c.name; }

class CommunitySalutationTable : public ::testing::TestWithParam<CommunityCase>
{};

TEST_P(CommunitySalutationTable, GreetsByTheShippedTable)
{
    const CommunityCase &c = GetParam();
    ImportHarness h;
    QFile::remove(h.firstNames);
    ASSERT_TRUE(QFile::copy(QStringLiteral(POSTELLO_SOURCE_DIR "/data/Vornamen.csv"), h.firstNames));
    h.st.interfaceLanguage.LanguageIsEnglish = c.english;
    h.write(QStringLiteral("Liste.csv"),
            QByteArray("\xEF\xBB\xBF;") + c.firstName + ';' + c.lastName + ";;someone@example.org\r\n");
    h.import(h.path(QStringLiteral("Liste.csv")));
    ASSERT_EQ(h.st.recipients.RecipientCount, 1) << h.refused().join(QLatin1Char('\n')).toStdString();
    h.ui.setChosenItem(Control::AnredeWahl, 1);
    h.ui.setChecked(Control::chkTitel, false);
    EXPECT_EQ(BuildSalutation(h.ui, h.st.language(), h.st.recipients, 1, true), QString::fromUtf8(c.expected));
}

const CommunityCase CommunityCases[] = {
    // Dutch and Frisian
    {"DutchMan", De, "Sjoerd", "de Vries", "Sehr geehrter Herr de Vries,"},
    {"DutchManOnceUndecided", De, "Arie", "Bakker", "Sehr geehrter Herr Bakker,"},
    {"FrisianWoman", De, "Froukje", "Visser", "Sehr geehrte Frau Visser,"},
    {"DutchWomanInEnglish", En, "Maaike", "Jansen", "Dear Mrs. Jansen,"},
    // Danish, Norwegian, Swedish
    {"NorwegianMan", De, "Øystein", "Berg", "Sehr geehrter Herr Berg,"},
    {"NorwegianManTyped", De, "Oeystein", "Dahl", "Sehr geehrter Herr Dahl,"},
    {"SwedishWomanOnceUndecided", De, "Åsa", "Lindqvist", "Sehr geehrte Frau Lindqvist,"},
    {"DanishManInEnglish", En, "Troels", "Madsen", "Dear Mr. Madsen,"},
    {"NorwegianWomanFinnishManStaysNeutral", De, "Kari", "Nieminen", "Sehr geehrte(r) Frau/Herr Nieminen,"},
    // older southern German and Austrian names
    {"BavarianMan", De, "Seppl", "Huber", "Sehr geehrter Herr Huber,"},
    {"AustrianManTyped", De, "Aegidius", "Moser", "Sehr geehrter Herr Moser,"},
    {"AustrianWomanOnceAMan", De, "Wally", "Gruber", "Sehr geehrte Frau Gruber,"},
    {"BavarianWoman", De, "Gundi", "Lechner", "Sehr geehrte Frau Lechner,"},
    // Polish pet names
    {"PolishPetNameWoman", De, "Małgosia", "Wiśniewska", "Sehr geehrte Frau Wiśniewska,"},
    {"PolishPetNameWomanPlain", De, "Zosia", "Kowalska", "Sehr geehrte Frau Kowalska,"},
    {"PolishPetNameMan", De, "Piotrek", "Lewandowski", "Sehr geehrter Herr Lewandowski,"},
    {"PolishPetNameManPlain", En, "Jas", "Kowalczyk", "Dear Mr. Kowalczyk,"},
};

INSTANTIATE_TEST_SUITE_P(Salutation, CommunitySalutationTable, ::testing::ValuesIn(CommunityCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
