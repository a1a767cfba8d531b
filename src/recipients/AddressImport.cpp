#include "recipients/AddressImport.h"

#include "platform/system/FileHash.h"
#include "recipients/AddressReader.h"
#include "recipients/FirstNames.h"
#include "recipients/RecipientGrid.h"

#include <QFileInfo>
#include <QSet>

namespace {
// The bar runs from 0 to 10 and moves on every 21st line.
constexpr int GaugeMaximum = 10;

// Moves the bar by one, from its end back to 1.
void advanceGauge(WindowOps &ui)
{
    int position = ui.progressPosition(Control::Gauge);
    if (position == GaugeMaximum)
        position = 0;
    ui.setProgressPosition(Control::Gauge, position + 1);
    ui.repaint(Control::Gauge);
    ui.repaint(Control::MainForm);
}

// The range of recipients to send to (`VonEd`, `BisED`) and the send button follow the
// accepted rows. Nothing can see them between two repaints (the import takes no input), so
// they are written only before the window is drawn and when the import ends, not for every
// row: each write of an edit field lays out its text anew.
class RangeFields
{
public:
    explicit RangeFields(WindowOps &ui) : m_ui(ui) {}

    void accepted(const QString &number) { m_last = number; }

    void write()
    {
        if (m_last.isEmpty() || m_last == m_written)
            return;
        if (m_written.isEmpty()) {
            m_ui.setText(Control::VonEd, QStringLiteral("1"));
            m_ui.setEnabled(Control::SendBut, true);
        }
        m_ui.setText(Control::BisED, m_last);
        m_written = m_last;
    }

private:
    WindowOps &m_ui;
    QString m_last;    // number of the last accepted row
    QString m_written; // what BisED shows
};
// One shared copy of each text that many rows hold (names, titles): a list of 64000
// recipients repeats its first names thousands of times, and each grid cell would otherwise
// keep its own copy.
class SharedTexts
{
public:
    const QString &operator()(const QString &text)
    {
        if (text.isEmpty())
            return text;
        return *m_texts.insert(text);
    }

private:
    QSet<QString> m_texts;
};
} // namespace

AddressReader::Result ImportAddresses(RecipientState &st, Language language, const QString &firstNamesFile,
                                      const QString &path, const ImportSteps &steps)
{
    st.codes = SalutationCodes::of(language);
    LoadFirstNames(st.firstNames, firstNamesFile, steps.firstNames);
    AddressReader reader(path);
    // The bytes just read; a file changed from now on is another list for the send log.
    st.AddressFile = {QFileInfo(path).absoluteFilePath(), QString::fromLatin1(Sha256OfFile(path).value_or(QByteArray()))};
    if (steps.fileRead)
        steps.fileRead();

    SharedTexts shared;
    AddressReader::Callbacks callbacks = steps.lines;
    // The first accepted row starts the new list; a read error keeps the rows read before it.
    callbacks.accepted = [&st, &shared, &steps](const Recipient &read) {
        if (read.row == 1)
            st.list.clear();
        Recipient r = read;
        r.title = shared(r.title);
        r.firstName = shared(r.firstName);
        r.lastName = shared(r.lastName);
        st.list.append(std::move(r));
        if (steps.lines.accepted)
            steps.lines.accepted(st.list[st.list.size()]);
    };
    const AddressReader::Result result = reader.read(st, callbacks);
    st.RecipientCount = result.accepted;
    return result;
}

void ImportFile(WindowOps &ui, RecipientState &st, Language language, const QString &firstNamesFile,
                const QString &path)
{
    ui.memoClear(Control::FehlForm_Memo1);
    RangeFields range(ui);
    ImportSteps steps;
    steps.firstNames = gaugeProgress(ui);
    steps.fileRead = [&ui] {
        ui.setProgressRange(Control::Gauge, 0, GaugeMaximum);
        ui.setProgressStep(Control::Gauge, 1);
        ui.setProgressPosition(Control::Gauge, 0);
        ui.repaint(Control::Gauge);
    };
    // The grid shows each row as it comes.
    steps.lines.accepted = [&ui, &range](const Recipient &placed) {
        ui.setRowCount(placed.row + 1);
        showRecipient(ui, placed);
        range.accepted(placed.number());
    };
    steps.lines.refused = [&ui](const QString &listLine) { ui.memoAppendLine(Control::FehlForm_Memo1, listLine); };
    steps.lines.step = [&ui, &range] {
        range.write();
        advanceGauge(ui);
    };
    AddressReader::Result result;
    try {
        result = ImportAddresses(st, language, firstNamesFile, path, steps);
    } catch (...) {
        range.write(); // the rows accepted before a read error stay, and with them the range
        throw;
    }
    range.write();

    ui.setProgressPosition(Control::Gauge, 0);
    ui.repaint(Control::Gauge);
    if (result.refused > 0)
        ui.showWindow(Control::FehlForm);
}

void Importieren(WindowOps &ui, RecipientState &st, Language language, const QString &firstNamesFile)
{
    st.codes = SalutationCodes::of(language);
    ui.setProgressRange(Control::Gauge, 0, 1);
    ui.setProgressPosition(Control::Gauge, 0);

    const std::optional<QString> path = ui.runOpenDialog(Dialog::OpenDialog1);
    if (!path)
        return;
    ImportFile(ui, st, language, firstNamesFile, *path);
}
