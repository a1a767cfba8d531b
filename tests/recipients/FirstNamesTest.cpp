#include "FirstNameTable.h"
#include "ImportHarness.h"
#include "recipients/AsciiCase.h"
#include "recipients/NameFold.h"

#include <gtest/gtest.h>

namespace {
// The lookup as plain scans in file order, the name as written first, then folded: what the
// index must answer alike.
QString scanLookup(const ProgramState &st, const QString &name)
{
    // The table may hold an entry without a name, and the first loop would match it; an empty name
    // must still give no letter.
    if (name.isEmpty())
        return {};
    // Bounded by the fill count and not by the size of the vector, since entries may lie beyond
    // it.
    for (qint32 i = 0; i < st.recipients.firstNames.VornamenAnzahl; ++i) {
        const TVorname &e = st.recipients.firstNames.Vornamen[static_cast<size_t>(i)];
        // Only a to z are treated alike in both cases here: "KIM" finds "Kim", but "änne" does not
        // find "Änne" until the second loop.
        if (e.name == name || AsciiUpper(e.name) == AsciiUpper(name))
            return QString(e.sex);
    }
    // Starts only after the whole table failed to match as written. In a single loop "Michele"
    // would stop at the earlier "Michèle" and give "w" in place of "m".
    for (qint32 i = 0; i < st.recipients.firstNames.VornamenAnzahl; ++i) {
        const TVorname &e = st.recipients.firstNames.Vornamen[static_cast<size_t>(i)];
        // An entry without a name is left out, so it cannot match a name that folds to nothing.
        if (!e.name.isEmpty() && FoldedName(e.name) == FoldedName(name))
            return QString(e.sex);
    }
    // No letter at all, which differs from the blank that "Dieter" gives below.
    return {};
}

TEST(LookupFirstName, AnswersLikeTheScanInFileOrder)
{
    // Anna and Kim each appear twice, differing in case and in letter, so a wrong answer reveals
    // that a later entry won. "Anna " with its blank is a name of its own.
    ProgramState st = stateWithNames({{"Anna", 'w'}, {"ANNA", 'm'}, {"Änne", 'w'}, {"Anna ", 'g'},
                                      {"Kim", 'g'}, {"kim", 'm'}, {"", 'x'}, {"Jürgen", 'm'},
                                      {"Dieter", ' '}, {"Uwe", 'm'}});
    // Entries beyond the fill count are never consulted.
    st.recipients.firstNames.VornamenAnzahl = 9;
    // stateWithNames has already indexed all ten entries. Without a rebuild for nine, "Uwe" could
    // still be found through the old index.
    BuildFirstNameIndex(st.recipients.firstNames);

    struct Row { QString name, letter; };
    const Row rows[] = {
        {"Anna", "w"}, {"ANNA", "w"}, {"anna", "w"},   // the first entry decides
        {QStringLiteral("änne"), "w"},                  // not as written, but folded
        {QStringLiteral("Änne"), "w"},
        {"Anna ", "g"}, {"Anna  ", ""},                 // blanks are part of the name
        {"KIM", "g"}, {"", ""}, {QStringLiteral("JüRGEN"), "m"},
        {"Dieter", " "},                                // a blank letter is still a letter
        {"Uwe", ""},                                    // beyond VornamenAnzahl
    };
    for (const Row &row : rows) {
        EXPECT_EQ(LookupFirstName(st.recipients.firstNames, row.name), row.letter) << row.name.toStdString();
        // The fixed letter guards against an error that the index and the scan share; the scan
        // guards the order of the entries.
        EXPECT_EQ(LookupFirstName(st.recipients.firstNames, row.name), scanLookup(st, row.name)) << row.name.toStdString();
    }
}

TEST(LookupFirstName, FindsNamesWithLettersBeyondAToZ)
{
    // "Michèle" stands before "Michele" on purpose: the plain spelling must find the later entry
    // by its exact form, while "Michéle", which matches neither as written, takes the first of the
    // two by folding.
    const ProgramState st = stateWithNames(
        {{QStringLiteral("Małgorzata"), 'w'}, {QStringLiteral("Paweł"), 'm'}, {QStringLiteral("Büşra"), 'w'},
         {QStringLiteral("Şükrü"), 'm'}, {QStringLiteral("Çağla"), 'w'}, {QStringLiteral("İbrahim"), 'm'},
         {QStringLiteral("Đurđica"), 'w'}, {QStringLiteral("Michèle"), 'w'}, {"Michele", 'm'}});

    struct Row { QString name, letter; };
    // "MAŁGORZATA" already needs the folding, because upper-casing a to z alone leaves the "ł" of
    // the entry small.
    const Row rows[] = {
        {QStringLiteral("Małgorzata"), "w"}, {QStringLiteral("MAŁGORZATA"), "w"},
        {"Malgorzata", "w"}, {"malgorzata", "w"},               // the address's local part
        {QStringLiteral("Paweł"), "m"}, {"Pawel", "m"},
        {QStringLiteral("Büşra"), "w"}, {QStringLiteral("BÜŞRA"), "w"}, {QStringLiteral("büşra"), "w"},
        {"Busra", "w"},
        {QStringLiteral("Bu\u0308s\u0327ra"), "w"},             // combining marks, as macOS stores them
        {QStringLiteral("Şükrü"), "m"}, {"Sukru", "m"}, {QStringLiteral("Çağla"), "w"}, {"Cagla", "w"},
        {QStringLiteral("İbrahim"), "m"}, {"IBRAHIM", "m"}, {"ibrahim", "m"},
        {"Durdica", "w"},
        {"Michele", "m"},                                        // as written beats folded
        {QStringLiteral("Michéle"), "w"},                         // folded: the first entry
        {"Buesra", ""}, {"Bus", ""},                              // ue is no rule; no prefixes
    };
    for (const Row &row : rows) {
        EXPECT_EQ(LookupFirstName(st.recipients.firstNames, row.name), row.letter) << row.name.toStdString();
        EXPECT_EQ(LookupFirstName(st.recipients.firstNames, row.name), scanLookup(st, row.name)) << row.name.toStdString();
    }
}
}

namespace {
// One file for LoadFirstNames with the entries expected from it.
struct LoadCase
{
    // Used unchanged as the test's name, so it may hold only letters, digits and underscores and
    // must be unique.
    const char *label;
    // Raw bytes rather than text, because the byte order mark and the encoding are part of what is
    // tested.
    QByteArray file;
    // In file order, which matters because the first matching entry decides a lookup.
    std::vector<std::pair<QString, QChar>> entries;
};

std::ostream &operator<<(std::ostream &os, const LoadCase &c) { return os << c.label; }

class LoadFirstNamesTest : public testing::TestWithParam<LoadCase>
{};

TEST_P(LoadFirstNamesTest, StoresNameAndLastCharacter)
{
    ImportHarness h;
    // Must come before the load, which reads the file from disk.
    h.write("Vornamen.csv", GetParam().file);
    LoadFirstNames(h.ui, h.st.recipients.firstNames, h.firstNames);
    const auto &want = GetParam().entries;
    // An ASSERT, since the loop below indexes the table by the expected size and would run past a
    // shorter one.
    ASSERT_EQ(h.st.recipients.firstNames.VornamenAnzahl, static_cast<qint32>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(h.st.recipients.firstNames.Vornamen[i].name, want[i].first) << i;
        EXPECT_EQ(h.st.recipients.firstNames.Vornamen[i].sex, want[i].second) << i;
    }
}

// The name ends at the first comma or, if there is none, at the first semicolon; the letter is the
// line's last character whatever lies between. "Kim,x,g" gives Kim and g, "A;b,c;w" gives "A;b"
// and w. A byte order mark settles the encoding: after it the stray byte FC becomes U+FFFD, while
// without it the same byte makes the file Windows-1252 and is read as "ü".
INSTANTIATE_TEST_SUITE_P(Lines, LoadFirstNamesTest, testing::Values(
    LoadCase{"header_line_is_an_entry", "Vorname;Geschlecht\nAnna;w\n", {{"Vorname", 't'}, {"Anna", 'w'}}},
    LoadCase{"letter_is_the_last_character", "Andrea;g\nKim,x,g\nUwe;m \nTom;m;\n",
             {{"Andrea", 'g'}, {"Kim", 'g'}, {"Uwe", ' '}, {"Tom", ';'}}},
    LoadCase{"comma_before_semicolon", "A;b,c;w\n", {{"A;b", 'w'}}},
    LoadCase{"no_delimiter_gives_empty_name", "Anna\n", {{"", 'a'}}},
    LoadCase{"blank_kept_in_name", "Anna ,w\n", {{"Anna ", 'w'}}},
    LoadCase{"empty_lines_skipped", "\nAnna;w\r\n\r\n\nUwe;m", {{"Anna", 'w'}, {"Uwe", 'm'}}},
    LoadCase{"bom_removed", "\xef\xbb\xbf\xc3\x84nne;w\n", {{QStringLiteral("Änne"), 'w'}}},
    LoadCase{"line_of_a_bom_alone_skipped", "\xef\xbb\xbf\xef\xbb\xbf\nAnna;w\n\xef\xbb\xbf\r\nUwe;m\n",
             {{"Anna", 'w'}, {"Uwe", 'm'}}},
    LoadCase{"bom_with_invalid_bytes", "\xef\xbb\xbfJ\xfcrgen;m\n", {{QStringLiteral("J\uFFFDrgen"), 'm'}}},
    LoadCase{"utf8_without_bom", "J\xc3\xbcrgen;m\n", {{QStringLiteral("Jürgen"), 'm'}}},
    LoadCase{"windows_1252", "J\xfcrgen;m\n\x80uro;w\n", {{QStringLiteral("Jürgen"), 'm'}, {QStringLiteral("€uro"), 'w'}}}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(LoadFirstNames, ReadsEveryLineAndReplacesTheTable)
{
    ImportHarness h;
    QByteArray big;
    // More lines than the bar has room for, so that its restart is reached as well.
    for (int i = 0; i < 20000; ++i)
        big += "Name" + QByteArray::number(i) + ";m\n";
    h.write("Vornamen.csv", big);
    LoadFirstNames(h.ui, h.st.recipients.firstNames, h.firstNames);
    EXPECT_EQ(h.st.recipients.firstNames.VornamenAnzahl, 20000);
    // The last line of the file is found, so neither the table nor the index stops early.
    EXPECT_EQ(LookupFirstName(h.st.recipients.firstNames, "NAME19999"), "m");
    // The bar: maximum 13000, +10 on every eleventh line, back to 0 when full.
    EXPECT_EQ(h.ui.progressMaximum(Control::Gauge), 13000);
    // 1818 moves: 1300 fill the bar, the 1301st restarts it at 10.
    EXPECT_EQ(h.ui.progressPosition(Control::Gauge), 5180);
    // One repaint for each move of the bar: 20000 / 11 is 1818, the remainder of two lines being
    // dropped.
    EXPECT_EQ(h.ui.repaintCount(Control::MainForm), 20000 / 11);

    // A second load into the same table must replace it, not add to it.
    h.write("Vornamen.csv", "Anna;w\n");
    LoadFirstNames(h.ui, h.st.recipients.firstNames, h.firstNames);
    EXPECT_EQ(h.st.recipients.firstNames.VornamenAnzahl, 1);
    EXPECT_EQ(LookupFirstName(h.st.recipients.firstNames, "Anna"), "w");
    // The count alone would not show a stale index; looking up a name from the earlier file does.
    EXPECT_EQ(LookupFirstName(h.st.recipients.firstNames, "Name5"), "");
}

TEST(LoadFirstNames, ShippedListKnowsCommonNames)
{
    ImportHarness h;
    LoadFirstNames(h.ui, h.st.recipients.firstNames, QStringLiteral(POSTELLO_SOURCE_DIR "/data/Vornamen.csv"));
    EXPECT_GT(h.st.recipients.firstNames.VornamenAnzahl, 12000);
    struct Row { QString name, letter; };
    const Row rows[] = {
        // the package's names
        {"Maria", "w"}, {"Sabine", "w"}, {"Andrea", "w"}, {QStringLiteral("Jürgen"), "m"}, {"Uwe", "m"},
        {"Peter", "m"}, {"Jennifer", "w"}, {"Xyzzy", ""},
        // the supplement decides over the package ("g" there) and adds what it lacks
        {"Heike", "w"}, {"Kai", "m"}, {"Luca", "m"}, {"Merle", "w"}, {"Urs", "m"}, {"Vreni", "w"},
        // letters beyond a-z, as written and upper-case
        {QStringLiteral("Małgorzata"), "w"}, {QStringLiteral("Paweł"), "m"}, {QStringLiteral("BÜŞRA"), "w"},
        {QStringLiteral("Şükrü"), "m"}, {QStringLiteral("Çağla"), "w"}, {QStringLiteral("İbrahim"), "m"},
        // the plain spellings people type, folded or generated
        {"Malgorzata", "w"}, {"Pawel", "m"}, {"Busra", "w"}, {"Sukru", "m"}, {"Juergen", "m"}, {"Oezlem", "w"},
        {"Djordje", "m"}, {"Ismet", "m"},
        // older German names; Frisian and Scandinavian names; more Turkish men's names
        {"Adelgunde", "w"}, {"Leberecht", "m"}, {"Thusnelda", "w"}, {"Wunibald", "m"},
        {"Frerk", "m"}, {"Momme", "m"}, {"Inken", "w"}, {QStringLiteral("Wübke"), "w"}, {"Wuebke", "w"},
        {QStringLiteral("Håkon"), "m"}, {"Sunniva", "w"}, {"Kjell", "m"}, {"Vibeke", "w"},
        {QStringLiteral("Barış"), "m"}, {"Baris", "m"}, {QStringLiteral("Çağatay"), "m"}, {"Bedirhan", "m"},
        {QStringLiteral("Bünyamin"), "m"}, {"Alparslan", "m"},
        // Dutch and Frisian, Nordic, older southern German and Austrian names, Polish pet names;
        // ø and å also as people type them
        {"Sjoerd", "m"}, {"Femke", "w"}, {"Arie", "m"}, {QStringLiteral("Øystein"), "m"}, {"Oeystein", "m"},
        {QStringLiteral("Åsa"), "w"}, {"Aasa", "w"}, {"Seppl", "m"}, {"Wally", "w"}, {"Aegidius", "m"},
        {"Kasia", "w"}, {QStringLiteral("Małgosia"), "w"}, {"Tomek", "m"}, {"Piotrek", "m"},
        // names both sexes bear in numbers
        {"Kim", "g"}, {"Deniz", "g"}, {"Nicola", "g"}, {"Kari", "g"},
        // frequent last names the supplement takes out of the package, in every spelling
        {"Wagner", ""}, {"Yilmaz", ""}, {QStringLiteral("Yılmaz"), ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(LookupFirstName(h.st.recipients.firstNames, row.name), row.letter) << row.name.toStdString();
}
}
