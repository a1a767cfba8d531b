// A dry run of 64000 recipients, as postello-send --dry-run makes it (one .eml file per row,
// the waits on the virtual clock): with four recipient fields in the mail text and with the
// same text without fields. The check before the first mail and the personalising of every
// mail are part of the run.
#include "recipients/RecipientGrid.h"
#include "recipients/RecipientState.h"
#include "sending/run/RunFlags.h"
#include "sending/run/SendRun.h"
#include "sending/transport/EmlFileTransport.h"
#include "sending/transport/SmtpTransport.h"
#include "window/HeadlessWindow.h"

#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 64000;

const char *const WithFields[] = {
    "{{Anrede}}",
    "",
    "wir laden Sie, {{Vorname}} {{Name}}, herzlich zu unserem Sommerfest ein. Es beginnt am",
    "Samstag, dem 21. Juni, um 15 Uhr im Garten des Vereinsheims am Rhein.",
    "",
    "Bitte bringen Sie diese Einladung mit; Ihre Nummer auf der Gästeliste ist {{Nr}}.",
    "Für Kinder gibt es ein eigenes Programm, für alle Kuchen, Gegrilltes und Musik.",
    "",
    "Wir freuen uns auf Sie!",
    "",
    "Viele Grüße aus Köln",
    "Ihr Festausschuss",
};

const char *const WithoutFields[] = {
    "Sehr geehrte Damen und Herren,",
    "",
    "wir laden Sie, liebe Mitglieder, herzlich zu unserem Sommerfest ein. Es beginnt am",
    "Samstag, dem 21. Juni, um 15 Uhr im Garten des Vereinsheims am Rhein.",
    "",
    "Bitte bringen Sie diese Einladung mit; Ihre Nummer auf der Gästeliste steht darauf.",
    "Für Kinder gibt es ein eigenes Programm, für alle Kuchen, Gegrilltes und Musik.",
    "",
    "Wir freuen uns auf Sie!",
    "",
    "Viele Grüße aus Köln",
    "Ihr Festausschuss",
};

void fill(HeadlessWindow &ui, RecipientState &recipients, bool fields)
{
    ui.setRowCount(Rows + 1);
    recipients.codes = SalutationCodes::of(Language::German);
    for (int r = 1; r <= Rows; ++r) {
        Recipient recipient;
        recipient.sex = r % 2 ? Sex::Male : Sex::Female;
        recipient.firstName = QStringLiteral("Vorname%1").arg(r);
        recipient.lastName = QStringLiteral("Müller%1").arg(r);
        recipient.email = QStringLiteral("empfaenger%1@example.org").arg(r);
        recipients.list.append(std::move(recipient));
        showRecipient(ui, recipients.list[r], recipients.list.fieldNames());
    }
    ui.memoClear(Control::Memo1);
    for (const char *line : fields ? WithFields : WithoutFields)
        ui.memoAppendLine(Control::Memo1, QString::fromUtf8(line));
    ui.setText(Control::edtSubject, QStringLiteral("Einladung zum Sommerfest"));
    ui.setText(Control::SenderAdr, QStringLiteral("festausschuss@example.org"));
    ui.setText(Control::VonEd, QStringLiteral("1"));
    ui.setText(Control::BisED, QString::number(Rows));
    ui.setChosenItem(Control::SSLTYP, 1);
}

void BM_DryRun64000Rows(benchmark::State &state)
{
    const bool fields = state.range(0) != 0;
    HeadlessWindow ui;
    RecipientState recipients;
    fill(ui, recipients, fields);
    QTemporaryDir dir;
    EmlFileTransport writer(dir.path());
    RunFlags flags;

    SendRunContext run{Language::German, flags, recipients, MailTransports{&writer, &writer}, nullptr};
    Mailing mailing;
    mailing.subject = QStringLiteral("Einladung zum Sommerfest");
    for (const char *line : fields ? WithFields : WithoutFields)
        mailing.text.append(QString::fromUtf8(line));
    mailing.first = QStringLiteral("1");
    mailing.last = QString::number(Rows);
    run.choices = RunChoices{mailing, MailSender{{}, QStringLiteral("festausschuss@example.org"), {}}, Mailer::Smtp, {}};
    for (auto _ : state) {
        const SendResult result = SendAll(ui, run);
        if (result.sent != Rows) {
            const std::string why = "not every mail was written: " + std::to_string(result.sent) + " of "
                                    + std::to_string(Rows) + ", run end " + std::to_string(int(result.end)) + " "
                                    + (result.error ? result.error->what() : result.failure.toStdString());
            state.SkipWithError(why.c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
// One run per repetition; on a busy machine the fastest of several says most about the
// program (run with --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true).
BENCHMARK(BM_DryRun64000Rows)
    ->ArgName("fields")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });

} // namespace

BENCHMARK_MAIN();
