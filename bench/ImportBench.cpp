// Speed of the address import: 64000 recipients (the grid's limit) into the headless window
// and into the real windows (offscreen), with the shipped first-name list; the resident memory
// after the import into the real windows; the same for an Excel workbook. `bench_import --write-addresses FILE` writes the
// same address file, for timing postello-check on it.
#include "app/gui/PostelloProgram.h"
#include "app/gui/QtWindow.h"
#include "app/ProgramState.h"
#include "recipients/AddressImport.h"
#include "recipients/FirstNames.h"
#include "window/HeadlessWindow.h"

#include "BenchSupport.h"
#include "support/ProgramHarness.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QProcess>
#include <QPushButton>
#include <QElapsedTimer>
#include <QWindow>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// A mixed list in the standard layout: names in the name fields, in the display name only,
// in the address only, last name first, titles, and a few lines without any first name.
QByteArray addressFile(int count)
{
    static const char *const first[] = {"Hans", "Sabine", "J\xC3\xBCrgen", "Maria", "Peter", "Andrea",
                                        "Uwe", "Heike", "Thomas", "Claudia", "Michael", "Petra"};
    static const char *const last[] = {"Meier", "Schulz", "M\xC3\xBCller", "Schmidt", "Weber", "Becker",
                                       "Wagner", "Hoffmann", "von Berg", "Klein", "Wolf", "Neumann"};
    QByteArray data;
    data.reserve(count * 90);
    for (int i = 0; i < count; ++i) {
        const QByteArray f = first[i % 12];
        const QByteArray l = last[(i / 12) % 12];
        const QByteArray mail = "user" + QByteArray::number(i) + "@example.org";
        switch (i % 8) {
        case 0: data += "Herr;" + f + ";" + l + ";" + f + " " + l + ";" + mail; break;
        case 1: data += ";" + l + ", " + f + ";;;" + mail; break;
        case 2: data += ";;;" + f + " " + l + ";" + mail; break;
        case 3: data += "Frau," + l + "," + f + ",\"" + l + ", " + f + "\"," + mail; break;
        case 4: data += ";;;;" + f.toLower() + "." + l.toLower() + "@example.org"; break;
        case 5: data += ";" + f + ";" + l + ";;" + mail + QByteArray(20, ';') + "Dr."; break;
        case 6: data += ";Dr. " + f + ";" + l + " (Vertrieb);;" + mail; break;
        default: data += ";;;;info" + QByteArray::number(i) + "@example.org"; break;
        }
        data += "\r\n";
    }
    return data;
}

constexpr int Recipients = 64000;

QString writeAddressFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("addresses.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(addressFile(Recipients));
    return path;
}

const QString ShippedFirstNames = QStringLiteral(POSTELLO_SOURCE_DIR "/data/Vornamen.csv");

void BM_Import64000(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeAddressFile(dir);

    qint32 accepted = 0;
    for (auto _ : state) {
        HeadlessWindow ui;
        ProgramState st;
        ui.queueDialogAnswer(Dialog::OpenDialog1, path);
        Importieren(ui, st.recipients, st.language(), ShippedFirstNames);
        accepted = st.recipients.RecipientCount;
        benchmark::DoNotOptimize(accepted);
    }
    state.counters["accepted"] = accepted;
    state.SetItemsProcessed(state.iterations() * Recipients);
}
BENCHMARK(BM_Import64000)->Unit(benchmark::kMillisecond);


// Runs the event loop until `window` is on the screen (at most 5 s).
void waitUntilExposed(QWidget *window)
{
    QElapsedTimer clock;
    clock.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && clock.elapsed() < 5000);
    QCoreApplication::processEvents();
}

// The import as the user starts it: the program's windows in its visual style, settings in a
// folder of their own, a click on ImportBut, the file dialog answered as soon as it is open.
// Each import starts from a freshly started program (not timed), so every one fills a grid
// of 600 empty rows, as the first import after start does. rss_mb is the resident memory
// after the first import; run this benchmark alone for the program's figure.
void importIntoRealWindow(benchmark::State &state, const QTemporaryDir &dir, const QString &path)
{
    QFile::copy(ShippedFirstNames, dir.filePath(QStringLiteral("Vornamen.csv")));
    const ProgramPaths paths = pathsIn(dir.path());

    QTimer answer; // answers the file dialog as soon as it is open
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
        } else if (auto *columns = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            columns->accept(); // the columns of a list with headings, as found
        }
    });
    answer.start(1);
    qint32 accepted = 0;
    double rss = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<PostelloProgram>(*qApp, VisualStyle::ProgramStyle, paths);
        program->show();
        waitUntilExposed(program->window().widget(Control::MainForm));
        auto *button = static_cast<QPushButton *>(program->window().widget(Control::ImportBut));
        state.ResumeTiming();
        button->click();
        state.PauseTiming();
        accepted = program->state().recipients.RecipientCount;
        // After the first import of this process: later ones find memory the earlier
        // programs freed, which the C library keeps.
        if (rss == 0)
            rss = residentMegabytes();
        program.reset();
        state.ResumeTiming();
    }
    state.counters["accepted"] = accepted;
    state.counters["rss_mb"] = rss;
    state.SetItemsProcessed(state.iterations() * Recipients);
}

void BM_Import64000RealWindow(benchmark::State &state)
{
    QTemporaryDir dir;
    importIntoRealWindow(state, dir, writeAddressFile(dir));
}
BENCHMARK(BM_Import64000RealWindow)->Unit(benchmark::kMillisecond);

// The same for an Excel workbook of 64000 rows in ten columns with headings, written by
// openpyxl (bench/make-workbook.py, Debian's python3-openpyxl); the column dialog is
// accepted as soon as it shows.
void BM_ImportWorkbook64000RealWindow(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("addresses.xlsx"));
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral(POSTELLO_SOURCE_DIR "/bench/make-workbook.py"), path}) != 0) {
        state.SkipWithError("bench/make-workbook.py failed (it needs python3-openpyxl)");
        return;
    }
    importIntoRealWindow(state, dir, path);
}
BENCHMARK(BM_ImportWorkbook64000RealWindow)->Unit(benchmark::kMillisecond);

// Loading the shipped first-name table with its progress bar: into the headless window, and
// into the program's window (in its style, shown), as the import does before it reads a list.
void BM_LoadFirstNames(benchmark::State &state)
{
    HeadlessWindow ui;
    ProgramState st;
    for (auto _ : state)
        LoadFirstNames(ui, st.recipients.firstNames, ShippedFirstNames);
    state.counters["names"] = st.recipients.firstNames.VornamenAnzahl;
}
BENCHMARK(BM_LoadFirstNames)->Unit(benchmark::kMillisecond);

void BM_LoadFirstNamesRealWindow(benchmark::State &state)
{
    QTemporaryDir dir;
    const ProgramPaths paths = pathsIn(dir.path());
    PostelloProgram program(*qApp, VisualStyle::ProgramStyle, paths);
    program.show();
    waitUntilExposed(program.window().widget(Control::MainForm));
    for (auto _ : state)
        LoadFirstNames(program.window(), program.state().recipients.firstNames, ShippedFirstNames);
    state.counters["names"] = program.state().recipients.firstNames.VornamenAnzahl;
}
BENCHMARK(BM_LoadFirstNamesRealWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-addresses") == 0) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        file.write(addressFile(Recipients));
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
