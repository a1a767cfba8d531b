#pragma once

#include "platform/system/EventPump.h"
#include "window/Language.h"
#include "window/MainFormDesign.h"
#include "window/WindowOps.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class FlagPicture;
class MemoWidget;
class QFileDialog;
class QFrame;
class QRegion;
class QLabel;
class QStyle;
class QTranslator;
class QWidget;
class RadioGroup;
class TStringGridPlus;

// The real windows: `MainForm`, `Sending`, `FehlForm` and `Vorschau`, built from the design table, one
// widget per control. Reports the user's actions to the event sink.
//
// Closing the main window reports Close to the event sink and ends the program: at once when
// no handler runs, otherwise when the outermost running handler returns. Every dialog, box and
// menu open then is closed as if cancelled, and later ones answer Cancel at once, so a
// handler waiting in one returns (a send run, which the main form stops on Close, breaks off
// the mail under way).
//
// Boxes and dialogs belong to the window in front (frontWindow), so the window manager puts
// them above it; no window of the program is kept on top of the others.
class QtWindow : public QObject, public WindowOps
{
    Q_OBJECT
public:
    QtWindow();
    ~QtWindow() override;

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
    int rowCount() const override;
    void setRowCount(int rows) override;
    int colCount() const override;
    void setColCount(int cols) override;
    int colWidth(int col) const override;
    int rowHeight(int row) const override;
    int selectedRow() const override;
    void setSelectedRow(int row) override;
    int topRow() const override;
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
    std::optional<QString> runSaveDialog(Dialog d) override;
    void messageBox(const QString &text) override;
    void errorBox(const QString &text) override;
    Answer askYesNoCancel(const QString &text, const QString &yes, const QString &no, const QString &cancel) override;
    void showWindow(Control window) override;
    std::optional<int> runContextMenu(Control c, const QStringList &items, int x, int y) override;
    EventPump &pump() override { return m_pump; }

    // Shows the main window centred on the screen, at its design size or, on a screen whose
    // free area is smaller, as large as that area holds with the whole frame on the screen.
    void showMainWindow();

    // The folder a file dialog opens in (the user's documents folder until one is set), and
    // who is told the folder of each file chosen, to keep it for the next start.
    void setDialogFolder(Dialog d, const QString &folder);
    void onDialogFolderChosen(std::function<void(Dialog, const QString &)> chosen) { m_folderChosen = std::move(chosen); }
    // The interface language, which the file dialogs' titles and filters and the errors that
    // escape a handler speak (German until it is set).
    void setInterfaceLanguage(std::function<Language()> language) { m_language = std::move(language); }
    [[nodiscard]] Language interfaceLanguage() const;
    [[nodiscard]] QString dialogFolder(Dialog d) const;

    // The widget of a control, for start-up and tests.
    [[nodiscard]] QWidget *widget(Control c) const { return m_widgets[static_cast<int>(c)]; }
    [[nodiscard]] TStringGridPlus &grid() const { return *m_grid; }
    // True while an event handler runs (also nested in another one's pumping).
    [[nodiscard]] bool handlerRunning() const { return m_handlerDepth > 0; }
    // Runs `handler` as an event handler (the program waits for it before it ends; errors go
    // to the error box); for what the program starts itself, such as the question at start.
    void runAsHandler(const std::function<void()> &handler);
    // The window a box or dialog opened now belongs to: the open modal dialog, else the
    // active window, else a shown small window (the sending window first), else the main window.
    [[nodiscard]] QWidget *frontWindow() const;
    // The window a dialog opened now belongs to (frontWindow), with Qt's own texts in the
    // interface language; for the program's own dialogs too.
    [[nodiscard]] QWidget *dialogParent();
    // Qt's own texts (file dialogs, standard buttons) in `language`; German from Debian's Qt
    // translations where they are installed, otherwise Qt's English.
    void useQtTranslation(Language language);

    // The dialog's title and its filter as the window's design writes it ("Name|*.ext").
    struct DialogDesign
    {
        QString title;
        QString filter;
    };
    [[nodiscard]] static DialogDesign dialogDesign(Dialog d, Language language);
    // "Name|*.ext|Other|*.x" as Qt name filters: "Name (*.ext)", "Other (*.x)".
    [[nodiscard]] static QStringList nameFilters(const QString &designFilter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    // A window of the design (the main window or one of the two small ones), or a control.
    QWidget *buildWindow(const ControlDesign &d);
    void setUpMainWindow(QWidget *w, const ControlDesign &d);
    QWidget *buildControl(const ControlDesign &d);
    // An open or save dialog (QFileDialog::AcceptMode), made at its first run and kept.
    std::optional<QString> runFileDialog(Dialog d, int acceptMode);
    // Puts lines appended to the memos into their documents before a window is drawn: those
    // of the shown memos in `window`, or of all memos when it is null.
    void flushMemos(const QWidget *window = nullptr) const;
    // The widget of a design row (a window's own is made by build()), by its kind.
    QWidget *createControl(const ControlDesign &d, QWidget *parent);
    QWidget *createEdit(const ControlDesign &d, QWidget *parent);
    QWidget *createProgressBar(const ControlDesign &d, QWidget *parent);
    QWidget *createGrid(QWidget *parent);
    void addUnnamedPanels(Control panel);
    // The widget a control of the design sits on: the main window's controls sit on its
    // scrollable content.
    [[nodiscard]] QWidget *container(Control parent) const;
    // Gives the bottom area, the memo and the grid the room the window has beyond its design size.
    void layoutContent();
    // Tab goes through the controls as they are seen: the left column, the middle column and
    // the settings block from top to bottom, then the mail text and the recipient list.
    void setTabOrderByPosition();
    static void fitLabel(QLabel *label);
    void wireEvents(const ControlDesign &d, QWidget *w);
    void raise(Control c, UserEvent event);
    void raiseGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    template<typename Fn> void runHandler(Fn &&handler);
    void quitWhenIdle();
    static void closeOpenDialogs();
    // Moves the error window or the preview to its design place in the main window's
    // coordinates, kept on the main window's screen.
    void placeOverMainWindow(Control window);
    // Waits until the main window has drawn the area under a dialog that just closed (`closed`,
    // the screen area of its frame and its popups) again.
    void redrawUnder(const QRegion &closed);

    [[nodiscard]] MemoWidget *memo(Control c) const;
    [[nodiscard]] RadioGroup *radioGroup(Control c) const;

    // Outlives the windows, which use it.
    std::unique_ptr<QStyle> m_passwordStyle;
    std::array<QWidget *, ControlCount> m_widgets{};
    std::unique_ptr<QWidget> m_mainForm;
    QWidget *m_content = nullptr; // the main window's controls, scrolled when the window is smaller
    std::array<QFrame *, 3> m_unnamedPanels{};
    std::map<Dialog, QString> m_dialogFolders;
    std::function<void(Dialog, const QString &)> m_folderChosen;
    std::function<Language()> m_language;
    std::unique_ptr<QWidget> m_sending;
    std::unique_ptr<QWidget> m_fehlForm;
    std::unique_ptr<QWidget> m_vorschau;
    TStringGridPlus *m_grid = nullptr;
    std::vector<RowState> m_rowStates; // by row, as the grid's colours show them
    std::map<Dialog, std::unique_ptr<QFileDialog>> m_dialogs;
    std::map<Control, int> m_progressSteps;

    WindowEvents *m_sink = nullptr;
    SystemEventPump m_pump;
    int m_handlerDepth = 0;
    bool m_quitRequested = false;
    QTimer m_closer; // while the program ends: closes the dialogs that handlers open
    std::unique_ptr<QTranslator> m_qtTranslation;
    bool m_qtTranslationInstalled = false;
};
