#include "recipients/FirstNames.h"

#include "platform/text/LineReader.h"
#include "recipients/NameFold.h"

#include <algorithm>

namespace {
// The progress bar is scaled for a list of about 13000 names and moves every eleventh line.
constexpr int GaugeMaximum = 13000;
constexpr int GaugeStride = 10;
// The table's room as the program always had it; a longer list makes it grow.
constexpr size_t FirstNameTableSize = 15001;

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

void BuildFirstNameIndex(FirstNameTable &st)
{
    FirstNameIndex &index = st.VornamenIndex;
    index.asWritten.clear();
    index.folded.clear();
    index.asWritten.reserve(static_cast<size_t>(st.VornamenAnzahl));
    index.folded.reserve(static_cast<size_t>(st.VornamenAnzahl));
    for (qint32 i = 0; i < st.VornamenAnzahl; ++i) {
        const QString &name = st.Vornamen[static_cast<size_t>(i)].name;
        if (name.isEmpty())
            continue;
        // The first entry of a name wins, in either map.
        index.asWritten.try_emplace(name, i);
        if (QString key = FoldedName(name); !key.isEmpty())
            index.folded.try_emplace(std::move(key), i);
    }
}

QString LookupFirstName(const FirstNameTable &st, const QString &name)
{
    if (name.isEmpty())
        return {};
    const FirstNameIndex &index = st.VornamenIndex;
    qint32 entry = -1;
    if (const auto it = index.asWritten.find(QStringView(name)); it != index.asWritten.end())
        entry = it->second;
    else if (const auto folded = index.folded.find(FoldedName(name)); folded != index.folded.end())
        entry = folded->second;
    if (entry < 0 || entry >= st.VornamenAnzahl)
        return {};
    return QString(st.Vornamen[static_cast<size_t>(entry)].sex);
}

void LoadFirstNames(FirstNameTable &st, const QString &path, const FirstNameProgress &progress)
{
    // Reads the whole file first: a file that cannot be read leaves the table as it was.
    LineReader file(path);

    st.VornamenAnzahl = 0;
    st.Vornamen.reserve(std::max<size_t>(st.Vornamen.size(), FirstNameTableSize));
    if (progress.opened)
        progress.opened();

    int counter = 0;
    QByteArray raw;
    while (file.readLine(raw)) {
        if (counter < 10) {
            ++counter;
        } else {
            counter = 0;
            if (progress.step)
                progress.step();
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

void LoadFirstNames(WindowOps &ui, FirstNameTable &st, const QString &path)
{
    LoadFirstNames(st, path, gaugeProgress(ui));
}

FirstNameProgress gaugeProgress(WindowOps &ui)
{
    FirstNameProgress progress;
    progress.opened = [&ui] {
        ui.setProgressRange(Control::Gauge, 0, GaugeMaximum);
        ui.setProgressStep(Control::Gauge, 1);
        ui.setProgressPosition(Control::Gauge, 0);
        ui.repaint(Control::Gauge);
    };
    progress.step = [&ui] {
        int position = ui.progressPosition(Control::Gauge);
        if (position == ui.progressMaximum(Control::Gauge))
            position = 0;
        ui.setProgressPosition(Control::Gauge, position + GaugeStride);
        ui.repaint(Control::Gauge);
        ui.repaint(Control::MainForm);
    };
    return progress;
}
