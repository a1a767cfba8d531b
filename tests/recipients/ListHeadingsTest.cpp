#include "ImportHarness.h"
#include "recipients/AddressImport.h"
#include "recipients/ListHeadings.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using M = ColumnMeaning;

QStringList split(const char *line)
{
    const QString text = QString::fromUtf8(line);
    QStringList fields;
    EXPECT_TRUE(splitRecord(text, separatorOf(text), fields)) << line;
    return fields;
}

// Which first lines are headings: the rule the README gives.
TEST(ListHeadings, HeadingLineOrDataLine)
{
    struct Row
    {
        const char *line;
        bool headings;
    };
    const Row rows[] = {
        {"Vorname;Nachname;E-Mail;Firma", true},
        {"\"VORNAME\",\"name\",\"e-mail-adresse\"", true},
        {"First Name\tLast Name\tE-mail Address", true},
        {"E-Mail", true},                       // an address column alone is enough
        {"Vorname;Name;Telefon", true},         // two known headings without an address column
        {"Firma;Telefon;Ort", false},           // nothing known
        {"Vorname;Telefon", false},             // one known heading only
        {";Hans;Meier;;hans@example.de", false}, // a data line of the standard layout
        {"E-Mail;x@example.de", false},         // an "@" makes it data
        {"Herr;Hans;Meier;Hans Meier;", false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(isHeadingLine(split(row.line)), row.headings) << row.line;
}

TEST(ListHeadings, SplitsWithTheQuotingOfCsv)
{
    struct Row
    {
        const char *record;
        QChar separator;
        QStringList fields;
        bool complete;
    };
    const Row rows[] = {
        {"a,b,,c", ',', {"a", "b", "", "c"}, true},
        {"\"Meier, Hans\";x", ';', {"Meier, Hans", "x"}, true},
        {"\"say \"\"hi\"\"\",2", ',', {"say \"hi\"", "2"}, true},
        {"O'Neill\t x ", '\t', {"O'Neill", " x "}, true}, // apostrophes and blanks stay
        {"a,\"two\nlines\"", ',', {"a", "two\nlines"}, true},
        {"a,\"open", ',', {}, false},
        {"a,", ',', {"a", ""}, true},
    };
    for (const Row &row : rows) {
        QStringList fields;
        const bool complete = splitRecord(QString::fromUtf8(row.record), row.separator, fields);
        EXPECT_EQ(complete, row.complete) << row.record;
        if (complete) {
            EXPECT_EQ(fields, row.fields) << row.record;
        }
    }
    EXPECT_EQ(separatorOf(u"a;b,c;d"), QLatin1Char(';'));
    EXPECT_EQ(separatorOf(u"\"a;b\",c"), QLatin1Char(','));
    EXPECT_EQ(separatorOf(u"a\tb;c"), QLatin1Char('\t'));
}

TEST(ListHeadings, MeaningsOfTheCommonExports)
{
    struct Row
    {
        const char *line;
        std::vector<M> meanings;
    };
    const Row rows[] = {
        {"Anrede;Vorname;Nachname;E-Mail;Firma", {M::Salutation, M::FirstName, M::LastName, M::Email, M::Field}},
        {"Vorname;Name;Titel", {M::FirstName, M::LastName, M::Title}},
        {"Name,Email", {M::DisplayName, M::Email}},
        // Google: the full name beside given and family name; the second address is a field
        {"Name,Given Name,Family Name,E-mail 1 - Value,E-mail 2 - Value",
         {M::DisplayName, M::FirstName, M::LastName, M::Email, M::Field}},
        {"Title,First Name,Last Name,E-mail Address,E-mail 2 Address",
         {M::Title, M::FirstName, M::LastName, M::Email, M::Field}},
        {"Vorname,Nachname,Anzeigename,Primäre E-Mail-Adresse,", {M::FirstName, M::LastName, M::DisplayName, M::Email, M::Ignored}},
        {"Name Prefix,First Name,Display Name,Primary Email", {M::Salutation, M::FirstName, M::DisplayName, M::Email}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ColumnMap::of(split(row.line)).meanings, row.meanings) << row.line;
}

// A field name two columns share, or one that a built-in field has, is reported and its
// column left unused; a choice can mend it.
TEST(ListHeadings, SharedAndBuiltInFieldNamesAreReported)
{
    ColumnMap map = ColumnMap::of(split("Vorname;E-Mail;Firma;firma;Nr;E-Mail;{{x}}"));
    using K = ColumnMap::Problem::Kind;
    ASSERT_EQ(map.problems.size(), 4U);
    EXPECT_EQ(map.problems[0].kind, K::SharedName);
    EXPECT_EQ(map.problems[0].column, 3);
    EXPECT_EQ(map.problems[1].kind, K::BuiltInName);
    EXPECT_EQ(map.problems[1].name, "Nr");
    EXPECT_EQ(map.problems[2].kind, K::BuiltInName); // the second address column
    EXPECT_EQ(map.problems[3].kind, K::UnusableName);
    EXPECT_EQ(map.fieldNames(), QStringList{"Firma"});
    EXPECT_EQ(ColumnProblemText(map.problems[0], map, Language::German),
              QStringLiteral("Spalte 4 „firma“: Diesen Feldnamen trägt schon eine andere Spalte; die Spalte wird nicht "
                             "verwendet."));

    // The second address column is taken as the address instead; the first becomes unused.
    EXPECT_TRUE(map.choose(QStringLiteral("6"), QStringLiteral("E-Mail")));
    EXPECT_EQ(map.columnOf(M::Email), 5);
    EXPECT_TRUE(map.choose(QStringLiteral("e-mail"), QStringLiteral("-")));
    EXPECT_EQ(map.meanings[1], M::Ignored);
    EXPECT_FALSE(map.choose(QStringLiteral("Mail"), QStringLiteral("E-Mail")));
    EXPECT_FALSE(map.choose(QStringLiteral("Firma"), QStringLiteral("Hausnummer")));
    EXPECT_EQ(map.problems.back().kind, K::UnknownMeaning);
}

struct HeadedCase
{
    const char *file;
    QStringList rows;       // the seven grid columns joined by tabs
    QStringList fieldNames; // the further columns
    QStringList fieldRow1;  // row 1's further fields, in that order
    QStringList refused;
};

std::ostream &operator<<(std::ostream &os, const HeadedCase &c) { return os << c.file; }

class HeadedListTest : public testing::TestWithParam<HeadedCase>
{};

QString r(std::initializer_list<const char *> cells)
{
    QStringList list;
    for (const char *c : cells)
        list << QString::fromUtf8(c);
    return list.join(QLatin1Char('\t'));
}

// Lists with headings as people keep them and as mail programs export them: the columns are
// read by their headings, every other column is a field, shown after the seven.
TEST_P(HeadedListTest, ColumnsFoundByTheirHeadings)
{
    const HeadedCase &c = GetParam();
    ImportHarness h;
    h.import(ImportHarness::fixture(QString::fromUtf8(c.file)));
    EXPECT_EQ(h.rows(), c.rows);
    EXPECT_EQ(h.refused(), c.refused);
    EXPECT_TRUE(h.ui.messages().isEmpty()) << h.ui.messages().join('\n').toStdString();
    EXPECT_EQ(h.st.recipients.list.fieldNames(), c.fieldNames);
    ASSERT_EQ(h.ui.colCount(), RecipientColumn::Count + c.fieldNames.size());
    QStringList shown;
    for (int col = RecipientColumn::Count; col < h.ui.colCount(); ++col) {
        EXPECT_EQ(h.ui.cell(col, 0), c.fieldNames[col - RecipientColumn::Count]);
        shown << h.ui.cell(col, 1);
        EXPECT_EQ(h.st.recipients.list[1].field(c.fieldNames[col - RecipientColumn::Count]), shown.back());
    }
    EXPECT_EQ(shown, c.fieldRow1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeadedListTest,
    testing::Values(
        HeadedCase{"headings-de.csv",
                   {r({"1", "Frau", "", "Andrea", "Berg", "ab@example.de", ""}),
                    r({"2", "Herr", "Dr.", "Klaus", "Schmidt", "ks@example.de", ""}), // "Herr Dr.": both
                    r({"3", "Frau", "", "Maria", "Meier", "mm@example.de", ""})},
                   {"Firma", "Mitgliedsnummer"},
                   {"Muster GmbH", "0815"},
                   {}},
        HeadedCase{"thunderbird-en.csv",
                   {r({"1", "Herr", "", "Hans", "Meier", "hans.meier@example.org", "Hans Meier"}),
                    r({"2", "Frau", "", "Sabine", "Schulz", "s.schulz@example.org", "Sabine Schulz"})},
                   {"Nickname",   "Secondary Email", "Screen Name",  "Work Phone",     "Home Phone",   "Fax Number",
                    "Pager Number", "Mobile Number", "Home Address", "Home Address 2", "Home City",    "Home State",
                    "Home ZipCode", "Home Country",  "Work Address", "Work Address 2", "Work City",    "Work State",
                    "Work ZipCode", "Work Country",  "Job Title",    "Department",     "Organization", "Web Page 1",
                    "Web Page 2",   "Birth Year",    "Birth Month",  "Birth Day",      "Custom 1",     "Custom 2",
                    "Custom 3",     "Custom 4",      "Notes"},
                   {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "Chef", "",
                    "Meier & Co", "", "", "", "", "", "", "", "", "", ""},
                   {"info@example.org – Funktionsadresse ohne Person"}},
        HeadedCase{"outlook.csv", // Windows-1252, every field quoted, a note over two lines
                   {r({"1", "Herr", "Dr.", "Jürgen", "Müller", "jm@example.de", ""}),
                    r({"2", "Frau", "", "Andrea", "von Berg", "andrea@example.de", ""})}, // "Ms." decides
                   {"Middle Name", "Suffix", "Company", "Department", "Job Title", "Business Street", "Business City",
                    "Business Postal Code", "Business Country/Region", "Home Street", "Home City", "Home Postal Code",
                    "Business Phone", "Home Phone", "Mobile Phone", "Birthday", "Categories", "E-mail Type",
                    "E-mail Display Name", "E-mail 2 Address", "E-mail 2 Type", "E-mail 2 Display Name", "Gender",
                    "Notes", "Web Page"},
                   {"", "", "Müller AG", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "SMTP",
                    "Jürgen Müller (jm@example.de)", "", "", "", "Unspecified",
                    "Kunde seit 2019\nbevorzugt \"Herr Dr.\"", ""},
                   {}},
        HeadedCase{"google.csv",
                   {r({"1", "Frau", "", "Änne", "Groß", "aenne@example.com", ""}),
                    r({"2", "Herr", "", "Peter", "O'Neill", "peter@example.com", ""})},
                   {"Middle Name", "Phonetic First Name", "Phonetic Middle Name", "Phonetic Last Name", "Name Suffix",
                    "Nickname", "File As", "Organization Name", "Organization Title", "Organization Department",
                    "Birthday", "Notes", "Photo", "Labels", "E-mail 1 - Label", "E-mail 2 - Label", "E-mail 2 - Value",
                    "Phone 1 - Label", "Phone 1 - Value"},
                   {"", "", "", "", "", "", "", "Groß & Klein", "", "", "", "", "", "* myContacts", "* Work", "", "",
                    "", ""},
                   {}}),
    [](const auto &info) {
        std::string name = info.param.file;
        for (char &ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The two layouts without headings stay as they were; a list with headings after them gives
// the grid its further columns, and the next list without headings takes them away again.
TEST(HeadedList, FieldColumnsComeAndGoWithTheList)
{
    ImportHarness h;
    h.import(ImportHarness::fixture(QStringLiteral("headings-de.csv")));
    EXPECT_EQ(h.ui.colCount(), RecipientColumn::Count + 2);
    h.import(ImportHarness::fixture(QStringLiteral("export.csv")));
    EXPECT_EQ(h.ui.colCount(), RecipientColumn::Count);
    EXPECT_TRUE(h.st.recipients.list.fieldNames().isEmpty());
}

// Problems of the headings reach the user; a quote left open costs its line only.
TEST(HeadedList, ProblemsAreToldAndAnOpenQuoteCostsOneLine)
{
    ImportHarness h;
    h.write("l.csv", "Vorname;E-Mail;Firma;FIRMA\n"
                     "Hans;hm@example.de;\"Meier;A\n"
                     "Sabine;ss@example.de;Schulz;B\n");
    h.import(h.path("l.csv"));
    ASSERT_EQ(h.ui.messages().size(), 1);
    EXPECT_EQ(h.ui.messages().front(),
              QStringLiteral("Spalte 4 „FIRMA“: Diesen Feldnamen trägt schon eine andere Spalte; die Spalte wird nicht "
                             "verwendet."));
    EXPECT_EQ(h.st.recipients.RecipientCount, 1);
    EXPECT_EQ(h.st.recipients.list[1].email, "ss@example.de");
    EXPECT_EQ(h.refused(), QStringList{QStringLiteral("Hans;hm@example.de;\"Meier;A – leeres Feld in Anführungszeichen")});
}

// The column check sees the headings and the first rows, may change a choice, or stop the
// import, which then changes nothing.
TEST(HeadedList, TheColumnCheckMayChangeOrStop)
{
    ImportHarness h;
    h.write("l.csv", "Vorname;Mail;Kontakt\nHans;x;hm@example.de\nSabine;y;ss@example.de\n");
    std::vector<QStringList> seen;
    const ColumnCheck takeKontakt = [&seen](ColumnMap &map, const std::vector<QStringList> &first, const QString &) {
        seen = first;
        return map.choose(QStringLiteral("Kontakt"), QStringLiteral("E-Mail"));
    };
    h.ui.queueDialogAnswer(Dialog::OpenDialog1, h.path("l.csv"));
    Importieren(h.ui, h.st.recipients, h.st.language(), h.firstNames, takeKontakt);
    EXPECT_EQ(seen, (std::vector<QStringList>{{"Hans", "x", "hm@example.de"}, {"Sabine", "y", "ss@example.de"}}));
    ASSERT_EQ(h.st.recipients.RecipientCount, 2);
    EXPECT_EQ(h.st.recipients.list[2].email, "ss@example.de");
    EXPECT_EQ(h.st.recipients.list[2].field(QStringLiteral("Mail")), "y");

    const QStringList rows = h.rows();
    const ImportedFile file = h.st.recipients.AddressFile;
    h.write("m.csv", "Vorname;E-Mail\nPeter;p@example.de\n");
    h.ui.queueDialogAnswer(Dialog::OpenDialog1, h.path("m.csv"));
    Importieren(h.ui, h.st.recipients, h.st.language(), h.firstNames, [](ColumnMap &, const auto &, const QString &) { return false; });
    EXPECT_EQ(h.rows(), rows);
    EXPECT_EQ(h.st.recipients.RecipientCount, 2);
    EXPECT_EQ(h.st.recipients.AddressFile.path, file.path);
}
} // namespace
