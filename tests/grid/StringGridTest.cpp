#include "GridTestSupport.h"
#include "grid/GridFonts.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <QMouseEvent>
#include <QToolTip>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

void sendMouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, buttons, mods);
    QApplication::sendEvent(target, &event);
}

class StringGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = makeRecipientGrid(600);
        for (int r = 1; r < 600; ++r)
            grid->setCell(0, r, QString::number(r));
    }
    QWidget *viewport() { return grid->viewport(); }
    std::unique_ptr<TStringGridPlus> grid;
};

TEST_F(StringGridTest, MouseUpReportsButtonModifiersAndClientPosition)
{
    QSignalSpy spy(grid.get(), &StringGrid::mouseReleased);
    sendMouse(viewport(), QEvent::MouseButtonRelease, {37, 18}, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    sendMouse(viewport(), QEvent::MouseButtonRelease, {200, 100}, Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(spy[0][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(spy[0][2].toInt(), 37);
    EXPECT_EQ(spy[0][3].toInt(), 18);
    EXPECT_EQ(spy[1][0].value<Qt::MouseButton>(), Qt::RightButton);
}

TEST_F(StringGridTest, ARowsTipShowsAServersReplyAsItStandsNotAsMarkup)
{
    grid->resize(400, 300);
    grid->show();
    const QString reply = QStringLiteral("550 <b>gone</b> <img src=\"file:///etc/passwd\">");
    grid->SetRowMark(2, Qt::red, reply);
    const GridRect cell = grid->cellRect(0, 2);
    const QPoint pos((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    QHelpEvent help(QEvent::ToolTip, pos, viewport()->mapToGlobal(pos));
    QApplication::sendEvent(viewport(), &help);
    const QString shown = QToolTip::text();
    EXPECT_TRUE(shown.contains(QStringLiteral("&lt;b&gt;gone&lt;/b&gt;"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("<img"))) << shown.toStdString();
    QToolTip::hideText();
}

TEST_F(StringGridTest, DraggingSelectsARangeOfCells)
{
    const GridRect from = grid->cellRect(1, 2);
    const GridRect to = grid->cellRect(3, 5);
    sendMouse(viewport(), QEvent::MouseButtonPress, {from.left + 3, from.top + 3}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(viewport(), QEvent::MouseMove, {to.left + 3, to.top + 3}, Qt::NoButton, Qt::LeftButton);
    sendMouse(viewport(), QEvent::MouseButtonRelease, {to.left + 3, to.top + 3}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid->selection(), QRect(QPoint(1, 2), QPoint(3, 5)));
    EXPECT_EQ(grid->col(), 3);
    EXPECT_EQ(grid->row(), 5);
}

TEST_F(StringGridTest, DraggingAColumnBorderInTheHeadingResizesIt)
{
    const int border = grid->cellRect(3, 0).right; // the grid line after column 3
    sendMouse(viewport(), QEvent::MouseButtonPress, {border, 8}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(viewport(), QEvent::MouseMove, {border + 25, 8}, Qt::NoButton, Qt::LeftButton);
    sendMouse(viewport(), QEvent::MouseButtonRelease, {border + 25, 8}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid->colWidth(3), 80 + 25);
    EXPECT_EQ(grid->colWidth(4), 95);
    EXPECT_EQ(grid->cellRect(4, 0).left, border + 25 + 1);
}

TEST_F(StringGridTest, TopRowScrollsTheDataRowsUnderTheHeading)
{
    const int rowPitch = grid->rowHeight(1) + 1;
    grid->setTopRow(100);
    EXPECT_EQ(grid->topRow(), 100);
    EXPECT_EQ(grid->cellRect(2, 100).top, grid->rowHeight(0) + 1);
    EXPECT_EQ(grid->cellRect(2, 101).top, grid->rowHeight(0) + 1 + rowPitch);
    EXPECT_EQ(grid->cellRect(2, 0).top, 0);
    int col = -1;
    int row = -1;
    ASSERT_TRUE(grid->cellAt({40, grid->rowHeight(0) + 2}, &col, &row));
    EXPECT_EQ(row, 100);
    EXPECT_EQ(col, 1);
    EXPECT_FALSE(grid->cellAt({31, 40}, &col, &row)); // the line after column 0

    grid->setTopRow(100000);
    EXPECT_EQ(grid->topRow(), 600 - grid->visibleRowCount());
    grid->setTopRow(-3);
    EXPECT_EQ(grid->topRow(), 1);
}

TEST_F(StringGridTest, CellsOutsideTheGridAreEmptyAndIgnoreWrites)
{
    grid->setCell(7, 1, QStringLiteral("x"));
    grid->setCell(1, 600, QStringLiteral("x"));
    grid->setCell(-1, 1, QStringLiteral("x"));
    EXPECT_EQ(grid->cell(7, 1), QString());
    EXPECT_EQ(grid->cell(1, 600), QString());
    grid->setRowCount(64001);
    grid->setCell(6, 64000, QStringLiteral("last"));
    EXPECT_EQ(grid->cell(6, 64000), QStringLiteral("last"));
    grid->setRowCount(10);
    EXPECT_EQ(grid->cell(0, 9), QStringLiteral("9"));
    EXPECT_EQ(grid->rowCount(), 10);
}

} // namespace

namespace {

// Measuring must give the same widths on every machine: the Windows names resolve to the
// metric-compatible Liberation faces where the originals are not installed.
TEST(GridFontsTest, WindowsFamiliesResolveToMetricCompatibleFaces)
{
    guiTestApp();
    GridFonts::install();
    const std::pair<const char *, const char *> families[] = {
        {"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"}};
    for (const auto &[name, face] : families) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(name)))
            continue; // the original is installed and used
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(name))).family(), QString::fromLatin1(face)) << name;
    }
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family(),
              QFontInfo(QFont(GridFonts::systemSansFamily())).family());
}

} // namespace
