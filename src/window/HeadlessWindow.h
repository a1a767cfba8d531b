#pragma once

#include "platform/system/VirtualEventPump.h"
#include "window/WindowOps.h"

#include <QHash>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// The windows kept in memory: every control has the state of the window's design at start,
// dialogs answer from a script, message and error boxes are recorded, repaints counted.
// Tests and the command-line twin drive all logic through it.
class HeadlessWindow : public WindowOps
{
public:
    HeadlessWindow();

    // WindowOps
    void setEventSink(WindowEvents *sink) override { m_sink = sink; }
    QString text(Control c) const override;
    void setText(Control c, const QString &text) override;
    QString placeholder(Control c) const override;
    void setPlaceholder(Control c, const QString &text) override;
    bool isEnabled(Control c) const override;
    void setEnabled(Control c, bool enabled) override;
    bool isVisible(Control c) const override;
    void setVisible(Control c, bool visible) override;
    QStringList items(Control c) const override;
    void setItemText(Control c, int index, const QString &text) override;
    int chosenItem(Control c) const override;
    void setChosenItem(Control c, int index) override;
    bool isChecked(Control c) const override;
    void setChecked(Control c, bool checked) override;
    void memoClear(Control c) override;
    void memoAppendLine(Control c, const QString &line) override;
    int memoLineCount(Control c) const override;
    QString memoLine(Control c, int index) const override;
    QString memoText(Control c) const override;
    QString cell(int col, int row) const override;
    void setCell(int col, int row, const QString &text) override;
    int rowCount() const override { return m_rows; }
    void setRowCount(int rows) override;
    int colCount() const override { return m_cols; }
    void setColCount(int cols) override;
    int colWidth(int col) const override;
    int rowHeight(int row) const override;
    int selectedRow() const override { return m_selectedRow; }
    void setSelectedRow(int row) override;
    int topRow() const override { return m_topRow; }
    void setTopRow(int row) override;
    void setFontStyle(int col, int style) override;
    void setJustStyle(int col, int style) override;
    RowState rowState(int row) const override;
    QString rowToolTip(int row) const override;
    void setRowState(int row, RowState state, const QString &toolTip) override;
    void setProgressRange(Control c, int minimum, int maximum) override;
    void setProgressStep(Control c, int step) override;
    void setProgressPosition(Control c, int position) override;
    int progressMinimum(Control c) const override;
    int progressMaximum(Control c) const override;
    int progressStep(Control c) const override;
    int progressPosition(Control c) const override;
    void repaint(Control c) override;
    std::optional<QString> runOpenDialog(Dialog d) override;
    std::optional<QString> runSaveDialog(Dialog d) override { return runOpenDialog(d); }
    void messageBox(const QString &text) override;
    void errorBox(const QString &text) override;
    Answer askYesNoCancel(const QString &text, const QString &yes, const QString &no, const QString &cancel) override;
    void showWindow(Control window) override;
    std::optional<int> runContextMenu(Control c, const QStringList &items, int x, int y) override;
    EventPump &pump() override { return *m_activePump; }

    // --- The user's side, for tests ---
    // A click on an enabled, visible control: raises its Click event; false when refused.
    bool click(Control c);
    bool doubleClick(Control c);
    // The user picks an item of a radio group or drop-down list (raises ItemChosen for radio
    // groups when the choice changes).
    bool choose(Control c, int index);
    // The user types into an edit (replacing its text) or appends typed text to a memo;
    // raises Edited.
    void type(Control c, const QString &text);
    void gridMouseUp(MouseButton button, int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // Answers the next run of a dialog (open or save): a path, or nullopt for Cancel.
    // Unscripted runs cancel.
    void queueDialogAnswer(Dialog d, std::optional<QString> answer);
    // Answers the next question box; unscripted questions are answered Cancel.
    void queueAnswer(Answer answer) { m_answers.push_back(answer); }
    // Answers the next context menu: the index of the item chosen, or nullopt for none.
    // Unscripted menus close without a choice.
    void queueContextMenuAnswer(std::optional<int> answer) { m_menuAnswers.push_back(answer); }
    // The user closes a window: the main window reports Close, then hides; a secondary
    // window only hides.
    void closeWindow(Control window);

    // --- What happened ---
    [[nodiscard]] const QStringList &messages() const { return m_messages; }
    [[nodiscard]] const QStringList &errors() const { return m_errors; }
    // Every question asked: its text, then its three button labels, one entry per question.
    [[nodiscard]] const QList<QStringList> &questions() const { return m_questions; }
    [[nodiscard]] int repaintCount(Control c) const { return m_repaints[static_cast<int>(c)]; }
    [[nodiscard]] int dialogRuns(Control /*unused*/ = Control::MainForm) const { return m_dialogRuns; }
    // The items of every context menu shown, in order.
    [[nodiscard]] const std::vector<QStringList> &contextMenus() const { return m_menus; }
    [[nodiscard]] int gridFontStyle(int col) const;
    [[nodiscard]] int gridJustStyle(int col) const;
    [[nodiscard]] QStringList memoLines(Control c) const;
    [[nodiscard]] VirtualEventPump &virtualPump() { return m_pump; }

    // Makes every wait go through `pump` instead of the virtual clock (a real run from the
    // command line needs real seconds). The pump must outlive the window or be replaced.
    void usePump(EventPump &pump) { m_activePump = &pump; }
    void useVirtualPump() { m_activePump = &m_pump; }

private:
    struct State
    {
        QString text;
        QString placeholder;
        bool enabled = true;
        bool visible = true;
        QStringList items;
        int chosen = -1;
        bool checked = false;
        QStringList memo;
        int pmin = 0, pmax = 100, pstep = 10, ppos = 0;
    };
    State &st(Control c) { return m_state[static_cast<int>(c)]; }
    const State &st(Control c) const { return m_state[static_cast<int>(c)]; }

    std::vector<State> m_state;
    WindowEvents *m_sink = nullptr;
    VirtualEventPump m_pump;
    EventPump *m_activePump = &m_pump;

    int m_cols;
    int m_rows;
    std::vector<QString> m_cells; // row-major, m_cols per row
    std::vector<int> m_colWidths;
    std::vector<int> m_fontStyles;
    std::vector<int> m_justStyles;
    // The row states set, by row (rows never set are None).
    std::vector<std::pair<RowState, QString>> m_rowStates;
    int m_selectedRow = -1;
    int m_topRow = 1;

    std::map<Dialog, std::deque<std::optional<QString>>> m_dialogAnswers;
    int m_dialogRuns = 0;
    std::deque<std::optional<int>> m_menuAnswers;
    std::vector<QStringList> m_menus;
    QStringList m_messages;
    QStringList m_errors;
    std::deque<Answer> m_answers;
    QList<QStringList> m_questions;
    std::vector<int> m_repaints;
};

// Row height of the headless grid, in pixels.
inline constexpr int HeadlessGridRowHeight = 18;
// The width of a column of a further field.
inline constexpr int HeadlessFieldColWidth = 100;
