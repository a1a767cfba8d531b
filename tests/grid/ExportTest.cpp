#include "GuiTestApp.h"
#include "grid/TStringGridPlus.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class ExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiTestApp();
        ASSERT_TRUE(dir.isValid());
        grid.setColCount(7);
        grid.setRowCount(4);
        grid.setCell(0, 0, QStringLiteral("Nr."));
        const QStringList row1{"1", "Herr", "Dr.", "Jürgen", "Müller", "jm@example.org", "Jürgen Müller"};
        for (int c = 0; c < 7; ++c)
            grid.setCell(c, 1, row1[c]);
        grid.setCell(0, 3, QStringLiteral("3"));
        grid.setCell(4, 3, QStringLiteral("5 µs; µ"));
    }

    QString path(const char *name = "export.csv") const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    TStringGridPlus grid;
};

TEST_F(ExportTest, WritesShownColumnsAsUtf8LinesWithCrLf)
{
    ASSERT_EQ(grid.ExportGrid(path()), 0);
    // Column 6 is not shown and is the last column, so every line ends with ";".
    EXPECT_EQ(readAll(path()), QByteArray("1;Herr;Dr.;J\xC3\xBCrgen;M\xC3\xBCller;jm@example.org;\r\n"
                                          ";;;;;;\r\n"
                                          "3;;;;5 us; u;;\r\n"));
}

TEST_F(ExportTest, LastShownColumnGetsNoSeparator)
{
    grid.setColCount(6);
    grid.SmallWidth(2);
    ASSERT_EQ(grid.ExportGrid(path()), 0);
    EXPECT_EQ(readAll(path()), QByteArray("1;Herr;J\xC3\xBCrgen;M\xC3\xBCller;jm@example.org\r\n"
                                          ";;;;\r\n"
                                          "3;;;5 us; u;\r\n"));
}

TEST_F(ExportTest, ReplacesAnExistingFile)
{
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(500, 'x'));
    old.close();
    ASSERT_EQ(grid.ExportGrid(path()), 0);
    EXPECT_TRUE(readAll(path()).startsWith("1;Herr;"));
    EXPECT_TRUE(readAll(path()).endsWith(";;\r\n3;;;;5 us; u;;\r\n")); // nothing of the old file left
}

TEST_F(ExportTest, UncreatableFileGivesMinusOne)
{
    EXPECT_EQ(grid.ExportGrid(dir.filePath(QStringLiteral("no/such/folder/export.csv"))), -1);
}

TEST_F(ExportTest, FailedWriteGivesMinusTwoAndKeepsTheOldFile)
{
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents\r\n");
    old.close();

    grid.setRowCount(20000); // about 140 kB of separators
    // Files may not grow beyond 4 kB while the export runs: writes fail with EFBIG.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = grid.ExportGrid(path());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, -2);
    EXPECT_EQ(readAll(path()), QByteArray("old contents\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("export.csv")});
}

} // namespace
