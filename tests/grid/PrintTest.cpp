#include "GridTestSupport.h"
#include "grid/GridPrinter.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int pdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString pdf = QString::fromLatin1(file.readAll());
    return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

class PrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiTestApp();
        ASSERT_TRUE(dir.isValid());
        grid = makeRecipientGrid(400);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(96);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setOutputFileName(pdfPath());
        linesPerPage = dataLinesPerPage();
        ASSERT_GT(linesPerPage, 5);
    }

    QString pdfPath() const { return dir.filePath(QStringLiteral("report.pdf")); }

    // Rows 1 .. count get a recipient; the rest stay empty.
    void fillRows(int count)
    {
        for (int r = 1; r < grid->rowCount(); ++r)
            for (int c = 0; c < 7; ++c)
                grid->setCell(c, r, r <= count ? QStringLiteral("%1-%2").arg(c).arg(r) : QString());
    }

    int print(int minPage, int maxPage, bool silent, bool graphik = false, bool colours = false)
    {
        GridPrinter gridPrinter(printer);
        return grid->PrintGrid(gridPrinter, QStringLiteral("Lauf 7"), QStringLiteral("12 s"), minPage, maxPage,
                               graphik, colours, silent);
    }

    // Data lines per page, found the way a user would: the most rows that fit one page.
    int dataLinesPerPage()
    {
        for (int rows = 1; rows < 200; ++rows) {
            fillRows(rows);
            if (print(1, 1000, true) == 2)
                return rows - 1;
        }
        return -1;
    }

    QTemporaryDir dir;
    QPrinter printer{QPrinter::ScreenResolution};
    std::unique_ptr<TStringGridPlus> grid;
    int linesPerPage = 0;
};

TEST_F(PrintTest, SilentCountsPagesAndPrintsNothing)
{
    fillRows(2 * linesPerPage + 5);
    EXPECT_EQ(print(1, 1000, true), 3);
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

TEST_F(PrintTest, ThreePagesReachThePrinter)
{
    fillRows(2 * linesPerPage + 5);
    EXPECT_EQ(print(1, 1000, false, true, true), 3);
    EXPECT_EQ(pdfPageCount(pdfPath()), 3);
}

TEST_F(PrintTest, MaxPageCutsThePrintShort)
{
    fillRows(2 * linesPerPage + 5);
    EXPECT_EQ(print(1, 1, false), 2);
    EXPECT_EQ(pdfPageCount(pdfPath()), 1);
    fillRows(linesPerPage);
    EXPECT_EQ(print(1, 1, false), 1);
    EXPECT_EQ(pdfPageCount(pdfPath()), 1);
}

TEST_F(PrintTest, MinPageStartsAtItsFirstRow)
{
    fillRows(2 * linesPerPage + 5);
    EXPECT_EQ(print(2, 1000, false), 3);
    EXPECT_EQ(pdfPageCount(pdfPath()), 2);
    // The page MinPage is printed even when MaxPage lies below it.
    EXPECT_EQ(print(2, 1, false), 3);
    EXPECT_EQ(pdfPageCount(pdfPath()), 1);
}

TEST_F(PrintTest, MinPageTwoBeginsWithRowAfterAFullFirstPage)
{
    // A row without column 1 ends the print after it; where it lies tells which row the
    // print began with: only a start at row L + 1 gives 3 pages and then 2.
    fillRows(2 * linesPerPage + 5);
    grid->setCell(1, linesPerPage + 1, QString());
    EXPECT_EQ(print(2, 1000, true), 3);
    fillRows(2 * linesPerPage + 5);
    grid->setCell(1, linesPerPage + 2, QString());
    EXPECT_EQ(print(2, 1000, true), 2);
}

TEST_F(PrintTest, EmptyFirstRowStillPrintsOnePage)
{
    fillRows(0);
    EXPECT_EQ(print(1, 1000, false), 1);
    EXPECT_EQ(pdfPageCount(pdfPath()), 1);
}

TEST_F(PrintTest, StopsAtFirstRowWithoutColumnOne)
{
    fillRows(3 * linesPerPage);
    grid->setCell(1, 11, QString());
    EXPECT_EQ(print(1, 1000, true), 1);
}

TEST_F(PrintTest, LeavesHiddenColumnsAtWidthZeroOnScreen)
{
    fillRows(3);
    const int before = grid->colWidth(5);
    print(1, 1000, true);
    EXPECT_EQ(grid->colWidth(6), 0); // column 6 is not shown by default
    EXPECT_EQ(grid->colWidth(5), before);
    EXPECT_GT(grid->spaltenbreiten()[5], 0);
}

struct BarCase
{
    const char *name;
    QString text;
    int length; // for 100 pixels of room
};

class BarLengthTest : public ::testing::TestWithParam<BarCase>
{};

TEST_P(BarLengthTest, FromTheLastColumnsText)
{
    EXPECT_EQ(TStringGridPlus::barLength(100, GetParam().text), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, BarLengthTest,
    ::testing::Values(BarCase{"Half", "50", 50}, BarCase{"Zero", "0", 0}, BarCase{"Negative", "-5", 0},
                      BarCase{"TooSmallForAPixel", "0.9", 0}, BarCase{"Decimal", "12.75", 12},
                      BarCase{"Exponent", "2.5e1", 25}, BarCase{"PlusSign", "+40", 40},
                      BarCase{"AboveHundredStaysInItsCell", "250", 100}, BarCase{"NotANumber", "abc", 0},
                      BarCase{"Empty", "", 0}, BarCase{"Infinity", "inf", 0}, BarCase{"CommaIsNoPoint", "5,5", 0}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
