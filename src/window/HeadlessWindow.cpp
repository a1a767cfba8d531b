#include "window/HeadlessWindow.h"

#include <algorithm>

#include "platform/system/PostelloError.h"
#include "window/MainFormDesign.h"

void checkProgressRange(int minimum, int maximum)
{
    if (maximum < minimum)
        throw PostelloError(ErrorKind::Range, &ErrorTexts::progressRange,
                            {QString::number(minimum), QString::number(maximum)});
}

// --- HeadlessWindow ---

HeadlessWindow::HeadlessWindow()
    : m_state(ControlCount), m_cols(DesignGridCols), m_rows(DesignGridRows),
      m_cells(static_cast<size_t>(DesignGridCols) * DesignGridRows),
      m_colWidths(std::begin(DesignGridColWidths), std::end(DesignGridColWidths)),
      m_fontStyles(DesignGridCols, 0), m_justStyles(DesignGridCols, 0), m_repaints(ControlCount, 0)
{
    for (const ControlDesign &d : mainFormDesign()) {
        State &s = st(d.control);
        s.enabled = d.enabled;
        s.items = d.items;
        s.checked = d.checked;
        if (d.kind == ControlKind::ProgressBar) {
            s.pmax = d.chosen;
            s.pstep = 1;
        } else {
            s.chosen = d.chosen;
        }
        if (d.kind == ControlKind::Memo) {
            if (!d.text.isEmpty())
                s.memo = QStringList{d.text};
        } else {
            s.text = d.text;
        }
        // Secondary windows start hidden.
        s.visible = !d.hidden && !(d.control == Control::Sending || d.control == Control::FehlForm || d.control == Control::Vorschau);
    }
    st(Control::Memo1).memo = memoSampleText();
    // The grid control's own defaults for font colours and alignment of the first columns.
    const int fontDefaults[] = {0, 0, 0, 0, 1, 1, 1};
    const int justDefaults[] = {2, 0, 0, 0, 2, 2, 2};
    for (int c = 0; c < DesignGridCols; ++c) {
        m_fontStyles[c] = fontDefaults[c];
        m_justStyles[c] = justDefaults[c];
    }
}

QString HeadlessWindow::text(Control c) const { return st(c).text; }
void HeadlessWindow::setText(Control c, const QString &text) { st(c).text = text; }
QString HeadlessWindow::placeholder(Control c) const { return st(c).placeholder; }

void HeadlessWindow::setPlaceholder(Control c, const QString &text)
{
    const ControlKind kind = designOf(c).kind;
    if (kind == ControlKind::Edit || kind == ControlKind::PasswordEdit)
        st(c).placeholder = text;
}

bool HeadlessWindow::isEnabled(Control c) const { return st(c).enabled; }
void HeadlessWindow::setEnabled(Control c, bool enabled) { st(c).enabled = enabled; }
bool HeadlessWindow::isVisible(Control c) const { return st(c).visible; }
void HeadlessWindow::setVisible(Control c, bool visible) { st(c).visible = visible; }
QStringList HeadlessWindow::items(Control c) const { return st(c).items; }

void HeadlessWindow::setItemText(Control c, int index, const QString &text)
{
    State &s = st(c);
    if (index >= 0 && index < s.items.size())
        s.items[index] = text;
}

int HeadlessWindow::chosenItem(Control c) const { return st(c).chosen; }

void HeadlessWindow::setChosenItem(Control c, int index)
{
    State &s = st(c);
    if (index < 0 || index >= s.items.size())
        index = -1;
    if (index == s.chosen)
        return;
    s.chosen = index;
    if (designOf(c).kind == ControlKind::RadioGroup && m_sink)
        m_sink->controlEvent(c, UserEvent::ItemChosen);
}

bool HeadlessWindow::isChecked(Control c) const { return st(c).checked; }
void HeadlessWindow::setChecked(Control c, bool checked) { st(c).checked = checked; }

void HeadlessWindow::memoClear(Control c) { st(c).memo.clear(); }
void HeadlessWindow::memoAppendLine(Control c, const QString &line) { st(c).memo.append(line); }
int HeadlessWindow::memoLineCount(Control c) const { return static_cast<int>(st(c).memo.size()); }

QString HeadlessWindow::memoLine(Control c, int index) const
{
    const QStringList &m = st(c).memo;
    return index >= 0 && index < m.size() ? m[index] : QString();
}

QString HeadlessWindow::memoText(Control c) const { return st(c).memo.join(QStringLiteral("\r\n")); }
QStringList HeadlessWindow::memoLines(Control c) const { return st(c).memo; }

QString HeadlessWindow::cell(int col, int row) const
{
    if (col < 0 || col >= m_cols || row < 0 || row >= m_rows)
        return {};
    return m_cells[static_cast<size_t>(row) * m_cols + col];
}

void HeadlessWindow::setCell(int col, int row, const QString &text)
{
    if (col < 0 || col >= m_cols || row < 0 || row >= m_rows)
        return;
    m_cells[static_cast<size_t>(row) * m_cols + col] = text;
}

void HeadlessWindow::setRowCount(int rows)
{
    if (rows < 1)
        rows = 1;
    m_rows = rows;
    m_cells.resize(static_cast<size_t>(rows) * m_cols);
    if (m_topRow >= rows)
        m_topRow = rows > 1 ? rows - 1 : 1;
}

void HeadlessWindow::setColCount(int cols)
{
    cols = std::max(cols, DesignGridCols);
    if (cols == m_cols)
        return;
    std::vector<QString> cells(static_cast<size_t>(m_rows) * cols);
    for (int row = 0; row < m_rows; ++row) {
        for (int col = 0; col < std::min(cols, m_cols); ++col)
            cells[static_cast<size_t>(row) * cols + col] = std::move(m_cells[static_cast<size_t>(row) * m_cols + col]);
    }
    m_cells = std::move(cells);
    m_cols = cols;
    m_colWidths.resize(size_t(cols), HeadlessFieldColWidth);
    m_fontStyles.resize(size_t(cols), 0);
    m_justStyles.resize(size_t(cols), 0);
}

int HeadlessWindow::colWidth(int col) const
{
    return col >= 0 && col < m_cols ? m_colWidths[col] : 0;
}

int HeadlessWindow::rowHeight(int row) const
{
    return row >= 0 && row < m_rows ? HeadlessGridRowHeight : 0;
}

void HeadlessWindow::setSelectedRow(int row)
{
    if (row == m_selectedRow)
        return;
    m_selectedRow = row;
    repaint(Control::Adressen);
}

void HeadlessWindow::setTopRow(int row)
{
    if (row >= 1 && row < m_rows)
        m_topRow = row;
}

void HeadlessWindow::setFontStyle(int col, int style)
{
    if (col >= 0 && col < m_cols)
        m_fontStyles[col] = style;
}

void HeadlessWindow::setJustStyle(int col, int style)
{
    if (col >= 0 && col < m_cols)
        m_justStyles[col] = style;
}

int HeadlessWindow::gridFontStyle(int col) const { return col >= 0 && col < m_cols ? m_fontStyles[col] : 0; }
int HeadlessWindow::gridJustStyle(int col) const { return col >= 0 && col < m_cols ? m_justStyles[col] : 0; }

void HeadlessWindow::setProgressRange(Control c, int minimum, int maximum)
{
    checkProgressRange(minimum, maximum);
    State &s = st(c);
    s.pmin = minimum;
    s.pmax = maximum;
    s.ppos = qBound(minimum, s.ppos, maximum);
}

void HeadlessWindow::setProgressStep(Control c, int step) { st(c).pstep = step; }

void HeadlessWindow::setProgressPosition(Control c, int position)
{
    State &s = st(c);
    s.ppos = qBound(s.pmin, position, s.pmax);
}

int HeadlessWindow::progressMinimum(Control c) const { return st(c).pmin; }
int HeadlessWindow::progressMaximum(Control c) const { return st(c).pmax; }
int HeadlessWindow::progressStep(Control c) const { return st(c).pstep; }
int HeadlessWindow::progressPosition(Control c) const { return st(c).ppos; }

void HeadlessWindow::repaint(Control c) { ++m_repaints[static_cast<int>(c)]; }

std::optional<QString> HeadlessWindow::runOpenDialog(Dialog d)
{
    ++m_dialogRuns;
    auto &queue = m_dialogAnswers[d];
    if (queue.empty())
        return std::nullopt;
    auto answer = queue.front();
    queue.pop_front();
    return answer;
}

void HeadlessWindow::queueDialogAnswer(Dialog d, std::optional<QString> answer)
{
    m_dialogAnswers[d].push_back(std::move(answer));
}

std::optional<int> HeadlessWindow::runContextMenu(Control, const QStringList &items, int, int)
{
    m_menus.push_back(items);
    if (m_menuAnswers.empty())
        return std::nullopt;
    const std::optional<int> answer = m_menuAnswers.front();
    m_menuAnswers.pop_front();
    return answer;
}

void HeadlessWindow::messageBox(const QString &text) { m_messages.append(text); }
void HeadlessWindow::errorBox(const QString &text) { m_errors.append(text); }

Answer HeadlessWindow::askYesNoCancel(const QString &text, const QString &yes, const QString &no, const QString &cancel)
{
    m_questions.append({text, yes, no, cancel});
    if (m_answers.empty())
        return Answer::Cancel;
    const Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void HeadlessWindow::showWindow(Control window)
{
    setVisible(window, true);
}

bool HeadlessWindow::click(Control c)
{
    if (!isEnabled(c) || !isVisible(c) || !m_sink)
        return false;
    m_sink->controlEvent(c, UserEvent::Click);
    return true;
}

bool HeadlessWindow::doubleClick(Control c)
{
    if (!isEnabled(c) || !isVisible(c) || !m_sink)
        return false;
    // A double click is preceded by a click, as with a real mouse.
    m_sink->controlEvent(c, UserEvent::Click);
    m_sink->controlEvent(c, UserEvent::DoubleClick);
    return true;
}

void HeadlessWindow::closeWindow(Control window)
{
    if (window == Control::MainForm && m_sink)
        m_sink->controlEvent(window, UserEvent::Close);
    setVisible(window, false);
}

bool HeadlessWindow::choose(Control c, int index)
{
    if (!isEnabled(c) || !isVisible(c))
        return false;
    const int before = chosenItem(c);
    setChosenItem(c, index);
    // A drop-down list reports the user's choice (radio groups report every change themselves).
    if (designOf(c).kind == ControlKind::ComboBox && m_sink && chosenItem(c) != before)
        m_sink->controlEvent(c, UserEvent::ItemChosen);
    return true;
}

void HeadlessWindow::type(Control c, const QString &text)
{
    if (designOf(c).kind == ControlKind::Memo) {
        // Typed text goes to the end of the memo; its line ends start new paragraphs.
        State &s = st(c);
        const QStringList parts = text.split(QLatin1Char('\n'));
        if (s.memo.isEmpty())
            s.memo.append(QString());
        s.memo.last() += parts.first();
        for (qsizetype i = 1; i < parts.size(); ++i)
            s.memo.append(parts[i]);
    } else {
        setText(c, text);
    }
    if (m_sink)
        m_sink->controlEvent(c, UserEvent::Edited);
}

void HeadlessWindow::gridMouseUp(MouseButton button, int x, int y, Qt::KeyboardModifiers mods)
{
    if (m_sink)
        m_sink->gridMouseUp(button, mods, x, y);
}

RowState HeadlessWindow::rowState(int row) const
{
    return row >= 0 && size_t(row) < m_rowStates.size() ? m_rowStates[size_t(row)].first : RowState::None;
}

QString HeadlessWindow::rowToolTip(int row) const
{
    return row >= 0 && size_t(row) < m_rowStates.size() ? m_rowStates[size_t(row)].second : QString();
}

void HeadlessWindow::setRowState(int row, RowState state, const QString &toolTip)
{
    if (row < 0 || (size_t(row) >= m_rowStates.size() && state == RowState::None && toolTip.isEmpty()))
        return;
    if (size_t(row) >= m_rowStates.size())
        m_rowStates.resize(size_t(row) + 1, {RowState::None, QString()});
    m_rowStates[size_t(row)] = {state, toolTip};
}
