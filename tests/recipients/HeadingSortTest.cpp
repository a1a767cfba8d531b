#include "app/ProgramState.h"
#include "support/RecipientRows.h"
#include "app/TMainForm.h"
#include "recipients/HeadingSort.h"
#include "window/HeadlessWindow.h"
#include "recipients/RecipientTypes.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Heading X positions inside the sensitive part of each column with the initial widths
// 31, 27, 27, 80, 95, 159, 148 and 18-pixel rows.
constexpr int HeadingX[] = {10, 40, 70, 120, 200, 350, 450};
constexpr int HeadingY = 5;

class HeadingSortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setEventSink(&form);
        const QStringList heads{"Nr.", "Anr.", "Titel", "Vorname", "Name", "E-Mail", "Anzeigename"};
        for (int c = 0; c < 7; ++c)
            window.setCell(c, 0, heads[c]);
    }

    // Rows 1.. of the list get the recipients (code, title, first and last name, address,
    // display name), the grid shows them; RecipientCount follows.
    void load(const std::vector<QStringList> &recipients)
    {
        int r = 1;
        for (const QStringList &f : recipients)
            putRecipient(window, state.recipients, r++, recipientOf(f[0], f[1], f[2], f[3], f[4], f[5]));
        state.recipients.RecipientCount = int(recipients.size());
    }

    QStringList column(int col, int rows) const
    {
        QStringList texts;
        for (int r = 1; r <= rows; ++r)
            texts << window.cell(col, r);
        return texts;
    }

    void clickHeading(int col, MouseButton button = MouseButton::Left)
    {
        window.gridMouseUp(button, HeadingX[col], HeadingY);
    }

    HeadlessWindow window;
    ProgramState state;
    HeadingSort sort{window, state.recipients};
    // The main window's wiring: grid mouse-ups go to MausLos.
    TMainForm form{window, state, ProgramPaths{}, MailTransports{}};
};

const std::vector<QStringList> Sample{
    {"Herr", "", "Hans", "Mueller", "hm@example.org", "Hans Mueller"},
    {"Frau", "Dr.", "Anna", "Ärzte", "aa@example.org", "Anna Ärzte"},
    {"Herr", "", "Kim", "Zander", "kz@example.org", "Kim Zander"},
    {"H/F", "", "Sam", "", "sam@example.org", "Sam"},
    {"Frau", "", "Eva", "müller", "em@example.org", "Eva müller"},
};

TEST_F(HeadingSortTest, NameSortsAscendingThenTogglesThenFirstNameAscending)
{
    load(Sample);
    clickHeading(4);
    // Empty first; only a..z are upper-cased, so "müller" sorts as "MüLLER" after
    // "MUELLER", and a text starting with a letter outside ASCII comes after Z.
    EXPECT_EQ(column(4, 5), (QStringList{"", "Mueller", "müller", "Zander", "Ärzte"}));
    EXPECT_EQ(state.recipients.sort.LastSortCol, 4);
    EXPECT_FALSE(state.recipients.sort.SortDescending);
    clickHeading(4);
    EXPECT_EQ(column(4, 5), (QStringList{"Ärzte", "Zander", "müller", "Mueller", ""}));
    EXPECT_TRUE(state.recipients.sort.SortDescending);
    clickHeading(4);
    EXPECT_EQ(column(4, 5), (QStringList{"", "Mueller", "müller", "Zander", "Ärzte"}));
    EXPECT_FALSE(state.recipients.sort.SortDescending);
    clickHeading(3);
    EXPECT_EQ(column(3, 5), (QStringList{"Anna", "Eva", "Hans", "Kim", "Sam"}));
    EXPECT_EQ(state.recipients.sort.LastSortCol, 3);
    EXPECT_FALSE(state.recipients.sort.SortDescending);
}

TEST_F(HeadingSortTest, RecipientsMoveWholeAndNumbersStay)
{
    load(Sample);
    clickHeading(3);
    EXPECT_EQ(column(0, 5), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(6, 5), (QStringList{"Anna Ärzte", "Eva müller", "Hans Mueller", "Kim Zander", "Sam"}));
    EXPECT_EQ(column(2, 5), (QStringList{"Dr.", "", "", "", ""}));
    EXPECT_EQ(column(1, 5), (QStringList{"Frau", "Frau", "Herr", "Herr", "H/F"}));
    // The list itself took the order the grid shows.
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(state.recipients.list[r].row, r);
        EXPECT_EQ(state.recipients.list[r].displayName, window.cell(RecipientColumn::DisplayName, r));
        EXPECT_EQ(state.recipients.list[r].code(), window.cell(RecipientColumn::Salutation, r));
    }
}

TEST_F(HeadingSortTest, OnlyLeftButtonOnAHeadingOfColumnOneAndUpSorts)
{
    load(Sample);
    const QStringList before = column(4, 5);
    clickHeading(4, MouseButton::Right);
    clickHeading(4, MouseButton::Middle);
    clickHeading(0);
    window.gridMouseUp(MouseButton::Left, HeadingX[4], 30); // on data row 1
    EXPECT_EQ(column(4, 5), before);
    EXPECT_EQ(state.recipients.sort.LastSortCol, 0);
    EXPECT_FALSE(state.recipients.sort.SortDescending);
}

TEST_F(HeadingSortTest, BeforeAnyImportOnlyTheSortStateChanges)
{
    load(Sample);
    state.recipients.RecipientCount = 0;
    const QStringList before = column(4, 5);
    clickHeading(4);
    clickHeading(4);
    EXPECT_EQ(column(4, 5), before);
    EXPECT_EQ(state.recipients.sort.LastSortCol, 4);
    EXPECT_TRUE(state.recipients.sort.SortDescending);
}

TEST_F(HeadingSortTest, RowsAfterRecipientCountTakeNoPart)
{
    load(Sample);
    state.recipients.RecipientCount = 3;
    clickHeading(4);
    EXPECT_EQ(column(4, 5), (QStringList{"Mueller", "Zander", "Ärzte", "", "müller"}));
}

TEST_F(HeadingSortTest, RecipientCountBeyondTheGridLosesNoRecipient)
{
    window.setRowCount(6);
    load(Sample);
    state.recipients.RecipientCount = 50;
    clickHeading(4);
    EXPECT_EQ(column(4, 5), (QStringList{"", "Mueller", "müller", "Zander", "Ärzte"}));
}

struct Hit
{
    int x;
    int y;
    int column; // GibSpalte
    int row;    // GibZeile
};

class HitTest : public HeadingSortTest, public ::testing::WithParamInterface<Hit>
{};

TEST_P(HitTest, ColumnAndRowUnderTheMouse)
{
    load(Sample);
    putRecipient(window, state.recipients, 6, recipientOf("", "", "Xaver", "", "x@example.org"));
    // after the first row without a code: never found
    putRecipient(window, state.recipients, 7, recipientOf("Herr", "", "Hans", "", "h@example.org"));
    const Hit &h = GetParam();
    EXPECT_EQ(sort.GibSpalte(h.x, h.y), h.column);
    EXPECT_EQ(sort.GibZeile(h.x, h.y), h.row);
}

// Row 0 is 18 pixels high, data row k starts at 19 * k (its first pixel line reports 0).
INSTANTIATE_TEST_SUITE_P(
    Positions, HitTest,
    ::testing::Values(Hit{36, 5, 0, 0}, Hit{37, 5, 1, 0}, Hit{55, 5, 1, 0}, Hit{56, 5, 0, 0},
                      Hit{59, 5, 0, 0}, Hit{64, 5, 0, 0}, Hit{65, 5, 2, 0}, Hit{83, 5, 2, 0},
                      Hit{10, 5, 0, 0}, Hit{430, 0, 6, 0}, Hit{569, 0, 6, 0}, Hit{570, 0, 0, 0},
                      Hit{37, 18, 1, 0},  // the grid line under the heading
                      Hit{37, 19, 0, 0},  // first pixel line of row 1
                      Hit{37, 20, 0, 1}, Hit{37, 36, 0, 1}, Hit{37, 37, 0, 0}, Hit{37, 38, 0, 0},
                      Hit{37, 39, 0, 2}, Hit{37, 19 * 5 + 1, 0, 5},
                      Hit{37, 19 * 6 + 1, 0, 0}, // row 6 has no salutation code
                      Hit{37, 19 * 7 + 1, 0, 0}));

TEST_F(HeadingSortTest, ReleaseOnGridLineBelowHeadingSorts)
{
    load(Sample);
    window.gridMouseUp(MouseButton::Left, 37, 18);
    EXPECT_EQ(state.recipients.sort.LastSortCol, 1);
    window.gridMouseUp(MouseButton::Left, 56, 5);
    window.gridMouseUp(MouseButton::Left, 36, 5);
    EXPECT_EQ(state.recipients.sort.LastSortCol, 1);
    EXPECT_FALSE(state.recipients.sort.SortDescending);
}

TEST_F(HeadingSortTest, ScrolledListReportsTheRowShown)
{
    load(Sample);
    window.setTopRow(3);
    EXPECT_EQ(sort.GibZeile(0, 20), 3);
    EXPECT_EQ(sort.GibZeile(0, 39), 4);
    EXPECT_EQ(sort.GibZeile(0, 19 * 3 + 1), 5);
    EXPECT_EQ(sort.GibZeile(0, 19 * 4 + 1), 0);
}

// The in-memory sort must end exactly where exchanging rows in the grid one comparison at
// a time ends, unstable order of equal texts included.
class SortEquivalenceTest : public ::testing::TestWithParam<std::tuple<int, bool>>
{};

TEST_P(SortEquivalenceTest, SameAsCellByCellSwaps)
{
    const auto [col, descending] = GetParam();
    HeadlessWindow fast;
    HeadlessWindow slow;
    RecipientState fastState;
    RecipientState slowState;
    fastState.sort.SortDescending = descending;
    slowState.sort.SortDescending = descending;
    const int rows = 400;
    fast.setRowCount(rows + 10);
    slow.setRowCount(rows + 10);
    std::mt19937 random(1234 + col);
    const QStringList names{"Meyer", "meyer", "Öztürk", "Zabel", "", "Ahrens", "ahrens", "Ångström", "Ze", "Z"};
    const QStringList codes{"Herr", "Frau", "H/F", "Mr.", "Mrs.", "M/W", ""};
    for (int r = 1; r <= rows; ++r) {
        QStringList f;
        f << codes[int(random() % codes.size())];
        for (int c = 2; c < 7; ++c)
            f << names[int(random() % names.size())] + QString::number(c == 6 ? r : 0);
        putRecipient(fast, fastState, r, recipientOf(f[0], f[1], f[2], f[3], f[4], f[5]));
        putRecipient(slow, slowState, r, recipientOf(f[0], f[1], f[2], f[3], f[4], f[5]));
    }
    HeadingSort(fast, fastState).SortRows(1, rows, col);

    HeadingSort stepwise(slow, slowState);
    for (int gap = rows / 2; gap > 0; gap /= 2)
        for (int i = 1 + gap; i <= rows; ++i)
            for (int j = i - gap; j >= 1 && stepwise.RowsOutOfOrder(j, j + gap, col); j -= gap)
                stepwise.SwapRows(j, j + gap);

    for (int r = 0; r < rows + 10; ++r)
        for (int c = 0; c < 7; ++c)
            ASSERT_EQ(fast.cell(c, r), slow.cell(c, r)) << "cell " << c << "," << r;
}

INSTANTIATE_TEST_SUITE_P(Columns, SortEquivalenceTest,
                         ::testing::Combine(::testing::Values(1, 3, 4), ::testing::Bool()));

} // namespace
