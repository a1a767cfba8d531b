#pragma once

#include "window/RowState.h"

#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>
#include <optional>

class EventPump;

// Refuses a progress-bar range whose maximum lies below its minimum, as a progress bar does:
// throws PostelloError of type ErrorKind::Range. Both window implementations call it.
void checkProgressRange(int minimum, int maximum);

// Every control of the four windows that the program's logic touches, by its design name.
// The error window's memo is `FehlForm_Memo1`, to tell it from the main window's `Memo1`.
enum class Control {
    // Windows
    MainForm, Sending, FehlForm,
    // Main window, top area
    Panel2, ImportBut, SendBut, StopBut, AttachLab, SelectBut, AnredeWahl, SubjectLab, edtSubject,
    SendPrioLab, FirstLab, VonEd, LastLab, BisED, Label1, Pause, chkTitel, Bevel3, Gauge,
    ActReceiverLab, Bevel2, ImageDeut, ImageBrit, NameLab, AddressLab, SSLTYP, LabAnt, ReplyName,
    LabSMT, LabPor, LabLog, LabUse, LabPas,
    // Main window, drawn over the top area
    FName, cboPriority, chkReturnReceipt, edtTo, ConfigBut, SConfigBut, SenderName, SenderAdr,
    SMTPServer, SMTPPort, cboAuthType, edtAccount, edtPassword,
    // In place of edtPassword while OAuth 2.0 is the login type: the state of the sign-in
    SignInState,
    // Beside the port: how the own SMTP client secures the connection
    cboSecurity,
    // Main window: the mailing saved to and opened from a file
    MailingSaveBut, MailingOpenBut,
    // Main window, bottom area
    Panel1, Panel3, Panel4, SendTextLab, Memo1, RecListLab, Adressen,
    // Sending window
    Sendlab, ProgressBar1, Status,
    // Error window
    FehlForm_Memo1,
    // Preview window: one recipient's mail as it would go out
    Vorschau, VorschauVonLab, VorschauVon, VorschauAnLab, VorschauAn, VorschauBetreffLab, VorschauBetreff,
    VorschauAnhangLab, VorschauAnhang, VorschauText, VorschauZurueck, VorschauWeiter,
    // Main window, near the send controls: a run goes on past refused recipients
    chkKeepGoing,
    // Main window, beside the mail text's label: the mailing's attachments and copies, the editor
    AnhaengeBut, FormatBut,
    // Main window, beside the list's label: the bounces fetched from the sender's mailbox
    BounceBut,
    // Beside the login type: the mailbox over IMAP (bounces, copies in "Sent")
    MailboxBut,
};
inline constexpr int ControlCount = static_cast<int>(Control::MailboxBut) + 1;

// The design name of a control ("ImportBut", "FehlForm.Memo1", ...), for messages and tests.
[[nodiscard]] QString controlName(Control c);

// The file dialogs: the address file, the attachment, the mail-text file, and a mailing file
// to open or to save.
enum class Dialog { OpenDialog1, OpenDialog2, OpenDialog3, MailingOpen, MailingSave };

// User events that the windows report; the main form maps them to its handlers. Close: the
// user closes the main window (reported before the program ends). Edited: the user changed
// the text of an edit or a memo (not reported for texts the program sets).
enum class UserEvent { Click, DoubleClick, ItemChosen, Close, Edited };

enum class MouseButton { Left, Right, Middle };

// The answers of a question box: its first, second and third button.
enum class Answer { Yes, No, Cancel };

// Receives the windows' events. The main form implements it with the event table; both
// window implementations call it, for the user's actions and for a radio group whose
// chosen item the program changes.
class WindowEvents
{
public:
    virtual ~WindowEvents() = default;
    virtual void controlEvent(Control control, UserEvent event) = 0;
    // Mouse button released over the recipient grid, in client pixels.
    virtual void gridMouseUp(MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) = 0;
};

// The operations through which all logic reaches the windows. Two implementations: the Qt
// windows (thin, one widget per control) and HeadlessWindow (state in memory, scripted
// dialogs). Operations on a control of the wrong kind are ignored (writes) or give an
// empty/zero answer (reads).
class WindowOps
{
public:
    virtual ~WindowOps() = default;

    virtual void setEventSink(WindowEvents *sink) = 0;

    // Text of an edit, label, button, check box, radio-group caption or window caption.
    [[nodiscard]] virtual QString text(Control c) const = 0;
    virtual void setText(Control c, const QString &text) = 0;

    // The grey hint an empty edit shows in place of a text: never its text, gone while
    // anything is typed.
    [[nodiscard]] virtual QString placeholder(Control c) const = 0;
    virtual void setPlaceholder(Control c, const QString &text) = 0;

    [[nodiscard]] virtual bool isEnabled(Control c) const = 0;
    virtual void setEnabled(Control c, bool enabled) = 0;
    [[nodiscard]] virtual bool isVisible(Control c) const = 0;
    virtual void setVisible(Control c, bool visible) = 0;

    // Radio groups and drop-down lists. Replacing an item's text keeps the chosen item and
    // raises no event. Setting a radio group's chosen item to a different one raises
    // ItemChosen exactly as the user's choice does; setting the chosen item again raises
    // nothing. An index outside the items leaves no item chosen (-1).
    [[nodiscard]] virtual QStringList items(Control c) const = 0;
    virtual void setItemText(Control c, int index, const QString &text) = 0;
    [[nodiscard]] virtual int chosenItem(Control c) const = 0;
    virtual void setChosenItem(Control c, int index) = 0;

    [[nodiscard]] virtual bool isChecked(Control c) const = 0;
    virtual void setChecked(Control c, bool checked) = 0;

    // Memos. Lines count as the memo shows them: a paragraph that wraps at the memo's width
    // gives one line per displayed row. The whole text has CR LF only at the ends of lines
    // that were typed, loaded or appended.
    // The whole text joins the memo's paragraphs with CR LF, with no line end after the last.
    virtual void memoClear(Control c) = 0;
    virtual void memoAppendLine(Control c, const QString &line) = 0;
    [[nodiscard]] virtual int memoLineCount(Control c) const = 0;
    [[nodiscard]] virtual QString memoLine(Control c, int index) const = 0;
    [[nodiscard]] virtual QString memoText(Control c) const = 0;

    // The recipient grid `Adressen`. Writing a cell repaints it.
    [[nodiscard]] virtual QString cell(int col, int row) const = 0;
    virtual void setCell(int col, int row, const QString &text) = 0;
    [[nodiscard]] virtual int rowCount() const = 0;
    virtual void setRowCount(int rows) = 0;
    [[nodiscard]] virtual int colCount() const = 0;
    // The seven columns of the design and, after them, one per further field of the list
    // (never fewer than the seven); cells of columns that go away are dropped.
    virtual void setColCount(int cols) = 0;
    [[nodiscard]] virtual int colWidth(int col) const = 0;
    [[nodiscard]] virtual int rowHeight(int row) const = 0;
    [[nodiscard]] virtual int selectedRow() const = 0;
    virtual void setSelectedRow(int row) = 0;   // repaints the grid at once when it changes
    [[nodiscard]] virtual int topRow() const = 0;
    virtual void setTopRow(int row) = 0;
    virtual void setFontStyle(int col, int style) = 0;
    virtual void setJustStyle(int col, int style) = 0;
    // The state a send run left a data row in (shown by its colour) and what a pointer
    // resting on the row tells of it (empty: nothing). Rows without one are RowState::None.
    [[nodiscard]] virtual RowState rowState(int row) const = 0;
    [[nodiscard]] virtual QString rowToolTip(int row) const = 0;
    virtual void setRowState(int row, RowState state, const QString &toolTip) = 0;

    // Progress bars (`Gauge`, `ProgressBar1`). A maximum below the minimum is refused with
    // a PostelloError of type ErrorKind::Range and changes nothing.
    virtual void setProgressRange(Control c, int minimum, int maximum) = 0;
    virtual void setProgressStep(Control c, int step) = 0;
    virtual void setProgressPosition(Control c, int position) = 0;
    [[nodiscard]] virtual int progressMinimum(Control c) const = 0;
    [[nodiscard]] virtual int progressMaximum(Control c) const = 0;
    [[nodiscard]] virtual int progressStep(Control c) const = 0;
    [[nodiscard]] virtual int progressPosition(Control c) const = 0;

    // Draws a window or control at once, before the caller goes on.
    virtual void repaint(Control c) = 0;

    // Runs a file-open dialog modally: the chosen file's full path, or nullopt when cancelled.
    [[nodiscard]] virtual std::optional<QString> runOpenDialog(Dialog d) = 0;
    // Runs a file-save dialog modally (a file that exists is only replaced once the user
    // agrees): the chosen path, or nullopt when cancelled.
    [[nodiscard]] virtual std::optional<QString> runSaveDialog(Dialog d) = 0;

    // A message box with an OK button and the caption "Postello".
    virtual void messageBox(const QString &text) = 0;
    // The error box that shows an error escaping an event handler.
    virtual void errorBox(const QString &text) = 0;
    // A modal question box with the caption "Postello" and three buttons labelled `yes`,
    // `no` and `cancel`; closing it answers Cancel. An empty `cancel` leaves the third button
    // out (closing the box then answers as its first button).
    [[nodiscard]] virtual Answer askYesNoCancel(const QString &text, const QString &yes, const QString &no,
                                                const QString &cancel) = 0;

    // Makes `Sending`, `FehlForm` or `Vorschau` visible and brings it to the front, not modal.
    virtual void showWindow(Control window) = 0;

    // Runs a context menu of `items` modally at the point (x, y) of control `c`, in the same
    // client pixels its mouse events give: the index of the chosen item, or nullopt when the
    // menu was closed without a choice.
    [[nodiscard]] virtual std::optional<int> runContextMenu(Control c, const QStringList &items, int x, int y) = 0;

    // The clock and the pump of pending events (PumpedWait goes through it).
    [[nodiscard]] virtual EventPump &pump() = 0;
};
