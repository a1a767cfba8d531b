// Speed of the text-file layer on the sizes the program meets: a 10 MB file checked for
// UTF-8 and decoded, and an address file of 100000 lines read line by line.
#include "platform/text/LineReader.h"
#include "platform/text/TextEncoding.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray addressLines(int count)
{
    QByteArray data;
    for (int i = 0; i < count; ++i)
        data += "Herr;Dr.;J\xC3\xBCrgen;M\xC3\xBCller;juergen.mueller@example.org;J\xC3\xBCrgen M\xC3\xBCller\r\n";
    return data;
}

void BM_IsValidUtf8_10MB(benchmark::State &state)
{
    QByteArray data = addressLines(1);
    while (data.size() < 10 * 1024 * 1024)
        data += data;
    for (auto _ : state)
        benchmark::DoNotOptimize(IsValidUtf8(data));
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_IsValidUtf8_10MB)->Unit(benchmark::kMillisecond);

void BM_DecodeAnsi_10MB(benchmark::State &state)
{
    const QByteArray data(10 * 1024 * 1024, '\xE4');
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeAnsi(data));
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_DecodeAnsi_10MB)->Unit(benchmark::kMillisecond);

void BM_LineReader_100000Lines(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("addresses.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(addressLines(100000));
    file.close();
    for (auto _ : state) {
        LineReader reader(path);
        QString line;
        qsizetype total = 0;
        while (reader.readLine(line))
            total += line.size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_LineReader_100000Lines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
