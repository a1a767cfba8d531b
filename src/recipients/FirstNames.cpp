#include "recipients/FirstNames.h"

#include "platform/system/ExecutableDir.h"
#include "platform/text/LineReader.h"

namespace {
// The progress bar is scaled for a list of about 13000 names and moves every eleventh line.
constexpr int GaugeMaximum = 13000;
constexpr int GaugeStride = 10;

// The name is the text before the first ","; without one, before the first ";"; without
// either, empty. The sex letter is the line's last character, whatever stands before it.
TVorname parseEntry(const QString &line)
{
    qsizetype end = line.indexOf(QLatin1Char(','));
    if (end < 0)
        end = line.indexOf(QLatin1Char(';'));
    return TVorname{end >= 0 ? line.left(end) : QString(), line.back()};
}
}

void BuildFirstNameIndex(ProgramState &st)
{
    st.VornamenIndex.clear();
    st.VornamenIndex.reserve(static_cast<size_t>(st.VornamenAnzahl));
    for (qint32 i = 0; i < st.VornamenAnzahl; ++i) {
        const QString &name = st.Vornamen[static_cast<size_t>(i)].name;
        if (!name.isEmpty())
            st.VornamenIndex.try_emplace(name, i); // the first entry of a name wins
    }
}

QString LookupFirstName(const ProgramState &st, const QString &name)
{
    if (name.isEmpty())
        return {};
    const auto it = st.VornamenIndex.find(QStringView(name));
    if (it == st.VornamenIndex.end() || it->second >= st.VornamenAnzahl)
        return {};
    return QString(st.Vornamen[static_cast<size_t>(it->second)].sex);
}

void LoadFirstNames(WindowOps &ui, ProgramState &st)
{
    // Reads the whole file first: a file that cannot be read leaves the table as it was.
    LineReader file(ExecutableDir() + QStringLiteral("Vornamen.csv"));

    st.VornamenAnzahl = 0;
    ui.setProgressRange(Control::Gauge, 0, GaugeMaximum);
    ui.setProgressStep(Control::Gauge, 1);
    ui.setProgressPosition(Control::Gauge, 0);
    ui.repaint(Control::Gauge);

    int counter = 0;
    QByteArray raw;
    while (file.readLine(raw)) {
        if (counter < 10) {
            ++counter;
        } else {
            counter = 0;
            int position = ui.progressPosition(Control::Gauge);
            if (position == ui.progressMaximum(Control::Gauge))
                position = 0;
            ui.setProgressPosition(Control::Gauge, position + GaugeStride);
            ui.repaint(Control::Gauge);
            ui.repaint(Control::MainForm);
        }
        // An empty line has no sex letter and its empty name could never be found; nor has
        // a line that is empty once decoded (a byte-order mark alone).
        if (raw.isEmpty())
            continue;
        const QString line = file.decode(raw);
        if (line.isEmpty())
            continue;
        const TVorname entry = parseEntry(line);
        const auto index = static_cast<size_t>(st.VornamenAnzahl);
        if (index < st.Vornamen.size())
            st.Vornamen[index] = entry;
        else
            st.Vornamen.push_back(entry);
        ++st.VornamenAnzahl;
    }
    BuildFirstNameIndex(st);
}
