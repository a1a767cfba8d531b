// Writing a mail with a 10 MB attachment: base64, header encoding and CR LF, all in GMime.
#include "platform/mail/MessageWriter.h"
#include "platform/mail/PlainMessageBuilder.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_WriteMessageWith10MbAttachment(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Katalog 2024.pdf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray block(1024 * 1024, '\0');
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>((i * 2654435761u) >> 13);
    for (int i = 0; i < 10; ++i)
        file.write(block);
    file.close();

    for (auto _ : state) {
        PlainMessageBuilder builder;
        builder.addPlainTextLine(QStringLiteral("Sehr geehrte Frau Schäfer,"));
        builder.addPlainTextLine(QStringLiteral("anbei der Katalog."));
        builder.addAttachment(path);
        MailMessage message = builder.newMessage();
        message.setFrom({QString(), QStringLiteral("absender@example.org")});
        message.setRecipients({{QStringLiteral("Anna Schäfer"), QStringLiteral("anna@example.org")}});
        message.setSubject(QStringLiteral("Katalog für Köln"));
        benchmark::DoNotOptimize(MessageWriter::toBytes(message));
    }
    state.SetBytesProcessed(state.iterations() * 10 * block.size());
}
BENCHMARK(BM_WriteMessageWith10MbAttachment)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
