#include "recipients/AddressImport.h"

#include "platform/text/LineReader.h"
#include "recipients/FirstNames.h"
#include "recipients/NameAnalysis.h"

#include <algorithm>

namespace {
// The bar runs from 0 to 10 and moves on every 21st line.
constexpr int GaugeMaximum = 10;
constexpr int LinesPerStep = 20;

// Fields between the e-mail address (field 5) and the title (field 25).
constexpr int FieldsBeforeTitle = 19;

void setCodes(SalutationCodes &st, Language language)
{
    if (language == Language::English) {
        st.MaleCode = QStringLiteral("Mr.");
        st.FemaleCode = QStringLiteral("Mrs.");
        st.UndecidedCode = QStringLiteral("M/W");
    } else {
        st.MaleCode = QStringLiteral("Herr");
        st.FemaleCode = QStringLiteral("Frau");
        st.UndecidedCode = QStringLiteral("H/F");
    }
}

void advanceGauge(WindowOps &ui, int &counter)
{
    if (counter < LinesPerStep) {
        ++counter;
        return;
    }
    counter = 0;
    int position = ui.progressPosition(Control::Gauge);
    if (position == GaugeMaximum)
        position = 0;
    ui.setProgressPosition(Control::Gauge, position + 1);
    ui.repaint(Control::Gauge);
    ui.repaint(Control::MainForm);
}

struct AddressLine
{
    QString firstName, lastName, displayName, email;
};

AddressLine readNameFields(QStringView &rest, bool exportLayout)
{
    AddressLine fields;
    if (!exportLayout)
        SkipFields(rest, 1); // the salutation of the standard layout is not read
    fields.firstName = StripComment(NextField(rest));
    fields.lastName = StripComment(NextField(rest));
    fields.displayName = StripComment(NextField(rest));
    if (exportLayout)
        SkipFields(rest, 1); // nickname
    fields.email = NextField(rest);
    return fields;
}
}

QByteArray ConvertLine(QByteArrayView line)
{
    // One pass: apostrophes vanish everywhere, so the character "right after" an opening
    // quote is the next one that is not an apostrophe.
    if (!line.contains('"') && !line.contains('\'')) {
        // Most lines: only the commas change.
        QByteArray out = line.toByteArray();
        std::replace(out.begin(), out.end(), ',', ';');
        return out;
    }
    enum class Run { Outside, FirstOfQuote, InsideQuote };
    QByteArray out(line.size(), Qt::Uninitialized);
    char *o = out.data();
    Run run = Run::Outside;
    for (const char c : line) {
        if (c == '\'')
            continue;
        switch (run) {
        case Run::Outside:
            if (c == '"')
                run = Run::FirstOfQuote;
            else
                *o++ = (c == ',') ? ';' : c;
            break;
        case Run::FirstOfQuote:
            // Copied whatever it is, so an empty run or one that begins with a doubled quote
            // leaves a quote behind.
            *o++ = c;
            run = Run::InsideQuote;
            break;
        case Run::InsideQuote:
            if (c == '"')
                run = Run::Outside;
            else
                *o++ = c;
            break;
        }
    }
    out.truncate(o - out.constData());
    return out;
}

QString NextField(QStringView &line)
{
    const qsizetype semicolon = line.indexOf(u';');
    if (semicolon < 0) {
        QString field = line.toString();
        line = QStringView();
        return field;
    }
    QString field = line.first(semicolon).toString();
    line = line.sliced(semicolon + 1);
    return field;
}

void SkipFields(QStringView &line, int count)
{
    for (int k = 0; k < count; ++k) {
        const qsizetype semicolon = line.indexOf(u';');
        if (semicolon < 0) {
            // The last field is skipped as well, so it is never read again as a later field.
            line = QStringView();
            return;
        }
        line = line.sliced(semicolon + 1);
    }
}

void Importieren(WindowOps &ui, RecipientState &st, Language language, const QString &firstNamesFile)
{
    setCodes(st, language);
    ui.setProgressRange(Control::Gauge, 0, 1);
    ui.setProgressPosition(Control::Gauge, 0);
    bool anyRefused = false;

    const std::optional<QString> path = ui.runOpenDialog(Dialog::OpenDialog1);
    if (!path)
        return;
    ui.memoClear(Control::FehlForm_Memo1);
    LoadFirstNames(ui, st, firstNamesFile);

    LineReader file(*path);
    bool exportLayout = false;
    bool firstLineSeen = false;
    ui.setProgressRange(Control::Gauge, 0, GaugeMaximum);
    ui.setProgressStep(Control::Gauge, 1);
    ui.setProgressPosition(Control::Gauge, 0);
    ui.repaint(Control::Gauge);
    int row = 0;
    int counter = 0;

    const auto refuse = [&](const QString &listLine) {
        ui.memoAppendLine(Control::FehlForm_Memo1, listLine);
        anyRefused = true;
    };

    QByteArray raw;
    while (file.readLine(raw)) {
        if (!firstLineSeen) {
            // An export is known by an empty-field run on its first data line or by its
            // header, which names the nickname column.
            if (raw.contains(",,,,,")) {
                exportLayout = true;
            } else if (raw.contains("Spitzname")) {
                exportLayout = true;
                continue;
            }
        }
        advanceGauge(ui, counter);
        firstLineSeen = true;

        const QString line = file.decode(ConvertLine(raw));
        if (line.contains(QLatin1Char('"'))) {
            // Such a line cannot be split reliably; list it rather than lose it unseen.
            refuse(file.decode(raw) + QuotedLineNote);
            continue;
        }

        QStringView rest(line);
        const AddressLine fields = readNameFields(rest, exportLayout);
        TNamensSatz names = AnalyseName(st, fields.firstName, fields.lastName, fields.displayName, fields.email);
        names.VName = TrimLeadingSpaces(names.VName);

        if (names.VName.isEmpty() || (names.Gesch.isEmpty() && IsRoleMailbox(fields.email, names.NName))) {
            refuse(fields.email);
            continue;
        }
        // The grid keeps display styles for MaxRecipients rows only.
        if (row >= MaxRecipients) {
            refuse(fields.email + OverLimitNote);
            continue;
        }

        const int r = ++row;
        SkipFields(rest, FieldsBeforeTitle);
        const QString title = NextField(rest);
        const QString number = QString::number(r);
        ui.setRowCount(r + 1);
        ui.setCell(RecipientColumn::Number, r, number);
        ui.setCell(RecipientColumn::Salutation, r, names.Gesch);
        ui.setCell(RecipientColumn::Title, r, title);
        ui.setCell(RecipientColumn::FirstName, r, CapitalizeFirst(names.VName));
        ui.setCell(RecipientColumn::LastName, r, CapitalizeFirst(names.NName));
        ui.setCell(RecipientColumn::Email, r, fields.email);
        ui.setCell(RecipientColumn::DisplayName, r, fields.displayName);
        ui.setText(Control::VonEd, QStringLiteral("1"));
        ui.setText(Control::BisED, number);
        ui.setEnabled(Control::SendBut, true);
    }

    st.RecipientCount = row;
    ui.setProgressPosition(Control::Gauge, 0);
    ui.repaint(Control::Gauge);
    if (anyRefused)
        ui.showWindow(Control::FehlForm);
}
