// Composing and sending mails with a 1 MB attachment through TSSLEmail over implicit TLS, one
// connection per mail, as a send run does it. The server is a real aiosmtpd on this machine:
// by default the bench starts its own with a test CA; bench/compare-smtp.sh instead hands in
// the one it shares with the nodemailer script:
//   POSTELLO_BENCH_SMTP_PORT  port of a running implicit-TLS server on 127.0.0.1 ("localhost")
//   POSTELLO_BENCH_CA_FILE    PEM of the CA that signed its certificate
//   POSTELLO_BENCH_MESSAGES   number of mails (default 200)
//   POSTELLO_BENCH_ATTACHMENT the file to attach (default: 1 MB of made-up bytes)
// The 500 ms pause after connecting runs on a virtual clock, so only the mail work is timed.
#include "platform/mail/PlainMessageBuilder.h"
#include "sending/transport/TSSLEmail.h"
#include "window/HeadlessWindow.h"
#include "support/SmtpTestServer.h"
#include "support/TestCertificates.h"

#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

const QString User = QStringLiteral("anna");
const QString Password = QStringLiteral("geheim");

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

void trustCa(const QString &caFile)
{
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(caFile);
    if (ca.isEmpty())
        throw std::runtime_error("no CA certificate in " + caFile.toStdString());
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(ca);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

// The server the mails go to: the one handed in, or one of our own for the bench's life.
struct BenchServer
{
    quint16 port = 0;
    std::unique_ptr<SmtpTestServer> own;

    BenchServer()
    {
        port = static_cast<quint16>(envInt("POSTELLO_BENCH_SMTP_PORT", 0));
        if (port != 0) {
            trustCa(qEnvironmentVariable("POSTELLO_BENCH_CA_FILE"));
            return;
        }
        const auto &certs = TestCertificates::instance();
        TestCertificates::trustTestCaInProcess();
        own = std::make_unique<SmtpTestServer>(SmtpTestServer::Options{
            .tls = SmtpTestServer::Tls::Implicit, .certFile = certs.server().cert, .keyFile = certs.server().key,
            .auth = {QStringLiteral("PLAIN")}, .user = User, .password = Password});
        port = own->port();
    }
};

QString attachmentFile(const QTemporaryDir &dir)
{
    const QString given = qEnvironmentVariable("POSTELLO_BENCH_ATTACHMENT");
    if (!given.isEmpty())
        return given;
    const QString path = dir.filePath(QStringLiteral("Preisliste 2024.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the attachment");
    QByteArray block(1024 * 1024, '\0');
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>((i * 2654435761u) >> 13);
    file.write(block);
    return path;
}

MailMessage composeMail(int index, const QString &attachment)
{
    PlainMessageBuilder builder;
    builder.addPlainTextLine(QStringLiteral("Sehr geehrte Frau Schäfer %1,").arg(index));
    builder.addPlainTextLine(QString());
    builder.addPlainTextLine(QStringLiteral("anbei unsere neue Preisliste."));
    builder.addPlainTextLine(QStringLiteral("Mit freundlichen Grüßen"));
    builder.addAttachment(attachment);
    MailMessage message = builder.newMessage();
    message.setFrom({QStringLiteral("Postello Versand"), QStringLiteral("versand@example.org")});
    message.setRecipients({{QStringLiteral("Anna Schäfer"), QStringLiteral("anna%1@example.org").arg(index)}});
    message.setSubject(QStringLiteral("Preisliste für Köln"));
    return message;
}

void BM_SendMailsWith1MbAttachment(benchmark::State &state)
{
    static BenchServer server;
    QTemporaryDir dir;
    const QString attachment = attachmentFile(dir);
    const int count = envInt("POSTELLO_BENCH_MESSAGES", 200);
    VirtualEventPump pump;
    for (auto _ : state) {
        try {
            for (int i = 0; i < count; ++i) {
                TSSLEmail client(QStringLiteral("localhost"), server.port, User, Password);
                client.SendEmailMitMsg(composeMail(i, attachment), {}, pump);
            }
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    state.counters["mails"] = static_cast<double>(count);
    state.counters["mails/s"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SendMailsWith1MbAttachment)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_smtp_send: %s\n", error.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
