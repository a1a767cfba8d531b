/*
 * Runs address-list files through the import and checks what it leaves in the grid, the recipient
 * list, the error list and the window's controls. The import tests build their own harness, queue
 * a file or a cancelled dialog as the answer, and then read the state back. They share one rule:
 * an import that fails, is cancelled or finds nothing usable must keep the rows already there,
 * though the recipient count may still change. Below these stand direct tests of the parts:
 * splitting a line into fields, finding duplicate rows, and taking rows out of the list.
 */
#include "window/ErrorSentence.h"
#include "ImportHarness.h"
#include "platform/system/PostelloError.h"
#include "recipients/AddressImport.h"
#include "recipients/ImportReview.h"
#include "recipients/RecipientGrid.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {
// Builds one grid row in the form the harness returns, cells joined by tabs, so that whole rows
// compare as single strings. The cells are read as UTF-8, which the umlauts need.
QString r(std::initializer_list<const char *> cells)
{
    QStringList list;
    for (const char *c : cells)
        list << QString::fromUtf8(c);
    return list.join(QLatin1Char('\t'));
}

struct FileCase
{
    const char *file;
    QStringList rows;    // grid rows 1..n, seven cells joined by tabs
    QStringList refused; // lines of the error window's list
};

// gtest prints a parameter with this operator when a case fails; without it the output would show
// the raw bytes of the struct instead of the file name.
std::ostream &operator<<(std::ostream &os, const FileCase &c) { return os << c.file; }

class ImportFileTest : public testing::TestWithParam<FileCase>
{};

TEST_P(ImportFileTest, FillsGridAndErrorList)
{
    const FileCase &c = GetParam();
    ImportHarness h;
    h.import(ImportHarness::fixture(QString::fromUtf8(c.file)));

    EXPECT_EQ(h.rows(), c.rows);
    EXPECT_EQ(h.refused(), c.refused);
    // The range and button checks below run only when rows are expected. A file whose lines are
    // all refused leaves the grid alone, so there is no new range to compare.
    const int n = static_cast<int>(c.rows.size());
    EXPECT_EQ(h.st.recipients.RecipientCount, n);
    if (n > 0) {
        // Row 0 of the grid holds no recipient, so n recipients make n + 1 rows.
        EXPECT_EQ(h.ui.rowCount(), n + 1);
        EXPECT_EQ(h.ui.text(Control::VonEd), "1");
        EXPECT_EQ(h.ui.text(Control::BisED), QString::number(n));
        EXPECT_TRUE(h.ui.isEnabled(Control::SendBut));
    }
    // The error window must show exactly when the error list has lines, so this also fails if it
    // pops up after a clean import.
    EXPECT_EQ(h.ui.isVisible(Control::FehlForm), !c.refused.isEmpty());
    EXPECT_EQ(h.ui.progressPosition(Control::Gauge), 0);
}

const QString quotedNote = QStringLiteral(" – leeres Feld in Anführungszeichen");

// In the error list the refused lines come first and the warnings about accepted rows after them.
// A row with a bad address is therefore in both lists: row 7 of standard.csv is in the grid and is
// named in a warning too.
INSTANTIATE_TEST_SUITE_P(Fixtures, ImportFileTest, testing::Values(
    FileCase{"standard.csv",
             {r({"1", "Herr", "Dr.", "Hans", "Meier", "hans.meier@example.de", "Hans Meier"}),
              r({"2", "Frau", "", "Sabine", "Schulz", "sabine.schulz@example.de", "Sabine Schulz"}),
              r({"3", "Frau", "", "Maria", "Meier", "mm@example.de", ""}),      // a short line lends no title
              r({"4", "", "", "Klaus", "Schmidt", "klaus@example.de", "Schmidt"}),
              r({"5", "H/F", "", "Andrea", " von Berg", "andrea@example.de", ""}), // the blank stays
              r({"6", "Herr", "", "Peter", "", "peter@example.de", ""}),
              r({"7", "", "", "Vorname", "Name", "E-Mail", "Anzeigename"})},      // headings are a line
             // The line refused, then the row whose mail would fail for its address.
             {"hans.meier@example.org – kein Vorname erkennbar",
              "Das E-Mail-Feld von Zeile 7 enthält keine gültige Mailadresse (\"E-Mail\")."}},
    FileCase{"export.csv",
             {r({"1", "Herr", "Prof.", "Hans", "Meier", "hans@example.de", "Hans Meier"}),
              r({"2", "Frau", "", "Maria", "Schulz", "maria.schulz@example.de", "Maria Schulz"}),
              r({"3", "Herr", "", "Ludwig", "van Beethoven", "lvb@example.de", ""})},
             {}},
    FileCase{"standard-five-commas.csv", // five commas on the first line: read as an export
             {r({"1", "Herr", "", "Hans", "Herr", "hans@example.de", "Meier"}),
              r({"2", "Frau", "", "Sabine", "Frau", "sabine@example.de", "Schulz"})},
             {}},
    FileCase{"export-semicolons.csv", // ";;;;;" does not mark an export
             {r({"1", "", "", "Meier", "Hans Meier", "hans@example.de", ""})},
             {}},
    FileCase{"utf8-bom.csv",
             {r({"1", "Herr", "", "Jürgen", "Müller", "jm@example.de", "Jürgen Müller"}),
              r({"2", "Frau", "", "Änne", "Groß", "ag@example.de", ""})},
             {}},
    FileCase{"utf8-no-bom.csv", // valid UTF-8 as a whole: read as UTF-8
             {r({"1", "Herr", "", "Jürgen", "Müller", "jm@example.de", "Jürgen Müller"}),
              r({"2", "Frau", "", "Änne", "Groß", "ag@example.de", ""})},
             {}},
    FileCase{"windows-1252.csv",
             {r({"1", "Herr", "", "Jürgen", "Müller", "jm@example.de", "Jürgen Müller"}),
              r({"2", "Frau", "", "Änne", "Groß – Ärger", "ag@example.de", ""})},
             {}},
    FileCase{"quoting.csv",
             {r({"1", "Herr", "", "Hans", "Meier", "hm@example.de", ""}),
              r({"2", "Herr", "", "Hans", "O'Brien", "ob@example.de", ""}), // its apostrophe stays
              r({"3", "Frau", "", "Sabine", "Schulz", " Sabine", "Schulz"}), // ";" splits inside quotes
              r({"4", "Herr", "", "Peter", "Meier, Klaus", "open@example.de", ""})}, // open quote
             {QStringLiteral(";Hans;\"\";;empty@example.de") + quotedNote,
              QStringLiteral(";\"\"\"Hans\"\"\";Meier;;doubled@example.de") + quotedNote,
              QStringLiteral("Das E-Mail-Feld von Zeile 3 enthält keine gültige Mailadresse (\" Sabine\").")}},
    FileCase{"roles.csv",
             {r({"1", "Herr", "", "Hans", "Info", "info@example.de", ""}),
              r({"2", "", "", "Xaver", "Infos", "infos@example.de", ""})},
             {"Info@example.de – Funktionsadresse ohne Person", "x@example.de – Funktionsadresse ohne Person"}},
    FileCase{"all-refused.csv", {},
             {"meier@example.de – kein Vorname erkennbar", "(leere Zeile)", "info@example.de – kein Vorname erkennbar"}}),
    [](const auto &info) {
        // gtest allows only letters, digits and underscores in these names, so "utf8-bom.csv"
        // becomes "utf8_bom_csv". Two files whose names differ only in punctuation would collide.
        std::string name = info.param.file;
        // The cast to unsigned char is needed because isalnum has undefined behaviour for negative
        // values, which a plain char can hold.
        for (char &ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Outside quotes a comma becomes a semicolon; inside them it stays. Traced for """a""",b: the
// first quote opens a run, the second is kept because the run is empty, the third closes it; the
// same happens after the a, and the last comma, now outside, turns into a semicolon. The result is
// "a";b.
TEST(ConvertLine, QuotesAndDelimiters)
{
    struct Row { QByteArray in, out; };
    const Row rows[] = {
        {"a,b;c", "a;b;c"},
        {"\"Meier, Hans\",,x", "Meier, Hans;;x"},
        {"\"a;b\",c", "a;b;c"},
        {"x,\"\",y", "x;\",y"},               // an empty run keeps a quote (and the run goes on)
        {"\"\"\"a\"\"\",b", "\"a\";b"},
        {"O'Brien,'x'", "O'Brien;x"},           // inside a name an apostrophe stays
        {"\"it's, me\"", "it's, me"},
        {"'0815,x' ,a'", "0815;x ;a"},          // a spreadsheet's text mark and stray ones go
        {"D\xC3\xA9'Ath,\"'Anna\"", "D\xC3\xA9'Ath;Anna"},
        {"\"open, quote", "open, quote"},
        {"a,\"", "a;"},
        {"abc", "abc"},                         // the last character is reached
        {"", ""},
    };
    // The input goes into the message because the loop gives a failure no other hint of its row.
    for (const Row &row : rows)
        EXPECT_EQ(ConvertLine(row.in), row.out) << row.in.toStdString();
}

// Both functions take the view by reference and move it past what they read, so the calls work as
// a cursor. For "a;b;c" with one skip: the first read gives a and leaves "b;c", the skip leaves
// "c", and the next read gives c and leaves nothing.
TEST(LineFields, ReadByPosition)
{
    struct Row { QString line; int skipAfterFirst; QString second; QString rest; };
    const Row rows[] = {
        {"a;b;c", 0, "b", "c"},
        {"a;b;c", 1, "c", ""},
        {"a;b;c", 2, "", ""},   // past the last field: empty, not "c" again
        {"a;b;c", 9, "", ""},
        {"a", 0, "", ""},
        {"a;;", 0, "", ""},
        {"a;b;", 1, "", ""},
    };
    for (const Row &row : rows) {
        // The view only points into row.line, which must stay alive and unchanged while it is
        // read.
        QStringView rest(row.line);
        // QString::section gives the expected first field by an independent route, and for a line
        // without a semicolon it gives the whole line.
        EXPECT_EQ(NextField(rest), row.line.section(QLatin1Char(';'), 0, 0));
        SkipFields(rest, row.skipAfterFirst);
        EXPECT_EQ(NextField(rest), row.second) << row.line.toStdString() << " skip " << row.skipAfterFirst;
        EXPECT_EQ(rest.toString(), row.rest);
    }
}

// Cancelling still sets the salutation codes for the current language and resets the gauge,
// because both happen before the file is known. Everything that depends on a file must stay
// untouched.
TEST(Importieren, CancelledDialogChangesOnlyCodesAndGauge)
{
    ImportHarness h;
    h.st.interfaceLanguage.LanguageIsEnglish = true;
    // The cell and the gauge get values of their own first, so that "unchanged" and "reset" can be
    // told from a fresh window.
    h.ui.setCell(RecipientColumn::FirstName, 1, "keep");
    h.ui.setProgressPosition(Control::Gauge, 5);
    // An empty optional stands for a dialog closed without choosing a file.
    h.ui.queueDialogAnswer(Dialog::OpenDialog1, std::nullopt);
    Importieren(h.ui, h.st.recipients, h.st.language(), h.firstNames);
    EXPECT_EQ(h.st.recipients.codes.MaleCode, "Mr.");
    EXPECT_EQ(h.st.recipients.codes.FemaleCode, "Mrs.");
    EXPECT_EQ(h.st.recipients.codes.UndecidedCode, "M/W");
    EXPECT_EQ(h.ui.progressMaximum(Control::Gauge), 1);
    EXPECT_EQ(h.ui.progressPosition(Control::Gauge), 0);
    EXPECT_EQ(h.ui.cell(RecipientColumn::FirstName, 1), "keep");
    // The first-name list is not loaded either, so a cancelled dialog costs no reading of files.
    EXPECT_EQ(h.st.recipients.firstNames.VornamenAnzahl, 0);
    EXPECT_EQ(h.refused().size(), 1); // the error list was not emptied
}

// The send log names the list by the file the grid came from and the bytes it held then.
TEST(Importieren, RemembersTheFileAndTheSha256OfItsBytes)
{
    ImportHarness h;
    h.write("Liste.csv", ";Hans;Meier;;hans@example.org\r\n");
    h.import(h.path("Liste.csv"));
    EXPECT_EQ(h.st.recipients.AddressFile.path, QFileInfo(h.path("Liste.csv")).absoluteFilePath());
    // The hash covers the raw bytes, including the CR LF at the end, and is kept as lowercase hex.
    // Hashing the decoded or converted text would give another value.
    EXPECT_EQ(h.st.recipients.AddressFile.sha256, QString::fromLatin1(QCryptographicHash::hash(";Hans;Meier;;hans@example.org\r\n",
                                                                                    QCryptographicHash::Sha256)
                                                               .toHex()));
    // This must be a copy: a reference would follow the second call, and the comparison below
    // could not fail.
    const ImportedFile before = h.st.recipients.AddressFile;
    h.ui.queueDialogAnswer(Dialog::OpenDialog1, std::nullopt);
    Importieren(h.ui, h.st.recipients, h.st.language(), h.firstNames);
    EXPECT_EQ(h.st.recipients.AddressFile.sha256, before.sha256);
}

// The German run of the same fixture expects "Herr" and "Frau" in these cells, so the codes come
// from the interface language and not from the file.
TEST(Importieren, EnglishCodesGoIntoTheGrid)
{
    ImportHarness h;
    h.st.interfaceLanguage.LanguageIsEnglish = true;
    h.import(ImportHarness::fixture("utf8-bom.csv"));
    EXPECT_EQ(h.ui.cell(RecipientColumn::Salutation, 1), "Mr.");
    EXPECT_EQ(h.ui.cell(RecipientColumn::Salutation, 2), "Mrs.");
}

// The grid shows the list: after each import, column by column, row by row; a file that
// yields no recipient leaves both as they were, a shorter one shortens both.
TEST(Importieren, TheGridShowsTheList)
{
    ImportHarness h;
    // An ASSERT inside the lambda leaves only the lambda, so later steps still run after a failed
    // one. The harness is captured by reference, which lets each call see the state after the
    // latest import.
    const auto expectGridShowsList = [&h](const char *step) {
        SCOPED_TRACE(step);
        const RecipientList &list = h.st.recipients.list;
        ASSERT_EQ(h.ui.rowCount(), list.size() + 1);
        // The list is indexed from 1, as the grid's recipient rows are, so one index serves both.
        // Each entry also carries its own number in row, which must agree with its place.
        for (int r = 1; r <= list.size(); ++r) {
            EXPECT_EQ(list[r].row, r);
            for (int c = 0; c < RecipientColumn::Count; ++c)
                EXPECT_EQ(columnText(list[r], c), h.ui.cell(c, r)) << "row " << r << " column " << c;
        }
    };
    h.import(ImportHarness::fixture("standard.csv"));
    expectGridShowsList("standard");
    const int standardRows = h.st.recipients.list.size();
    // The last import brings two rows; the shrinking checked at the end would prove nothing if
    // this one had not brought more.
    ASSERT_GT(standardRows, 2);
    EXPECT_EQ(h.st.recipients.RecipientCount, standardRows);

    h.import(ImportHarness::fixture("all-refused.csv"));
    // Here the count and the list part ways: the count tells what this import accepted, while the
    // list and the grid keep the rows of the one before. Code that needs the number of rows shown
    // must not take it from RecipientCount after such an import.
    EXPECT_EQ(h.st.recipients.RecipientCount, 0);
    EXPECT_EQ(h.st.recipients.list.size(), standardRows);
    expectGridShowsList("all refused");

    h.st.interfaceLanguage.LanguageIsEnglish = true;
    h.import(ImportHarness::fixture("utf8-bom.csv"));
    expectGridShowsList("English");
    EXPECT_LT(h.st.recipients.list.size(), standardRows);
    EXPECT_EQ(h.st.recipients.list[1].sex, Sex::Male);
    // The language of the code is stored with the recipient, next to the sex it was derived from.
    EXPECT_EQ(h.st.recipients.list[1].codeLanguage, Language::English);
    EXPECT_EQ(h.st.recipients.list[2].sex, Sex::Female);
}

// Two rounds, each with one file missing: first the list of first names, then the address file. In
// both, the error must name the missing file, and the rows and first names of the earlier import
// must survive.
TEST(Importieren, UnreadableFilesStopWithTheirNameAndKeepTheGrid)
{
    for (const bool missingFirstNames : {true, false}) {
        ImportHarness h;
        h.import(ImportHarness::fixture("export.csv"));
        const QStringList before = h.rows();
        const qint32 names = h.st.recipients.firstNames.VornamenAnzahl;
        if (missingFirstNames)
            QFile::remove(h.path("Vornamen.csv"));
        // In the first round the address file exists, so only the missing first names can raise
        // the error.
        const QString address = missingFirstNames ? ImportHarness::fixture("standard.csv") : h.path("missing.csv");
        try {
            h.import(address);
            // ADD_FAILURE goes on after reporting, unlike FAIL, so the checks after the try block
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const PostelloError &e) {
            EXPECT_EQ(e.kind(), ErrorKind::FileOpen);
            EXPECT_TRUE(
                ErrorSentence(e, Language::English)
                    .contains(missingFirstNames ? QStringLiteral("Vornamen.csv") : QStringLiteral("missing.csv")))
                << ErrorSentence(e, Language::English).toStdString();
        }
        EXPECT_EQ(h.rows(), before);
        // The three recipients of export.csv and row 0.
        EXPECT_EQ(h.ui.rowCount(), 4);
        EXPECT_EQ(h.st.recipients.firstNames.VornamenAnzahl, names);
        EXPECT_EQ(h.refused(), QStringList()); // emptied before the files were opened
    }
}

TEST(Importieren, AllRefusedLeavesTheGridAsItWas)
{
    ImportHarness h;
    h.ui.setCell(RecipientColumn::FirstName, 1, "keep");
    // A value other than 0, so that the 0 expected below shows the import wrote it.
    h.st.recipients.RecipientCount = 5;
    h.import(ImportHarness::fixture("all-refused.csv"));
    EXPECT_EQ(h.ui.cell(RecipientColumn::FirstName, 1), "keep");
    // The row count a new harness starts with: the grid was not shortened to the zero rows
    // accepted.
    EXPECT_EQ(h.ui.rowCount(), 600);
    EXPECT_EQ(h.ui.text(Control::VonEd), "");
    EXPECT_EQ(h.ui.text(Control::BisED), "");
    EXPECT_FALSE(h.ui.isEnabled(Control::SendBut));
    EXPECT_EQ(h.st.recipients.RecipientCount, 0);
    EXPECT_TRUE(h.ui.isVisible(Control::FehlForm));
}

TEST(Importieren, SecondShorterImportKeepsOnlyItsRows)
{
    ImportHarness h;
    h.import(ImportHarness::fixture("standard.csv"));
    // The first import leaves the error window open, since standard.csv has a refused line.
    // Closing it here lets the last check tell whether the second import opened it again.
    h.ui.closeWindow(Control::FehlForm);
    h.import(ImportHarness::fixture("utf8-bom.csv"));
    EXPECT_EQ(h.st.recipients.RecipientCount, 2);
    EXPECT_EQ(h.ui.rowCount(), 3);
    EXPECT_EQ(h.ui.text(Control::BisED), "2");
    EXPECT_EQ(h.ui.cell(RecipientColumn::FirstName, 2), QStringLiteral("Änne"));
    EXPECT_FALSE(h.ui.isVisible(Control::FehlForm));
}

// A clock that moves on by a fixed time each time it is read.
class SteppingClock : public EventPump
{
public:
    explicit SteppingClock(quint32 step) : m_step(step) {}
    // The step is added before the value is returned, so the first reading is one step and not 0.
    // With a step of 0 time stands still.
    quint32 tickCount() override { return m_now += m_step; }
    void sleep(int) override {}
    void processEvents() override {}

private:
    quint32 m_step;
    quint32 m_now = 0;
};

// The bar moves on every 21st line, through the same positions as ever, but the bar and the
// window are drawn at most once per display frame of 16 ms.
TEST(Importieren, GaugeMovesOnEvery21stLineAndIsDrawnOncePerFrame)
{
    struct Case
    {
        quint32 msPerStep;
        int drawn; // of the three steps
    };
    // The window notes every position the bar takes.
    struct Window : HeadlessWindow
    {
        std::vector<int> positions;
        // Notes the position and then passes it on; without the call to the base class
        // progressPosition would no longer report the bar's place.
        void setProgressPosition(Control c, int position) override
        {
            if (c == Control::Gauge)
                positions.push_back(position);
            HeadlessWindow::setProgressPosition(c, position);
        }
    };
    // With one clock reading per step: at 0 ms only the first step is drawn, as no frame time ever
    // passes. At 10 ms the second comes 10 ms after the first drawing and is skipped, and the
    // third comes 20 ms after it and is drawn, which makes two. At 16 ms each step fills a frame,
    // so all three are drawn.
    for (const Case &c : {Case{0, 1}, Case{10, 2}, Case{16, 3}}) {
        SCOPED_TRACE(c.msPerStep);
        ImportHarness h;
        Window ui;
        SteppingClock clock(c.msPerStep);
        ui.usePump(clock);
        QByteArray lines;
        for (int i = 0; i < 65; ++i)
            lines += ";Hans;Meier;;hm@example.de\n";
        h.write("65.csv", lines);
        ui.queueDialogAnswer(Dialog::OpenDialog1, h.path("65.csv"));
        // Called directly because the recording window takes the place of the harness's own; the
        // dialog answer was queued on that window for the same reason.
        Importieren(ui, h.st.recipients, h.st.language(), h.firstNames);
        // 65 address lines move the bar 3 times; the last position before the end is 3.
        ASSERT_GE(ui.positions.size(), 4U);
        // Only the last four positions count, since the bar may also be set before the first line
        // is read. The size check above keeps end() - 4 inside the vector.
        EXPECT_EQ(std::vector<int>(ui.positions.end() - 4, ui.positions.end()), (std::vector<int>{1, 2, 3, 0}));
        EXPECT_EQ(ui.repaintCount(Control::MainForm), c.drawn);
        EXPECT_EQ(ui.progressMaximum(Control::Gauge), 10);
        EXPECT_EQ(ui.progressPosition(Control::Gauge), 0);
    }
}

// Every line of the file becomes a grid row or a line of the error list.
void expectNothingLost(const ImportHarness &h, qsizetype lines)
{
    // This sum holds only while no accepted row gets a warning: such a row counts once as a
    // recipient and once in the error list. Use it for files with valid addresses and no
    // duplicates.
    EXPECT_EQ(h.st.recipients.RecipientCount + h.refused().size(), lines);
}

TEST(ImportBadInput, BeyondTheLimitAreListedWithANote)
{
    ImportHarness h;
    QByteArray lines;
    const int total = 100000;
    // The number makes each address different. Rows with the same name and the same address would
    // count as duplicates and disturb the totals.
    for (int i = 1; i <= total; ++i)
        lines += ";Hans;Meier;;h" + QByteArray::number(i) + "@example.de\n";
    h.write("big.csv", lines);
    h.import(h.path("big.csv"));
    // Of 100000 lines the first 64000 become recipients and the other 36000 go to the error list,
    // in file order from h64001 to h100000.
    EXPECT_EQ(h.st.recipients.RecipientCount, MaxRecipients);
    EXPECT_EQ(h.ui.rowCount(), MaxRecipients + 1);
    EXPECT_EQ(h.ui.text(Control::BisED), "64000");
    EXPECT_EQ(h.ui.cell(RecipientColumn::Email, MaxRecipients), "h64000@example.de");
    expectNothingLost(h, total);
    EXPECT_EQ(h.refused().front(), "h64001@example.de – mehr als 64000 Empfänger");
    EXPECT_EQ(h.refused().back(), "h100000@example.de – mehr als 64000 Empfänger");
    EXPECT_TRUE(h.ui.isVisible(Control::FehlForm));
}

TEST(ImportBadInput, HugeLineNulBytesAndInvalidUtf8)
{
    ImportHarness h;
    const QByteArray longAddress = QByteArray(10 * 1024 * 1024, 'x') + "@example.de";
    QByteArray bytes;
    bytes += ";Hans;Meier;;" + longAddress + "\n";          // accepted, address kept whole
    bytes += ";;;;" + QByteArray(10 * 1024 * 1024, 'y') + "\n"; // no name: the address is listed
    // The length is given because a plain C string would end at the NUL. It counts the NUL and the
    // line feed: 30 bytes.
    bytes += QByteArray(";Hans\0x;Meier;;nul@example.de\n", 30); // NUL kept in the name
    // This one byte sequence decides how the whole file is read, so the lines above are decoded as
    // Windows-1252 too; being ASCII, they come out the same.
    bytes += ";J\xfcrgen;M\xfcller;;jm@example.de\n";       // not UTF-8: the file is Windows-1252
    h.write("bad.csv", bytes);
    h.import(h.path("bad.csv"));
    ASSERT_EQ(h.st.recipients.RecipientCount, 3);
    // Comparing sizes keeps a failure from printing ten million characters.
    EXPECT_EQ(h.ui.cell(RecipientColumn::Email, 1).size(), longAddress.size());
    EXPECT_EQ(h.ui.cell(RecipientColumn::FirstName, 2), QString::fromUtf16(u"Hans\0x", 6));
    EXPECT_EQ(h.ui.cell(RecipientColumn::Salutation, 2), ""); // "Hans\0x" is no known first name
    EXPECT_EQ(h.ui.cell(RecipientColumn::FirstName, 3), QStringLiteral("Jürgen"));
    EXPECT_EQ(h.ui.cell(RecipientColumn::Salutation, 3), "Herr");
    // Four lines give three recipients and two entries: the second line was refused, and row 1 was
    // accepted but draws a warning about its address. Warnings follow the refused lines.
    ASSERT_EQ(h.refused().size(), 2);
    EXPECT_EQ(h.refused().front(), QString(10 * 1024 * 1024, u'y') + QStringLiteral(" – kein Vorname erkennbar"));
    // The address longer than any mail path can carry: its mail would fail.
    EXPECT_TRUE(h.refused()[1].startsWith(QStringLiteral("Das E-Mail-Feld von Zeile 1 enthält keine gültige Mailadresse")));
}

// A binary file holds no line with a mail address: it is no address list and changes nothing.
TEST(ImportBadInput, BinaryFileIsNoAddressList)
{
    ImportHarness h;
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator rng(4711);
    QByteArray bytes(256 * 1024, Qt::Uninitialized);
    for (char &c : bytes)
        c = static_cast<char>(rng.bounded(256));
    h.write("binary.csv", bytes);
    // Taken before the import, because the list must be left as it was and not merely be short.
    const QStringList listBefore = h.refused();
    h.import(h.path("binary.csv"));
    EXPECT_EQ(h.st.recipients.RecipientCount, 0);
    EXPECT_EQ(h.rows(), QStringList());
    EXPECT_EQ(h.refused(), listBefore);
    // The user gets a single message naming the file instead of an error list with a line for each
    // piece of binary data.
    ASSERT_EQ(h.ui.messages().size(), 1);
    EXPECT_TRUE(h.ui.messages().front().contains(QDir::toNativeSeparators(h.path("binary.csv"))));
}

// A mail text imported as a list by mistake (the program's sample text) is refused with a
// message that names the file; the list imported before stays, with its range, its refused
// lines and the file the send log names. A file with one valid address among lines without
// any is a list.
TEST(Importieren, AFileWithoutAnyMailAddressIsNoAddressList)
{
    struct Case
    {
        const char *name;
        bool english;
        const char *message;
    };
    for (const Case &c : {Case{"German", false, "In %1 steht in keiner Zeile eine gültige E-Mail-Adresse"},
                          Case{"English", true, "No line of %1 holds a valid mail address"}}) {
        SCOPED_TRACE(c.name);
        ImportHarness h;
        h.st.interfaceLanguage.LanguageIsEnglish = c.english;
        // The middle line has neither name nor address and is refused. It gives the error list
        // content of its own, so the later comparison can show that the content survived.
        h.write("liste.csv", ";Hans;Meier;;hm@example.de\n;;;;\n;Sabine;Schulz;;ss@example.de\n");
        h.import(h.path("liste.csv"));
        ASSERT_EQ(h.st.recipients.RecipientCount, 2);
        const QStringList rows = h.rows();
        const QStringList refused = h.refused();
        const ImportedFile listFile = h.st.recipients.AddressFile;
        // Closed so that the check below notices if the mail text opens it again.
        h.ui.closeWindow(Control::FehlForm);

        const QString text = QStringLiteral(POSTELLO_SOURCE_DIR "/data/Beispiel-Mailtext.txt");
        h.import(text);
        EXPECT_EQ(h.rows(), rows);
        EXPECT_EQ(h.refused(), refused);
        // Unlike a list whose lines are all refused, a file that is no address list leaves the
        // count alone as well.
        EXPECT_EQ(h.st.recipients.RecipientCount, 2);
        EXPECT_EQ(h.st.recipients.list.size(), 2);
        EXPECT_EQ(h.ui.text(Control::BisED), "2");
        EXPECT_EQ(h.st.recipients.AddressFile.path, listFile.path);
        EXPECT_EQ(h.st.recipients.AddressFile.sha256, listFile.sha256);
        EXPECT_FALSE(h.ui.isVisible(Control::FehlForm));
        ASSERT_EQ(h.ui.messages().size(), 1);
        EXPECT_TRUE(h.ui.messages().front().startsWith(QString::fromUtf8(c.message).arg(QDir::toNativeSeparators(text))))
            << h.ui.messages().front().toStdString();

        // One line with a valid address is enough for the file to count as a list; the two lines
        // of prose are then ordinary refused lines.
        h.write("eine.csv", "Liebe Freunde,\nwir laden ein.\n;Hans;Meier;;hm@example.de\n");
        h.import(h.path("eine.csv"));
        EXPECT_EQ(h.st.recipients.RecipientCount, 1);
        // Still the one message from the mail text: this import added none.
        EXPECT_EQ(h.ui.messages().size(), 1);
    }
}

// Each refused line tells why, in the interface's language.
TEST(Importieren, RefusedLinesGiveTheirReasonInTheInterfacesLanguage)
{
    // One line for each reason, in the order of the expected lists, and a last one that is
    // accepted. Xaver has a first name but no last name, so the role address decides. The line
    // with the empty quoted field is listed whole, the others by their address.
    const QByteArray lines = ";;Meier;;meier@example.de\n\n;Xaver;;;Info@example.de\n;Hans;\"\";;q@example.de\n"
                             ";Hans;Meier;;hm@example.de\n";
    struct Case
    {
        bool english;
        QStringList refused;
    };
    const Case cases[] = {
        {false,
         {"meier@example.de – kein Vorname erkennbar", "(leere Zeile)", "Info@example.de – Funktionsadresse ohne Person",
          ";Hans;\"\";;q@example.de – leeres Feld in Anführungszeichen"}},
        {true,
         {"meier@example.de – no first name found", "(empty line)", "Info@example.de – role address without a person",
          ";Hans;\"\";;q@example.de – empty field in quotes"}},
    };
    for (const Case &c : cases) {
        ImportHarness h;
        h.st.interfaceLanguage.LanguageIsEnglish = c.english;
        h.write("l.csv", lines);
        h.import(h.path("l.csv"));
        EXPECT_EQ(h.st.recipients.RecipientCount, 1);
        EXPECT_EQ(h.refused(), c.refused);
    }
}

// A contacts export with Google's multi-value separator, an address written "(at)", the same
// person twice (once in other case) and two people sharing one address.
const char *const multiValueExport = "google-multi-values-and-duplicates.csv";
// Both rows named here stay in the list. Their warnings come before the lines about duplicates,
// whatever the user answers.
const QStringList exportWarnings = {
    QStringLiteral("Das E-Mail-Feld von Zeile 2 enthält mehrere Adressen (\"peter@example.com ::: "
                   "p.meier@example.net\"); eine Zeile ist ein Empfänger."),
    QStringLiteral("Das E-Mail-Feld von Zeile 3 enthält keine gültige Mailadresse (\"sabine(at)example.de\")."),
};

// The window's import warns of the rows whose mail would fail, as postello-check does, and asks
// about the duplicates: left out (the rows after them move up) unless the user keeps them.
TEST(Importieren, WarnsOfBadAddressesAndLeavesOutDuplicatesUnlessKept)
{
    ImportHarness h;
    h.import(ImportHarness::fixture(QString::fromUtf8(multiValueExport)));

    // ASSERT, because the next check reads the first question and would go out of range without
    // one.
    ASSERT_EQ(h.ui.questions().size(), 1);
    EXPECT_EQ(h.ui.questions()[0],
              QStringList({QStringLiteral("2 Zeile(n) der Liste wiederholen eine frühere Zeile mit gleicher Adresse und "
                                          "gleichem Namen (Zeilen 6, 7); sie bekämen die Mail zweimal. Die Fehlerliste "
                                          "nennt sie. Doppelte Zeilen weglassen?"),
                           QStringLiteral("Doppelte weglassen"), QStringLiteral("Alle behalten"), QString()}));
    // Unanswered (the box closed) leaves them out.
    EXPECT_EQ(h.st.recipients.RecipientCount, 6);
    // Eight rows were read; rows 6 and 7 repeat rows 1 and 4 and are taken out, so six remain in
    // the count, the list and the grid alike.
    EXPECT_EQ(h.st.recipients.list.size(), 6);
    EXPECT_EQ(h.ui.rowCount(), 7);
    EXPECT_EQ(h.ui.text(Control::BisED), "6");
    EXPECT_EQ(h.row(4), r({"4", "Herr", "", "Hans", "Weber", "weber@example.de", ""}));
    // Hans and Maria Weber share an address and stay; Klaus Berg moved up from row 8.
    EXPECT_EQ(h.ui.cell(RecipientColumn::FirstName, 5), "Maria");
    EXPECT_EQ(h.ui.cell(RecipientColumn::FirstName, 6), "Klaus");
    // The number cell is written anew too: Klaus was row 8 and must not keep that number.
    EXPECT_EQ(h.ui.cell(RecipientColumn::Number, 6), "6");
    EXPECT_EQ(h.st.recipients.list[6].firstName, "Klaus");
    // The numbers in these lines point to the earlier row that stays. Since a first occurrence
    // always stands above its repeat, the match itself is kept.
    EXPECT_EQ(h.refused(), exportWarnings + QStringList({
                                                QStringLiteral("Doppelt, weggelassen: ÄNNE Groß <Aenne@Example.com> (wie Zeile 1)"),
                                                QStringLiteral("Doppelt, weggelassen: Hans Weber <weber@example.de> (wie Zeile 4)"),
                                            }));
    EXPECT_TRUE(h.ui.isVisible(Control::FehlForm));

    ImportHarness kept;
    // Answering No chooses the second button, which keeps all rows. The duplicates are still
    // listed, but with wording that says a row repeats another, not that it was left out.
    kept.ui.queueAnswer(Answer::No);
    kept.import(ImportHarness::fixture(QString::fromUtf8(multiValueExport)));
    EXPECT_EQ(kept.st.recipients.RecipientCount, 8);
    EXPECT_EQ(kept.ui.text(Control::BisED), "8");
    EXPECT_EQ(kept.ui.cell(RecipientColumn::FirstName, 7), "Hans");
    EXPECT_EQ(kept.refused(), exportWarnings + QStringList({
                                                   QStringLiteral("Zeile 6 wiederholt Zeile 1 (gleiche Adresse, gleicher "
                                                                  "Name): ÄNNE Groß <Aenne@Example.com>"),
                                                   QStringLiteral("Zeile 7 wiederholt Zeile 4 (gleiche Adresse, gleicher "
                                                                  "Name): Hans Weber <weber@example.de>"),
                                               }));
}

// A list without duplicates asks nothing; its warnings alone show the error window.
TEST(Importieren, AWarningAloneShowsTheErrorWindow)
{
    ImportHarness h;
    h.write("l.csv", ";Hans;Meier;;hm@example.de\n;Sabine;Schulz;;sabine(at)example.de\n");
    h.import(h.path("l.csv"));
    EXPECT_TRUE(h.ui.questions().isEmpty());
    // A bad address only warns: the row stays a recipient, and its mail would fail later unless
    // the user corrects it.
    EXPECT_EQ(h.st.recipients.RecipientCount, 2);
    EXPECT_EQ(h.refused(), QStringList({QStringLiteral(
                               "Das E-Mail-Feld von Zeile 2 enthält keine gültige Mailadresse (\"sabine(at)example.de\").")}));
    EXPECT_TRUE(h.ui.isVisible(Control::FehlForm));
}

// In each pair index 0 is the row taken first and index 1 the one compared with it; duplicate
// tells whether the second must be recognised.
struct DuplicateCase
{
    const char *name;
    const char *email[2];
    const char *first[2];
    const char *last[2];
    bool duplicate;
};

std::ostream &operator<<(std::ostream &os, const DuplicateCase &c) { return os << c.name; }

class DuplicateTest : public testing::TestWithParam<DuplicateCase>
{};

// What makes a second row the duplicate of a first.
TEST_P(DuplicateTest, SameAddressAndSameName)
{
    const DuplicateCase &c = GetParam();
    for (ImportReview::Duplicates mode : {ImportReview::Duplicates::Keep, ImportReview::Duplicates::LeaveOut}) {
        // A new review for each mode, because it remembers the rows it has taken; a shared one
        // would see the second mode's first row as a repeat.
        ImportReview review(mode, Language::German);
        bool taken[2] = {};
        for (int i = 0; i < 2; ++i) {
            Recipient r;
            r.row = i + 1;
            r.email = QString::fromUtf8(c.email[i]);
            r.firstName = QString::fromUtf8(c.first[i]);
            r.lastName = QString::fromUtf8(c.last[i]);
            // take returns whether the row stays in the list. It needs row to be set beforehand,
            // since duplicates are reported by these numbers.
            taken[i] = review.take(r);
        }
        EXPECT_TRUE(taken[0]);
        // The second row is turned away only if it is a duplicate and the mode is LeaveOut. The
        // list of duplicates below must be the same in both modes.
        EXPECT_EQ(taken[1], !c.duplicate || mode == ImportReview::Duplicates::Keep);
        ASSERT_EQ(review.duplicates().size(), c.duplicate ? 1u : 0u);
        if (c.duplicate) {
            EXPECT_EQ(review.duplicates()[0].row, 2);
            EXPECT_EQ(review.duplicates()[0].firstRow, 1);
        }
    }
}

// Addresses and names are compared without regard to ASCII case, and blanks around an address are
// ignored. "Ä" and "ä" stay different, so Änne and änne are two people. An address that is empty
// or blank never matches, even when the names are equal.
INSTANTIATE_TEST_SUITE_P(
    Rows, DuplicateTest,
    testing::Values(
        DuplicateCase{"SameEverything", {"anna@example.de", "anna@example.de"}, {"Anna", "Anna"}, {"Weber", "Weber"}, true},
        DuplicateCase{"CaseAndBlanksDiffer", {"Anna@Example.DE ", "anna@example.de"}, {"ANNA", "Anna"}, {"weber", "Weber"}, true},
        DuplicateCase{"FamilySharesAnAddress", {"weber@example.de", "weber@example.de"}, {"Anna", "Max"}, {"Weber", "Weber"}, false},
        DuplicateCase{"NamesakeElsewhere", {"anna@example.de", "anna.weber@example.com"}, {"Anna", "Anna"}, {"Weber", "Weber"}, false},
        DuplicateCase{"UmlautCaseIsNotAsciiCase", {"ae@example.de", "ae@example.de"}, {"Änne", "änne"}, {"Groß", "Groß"}, false},
        DuplicateCase{"NoAddressIsNoDuplicate", {"", " "}, {"Anna", "Anna"}, {"Weber", "Weber"}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Taking rows out: the rows after them move up and are numbered anew.
TEST(RecipientList, RemoveRowsMovesTheRestUp)
{
    RecipientList list;
    for (const char *name : {"A", "B", "C", "D", "E"}) {
        Recipient r;
        r.firstName = QString::fromLatin1(name);
        (void)list.append(r);
    }
    // The numbers mean the rows as they stand before the call. Rows 2 and 4 are B and D, leaving
    // A, C and E; if 4 were looked up after B had gone, E would be removed instead of D.
    list.removeRows({2, 4});
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[1].firstName, "A");
    EXPECT_EQ(list[2].firstName, "C");
    EXPECT_EQ(list[3].firstName, "E");
    EXPECT_EQ(list[3].row, 3);
    // An empty set of rows is allowed and changes nothing.
    list.removeRows({});
    EXPECT_EQ(list.size(), 3);
}
}
