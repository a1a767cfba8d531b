// Spreadsheets and vCard files imported as address lists. The fixtures in tests/data/sheets
// were written by real spreadsheet writers (make-sheets.py there): openpyxl wrote the .xlsx
// files, LibreOffice Calc turned members.xlsx into members.ods, members-calc.xlsx,
// members.xls and (with a password) protected.ods. The vCards were written by python3-vobject
// and abook (tests/platform/text/VCardFileTest.cpp tells how).
#include "ImportHarness.h"
#include "recipients/AddressImport.h"
#include "window/ErrorSentence.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString sheet(const char *name)
{
    return QStringLiteral(POSTELLO_TEST_DATA "/sheets/") + QString::fromUtf8(name);
}

QString r(std::initializer_list<const char *> cells)
{
    QStringList list;
    for (const char *c : cells)
        list << QString::fromUtf8(c);
    return list.join(QLatin1Char('\t'));
}

// The further fields of grid row `row`, in column order.
QStringList fieldsOf(const ImportHarness &h, int row)
{
    QStringList shown;
    for (int col = RecipientColumn::Count; col < h.ui.colCount(); ++col)
        shown << h.ui.cell(col, row);
    return shown;
}

// The same list as three writers store it: the headings find the columns, every other column
// is a field, and each cell reads as the spreadsheet shows it (a member number without ".0",
// a date as a date, a semicolon inside a text kept).
TEST(WorkbookImport, ColumnsAndCellsAsTheSpreadsheetShowsThem)
{
    for (const char *file : {"members.xlsx", "members-calc.xlsx", "members.ods"}) {
        SCOPED_TRACE(file);
        ImportHarness h;
        h.import(sheet(file));
        EXPECT_EQ(h.rows(), (QStringList{r({"1", "Frau", "Dr.", "Jürgen", "Weber", "weber@example.org", ""}),
                                         r({"2", "Herr", "", "Hans", "von Berg", "berg@example.org", ""}),
                                         r({"3", "", "", "Erika", "Mustermann", "erika@example.org", ""})}))
            << h.rows().join(u'\n').toStdString();
        EXPECT_TRUE(h.ui.messages().isEmpty()) << h.ui.messages().join('\n').toStdString();
        EXPECT_EQ(h.st.recipients.list.fieldNames(), (QStringList{"Firma", "Mitgliedsnummer", "Eintritt", "Beitrag"}));
        EXPECT_EQ(fieldsOf(h, 1), (QStringList{"Weber & Söhne", "1042", "01.03.2019", "12.5"}));
        EXPECT_EQ(fieldsOf(h, 2), (QStringList{"", "7", "30.11.2021", "30"}));
        EXPECT_EQ(fieldsOf(h, 3), (QStringList{"Muster; GmbH", "123456789012", "", "0.1"}));
    }
}

// Another sheet by its name; a sheet without headings is read by the places of the standard
// layout (the title in the twenty-fifth cell).
TEST(WorkbookImport, NamedSheetAndSheetWithoutHeadings)
{
    for (const char *file : {"members.xlsx", "members.ods"}) {
        SCOPED_TRACE(file);
        ImportHarness h;
        ImportSteps steps;
        steps.sheet = QStringLiteral("archiv");
        const AddressReader::Result result =
            ImportAddresses(h.st.recipients, Language::German, h.firstNames, sheet(file), steps);
        EXPECT_EQ(result.accepted, 1);
        EXPECT_EQ(h.st.recipients.list[1].email, "anna@example.org");
    }
    ImportHarness h;
    h.import(sheet("fixed-places.xlsx"));
    EXPECT_EQ(h.rows(), QStringList{r({"1", "Frau", "Prof.", "Maria", "Schmidt", "schmidt@example.org", ""})});
}

// A workbook or vCard file that cannot be read fails as a whole with a sentence naming the file (and the row
// and cell, where there is one); the list imported before stays as it was.
TEST(WorkbookImport, BadFilesFailWholeAndNameTheFile)
{
    ImportHarness h;
    {
        QFile whole(sheet("members.xlsx"));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        h.write("cut.xlsx", whole.read(whole.size() / 2));
    }
    h.write("empty.xlsx", "PK\x03\x04");
    h.write("broken.vcf", "BEGIN:VCARD\r\nN:Meier;Hans\r\nEMAIL:hm@example.de\r\n\r\nBEGIN:VCARD\r\nN:Berg;Andrea\r\n");
    struct Case
    {
        QString file;
        QString sheetName;
        QString sentence; // with %1 for the file's path
    };
    const Case cases[] = {
        {sheet("formula.xlsx"),
         {},
         "Die Tabelle %1, Zeile 3: Die Zelle D3 enthält eine Formel ohne gespeichertes Ergebnis. Bitte die Datei in "
         "einem Tabellenprogramm öffnen, speichern und noch einmal importieren."},
        {sheet("protected.ods"),
         {},
         "Die Tabelle %1 ist mit einem Passwort geschützt oder eine alte Excel-Datei (.xls). Bitte ohne Passwort als "
         ".xlsx oder .ods speichern und noch einmal importieren."},
        {sheet("members.xls"),
         {},
         "Die Tabelle %1 ist mit einem Passwort geschützt oder eine alte Excel-Datei (.xls). Bitte ohne Passwort als "
         ".xlsx oder .ods speichern und noch einmal importieren."},
        {sheet("bomb.xlsx"), {}, "Die Tabelle %1 wird nicht importiert: Sie würde entpackt mehr als 512 MB belegen."},
        {sheet("members.xlsx"), QStringLiteral("Kunden"),
         "Die Tabelle %1 hat kein Blatt namens „Kunden“. Ihre Blätter: Mitglieder, Archiv"},
        {h.path("cut.xlsx"), {}, "Die Tabelle %1 ist beschädigt oder keine Excel- oder LibreOffice-Tabelle ("},
        {h.path("empty.xlsx"), {}, "Die Tabelle %1 ist beschädigt oder keine Excel- oder LibreOffice-Tabelle ("},
        {h.path("broken.vcf"),
         {},
         "In der Datei %1 beginnt in Zeile 5 eine Visitenkarte, bevor die vorige endet (END:VCARD fehlt)."},
    };
    h.import(ImportHarness::fixture(QStringLiteral("headings-de.csv")));
    ASSERT_EQ(h.st.recipients.RecipientCount, 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ImportSteps steps;
        steps.sheet = c.sheetName;
        QString said;
        try {
            ImportAddresses(h.st.recipients, Language::German, h.firstNames, c.file, steps);
        } catch (const std::exception &e) {
            said = ErrorSentence(e, Language::German);
        }
        EXPECT_TRUE(said.startsWith(c.sentence.arg(QDir::toNativeSeparators(c.file)))) << said.toStdString();
        EXPECT_EQ(h.st.recipients.RecipientCount, 3);
        EXPECT_EQ(h.st.recipients.list[1].email, "ab@example.de");
    }
}

// A vCard file is a list with headings of its own: the prefix is the title, the preferred
// address wins, the organisation and the job title are fields.
TEST(VCardImport, CardsBecomeRowsWithTheirFields)
{
    ImportHarness h;
    h.import(ImportHarness::fixture(QStringLiteral("vcard-vobject.vcf")));
    EXPECT_EQ(h.rows(), (QStringList{r({"1", "Herr", "Dr.", "Jürgen", "Müller-Lüdenscheidt", "juergen@groesse.example",
                                        "Dr. Jürgen Hans Müller-Lüdenscheidt MdB"}),
                                     r({"2", "", "", "Anaïs", "Zoë", "anais@example.fr", "Anaïs Zoë"})}))
        << h.rows().join(u'\n').toStdString();
    EXPECT_EQ(h.st.recipients.list.fieldNames(), (QStringList{"Organisation", "Position"}));
    EXPECT_EQ(fieldsOf(h, 1), (QStringList{"Bäckerei Größe GmbH, Einkauf; Süd",
                                           "Leiter des Einkaufs für die Filialen in Süddeutschland, Österreich und "
                                           "der Schweiz, Stellvertreter"}));

    // abook keeps no prefix: "Dr." stands in the given name, and stays there as in a CSV list.
    h.import(ImportHarness::fixture(QStringLiteral("vcard-abook.vcf")));
    EXPECT_EQ(h.rows(),
              (QStringList{r({"1", "", "", "Björn", "Weiß", "bjoern@weiss.example", "Björn Weiß"}),
                           r({"2", "", "", "Dr. Renée", "Ørsted", "renee@oersted.example", "Dr. Renée Ørsted"})}))
        << h.rows().join(u'\n').toStdString();
}

} // namespace

namespace {

// A UTF-16 contacts export is known as a vCard file by its first bytes, also without the
// .vcf name.
TEST(VCardImport, Utf16ExportWithoutItsNameIsAVCardFile)
{
    ImportHarness h;
    QFile utf16(QStringLiteral(POSTELLO_TEST_DATA "/hostile/vcard-utf16le-no-bom.vcf"));
    ASSERT_TRUE(utf16.open(QIODevice::ReadOnly));
    h.write("kontakte.txt", utf16.readAll());
    h.import(h.path("kontakte.txt"));
    EXPECT_EQ(h.rows(), QStringList{r({"1", "Herr", "", "Jürgen", "Größe", "juergen@example.de", "Jürgen Größe"})})
        << h.rows().join(u'\n').toStdString();
}

} // namespace
