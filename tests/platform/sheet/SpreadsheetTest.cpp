// Workbooks made to take all memory, to take minutes or to overflow a number, read by the
// sheet reader alone. The small ones are kept in tests/data/hostile, each named for the fault
// it shows; the large ones are written by make-hostile.py there when a test needs them.
#include "platform/sheet/Spreadsheet.h"
#include "window/ErrorSentence.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString hostile(const QString &name)
{
    return QStringLiteral(POSTELLO_TEST_DATA "/hostile/") + name;
}

// What reading `path` says, in German; empty when it reads.
QString failureOf(const QString &path)
{
    try {
        Spreadsheet sheet(path);
    } catch (const std::exception &e) {
        return ErrorSentence(e, Language::German);
    }
    return {};
}

struct BudgetCase
{
    const char *file;
    const char *said; // %1: the file's native path
};

void PrintTo(const BudgetCase &c, std::ostream *out) { *out << c.file; }

// Repetition and shared texts build only what the sheet's bounds allow: the file, the sheet
// and the cell where it runs over are named, before the memory is taken.
class SheetBudget : public testing::TestWithParam<BudgetCase>
{
protected:
    // The large files are written once for all cases.
    static void SetUpTestSuite()
    {
        large = new QTemporaryDir;
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(POSTELLO_TEST_DATA "/hostile/make-hostile.py"), QStringLiteral("--large"),
                      large->path(), QStringLiteral("xlsx-single-huge-cell.xlsx"),
                      QStringLiteral("ods-single-huge-cell.ods"), QStringLiteral("xlsx-shared-string-huge.xlsx"),
                      QStringLiteral("xlsx-shared-strings-many-reused.xlsx")});
        python.waitForFinished(120000);
    }
    static void TearDownTestSuite()
    {
        delete large;
        large = nullptr;
    }
    static QString path(const char *file)
    {
        const QString name = QString::fromUtf8(file);
        return QFile::exists(hostile(name)) ? hostile(name) : large->filePath(name);
    }
    static QTemporaryDir *large;
};
QTemporaryDir *SheetBudget::large = nullptr;

TEST_P(SheetBudget, RefusesWhatItWouldBuildNamingFileSheetAndCell)
{
    const QString file = path(GetParam().file);
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_EQ(failureOf(file), QString::fromUtf8(GetParam().said).arg(QDir::toNativeSeparators(file)));
}

INSTANTIATE_TEST_SUITE_P(
    HostileWorkbooks, SheetBudget,
    testing::Values(
        // Eight runs of two thousand million blanks: refused at the first, never made.
        BudgetCase{"ods-space-count-bomb.ods",
                   "Die Tabelle %1 wird nicht importiert: Im Blatt „Tabelle1“ ist die Zelle C2 länger als 131068 "
                   "Zeichen."},
        // A million rows of sixteen thousand cells with text: refused at the row that runs over.
        BudgetCase{"ods-repeated-rows-and-columns-bomb.ods",
                   "Die Tabelle %1 wird nicht importiert: Das Blatt „Tabelle1“ hätte ab der Zelle A490 mehr als "
                   "8000000 Zellen mit Text (wiederholte Zeilen und Zellen so oft gezählt, wie sie stehen)."},
        // A shared text of 100,000 characters in 2000 cells: each use counts.
        BudgetCase{"xlsx-shared-string-reused.xlsx",
                   "Die Tabelle %1 wird nicht importiert: Das Blatt „Blatt1“ hätte ab der Zelle C641 mehr als "
                   "64000000 Zeichen Text (wiederholte Zeilen und Zellen so oft gezählt, wie sie stehen)."},
        BudgetCase{"xlsx-shared-strings-many-reused.xlsx",
                   "Die Tabelle %1 wird nicht importiert: Das Blatt „Blatt1“ hätte ab der Zelle C641 mehr als "
                   "64000000 Zeichen Text (wiederholte Zeilen und Zellen so oft gezählt, wie sie stehen)."},
        // Single cells of 400 million characters, and a shared text as long.
        BudgetCase{"xlsx-single-huge-cell.xlsx",
                   "Die Tabelle %1 wird nicht importiert: Im Blatt „Blatt1“ ist die Zelle B2 länger als 131068 "
                   "Zeichen."},
        BudgetCase{"ods-single-huge-cell.ods",
                   "Die Tabelle %1 wird nicht importiert: Im Blatt „Tabelle1“ ist die Zelle B2 länger als 131068 "
                   "Zeichen."},
        // Entities: expanded in a cell, stopped at the cell's bound; in an attribute, by expat's
        // own bound on what entities may amplify.
        BudgetCase{"ods-entity-expansion-in-cell.ods",
                   "Die Tabelle %1 wird nicht importiert: Im Blatt „Tabelle1“ ist die Zelle B2 länger als 131068 "
                   "Zeichen."},
        BudgetCase{"ods-entity-expansion-in-attribute.ods",
                   "Die Tabelle %1 ist beschädigt (limit on input amplification factor (from DTD and entities) "
                   "breached, Zeile 2)."},
        BudgetCase{"xlsx-shared-string-huge.xlsx",
                   "Die Tabelle %1 wird nicht importiert: Ihr gemeinsamer Text Nr. 0 ist zu lang (mehr als 131068 "
                   "Zeichen)."}));

// What Calc writes at the end of every sheet, empty rows and cells repeated to the sheet's
// edge, costs nothing: the sheet is its two rows.
TEST(SheetRepetition, TrailingEmptyRowsAndCellsCostNothing)
{
    const Spreadsheet sheet(hostile(QStringLiteral("ods-trailing-empty-repeats.ods")));
    ASSERT_EQ(sheet.rowCount(), 2);
    EXPECT_EQ(sheet.row(1), (QStringList{"Anna", "Alt", "anna@example.org"}));
    EXPECT_EQ(sheet.sheetRow(1), 2);
}

// A row is read up to the columns asked for: a cell far to the right of them is not made.
TEST(SheetRepetition, FarColumnsAreLeftOutBeyondTheColumnsAsked)
{
    QTemporaryDir dir;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(POSTELLO_TEST_DATA "/hostile/make-hostile.py"), QStringLiteral("--large"), dir.path(),
                  QStringLiteral("xlsx-far-column-in-200000-rows.xlsx")});
    ASSERT_TRUE(python.waitForFinished(120000));
    const Spreadsheet sheet(dir.filePath(QStringLiteral("xlsx-far-column-in-200000-rows.xlsx")));
    ASSERT_EQ(sheet.rowCount(), 200001);
    EXPECT_EQ(sheet.row(7, 3), (QStringList{"Anna", "Alt", "a8@example.org"}));
    EXPECT_EQ(sheet.row(200000, 4), (QStringList{"Anna", "Alt", "a200001@example.org"}));
    // Column ZZZ lies beyond the widest sheet of either format.
    EXPECT_EQ(sheet.row(5).size(), 3);
}

// Date cells far out of any calendar show the number they hold; within it, the date.
TEST(SheetDates, OutOfRangeSerialsShowTheirNumber)
{
    const Spreadsheet sheet(hostile(QStringLiteral("xlsx-dates-out-of-range.xlsx")));
    QStringList shown;
    for (int i = 1; i < sheet.rowCount(); ++i)
        shown.append(sheet.row(i).value(3));
    EXPECT_EQ(shown, (QStringList{"01.01.2020", "1000000000000", "-1000000000000", "1e+300", "-1e+300", "inf",
                                  "-inf", "nan", "31.12.9999"}));
}

} // namespace
