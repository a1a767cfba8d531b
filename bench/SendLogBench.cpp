// What the send log costs a run: per mail its attempt line and its outcome line, each synced
// to the disk; at the start the look into a long log for the rows sent before. The log lies in
// a folder under the current directory (a real disk, not a tmpfs), or in $POSTELLO_BENCH_DIR.
#include "recipients/Recipient.h"
#include "sending/run/SendLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

namespace {

QString benchFolder()
{
    const QByteArray chosen = qgetenv("POSTELLO_BENCH_DIR");
    return chosen.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(chosen);
}

SendLogLine lineFor(int row, SendOutcome outcome)
{
    SendLogLine line;
    line.run = QStringLiteral("5c1b7a0e-3f7d-4d8e-9a51-0b6f2c4e8d11");
    line.time = QDateTime::currentDateTime();
    line.addressFile = QStringLiteral("/home/anna/Kunden Köln 2024.csv");
    line.addressFileHash = QString(64, QLatin1Char('a'));
    line.mailHash = QString(64, QLatin1Char('b'));
    line.row = row;
    line.address = QStringLiteral("empfaenger%1@example.org").arg(row);
    line.outcome = outcome;
    line.reply = outcome == SendOutcome::Sent ? QStringLiteral("250 2.0.0 Ok: queued as 4F2A1C0D3B") : QString();
    line.tryNumber = 1;
    return line;
}

// The highest resident memory of this process so far, in MB.
double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

// One mail: the attempt before its end of data, the outcome after the reply, each fsync'ed.
static void BM_LogOneMail(benchmark::State &state)
{
    QTemporaryDir dir(benchFolder() + QStringLiteral("/sendlog-bench-XXXXXX"));
    SendLog log(dir.filePath(QStringLiteral("Versandprotokoll.csv")));
    log.open();
    int row = 0;
    for (auto _ : state) {
        ++row;
        log.append(lineFor(row, SendOutcome::Attempt));
        log.append(lineFor(row, SendOutcome::Sent));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogOneMail)->Unit(benchmark::kMicrosecond);

// The start of a run over 5000 recipients with a log of 100 earlier runs of 500 mails each
// (100000 lines): read it and find the rows sent before.
static void BM_FindEarlierSendsInALongLog(benchmark::State &state)
{
    QTemporaryDir dir(benchFolder() + QStringLiteral("/sendlog-bench-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("Versandprotokoll.csv"));
    {
        SendLog log(path);
        log.open();
        for (int run = 0; run < 100; ++run) {
            for (int row = 1; row <= 500; ++row) {
                SendLogLine line = lineFor(run * 500 + row, SendOutcome::Attempt);
                line.mailHash = run == 99 ? QString(64, QLatin1Char('b')) : QString::number(run).repeated(20).left(64);
                log.append(line, SendLog::Sync::Later);
                line.outcome = SendOutcome::Sent;
                log.append(line, SendLog::Sync::Later);
            }
        }
    }
    QList<Recipient> range;
    for (int row = 1; row <= 5000; ++row) {
        Recipient r;
        r.row = row;
        r.email = QStringLiteral("empfaenger%1@example.org").arg(49500 + row);
        range.append(r);
    }
    const LoggedMail mail{QStringLiteral("/home/anna/Kunden Köln 2024.csv"), QString(64, QLatin1Char('a')),
                          QString(64, QLatin1Char('b'))};
    for (auto _ : state) {
        const EarlierSends earlier = FindEarlierSends(path, mail, range);
        if (earlier.sent.size() != 500)
            state.SkipWithError("wrong number of rows found");
    }
}
BENCHMARK(BM_FindEarlierSendsInALongLog)->Unit(benchmark::kMillisecond);

// The start of a run over a list of 5000 with a log of one million lines (about 330 MB): 200
// earlier runs over 2500 rows each, with the attempt and the outcome line of every mail; every
// tenth run sent the mail of this run, the others other mails. Reports the highest resident
// memory of the process before the look and after it (peak_mb_before, peak_mb).
static void BM_FindEarlierSendsInAMillionLines(benchmark::State &state)
{
    QTemporaryDir dir(benchFolder() + QStringLiteral("/sendlog-bench-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("Versandprotokoll.csv"));
    const QString thisMail(64, QLatin1Char('b'));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the log cannot be written");
            return;
        }
        file.write("\xEF\xBB\xBFrun,time,address_file,address_file_sha256,mail_sha256,row,address,outcome,reply,try,"
                   "row_sha256\r\n");
        QByteArray chunk;
        for (int run = 0; run < 200; ++run) {
            for (int row = 1; row <= 2500; ++row) {
                SendLogLine line = lineFor(row, SendOutcome::Attempt);
                line.mailHash = run % 10 == 9 ? thisMail : QString::number(run).repeated(20).left(64);
                Recipient recipient;
                recipient.email = line.address;
                line.rowHash = RowHash(recipient);
                chunk += SendLog::format(line);
                line.outcome = SendOutcome::Sent;
                line.reply = QStringLiteral("250 2.0.0 Ok: queued as 4F2A1C0D3B");
                chunk += SendLog::format(line);
            }
            file.write(chunk);
            chunk.clear();
        }
        state.counters["log_mb"] = double(file.size()) / (1024.0 * 1024.0);
    }
    QList<Recipient> range;
    for (int row = 1; row <= 5000; ++row) {
        Recipient r;
        r.row = row;
        r.email = QStringLiteral("empfaenger%1@example.org").arg(row);
        range.append(r);
    }
    const LoggedMail mail{QStringLiteral("/home/anna/Kunden Köln 2024.csv"), QString(64, QLatin1Char('a')), thisMail};
    state.counters["peak_mb_before"] = peakResidentMegabytes();
    for (auto _ : state) {
        const EarlierSends earlier = FindEarlierSends(path, mail, range);
        if (earlier.sent.size() != 2500)
            state.SkipWithError("wrong number of rows found");
    }
    state.counters["peak_mb"] = peakResidentMegabytes();
}
BENCHMARK(BM_FindEarlierSendsInAMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// The addresses a log of one million lines shows bounced (500 among them), as an import and
// postello-check look for them: the raw outcome field tells the other lines apart. Reports
// the highest resident memory before and after (peak_mb_before, peak_mb).
static void BM_BouncedAddressesInAMillionLines(benchmark::State &state)
{
    QTemporaryDir dir(benchFolder() + QStringLiteral("/sendlog-bench-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("Versandprotokoll.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the log cannot be written");
            return;
        }
        file.write("\xEF\xBB\xBFrun,time,address_file,address_file_sha256,mail_sha256,row,address,outcome,reply,try,"
                   "row_sha256,copies,mailing,message_id\r\n");
        QByteArray chunk;
        for (int run = 0; run < 200; ++run) {
            for (int row = 1; row <= 2500; ++row) {
                SendLogLine line = lineFor(row, SendOutcome::Attempt);
                line.messageId = QStringLiteral("%1.%2@verein.example").arg(run).arg(row);
                chunk += SendLog::format(line);
                line.outcome = row % 5 == 0 && run == 199 && row <= 2500 ? SendOutcome::Bounced : SendOutcome::Sent;
                line.reply = QStringLiteral("250 2.0.0 Ok: queued as 4F2A1C0D3B");
                chunk += SendLog::format(line);
            }
            file.write(chunk);
            chunk.clear();
        }
        state.counters["log_mb"] = double(file.size()) / (1024.0 * 1024.0);
    }
    state.counters["peak_mb_before"] = peakResidentMegabytes();
    for (auto _ : state) {
        const QHash<QString, SendLogLine> bounced = BouncedAddresses(path);
        if (bounced.size() != 500)
            state.SkipWithError("wrong number of addresses found");
    }
    state.counters["peak_mb"] = peakResidentMegabytes();
}
BENCHMARK(BM_BouncedAddressesInAMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
