#include "GridTestSupport.h"
#include "grid/Canvas.h"

#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// Colours compared as 8-bit RGB (palette colours carry 16-bit components).
QRgb pixel(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

QRgb rgb(const QColor &color)
{
    return color.rgb() & 0xFFFFFF;
}

// Draws one cell of the grid with DrawCell onto a magenta image of the cell's size.
QImage drawCell(TStringGridPlus &grid, int col, int row, StringGrid::DrawState state = {})
{
    const int w = grid.colWidth(col);
    const int h = grid.rowHeight(row);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    Canvas canvas(&painter);
    canvas.setFont(grid.font());
    grid.DrawCell(canvas, col, row, GridRect{0, 0, w, h}, state);
    return image;
}

bool containsColor(const QImage &image, const QColor &color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

class GridDrawTest : public ::testing::Test
{
protected:
    void SetUp() override { grid = makeRecipientGrid(); }
    std::unique_ptr<TStringGridPlus> grid;
};

TEST_F(GridDrawTest, ZebraRowsAndCreamNumberColumn)
{
    const QImage image = renderClient(*grid);
    const auto inside = [&](int col, int row) {
        const GridRect r = grid->cellRect(col, row);
        return pixel(image, r.left + 1, r.bottom - 1);
    };
    EXPECT_EQ(inside(1, 2), rgb(QColor(0xF6, 0xF6, 0xF6)));
    EXPECT_EQ(inside(1, 3), rgb(QColor(Qt::white)));
    EXPECT_EQ(inside(6, 4), rgb(QColor(0xF6, 0xF6, 0xF6)));
    EXPECT_EQ(inside(0, 2), rgb(QColor(0xFF, 0xFB, 0xF0)));
    EXPECT_EQ(inside(0, 3), rgb(QColor(0xFF, 0xFB, 0xF0)));
    // Column 0 starts at the left edge; a 1-pixel grid line follows each cell.
    EXPECT_EQ(grid->cellRect(0, 0).left, 0);
    EXPECT_EQ(grid->cellRect(1, 1).left, 32);
    EXPECT_EQ(grid->cellRect(1, 1).top, grid->rowHeight(0) + 1);
    EXPECT_EQ(pixel(image, 31, grid->cellRect(0, 2).top + 5), rgb(grid->gridLineColor()));
}

TEST_F(GridDrawTest, HighlightedRowKeepsNumberColumn)
{
    grid->SetSelectedRow(3);
    QImage image = renderClient(*grid);
    for (int col = 1; col < 7; ++col) {
        const GridRect r = grid->cellRect(col, 3);
        EXPECT_EQ(pixel(image, r.left + 1, r.bottom - 1), rgb(QColor(0xA6, 0xCA, 0xF0))) << col;
    }
    GridRect r = grid->cellRect(0, 3);
    EXPECT_EQ(pixel(image, r.left + 1, r.bottom - 1), rgb(QColor(0xFF, 0xFB, 0xF0)));

    grid->SetSelectedRow(-1);
    image = renderClient(*grid);
    r = grid->cellRect(2, 3);
    EXPECT_EQ(pixel(image, r.left + 1, r.bottom - 1), rgb(QColor(Qt::white)));
}

// A marked row takes its colour in every column, in place of the zebra, also highlighted; a
// mark taken away gives the zebra back.
TEST_F(GridDrawTest, AMarkedRowTakesItsColour)
{
    const QColor green(0xC8, 0xEE, 0xC0);
    grid->SetRowMark(2, green, QStringLiteral("Gesendet"));
    grid->SetRowMark(3, green, QStringLiteral("Gesendet"));
    grid->SetSelectedRow(3);
    QImage image = renderClient(*grid);
    const auto inside = [&](int col, int row) {
        const GridRect r = grid->cellRect(col, row);
        return pixel(image, r.left + 1, r.bottom - 1);
    };
    for (int col = 0; col < 7; ++col)
        EXPECT_EQ(inside(col, 2), rgb(green)) << col;
    EXPECT_EQ(inside(0, 3), rgb(green));
    // Highlighted, the marked row keeps its colour inside a frame above and below.
    const GridRect selected = grid->cellRect(1, 3);
    EXPECT_EQ(pixel(image, selected.left + 1, (selected.top + selected.bottom) / 2), rgb(green));
    EXPECT_EQ(inside(1, 3), rgb(TStringGridPlus::SelectedFrameColor));
    EXPECT_EQ(pixel(image, selected.left + 1, selected.top), rgb(TStringGridPlus::SelectedFrameColor));
    EXPECT_EQ(inside(1, 4), rgb(QColor(0xF6, 0xF6, 0xF6)));
    EXPECT_EQ(grid->RowToolTip(2), QStringLiteral("Gesendet"));

    grid->SetRowMark(2, QColor(), QString());
    image = renderClient(*grid);
    EXPECT_EQ(inside(1, 2), rgb(QColor(0xF6, 0xF6, 0xF6)));
    EXPECT_EQ(grid->RowToolTip(2), QString());
}

TEST_F(GridDrawTest, ColumnTextColours)
{
    grid->setCell(5, 1, QStringLiteral("MMMM@example.org"));
    grid->setCell(6, 1, QStringLiteral("MMMM Anzeige"));
    grid->setCell(4, 1, QStringLiteral("MMMM"));
    EXPECT_TRUE(containsColor(drawCell(*grid, 5, 1), QColor(0x80, 0x00, 0x00)));
    EXPECT_TRUE(containsColor(drawCell(*grid, 6, 1), QColor(0x00, 0x00, 0x80)));
    EXPECT_TRUE(containsColor(drawCell(*grid, 4, 1), QColor(Qt::black)));
    EXPECT_FALSE(containsColor(drawCell(*grid, 4, 1), QColor(0x80, 0x00, 0x00)));
}

TEST_F(GridDrawTest, HeadingCellHasItsThreeDBorder)
{
    const QImage image = renderClient(*grid);
    const GridRect r = grid->cellRect(3, 0);
    const QPalette &pal = grid->palette();
    EXPECT_EQ(pixel(image, r.left, r.top + 5), rgb(pal.color(QPalette::Light)));
    EXPECT_EQ(pixel(image, r.left + 5, r.top), rgb(pal.color(QPalette::Light)));
    EXPECT_EQ(pixel(image, r.right, r.top + 5), rgb(QColor(Qt::black)));
    EXPECT_EQ(pixel(image, r.left + 5, r.bottom), rgb(QColor(Qt::black)));
    EXPECT_EQ(pixel(image, r.right - 1, r.top + 5), rgb(pal.color(QPalette::Dark)));
    EXPECT_EQ(pixel(image, r.left + 5, r.bottom - 1), rgb(pal.color(QPalette::Dark)));
    EXPECT_EQ(pixel(image, r.left + 2, r.bottom - 3), rgb(pal.color(QPalette::Button)));
}

TEST_F(GridDrawTest, StyleFrameAndFocusFrame)
{
    grid->SetCellStyle(2, 3, sgSlower);
    QImage image = drawCell(*grid, 2, 3);
    EXPECT_EQ(pixel(image, 0, 0), rgb(QColor(Qt::red)));
    EXPECT_EQ(pixel(image, 1, 1), rgb(QColor(Qt::red)));
    EXPECT_EQ(pixel(image, 26, 23), rgb(QColor(Qt::red)));
    EXPECT_EQ(pixel(image, 25, 22), rgb(QColor(Qt::red)));
    EXPECT_EQ(pixel(image, 2, 2), rgb(QColor(Qt::white)));

    grid->Selectable = true;
    image = drawCell(*grid, 2, 3, {false, true, false});
    EXPECT_EQ(pixel(image, 0, 0), rgb(QColor(Qt::red)));
    EXPECT_EQ(pixel(image, 1, 1), rgb(grid->palette().color(QPalette::Dark)));
    EXPECT_EQ(pixel(image, 2, 2), rgb(QColor(Qt::white)));

    // Without the style, the focus frame lies on the cell's edge.
    image = drawCell(*grid, 3, 3, {false, true, false});
    EXPECT_EQ(pixel(image, 0, 0), rgb(grid->palette().color(QPalette::Dark)));
    EXPECT_EQ(pixel(image, 1, 1), rgb(QColor(Qt::white)));
}

TEST_F(GridDrawTest, NoneStyleDrawsNothing)
{
    grid->setCell(3, 2, QStringLiteral("Anna"));
    grid->SetCellStyle(3, 2, sgNone);
    grid->SetCellStyle(3, 0, sgNone);
    const QImage data = drawCell(*grid, 3, 2);
    const QImage heading = drawCell(*grid, 3, 0, {false, false, true});
    QImage magenta(data.size(), QImage::Format_RGB32);
    magenta.fill(Qt::magenta);
    EXPECT_EQ(data, magenta);
    EXPECT_EQ(heading, magenta);

    // On screen the cell shows the grid's plain background, without text or zebra colour.
    const QImage image = renderClient(*grid);
    const GridRect r = grid->cellRect(3, 2);
    EXPECT_EQ(image.copy(r.left, r.top, r.width(), r.height()),
              [&] { QImage base(r.width(), r.height(), QImage::Format_RGB32);
                    base.fill(grid->palette().color(QPalette::Base)); return base; }());
}

// Cutting: the cell shows the expected text at its place, nothing else.
struct CutCase
{
    const char *name;
    QString text;
    QString shown;         // the text expected on screen
    QString widthFrom;     // the column is as wide as this text + 4 (+ extra)
    int extra;
    int just;
};

class CutTest : public ::testing::TestWithParam<CutCase>
{};

TEST_P(CutTest, ShowsLongestFittingPrefix)
{
    const CutCase &c = GetParam();
    auto grid = makeRecipientGrid();
    grid->JustStyles[3] = quint8(c.just);
    Canvas measure(grid->viewport());
    measure.setFont(grid->font());
    grid->setColWidth(3, measure.textWidth(c.widthFrom) + 4 + c.extra);
    grid->setCell(3, 3, c.text);
    const QImage actual = drawCell(*grid, 3, 3);

    // What the cell must look like: background, then the expected text at its offset.
    const int w = grid->colWidth(3);
    const int h = grid->rowHeight(3);
    QImage expected(w, h, QImage::Format_RGB32);
    {
        QPainter painter(&expected);
        Canvas canvas(&painter);
        canvas.setFont(grid->font());
        canvas.setBrushColor(Qt::white);
        const int tw = canvas.textWidth(c.shown);
        const int offset = c.just == 2 ? w - 2 - tw : c.just == 1 ? (w - 2 - tw) / 2 : 2;
        canvas.textRect({0, 0, w, h}, offset, 3, c.shown);
    }
    EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CutTest,
    ::testing::Values(CutCase{"LongPrefixFits", "Wolfgang-Amadeus", "Wolfg..", "Wolfg..", 0, 0},
                      CutCase{"OnePixelShortOfNext", "Wolfgang-Amadeus", "Wolfg..", "Wolfg..", 1, 0},
                      CutCase{"ThreeCharsToTwo", "WWW", "WW..", "WW..", 0, 0},
                      CutCase{"TwoCharsStayWhenTooWide", "Abcdef", "Ab..", "", 0, 0},
                      CutCase{"TwoCharsNeverCut", "WW", "WW", "", 0, 0},
                      CutCase{"FitsExactly", "Anna", "Anna", "Anna", 0, 0},
                      CutCase{"CentredIsCut", "Wolfgang-Amadeus", "Wolfg..", "Wolfg..", 0, 1},
                      CutCase{"RightAlignedNeverCut", "Wolfgang-Amadeus", "Wolfgang-Amadeus", "Wo", 0, 2}),
    [](const auto &info) { return std::string(info.param.name); });

class CountPaints : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(GridDrawTest, SelectedRowRepaintsAtOnceAndOnlyOnChange)
{
    grid->show();
    QApplication::processEvents();
    CountPaints counter;
    grid->viewport()->installEventFilter(&counter);
    grid->SetSelectedRow(5);
    EXPECT_EQ(counter.paints, 1); // before returning, not deferred
    EXPECT_EQ(grid->SelectedRow(), 5);
    grid->SetSelectedRow(5);
    EXPECT_EQ(counter.paints, 1);
    grid->SetSelectedRow(-1);
    EXPECT_EQ(counter.paints, 2);
}

TEST_F(GridDrawTest, WritingACellRepaintsIt)
{
    grid->show();
    QApplication::processEvents();
    grid->setCell(4, 2, QStringLiteral("MMMMMMMM"));
    QApplication::processEvents();
    const GridRect r = grid->cellRect(4, 2);
    const QImage image = renderClient(*grid);
    EXPECT_TRUE(containsColor(image.copy(r.left, r.top, r.width(), r.height()), QColor(Qt::black)));
    EXPECT_EQ(grid->cell(4, 2), QStringLiteral("MMMMMMMM"));
}

TEST(CellStyleTable, AllocatedOnFirstUseWithSizeFromRowCount)
{
    guiTestApp();
    TStringGridPlus small;
    small.setRowCount(20);
    EXPECT_EQ(small.GetCellStyle(1, 1), sgNormal);
    EXPECT_EQ(small.cellStyleRows(), 0); // reading allocates nothing
    small.SetCellStyle(1, 1, sgFaster);
    EXPECT_EQ(small.cellStyleRows(), 20);
    EXPECT_EQ(small.GetCellStyle(1, 1), sgFaster);
    EXPECT_EQ(small.GetCellStyle(2, 1), sgNormal);

    TStringGridPlus large;
    large.setRowCount(21);
    large.SetCellStyle(0, 0, sgNormal);
    EXPECT_EQ(large.cellStyleRows(), 64001);
    large.SetCellStyle(14, 64000, sgOnePercent);
    EXPECT_EQ(large.GetCellStyle(14, 64000), sgOnePercent);
}

TEST(CellStyleTable, OutsideTheTableReadsNormalAndIgnoresWrites)
{
    guiTestApp();
    TStringGridPlus grid;
    grid.setRowCount(10);
    grid.SetCellStyle(0, 0, sgNormal); // 20-row table
    grid.setRowCount(100);             // the table is never resized
    for (auto [col, row] : {std::pair{15, 1}, {-1, 1}, {1, -1}, {0, 20}, {3, 99}, {14, 19}}) {
        grid.SetCellStyle(col, row, sgSlower);
        const bool inside = col >= 0 && col < 15 && row >= 0 && row < 20;
        EXPECT_EQ(grid.GetCellStyle(col, row), inside ? sgSlower : sgNormal) << col << "," << row;
    }
    // Drawing a row beyond the table draws it plainly.
    grid.setColCount(16);
    grid.setCell(15, 50, QStringLiteral("x"));
    QImage image(64, 24, QImage::Format_RGB32);
    QPainter painter(&image);
    Canvas canvas(&painter);
    grid.DrawCell(canvas, 15, 50, {0, 0, 64, 24}, {});
    grid.DrawCell(canvas, 3, 99, {0, 0, 64, 24}, {});
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
}

TEST(HeadLine, FillsOnlyTheGridsColumns)
{
    guiTestApp();
    TStringGridPlus grid;
    grid.setColCount(3);
    THeadLine heads;
    for (int c = 0; c < 15; ++c)
        heads[c] = QString::number(c);
    grid.SetHeadLine(heads);
    EXPECT_EQ(grid.cell(2, 0), QStringLiteral("2"));
    EXPECT_EQ(grid.colCount(), 3);
    EXPECT_EQ(grid.cell(3, 0), QString());
}

TEST(Defaults, CreateSetsTheColumnDefaults)
{
    guiTestApp();
    TStringGridPlus grid;
    EXPECT_EQ(grid.SelectedRow(), -1);
    EXPECT_FALSE(grid.Selectable);
    EXPECT_EQ(grid.FontStyles[0], 0);
    EXPECT_EQ(grid.FontStyles[4], 1);
    EXPECT_EQ(grid.FontStyles[10], 2);
    EXPECT_EQ(grid.JustStyles[0], 2);
    EXPECT_EQ(grid.JustStyles[2], 0);
    EXPECT_EQ(grid.JustStyles[9], 2);
    EXPECT_EQ(grid.BGStyles[0], 1);
    EXPECT_EQ(grid.BGStyles[1], 0);
    for (int c = 0; c < 15; ++c)
        EXPECT_EQ(grid.columnShown(c), !(c == 6 || c == 8 || c == 10 || c == 12)) << c;
}

} // namespace
