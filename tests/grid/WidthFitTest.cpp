#include "GridTestSupport.h"
#include "grid/Canvas.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// A small grid of four columns whose client area is `clientWidth` pixels wide, with the
// given texts in rows 1 and 2 (row 0 holds short headings).
class WidthFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiTestApp();
        grid.setColCount(4);
        grid.setRowCount(3);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(11);
        grid.setFont(font);
        grid.setScrollBars(StringGrid::ScrollBars::None);
        grid.SetHeadLine({"Nr", "A", "B", "C"});
        grid.show();
    }

    void setClientWidth(int width)
    {
        grid.resize(width + 2 * grid.frameWidth(), 120);
        QApplication::processEvents();
        ASSERT_EQ(grid.clientWidth(), width);
    }

    void fill(const QStringList &row)
    {
        for (int c = 0; c < row.size(); ++c)
            grid.setCell(c, 1, row[c]);
    }

    // The widths measured from the contents, as the fitting starts from them.
    TSpaltenBreiten measured()
    {
        Canvas canvas(grid.viewport());
        canvas.setFont(grid.font());
        grid.AdjustColWidths(canvas, QStringLiteral("Arial"));
        return grid.spaltenbreiten();
    }

    // Sum of the shown columns' widths plus the grid lines between them.
    int total() const
    {
        int sum = -1;
        for (int c = 0; c < grid.colCount(); ++c)
            if (grid.columnShown(c))
                sum += grid.colWidth(c) + 1;
        return sum;
    }

    TStringGridPlus grid;
};

TEST_F(WidthFitTest, WideningSpreadsTheRestOverColumnsFromOne)
{
    setClientWidth(400);
    fill({"1", "Herr", "Dr.", "Anna"});
    const TSpaltenBreiten before = measured();
    grid.SpaltenbreiteJustieren();
    EXPECT_EQ(grid.colWidth(0), before[0]); // column 0 is never widened
    EXPECT_EQ(total(), 400 - 5);
    const int add1 = grid.colWidth(1) - before[1];
    const int add3 = grid.colWidth(3) - before[3];
    EXPECT_GT(add3, 0);
    EXPECT_LE(add1 - add3, 1); // the remainder goes to the first columns, one pixel each
    EXPECT_GE(add1, add3);
}

TEST_F(WidthFitTest, HiddenColumnGetsWidthZeroAtTheNextComputation)
{
    setClientWidth(400);
    fill({"1", "Herr", "Dr.", "Anna"});
    grid.setColWidth(2, 50);
    grid.SmallWidth(2);
    EXPECT_EQ(grid.colWidth(2), 50); // nothing changes until widths are computed
    grid.SpaltenbreiteJustieren();
    EXPECT_EQ(grid.colWidth(2), 0);
    EXPECT_EQ(total(), 400 - 5);
    grid.BigWidth(2);
    grid.SpaltenbreiteJustieren();
    EXPECT_GT(grid.colWidth(2), 0);
    EXPECT_EQ(total(), 400 - 5);
}

TEST_F(WidthFitTest, ColumnsOneToThreeShrinkInProportionFirst)
{
    fill({"1", "Wolfgang Amadeus Mozart", "Johann Sebastian Bach", "Ludwig van Beethoven"});
    const TSpaltenBreiten before = measured();
    const int b = before[1] + before[2] + before[3];
    const int full = before[0] + b + 3;
    const int width = full - (b - 70) / 2; // excess below b, and b - excess above 60
    setClientWidth(width + 5);
    grid.SpaltenbreiteJustieren();
    const double f = double(b - (full - width)) / b;
    EXPECT_EQ(grid.colWidth(0), before[0]);
    for (int c = 1; c <= 3; ++c) {
        const int scaled = int(before[c] * f + 1.0);
        EXPECT_GE(grid.colWidth(c), scaled - 1) << c; // rounding up may cost one more pixel
        EXPECT_LE(grid.colWidth(c), scaled) << c;
    }
    EXPECT_EQ(total(), width);
}

TEST_F(WidthFitTest, NarrowingEndsAtSixteenPixelsAndSparesRightAlignedTail)
{
    grid.JustStyles[3] = 2; // the last left-aligned column is now 2
    fill({"1", "Wolfgang Amadeus", "Johann Sebastian", "Ludwig van Beethoven"});
    const TSpaltenBreiten before = measured();
    setClientWidth(60);
    grid.SpaltenbreiteJustieren();
    EXPECT_EQ(grid.colWidth(0), before[0]);
    EXPECT_EQ(grid.colWidth(3), before[3]);
    EXPECT_EQ(grid.colWidth(2), 16);
    EXPECT_GE(grid.colWidth(1), 16);
    EXPECT_LT(grid.colWidth(1), before[1]);
}

// Fittings in which nothing can change must end.
struct DeadEnd
{
    const char *name;
    std::vector<int> hidden;
    int rightAligned; // column set to right alignment, or -1
    int clientWidth;
};

class WidthDeadEndTest : public WidthFitTest, public ::testing::WithParamInterface<DeadEnd>
{};

TEST_P(WidthDeadEndTest, Ends)
{
    const DeadEnd &d = GetParam();
    fill({"12345", "Wolfgang Amadeus", "Johann Sebastian", "Ludwig van Beethoven"});
    for (int c : d.hidden)
        grid.SmallWidth(c);
    if (d.rightAligned >= 0)
        grid.JustStyles[d.rightAligned] = 2;
    setClientWidth(d.clientWidth);
    grid.SpaltenbreiteJustieren();
    for (int c : d.hidden)
        EXPECT_EQ(grid.colWidth(c), 0) << c;
}

INSTANTIATE_TEST_SUITE_P(
    Fitting, WidthDeadEndTest,
    ::testing::Values(DeadEnd{"NoColumnShown", {0, 1, 2, 3}, -1, 300},
                      DeadEnd{"OnlyColumnZeroShownWide", {1, 2, 3}, -1, 300},
                      DeadEnd{"OnlyColumnZeroShownNarrow", {1, 2, 3}, -1, 10},
                      DeadEnd{"NarrowingRangeAllHidden", {1, 2}, 3, 30}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WidthFitSingle, OneColumnGridEnds)
{
    guiTestApp();
    TStringGridPlus grid;
    grid.setColCount(1);
    grid.setRowCount(2);
    grid.setCell(0, 1, QStringLiteral("A rather long text"));
    grid.resize(40, 60);
    grid.show();
    QApplication::processEvents();
    grid.SpaltenbreiteJustieren();
    EXPECT_GT(grid.colWidth(0), 0);
}

} // namespace
