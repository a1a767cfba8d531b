#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/SlowRead.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {
struct CheckRun
{
    int exitCode = -1;
    QString out, err;
};

// Runs the built postello-check beside the shipped first-name list; with `addressSpace`, held
// to that many bytes of address space (as a machine without more memory would hold it).
CheckRun runCheck(const QStringList &args, rlim_t addressSpace = 0)
{
    QProcess p;
    if (addressSpace > 0) {
        p.setChildProcessModifier([addressSpace] {
            const rlimit limit{addressSpace, addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        });
    }
    p.start(QStringLiteral(POSTELLO_OUTPUT_DIR "/postello-check"), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// SIGTERM while the list is still being read (a large file on a slow disk, minutes of
// reading) ends the program at once.
TEST(PostelloCheck, SigtermWhileTheListIsReadEndsAtOnce)
{
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("lang.csv"));
    {
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int row = 1; row <= 12000; ++row)
            f.write(QStringLiteral("Herr;Hans;Meier;;hans.meier%1@example.de\n").arg(row).toUtf8());
    }
    QProcess p;
    p.setProcessEnvironment(slowRead(QProcessEnvironment::systemEnvironment(), list));
    p.start(QStringLiteral(POSTELLO_OUTPUT_DIR "/postello-check"), {list});
    ASSERT_TRUE(p.waitForStarted(20000));
    QElapsedTimer clock;
    clock.start();
    while (!hasOpen(p.processId(), list) && clock.elapsed() < 20000)
        QThread::msleep(20);
    ASSERT_TRUE(hasOpen(p.processId(), list)) << "the list was not opened";
    ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), SIGTERM), 0);
    const bool ended = p.waitForFinished(20000);
    if (!ended)
        p.kill();
    EXPECT_TRUE(ended) << "still reading after SIGTERM";
}

TEST(PostelloCheck, PrintsRowsRefusalsAndExitStatus)
{
    QTemporaryDir dir;
    const QString some = dir.filePath("some.csv");
    const QString none = dir.filePath("none.csv");
    QFile f(some);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xef\xbb\xbf;J\xc3\xbcrgen;M\xc3\xbcller;;jm@example.de;;;;;;;;;;;;;;;;;;;;Dr.\n;;Meier;;m@example.de\n");
    f.close();
    QFile g(none);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(";;Meier;;m@example.de\n");
    g.close();

    struct Row { QStringList args; int exitCode; QString out, err; };
    const Row rows[] = {
        {{some}, 0, QStringLiteral("1\tHerr\tDr.\tJürgen\tMüller\tjm@example.de\t\n"),
         QStringLiteral("refused: m@example.de – kein Vorname erkennbar\n")},
        {{"--english", some}, 0, QStringLiteral("1\tMr.\tDr.\tJürgen\tMüller\tjm@example.de\t\n"),
         "refused: m@example.de – no first name found\n"},
        {{none}, 1, "", QStringLiteral("refused: m@example.de – kein Vorname erkennbar\n")},
        // A mail text is no address list.
        {{QStringLiteral(POSTELLO_SOURCE_DIR "/data/Beispiel-Mailtext.txt")}, 1, "",
         QStringLiteral("In %1 steht in keiner Zeile eine gültige E-Mail-Adresse: Das ist wohl keine Adressliste "
                        "(sondern z.B. ein Mailtext). Nichts wurde übernommen; die Empfängerliste bleibt, wie sie war.\n")
             .arg(QStringLiteral(POSTELLO_SOURCE_DIR "/data/Beispiel-Mailtext.txt"))},
        {{dir.filePath("missing.csv")}, 2, "", ""},
        {{}, 2, "", ""},
    };
    for (const Row &row : rows) {
        const CheckRun run = runCheck(row.args);
        EXPECT_EQ(run.exitCode, row.exitCode) << row.args.join(' ').toStdString();
        EXPECT_EQ(run.out, row.out);
        if (row.exitCode == 2)
            EXPECT_FALSE(run.err.isEmpty());
        else
            EXPECT_EQ(run.err, row.err);
    }
    EXPECT_TRUE(runCheck({dir.filePath("missing.csv")}).err.contains("missing.csv"));
}

TEST(PostelloCheck, WarnsAboutRowsWithoutOneAddress)
{
    QTemporaryDir dir;
    const QString list = dir.filePath("list.csv");
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(";Anna;Berger;;anna@example.de\n"
            ";Sabine;Schulz;;\n"
            ";Hans;Meier;;\"hans@example.de, other@example.com\"\n");
    f.close();
    const CheckRun run = runCheck({list});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.count('\n'), 3);
    // In the language of the run: German unless --english.
    EXPECT_EQ(run.err, QStringLiteral("warning: Zeile 2 hat keine E-Mail-Adresse; an sie kann nichts gesendet werden.\n"
                                      "warning: Das E-Mail-Feld von Zeile 3 enthält mehrere Adressen (\"hans@example.de, "
                                      "other@example.com\"); eine Zeile ist ein Empfänger.\n"));
    EXPECT_TRUE(runCheck({QStringLiteral("--english"), list})
                    .err.startsWith(QStringLiteral("warning: Row 2 has no e-mail address; nothing can be sent to it.\n")));
}

// A list with headings: what each column gives goes to standard error first, the further
// fields follow the seven columns; --column changes a choice; no address column is status 2.
TEST(PostelloCheck, ListWithHeadingsAndColumnChoices)
{
    QTemporaryDir dir;
    const QString list = dir.filePath("list.csv");
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("First Name\tMail\tBackup\n J\xc3\xbcrgen \tjm@example.de\tj@example.net\n");
    f.close();
    struct Row { QStringList args; int exitCode; QString out, err; };
    const Row rows[] = {
        // The last name comes from the address when no column gives it.
        {{list}, 0, QStringLiteral("1\tHerr\t\tJürgen\tJm\tjm@example.de\t\tj@example.net\n"),
         QStringLiteral("Spalte 1 „First Name“: Vorname\nSpalte 2 „Mail“: E-Mail-Adresse\n"
                        "Spalte 3 „Backup“: Feld {{Backup}}\n")},
        {{"--english", "--column", "Email=Backup", "--column=-=2", list}, 0,
         QStringLiteral("1\tMr.\t\tJürgen\tJ\tj@example.net\t\n"),
         "Column 1 \"First Name\": first name\nColumn 2 \"Mail\": not used\nColumn 3 \"Backup\": e-mail address\n"},
        {{"--column", "E-Mail=3", "--column", "Vorname=Nickname", list}, 2, "", ""},
        {{"--column", "-=Mail", list}, 2, "", ""},
        // A list without headings has no columns to choose (its rows may already be out).
        {{"--column", "E-Mail=Mail", QStringLiteral(POSTELLO_SOURCE_DIR "/data/Beispiel-Adressen.csv")}, 2, "", ""},
    };
    for (const Row &row : rows) {
        const CheckRun run = runCheck(row.args);
        EXPECT_EQ(run.exitCode, row.exitCode) << row.args.join(' ').toStdString();
        if (row.exitCode == 2) {
            EXPECT_FALSE(run.err.isEmpty());
        } else {
            EXPECT_EQ(run.out, row.out);
            EXPECT_EQ(run.err, row.err);
        }
    }
    EXPECT_TRUE(runCheck({"--column", "-=Mail", list}).err.endsWith(
        QStringLiteral("In %1 ist keine Spalte für die E-Mail-Adresse zu finden (Überschriften: First Name, Mail, "
                       "Backup). Bitte die Spalte mit --column E-Mail=ÜBERSCHRIFT nennen.\n")
            .arg(list)));
}

TEST(PostelloCheck, ReadsTheSampleList)
{
    const CheckRun run = runCheck({QStringLiteral(POSTELLO_SOURCE_DIR "/data/Beispiel-Adressen.csv")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_GE(run.out.count('\n'), 10);
}
}

TEST(PostelloCheck, ListsTheRowsOnTheSuppressionList)
{
    QTemporaryDir dir;
    const QString list = dir.filePath("sperrliste.txt");
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# no more mailings\nJ.Mueller@Example.de\n");
    f.close();
    const CheckRun run = runCheck({QStringLiteral("--suppress"), list, QStringLiteral(POSTELLO_TEST_DATA "/cli/adressen.csv")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("suppressed: 3 j.mueller@example.de\n"))) << run.err.toStdString();
}

// A mistyped --suppress would check the list against nothing: status 2 and the file's name.
TEST(PostelloCheck, ANamedSuppressionListThatIsMissingStopsWithItsName)
{
    QTemporaryDir dir;
    const QString list = dir.filePath("sperrlsite.txt");
    const CheckRun run = runCheck({QStringLiteral("--suppress"), list, QStringLiteral(POSTELLO_TEST_DATA "/cli/adressen.csv")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_EQ(run.err, QStringLiteral("Die Datei %1 gibt es nicht.\n").arg(list));
}

// The same warnings as the window's import; a duplicate (same address, same name) is left out
// of the rows, which move up, and listed, unless --keep-duplicates keeps it.
TEST(PostelloCheck, LeavesOutDuplicatesUnlessKept)
{
    const QString list = QStringLiteral(POSTELLO_SOURCE_DIR "/tests/data/recipients/google-multi-values-and-duplicates.csv");
    const QString warnings =
        QStringLiteral("warning: Das E-Mail-Feld von Zeile 2 enthält mehrere Adressen (\"peter@example.com ::: "
                       "p.meier@example.net\"); eine Zeile ist ein Empfänger.\n"
                       "warning: Das E-Mail-Feld von Zeile 3 enthält keine gültige Mailadresse "
                       "(\"sabine(at)example.de\").\n");
    const CheckRun left = runCheck({list});
    EXPECT_EQ(left.exitCode, 0);
    const QStringList rows = left.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_TRUE(rows[5].startsWith(QStringLiteral("6\tHerr\t\tKlaus\tBerg\tklaus@example.de\t"))) << rows[5].toStdString();
    EXPECT_TRUE(left.err.endsWith(warnings
                                  + QStringLiteral("duplicate: Doppelt, weggelassen: ÄNNE Groß <Aenne@Example.com> (wie "
                                                   "Zeile 1)\n"
                                                   "duplicate: Doppelt, weggelassen: Hans Weber <weber@example.de> (wie "
                                                   "Zeile 4)\n")))
        << left.err.toStdString();

    const CheckRun kept = runCheck({QStringLiteral("--keep-duplicates"), QStringLiteral("--english"), list});
    EXPECT_EQ(kept.exitCode, 0);
    EXPECT_EQ(kept.out.count('\n'), 8);
    EXPECT_TRUE(kept.err.endsWith(
        QStringLiteral("duplicate: Row 6 repeats row 1 (same address, same name): ÄNNE Groß <Aenne@Example.com>\n"
                       "duplicate: Row 7 repeats row 4 (same address, same name): Hans Weber <weber@example.de>\n")))
        << kept.err.toStdString();
}

namespace {

// The workbooks made to take all memory fail with the file and the cell named, also in a
// process that cannot have more than 1 GB: the bound is kept before the memory is taken, never
// found by running out of it (std::bad_alloc).
TEST(PostelloCheck, WorkbookBombsFailClearlyWithinOneGigabyte)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit";
#else
    struct Bomb
    {
        const char *file;
        const char *said;
    };
    const Bomb bombs[] = {
        {"ods-space-count-bomb.ods", "ist die Zelle C2 länger als 131068 Zeichen."},
        {"ods-repeated-rows-and-columns-bomb.ods", "hätte ab der Zelle A490 mehr als 8000000 Zellen mit Text"},
        {"xlsx-shared-string-reused.xlsx", "hätte ab der Zelle C641 mehr als 64000000 Zeichen Text"},
    };
    for (const Bomb &bomb : bombs) {
        const QString path = QStringLiteral(POSTELLO_TEST_DATA "/hostile/") + QString::fromUtf8(bomb.file);
        SCOPED_TRACE(bomb.file);
        const CheckRun run = runCheck({path}, rlim_t(1) << 30);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("Die Tabelle %1 wird nicht importiert: ").arg(QDir::toNativeSeparators(path))))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(bomb.said))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("bad_alloc")));
    }
#endif
}

// A list with its headings and no row below them says so, in either format.
TEST(PostelloCheck, HeadingsWithoutRowsAreTold)
{
    for (const char *file : {"ods-headings-only.ods", "xlsx-headings-only.xlsx"}) {
        const QString path = QStringLiteral(POSTELLO_TEST_DATA "/hostile/") + QString::fromUtf8(file);
        const CheckRun run = runCheck({path});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.endsWith(QStringLiteral("In %1 steht keine Zeile, die einen Empfänger geben könnte: Die "
                                                    "Liste ist leer oder hat nur ihre Überschriften.\n")
                                         .arg(QDir::toNativeSeparators(path))))
            << run.err.toStdString();
    }
}

} // namespace

namespace {

// --text: the mail text's conditions, fields and formats checked as before a run's first
// mail, each fault with its place; with a workbook its columns are fields and its cells are
// checked against the formats, every row that does not fit told.
TEST(PostelloCheck, TextFaultsAreToldWithTheirPlace)
{
    QTemporaryDir dir;
    const auto text = [&dir](const char *name, const char *bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    const QString members = QStringLiteral(POSTELLO_TEST_DATA "/sheets/members.xlsx");
    const QString fine = text("fine.txt", "{{#wenn Frau}}Liebe{{#sonst}}Lieber{{/wenn}} {{Vorname|Mitglied}},\r\n"
                                          "seit {{Eintritt:Datum lang}}\r\n");
    const QString open = text("open.txt", "Hallo,\r\n\r\n  {{#if Firma}}{{Firma}}\r\n");
    const QString keyword = text("keyword.txt", "{{#falls Frau}}x{{/wenn}}\r\n");
    const QString format = text("format.txt", "{{Firma:Zahl}}\r\n");
    struct Row
    {
        QStringList args;
        int exitCode;
        QString out, err;
    };
    const Row rows[] = {
        {{"--text", fine, members}, 0, fine + QStringLiteral(": Felder, Bedingungen und Formate sind in Ordnung.\n"), ""},
        {{"--english", "--text", fine, "--subject", "{{#if Mr}}Sir{{/if}}"}, 1, "",
         QStringLiteral("Unknown field \"{{Eintritt:Datum lang}}\" in the mail text, line 2, column 6. Known fields: "
                        "{{FirstName}}, {{LastName}}, {{Title}}, {{Salutation}}, {{Email}}, {{DisplayName}}, {{Row}}.\n")},
        {{"--text", open, members}, 1, "",
         QStringLiteral("Die Bedingung „{{#if Firma}}“ im Mailtext, Zeile 3, Spalte 3, wird nicht geschlossen: es fehlt "
                        "„{{/wenn}}“.\n")},
        {{"--english", "--text", keyword, "--subject", "x"}, 1, "",
         QStringLiteral("Unknown keyword \"{{#falls Frau}}\" in the mail text, line 1, column 1. Known are {{#if …}}, "
                        "{{#else if …}}, {{#else}} and {{/if}} (in German {{#wenn …}}, {{#sonst wenn …}}, {{#sonst}}, "
                        "{{/wenn}}); after \"if\" comes Mr, Mrs, Ms, undecided, a field, \"not …\" or \"field = value\".\n")},
        {{"--text", fine, "--subject", "{{/wenn}}"}, 1, "",
         QStringLiteral("„{{/wenn}}“ im Betreff, Zeile 1, Spalte 1, gehört zu keiner offenen Bedingung „{{#wenn …}}“.\n")},
        {{"--text", format, members}, 1, "",
         QStringLiteral("Das Feld „{{Firma:Zahl}}“ im Mailtext, Zeile 1, Spalte 1, verlangt ein Datum oder eine Zahl, "
                        "aber Empfänger 1 hat dort „Weber & Söhne“.\n"
                        "Das Feld „{{Firma:Zahl}}“ im Mailtext, Zeile 1, Spalte 1, verlangt ein Datum oder eine Zahl, "
                        "aber Empfänger 3 hat dort „Muster; GmbH“.\n")},
        {{"--text"}, 2, "", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.args.join(' ').toStdString());
        const CheckRun run = runCheck(row.args);
        EXPECT_EQ(run.exitCode, row.exitCode);
        EXPECT_EQ(run.out, row.out);
        if (row.exitCode == 2)
            EXPECT_FALSE(run.err.isEmpty());
        else
            EXPECT_EQ(run.err, row.err);
    }
}

} // namespace
