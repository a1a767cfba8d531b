// Speed of the recipient grid at its largest: painting one screen of a 64000-row grid,
// and sorting 64000 recipients by a column heading.
#include "grid/TStringGridPlus.h"
#include "recipients/HeadingSort.h"
#include "recipients/RecipientGrid.h"
#include "recipients/RecipientState.h"
#include "window/HeadlessWindow.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int Recipients = 64000;

const QStringList FirstNames{"Hans", "Anna-Katharina", "Jürgen", "Kim", "Eva", "Wolfgang", "Özlem", "Sam"};
const QStringList LastNames{"Müller", "Schmidt", "Zander", "Ärzte", "von der Heide", "Meyer", "mueller", "Nguyen"};

// Row r's texts, columns 0 .. 6, from a fixed random sequence.
QStringList recipient(std::mt19937 &random, int r)
{
    const QString first = FirstNames[int(random() % FirstNames.size())];
    const QString last = LastNames[int(random() % LastNames.size())] + QString::number(random() % 1000);
    return {QString::number(r), random() % 2 ? "Herr" : "Frau", random() % 4 ? "" : "Dr.", first, last,
            first.toLower() + "." + last.toLower() + "@example.org", first + " " + last};
}

void BM_PaintGridScreen(benchmark::State &state)
{
    TStringGridPlus grid;
    grid.setColCount(7);
    grid.setRowCount(Recipients + 1);
    grid.setColWidths({31, 27, 27, 80, 95, 159, 148});
    grid.setFontPixelSize(11);
    grid.setScrollBars(StringGrid::ScrollBars::Vertical);
    grid.FontStyles[4] = 0;
    grid.FontStyles[5] = 1;
    grid.FontStyles[6] = 2;
    grid.JustStyles[4] = grid.JustStyles[5] = grid.JustStyles[6] = 0;
    grid.SetHeadLine({"Nr.", "Anr.", "Titel", "Vorname", "Name", "E-Mail", "Anzeigename"});
    std::mt19937 random(7);
    for (int r = 1; r <= Recipients; ++r) {
        const QStringList texts = recipient(random, r);
        for (int c = 0; c < 7; ++c)
            grid.setCell(c, r, texts[c]);
    }
    grid.resize(577, 320);
    grid.show();
    QApplication::processEvents();
    grid.setTopRow(Recipients / 2);
    grid.SetSelectedRow(Recipients / 2 + 3);
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        grid.viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["rows"] = grid.visibleRowCount();
}
BENCHMARK(BM_PaintGridScreen)->Unit(benchmark::kMillisecond);

void BM_SortRecipientsByName(benchmark::State &state)
{
    HeadlessWindow window;
    window.setRowCount(Recipients + 1);
    std::mt19937 random(11);
    std::vector<QStringList> rows;
    for (int r = 1; r <= Recipients; ++r)
        rows.push_back(recipient(random, r));
    RecipientState program;
    program.RecipientCount = Recipients;
    HeadingSort sort(window, program);
    for (auto _ : state) {
        state.PauseTiming();
        program.list.clear();
        for (int r = 1; r <= Recipients; ++r) {
            const QStringList &texts = rows[size_t(r - 1)];
            Recipient recipient;
            recipient.sex = sexOfCode(texts[1]);
            recipient.title = texts[2];
            recipient.firstName = texts[3];
            recipient.lastName = texts[4];
            recipient.email = texts[5];
            recipient.displayName = texts[6];
            program.list.append(std::move(recipient));
            showRecipient(window, program.list[r], program.list.fieldNames());
        }
        state.ResumeTiming();
        sort.SortRows(1, Recipients, int(state.range(0)));
    }
}
BENCHMARK(BM_SortRecipientsByName)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
