// The window operations mapped onto the widgets: texts, states, choices, memos, the grid,
// progress bars and repainting.
#include "app/gui/QtWindow.h"

#include "app/gui/MemoWidget.h"
#include "app/gui/RadioGroup.h"
#include "grid/TStringGridPlus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {
using K = ControlKind;
} // namespace

// --- Texts, states, choices ---

QString QtWindow::text(Control c) const
{
    QWidget *w = widget(c);
    switch (designOf(c).kind) {
    case K::Window: return w->windowTitle();
    case K::Button: return static_cast<QPushButton *>(w)->text();
    case K::Label: return static_cast<QLabel *>(w)->text();
    case K::Edit:
    case K::PasswordEdit: return static_cast<QLineEdit *>(w)->text();
    case K::CheckBox: return static_cast<QCheckBox *>(w)->text();
    case K::RadioGroup: return static_cast<RadioGroup *>(w)->title();
    default: return {};
    }
}

void QtWindow::setText(Control c, const QString &text)
{
    QWidget *w = widget(c);
    switch (designOf(c).kind) {
    case K::Window: w->setWindowTitle(text); break;
    case K::Button: static_cast<QPushButton *>(w)->setText(text); break;
    case K::Label:
        static_cast<QLabel *>(w)->setText(text);
        fitLabel(static_cast<QLabel *>(w));
        break;
    case K::Edit:
    case K::PasswordEdit: static_cast<QLineEdit *>(w)->setText(text); break;
    case K::CheckBox: static_cast<QCheckBox *>(w)->setText(text); break;
    case K::RadioGroup: static_cast<RadioGroup *>(w)->setTitle(text); break;
    default: break;
    }
}

QString QtWindow::placeholder(Control c) const
{
    const ControlKind kind = designOf(c).kind;
    return kind == K::Edit || kind == K::PasswordEdit ? static_cast<QLineEdit *>(widget(c))->placeholderText() : QString();
}

void QtWindow::setPlaceholder(Control c, const QString &text)
{
    const ControlKind kind = designOf(c).kind;
    if (kind == K::Edit || kind == K::PasswordEdit)
        static_cast<QLineEdit *>(widget(c))->setPlaceholderText(text);
}

bool QtWindow::isEnabled(Control c) const
{
    const QWidget *w = widget(c);
    // A control's own flag, not whether its window happens to be enabled.
    return w->isWindow() ? w->isEnabled() : w->isEnabledTo(w->parentWidget());
}

void QtWindow::setEnabled(Control c, bool enabled) { widget(c)->setEnabled(enabled); }

bool QtWindow::isVisible(Control c) const
{
    const QWidget *w = widget(c);
    return w->isWindow() ? w->isVisible() : w->isVisibleTo(w->window());
}

void QtWindow::setVisible(Control c, bool visible) { widget(c)->setVisible(visible); }

QStringList QtWindow::items(Control c) const
{
    if (RadioGroup *group = radioGroup(c))
        return group->items();
    if (designOf(c).kind == K::ComboBox) {
        auto *combo = static_cast<QComboBox *>(widget(c));
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    }
    return {};
}

void QtWindow::setItemText(Control c, int index, const QString &text)
{
    if (RadioGroup *group = radioGroup(c))
        group->setItemText(index, text);
    else if (designOf(c).kind == K::ComboBox && index >= 0 && index < static_cast<QComboBox *>(widget(c))->count())
        static_cast<QComboBox *>(widget(c))->setItemText(index, text);
}

int QtWindow::chosenItem(Control c) const
{
    if (RadioGroup *group = radioGroup(c))
        return group->chosen();
    if (designOf(c).kind == K::ComboBox)
        return static_cast<QComboBox *>(widget(c))->currentIndex();
    return -1;
}

void QtWindow::setChosenItem(Control c, int index)
{
    if (RadioGroup *group = radioGroup(c)) {
        if (index < 0 || index >= group->items().size())
            index = -1;
        if (index == group->chosen())
            return;
        group->setChosen(index);
        // A different choice by the program counts as the user's.
        raise(c, UserEvent::ItemChosen);
    } else if (designOf(c).kind == K::ComboBox) {
        auto *combo = static_cast<QComboBox *>(widget(c));
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
}

bool QtWindow::isChecked(Control c) const
{
    return designOf(c).kind == K::CheckBox && static_cast<QCheckBox *>(widget(c))->isChecked();
}

void QtWindow::setChecked(Control c, bool checked)
{
    if (designOf(c).kind == K::CheckBox)
        static_cast<QCheckBox *>(widget(c))->setChecked(checked);
}

// --- Memos ---

void QtWindow::memoClear(Control c)
{
    if (MemoWidget *m = memo(c))
        m->clearLines();
}

void QtWindow::memoAppendLine(Control c, const QString &line)
{
    if (MemoWidget *m = memo(c))
        m->appendLine(line);
}

int QtWindow::memoLineCount(Control c) const
{
    const MemoWidget *m = memo(c);
    return m ? m->displayLineCount() : 0;
}

QString QtWindow::memoLine(Control c, int index) const
{
    const MemoWidget *m = memo(c);
    return m ? m->displayLine(index) : QString();
}

QString QtWindow::memoText(Control c) const
{
    const MemoWidget *m = memo(c);
    return m ? m->wholeText() : QString();
}

// --- The recipient grid ---

QString QtWindow::cell(int col, int row) const { return m_grid->cell(col, row); }
void QtWindow::setCell(int col, int row, const QString &text) { m_grid->setCell(col, row, text); }
int QtWindow::rowCount() const { return m_grid->rowCount(); }
void QtWindow::setRowCount(int rows) { m_grid->setRowCount(rows); }
int QtWindow::colCount() const { return m_grid->colCount(); }
void QtWindow::setColCount(int cols)
{
    cols = std::max(cols, DesignGridCols);
    const int before = m_grid->colCount();
    if (cols == before)
        return;
    m_grid->setColCount(cols);
    // A further field's column is as wide as the display name's; the grid then scrolls sideways.
    for (int c = before; c < cols; ++c)
        m_grid->setColWidth(c, DesignGridColWidths[DesignGridCols - 1]);
    m_grid->setScrollBars(cols > DesignGridCols ? StringGrid::ScrollBars::Both : StringGrid::ScrollBars::Vertical);
}
RowState QtWindow::rowState(int row) const
{
    return row >= 0 && size_t(row) < m_rowStates.size() ? m_rowStates[size_t(row)] : RowState::None;
}

QString QtWindow::rowToolTip(int row) const { return m_grid->RowToolTip(row); }

void QtWindow::setRowState(int row, RowState state, const QString &toolTip)
{
    if (row < 0 || (size_t(row) >= m_rowStates.size() && state == RowState::None && toolTip.isEmpty()))
        return;
    if (size_t(row) >= m_rowStates.size())
        m_rowStates.resize(size_t(row) + 1, RowState::None);
    m_rowStates[size_t(row)] = state;
    // Light tints that keep the columns' text colours readable: green sent, red failed, amber
    // maybe sent, blue-grey left out, pale yellow not reached.
    QColor tint;
    switch (state) {
    case RowState::None: break;
    case RowState::Sent: tint = QColor(0xC8, 0xEE, 0xC0); break;
    case RowState::Failed: tint = QColor(0xF6, 0xC0, 0xC0); break;
    case RowState::Unsure: tint = QColor(0xFF, 0xDE, 0xA0); break;
    case RowState::Skipped:
    case RowState::Suppressed: tint = QColor(0xD4, 0xDA, 0xE8); break;
    case RowState::Left: tint = QColor(0xFF, 0xF6, 0xC4); break;
    case RowState::Bounced: tint = QColor(0xE8, 0xC4, 0xE8); break;
    }
    m_grid->SetRowMark(row, tint, toolTip);
}

int QtWindow::colWidth(int col) const { return m_grid->colWidth(col); }
int QtWindow::rowHeight(int row) const { return m_grid->rowHeight(row); }
int QtWindow::selectedRow() const { return m_grid->SelectedRow(); }
void QtWindow::setSelectedRow(int row) { m_grid->SetSelectedRow(row); }
int QtWindow::topRow() const { return m_grid->topRow(); }
void QtWindow::setTopRow(int row) { m_grid->setTopRow(row); }

void QtWindow::setFontStyle(int col, int style)
{
    if (col >= 0 && col < std::min(m_grid->colCount(), GridMaxCols)) {
        m_grid->FontStyles[col] = static_cast<std::uint8_t>(style);
        m_grid->viewport()->update();
    }
}

void QtWindow::setJustStyle(int col, int style)
{
    if (col >= 0 && col < std::min(m_grid->colCount(), GridMaxCols)) {
        m_grid->JustStyles[col] = static_cast<std::uint8_t>(style);
        m_grid->viewport()->update();
    }
}

// --- Progress bars ---

namespace {
QProgressBar *progressBar(QWidget *w)
{
    return qobject_cast<QProgressBar *>(w);
}
} // namespace

void QtWindow::setProgressRange(Control c, int minimum, int maximum)
{
    checkProgressRange(minimum, maximum);
    if (QProgressBar *bar = progressBar(widget(c))) {
        const int position = bar->value();
        bar->setRange(minimum, maximum);
        // QProgressBar resets a value outside the new range; the position is kept within it.
        bar->setValue(qBound(minimum, position, maximum));
    }
}

void QtWindow::setProgressStep(Control c, int step)
{
    if (progressBar(widget(c)))
        m_progressSteps[c] = step;
}

void QtWindow::setProgressPosition(Control c, int position)
{
    // QProgressBar draws a new position at once when it shows (its chunk grows by a pixel or
    // more), and only then.
    if (QProgressBar *bar = progressBar(widget(c)))
        bar->setValue(qBound(bar->minimum(), position, bar->maximum()));
}

int QtWindow::progressMinimum(Control c) const
{
    const QProgressBar *bar = progressBar(widget(c));
    return bar ? bar->minimum() : 0;
}

int QtWindow::progressMaximum(Control c) const
{
    const QProgressBar *bar = progressBar(widget(c));
    return bar ? bar->maximum() : 0;
}

int QtWindow::progressStep(Control c) const
{
    const auto it = m_progressSteps.find(c);
    return it != m_progressSteps.end() ? it->second : 0;
}

int QtWindow::progressPosition(Control c) const
{
    const QProgressBar *bar = progressBar(widget(c));
    return bar ? bar->value() : 0;
}

// --- Painting ---

void QtWindow::repaint(Control c)
{
    QWidget *w = widget(c);
    flushMemos(w->window());
    // Any repaint draws all that is pending in the window, the grid's scroll bar included.
    m_grid->fitScrollBarsWhenItShows();
    const ControlKind kind = designOf(c).kind;
    if (kind != K::Window && kind != K::ProgressBar) {
        w->repaint();
        return;
    }
    // A window draws what has changed in it, now: the same picture as a full repaint, but
    // the import, which repaints the window every few lines, would spend seconds redrawing
    // unchanged controls. A progress bar has drawn a position that shows already (see
    // setProgressPosition); a new range is drawn here.
    QCoreApplication::sendPostedEvents(w->window(), QEvent::UpdateRequest);
}
