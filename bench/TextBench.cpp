// Speed of the text-file layer on the sizes the program meets: a 10 MB file checked for
// UTF-8 and decoded, an address file of 100000 lines read line by line, and a vCard file of
// 64000 contacts, each with a folded photo.
#include "platform/text/LineReader.h"
#include "platform/text/TextEncoding.h"
#include "platform/text/VCardFile.h"

#include <QFile>
#include <QFileInfo>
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

void BM_ReadVCards_64000Contacts(benchmark::State &state)
{
    QByteArray photo = "PHOTO;ENCODING=b;TYPE=JPEG:";
    for (int i = 0; i < 8; ++i)
        photo += "/9j/4AAQSkZJRgABAQEASABIAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8U\r\n ";
    photo += "AA==\r\n";
    QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xC3\xBCller;J\xC3\xBCrgen;;Dr.;\r\n"
                      "FN:Dr. J\xC3\xBCrgen M\xC3\xBCller\r\nORG:B\xC3\xA4" "ckerei Gr\xC3\xB6\xC3\x9F" "e;Einkauf\r\n"
                      "TITLE:Leiter\r\nEMAIL;TYPE=INTERNET:j@example.de\r\nEMAIL;TYPE=INTERNET,pref:m@example.de\r\n";
    card += photo + "END:VCARD\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contacts.vcf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (int i = 0; i < 64000; ++i)
        file.write(card);
    file.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadVCards(path).size());
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_ReadVCards_64000Contacts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
