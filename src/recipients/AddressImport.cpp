#include "recipients/AddressImport.h"

#include "platform/system/EventPump.h"
#include "platform/system/FileHash.h"
#include "recipients/AddressReader.h"
#include "recipients/FirstNames.h"
#include "recipients/ImportReview.h"
#include "recipients/RecipientAddress.h"
#include "recipients/RecipientGrid.h"
#include "recipients/RecipientTypes.h"
#include "window/Texts.h"

#include <QDir>
#include <QFileInfo>

#include <utility>
#include <vector>

namespace {
// The bar runs from 0 to 10 and moves on every 21st line.
constexpr int GaugeMaximum = 10;

// No one sees more than one picture per display frame.
constexpr quint32 FrameMs = 16;

// Moves the bar by one, from its end back to 1, on every 21st line; the bar and the window
// are drawn at most once per display frame (the first step is always drawn). A list of
// 64000 lines thus moves the bar 3000 times but draws it about as often as frames pass.
class Gauge
{
public:
    explicit Gauge(WindowOps &ui) : m_ui(ui) {}

    void advance()
    {
        int position = m_ui.progressPosition(Control::Gauge);
        if (position == GaugeMaximum)
            position = 0;
        m_ui.setProgressPosition(Control::Gauge, position + 1);
        const quint32 now = m_ui.pump().tickCount();
        if (m_drawn && now - m_lastDrawn < FrameMs)
            return;
        m_drawn = true;
        m_lastDrawn = now;
        m_ui.repaint(Control::Gauge);
        m_ui.repaint(Control::MainForm);
    }

private:
    WindowOps &m_ui;
    bool m_drawn = false;
    quint32 m_lastDrawn = 0;
};

// The range of recipients to send to (`VonEd`, `BisED`) and the send button follow the
// accepted rows. Nothing can see them between two repaints (the import takes no input), so
// they are written only before the window is drawn and when the import ends, not for every
// row: each write of an edit field lays out its text anew.
class RangeFields
{
public:
    explicit RangeFields(WindowOps &ui) : m_ui(ui) {}

    void accepted(int row) { m_last = row; }

    void write()
    {
        if (m_last == 0 || m_last == m_written)
            return;
        if (m_written == 0) {
            m_ui.setText(Control::VonEd, QStringLiteral("1"));
            m_ui.setEnabled(Control::SendBut, true);
        }
        m_ui.setText(Control::BisED, QString::number(m_last));
        m_written = m_last;
    }

private:
    WindowOps &m_ui;
    int m_last = 0;    // the last accepted row
    int m_written = 0; // what BisED shows
};

// A file in which no line holds a valid mail address is no address list: a mail text or
// another file picked by mistake. What its lines give waits here until the first valid
// address is seen, so that such a file reaches neither the list nor the caller.
class UntilFirstAddress
{
public:
    explicit UntilFirstAddress(const ImportSteps &steps, AddressReader::Callbacks onward)
        : m_steps(steps), m_onward(std::move(onward))
    {}

    [[nodiscard]] bool seen() const { return m_seen; }

    void accepted(Recipient &r)
    {
        if (m_seen) {
            pass(r);
            return;
        }
        m_accepted.push_back(r);
        if (ClassifyAddress(r.email) == AddressKind::Single)
            flush();
    }

    void refused(const QString &entry, AddressReader::Refusal reason)
    {
        if (m_seen) {
            if (m_onward.refused)
                m_onward.refused(entry, reason);
            return;
        }
        m_refused.emplace_back(entry, reason);
        // A line that could not be split is a whole line, not an address.
        if (reason != AddressReader::Refusal::QuotedField && ClassifyAddress(entry) == AddressKind::Single)
            flush();
    }

    // Hands on what waited, in file order, and everything from now on.
    void flush()
    {
        if (!m_seen && m_steps.listFound)
            m_steps.listFound();
        m_seen = true;
        // Rows and refusals keep their order within each kind; the error list and the grid
        // are apart, so nobody sees the two interleave.
        for (Recipient &r : m_accepted)
            pass(r);
        for (const auto &[entry, reason] : m_refused) {
            if (m_onward.refused)
                m_onward.refused(entry, reason);
        }
        m_accepted.clear();
        m_refused.clear();
    }

private:
    void pass(Recipient &r)
    {
        if (m_onward.accepted)
            m_onward.accepted(r);
    }

    const ImportSteps &m_steps;
    AddressReader::Callbacks m_onward;
    bool m_seen = false;
    std::vector<Recipient> m_accepted;
    std::vector<std::pair<QString, AddressReader::Refusal>> m_refused;
};

// Takes the duplicates the review found out of the list and shows the rows that moved up.
void leaveOut(WindowOps &ui, RecipientState &st, const ImportReview &review)
{
    std::vector<int> rows;
    for (const ImportReview::Duplicate &d : review.duplicates())
        rows.push_back(d.row);
    st.list.removeRows(rows);
    st.RecipientCount -= int(rows.size());
    // Column 0 numbers the rows and stays.
    for (int row = rows.front(); row <= st.RecipientCount; ++row)
        showRecipient(ui, st.list[row], st.list.fieldNames(), RecipientColumn::Salutation);
    ui.setRowCount(st.RecipientCount + 1);
    ui.setText(Control::BisED, QString::number(st.RecipientCount));
}

// The review of the rows just imported: the duplicates leave the list unless they are kept,
// and the error list names them and the rows whose mail would fail for their address. True
// when it listed anything.
bool reviewRows(WindowOps &ui, RecipientState &st, Language language, DuplicateChoice choice)
{
    using Duplicates = ImportReview::Duplicates;
    ImportReview review = ReviewRows(st.list, st.RecipientCount, Duplicates::Keep, language);
    if (!review.duplicates().empty() && choice != DuplicateChoice::Keep) {
        bool leave = choice == DuplicateChoice::LeaveOut;
        if (choice == DuplicateChoice::Ask) {
            std::vector<int> rows;
            for (const ImportReview::Duplicate &d : review.duplicates())
                rows.push_back(d.row);
            const ListStateTexts &texts = textsFor(language).listState;
            // Closing the question leaves them out, as the first answer does.
            leave = ui.askYesNoCancel(texts.duplicatesQuestion.arg(int(rows.size())).arg(NamedRows(rows)),
                                      texts.leaveOutDuplicates, texts.keepDuplicates, QString())
                    != Answer::No;
        }
        if (leave) {
            review = ReviewRows(st.list, st.RecipientCount, Duplicates::LeaveOut, language);
            leaveOut(ui, st, review);
        }
    }
    const QStringList lines = review.addressProblems() + review.duplicateLines();
    for (const QString &line : lines)
        ui.memoAppendLine(Control::FehlForm_Memo1, line);
    return !lines.isEmpty();
}

} // namespace

QString RefusedListLine(const QString &entry, AddressReader::Refusal reason, Language language)
{
    const QString why = textsFor(language).refusalReasons[static_cast<int>(reason)].str();
    return entry.isEmpty() ? QStringLiteral("(%1)").arg(why) : QStringLiteral("%1 – %2").arg(entry, why);
}

AddressReader::Result ImportAddresses(RecipientState &st, Language language, const QString &firstNamesFile,
                                      const QString &path, const ImportSteps &steps)
{
    st.codes = SalutationCodes::of(language);
    LoadFirstNames(st.firstNames, firstNamesFile, steps.firstNames);
    AddressReader reader(path, steps.sheet);
    const ImportedFile previousFile = st.AddressFile;
    // The bytes just read; a file changed from now on is another list for the send log.
    if (steps.keepList)
        st.AddressFile = {QFileInfo(path).absoluteFilePath(),
                          QString::fromLatin1(Sha256OfFile(path).value_or(QByteArray()))};
    if (steps.fileRead)
        steps.fileRead();

    AddressReader::Callbacks onward = steps.lines;
    if (steps.keepList) {
        // The first accepted row starts the new list; a read error keeps the rows read before it.
        onward.accepted = [&st, &steps, &reader](Recipient &read) {
            if (read.row == 1) {
                // Room for the most a list holds at once: a list that grows step by step leaves
                // the memory of its earlier sizes behind. Pages never written take no memory.
                st.list.clear();
                st.list.reserve(MaxRecipients);
                if (const ColumnMap *columns = reader.columns())
                    st.list.setFieldNames(columns->fieldNames());
            }
            Recipient placed = st.list.append(std::move(read));
            if (steps.lines.accepted)
                steps.lines.accepted(placed);
        };
    }
    UntilFirstAddress pending(steps, onward);
    AddressReader::Callbacks callbacks = steps.lines;
    callbacks.accepted = [&pending](Recipient &r) { pending.accepted(r); };
    callbacks.refused = [&pending](const QString &entry, AddressReader::Refusal reason) {
        pending.refused(entry, reason);
    };

    AddressReader::Result result;
    try {
        result = reader.read(st, callbacks);
    } catch (...) {
        pending.flush(); // what was read before the error stays
        st.list.squeeze();
        throw;
    }
    if (result.stopped) {
        if (steps.keepList)
            st.AddressFile = previousFile;
        return result;
    }
    if (!pending.seen() && (result.accepted > 0 || result.refused > 0)) {
        // The list still is the one it was, and the send log still names its file.
        if (steps.keepList)
            st.AddressFile = previousFile;
        result.noAddressList = true;
        return result;
    }
    pending.flush(); // a file without any line
    st.list.squeeze();
    st.RecipientCount = result.accepted;
    return result;
}

QString ColumnLine(const ColumnMap &map, int column, Language language)
{
    const Texts &texts = textsFor(language);
    const ColumnMeaning meaning = map.meanings[size_t(column)];
    QString use = texts.columnMeanings[static_cast<int>(meaning)].str();
    if (meaning == ColumnMeaning::Field)
        use = use.arg(map.headings[column]);
    return texts.columnLine.arg(QString::number(column + 1), map.headings[column], use);
}

QString ColumnProblemText(const ColumnMap::Problem &problem, const ColumnMap &map, Language language)
{
    const Texts &texts = textsFor(language);
    const QString text = texts.columnProblems[static_cast<int>(problem.kind)].str();
    if (problem.kind == ColumnMap::Problem::Kind::UnknownColumn)
        return text.arg(problem.name, map.headings.join(QStringLiteral(", ")));
    return text.arg(QString::number(problem.column + 1), problem.name);
}

AddressReader::Result ImportFile(WindowOps &ui, RecipientState &st, Language language, const QString &firstNamesFile,
                                 const QString &path, const ColumnCheck &checkColumns, const QString &sheet,
                                 DuplicateChoice duplicates)
{
    RangeFields range(ui);
    ImportSteps steps;
    steps.sheet = sheet;
    // The error list of the earlier import stays until the file shows itself a list.
    steps.listFound = [&ui] { ui.memoClear(Control::FehlForm_Memo1); };
    steps.firstNames = gaugeProgress(ui);
    steps.fileRead = [&ui] {
        ui.setProgressRange(Control::Gauge, 0, GaugeMaximum);
        ui.setProgressStep(Control::Gauge, 1);
        ui.setProgressPosition(Control::Gauge, 0);
        ui.repaint(Control::Gauge);
    };
    // The grid shows each row as it comes.
    steps.lines.accepted = [&ui, &range, &st, language](const Recipient &placed) {
        if (placed.row == 1) {
            showFieldColumns(ui, st.list.fieldNames());
            // A new list starts without the states an earlier run left its rows in.
            showRowStates(ui, st.list, language);
        }
        ui.setRowCount(placed.row + 1);
        showRecipient(ui, placed, st.list.fieldNames());
        range.accepted(placed.row);
    };
    steps.lines.refused = [&ui, language](const QString &entry, AddressReader::Refusal reason) {
        ui.memoAppendLine(Control::FehlForm_Memo1, RefusedListLine(entry, reason, language));
    };
    Gauge gauge(ui);
    steps.lines.step = [&range, &gauge] {
        range.write();
        gauge.advance();
    };
    if (checkColumns)
        steps.lines.columns = [&checkColumns, &path](ColumnMap &map, const std::vector<QStringList> &firstRows) {
            return checkColumns(map, firstRows, path);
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
    if (result.stopped)
        return result;
    if (result.columns && !checkColumns && !result.columns->problems.empty()) {
        QStringList lines;
        for (const ColumnMap::Problem &problem : result.columns->problems)
            lines.append(ColumnProblemText(problem, *result.columns, language));
        ui.messageBox(lines.join(QLatin1Char('\n')));
    }
    if (result.noAddressList) {
        ui.messageBox(textsFor(language).notAnAddressList.arg(QDir::toNativeSeparators(path)));
        return result;
    }
    const bool reviewed = reviewRows(ui, st, language, duplicates);
    if (result.refused > 0 || reviewed)
        ui.showWindow(Control::FehlForm);
    return result;
}

void Importieren(WindowOps &ui, RecipientState &st, Language language, const QString &firstNamesFile,
                 const ColumnCheck &checkColumns)
{
    st.codes = SalutationCodes::of(language);
    ui.setProgressRange(Control::Gauge, 0, 1);
    ui.setProgressPosition(Control::Gauge, 0);

    const std::optional<QString> path = ui.runOpenDialog(Dialog::OpenDialog1);
    if (!path)
        return;
    (void)ImportFile(ui, st, language, firstNamesFile, *path, checkColumns);
}
