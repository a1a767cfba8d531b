#include "app/gui/QtWindow.h"

#include "app/gui/FlagPicture.h"
#include "app/gui/MainWindowFrame.h"
#include "app/gui/ControlFonts.h"
#include "app/gui/MemoWidget.h"
#include "app/gui/Backdrop.h"
#include "app/gui/PasswordMaskStyle.h"
#include "app/gui/RadioGroup.h"
#include "app/gui/VisualStyle.h"
#include "app/gui/WindowPlacement.h"
#include "grid/GridFonts.h"
#include "grid/TStringGridPlus.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QCompleter>
#include <QDir>
#include <QEventLoop>
#include <QExposeEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

using K = ControlKind;

// The unnamed panels of the bottom area, which frame the memo and the two headings. The
// named controls inside them are placed in their named panel's coordinates already.
struct UnnamedPanel
{
    Control parent;
    int x, y, width, height;
    int border; // inner border width in pixels
};
constexpr UnnamedPanel UnnamedPanels[] = {
    {Control::Panel3, 7, 10, 357, 33, 0},  // heading over the mail text
    {Control::Panel3, 1, 40, 422, 369, 5}, // frame around Memo1
    {Control::Panel4, 0, 8, 569, 35, 0},   // heading over the recipient list
};

// The error window's width as it opens (the design has 317 pixels, too few for its title).
constexpr int ErrorWindowWidth = 560;

// Panels with a raised border; the others have none.
bool hasRaisedBorder(Control c) { return c == Control::Panel1; }

const char *kindName(ControlKind kind)
{
    switch (kind) {
    case K::Window: return "Window";
    case K::Panel: return "Panel";
    case K::Button: return "Button";
    case K::Label: return "Label";
    case K::Edit: return "Edit";
    case K::PasswordEdit: return "PasswordEdit";
    case K::Memo: return "Memo";
    case K::CheckBox: return "CheckBox";
    case K::RadioGroup: return "RadioGroup";
    case K::ComboBox: return "ComboBox";
    case K::ProgressBar: return "ProgressBar";
    case K::Image: return "Image";
    case K::Bevel: return "Bevel";
    case K::Grid: return "Grid";
    }
    return "";
}

// Colours written into the active and inactive groups only, so a disabled control still greys.
void setTextColour(QWidget *w, QPalette::ColorRole role, quint32 rgb)
{
    QPalette pal = w->palette();
    const QColor colour = QColor::fromRgb(rgb);
    pal.setColor(QPalette::Active, role, colour);
    pal.setColor(QPalette::Inactive, role, colour);
    w->setPalette(pal);
}

QString objectNameOf(Control c)
{
    return controlName(c).replace(QLatin1Char('.'), QLatin1Char('_'));
}

// The file-name completion list of a dialog closed by Enter in its name field stays open
// after the dialog: on screen, and grabbing the mouse, so that the next click anywhere in
// the main window only closes the list. Returns where the closed lists stood on the screen.
QRegion closeLeftoverPopups(const QFileDialog &dialog)
{
    QRegion closed;
    for (const QCompleter *completer : dialog.findChildren<QCompleter *>()) {
        QAbstractItemView *list = completer->popup();
        if (list && list->isVisible()) {
            closed += list->frameGeometry();
            list->hide();
        }
    }
    return closed;
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

// The panels, flag pictures and bevels of the design: frames without text of their own.
QWidget *createFrame(const ControlDesign &d, QWidget *parent)
{
    switch (d.kind) {
    case K::Panel: {
        auto *panel = new QFrame(parent);
        if (hasRaisedBorder(d.control))
            panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        return panel;
    }
    case K::Image:
        return new FlagPicture(d.control == Control::ImageDeut ? QStringLiteral(":/flags/german.svg")
                                                               : QStringLiteral(":/flags/british.svg"),
                               parent);
    case K::Bevel: {
        auto *bevel = new QFrame(parent);
        bevel->setFrameStyle((d.height <= 2 ? QFrame::HLine : QFrame::Box) | QFrame::Sunken);
        bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
        return bevel;
    }
    default:
        return nullptr;
    }
}

// The buttons, labels and check boxes: a caption and, for some, a colour of their own.
QWidget *createCaptioned(const ControlDesign &d, QWidget *parent)
{
    switch (d.kind) {
    case K::Button: {
        auto *button = new QPushButton(d.text, parent);
        button->setAutoDefault(false);
        // The import button is skipped by the Tab key.
        if (d.control == Control::ImportBut)
            button->setFocusPolicy(Qt::ClickFocus);
        return button;
    }
    case K::Label: {
        auto *label = new QLabel(d.text, parent);
        label->setTextFormat(Qt::PlainText);
        // The sending window's labels are centred; the others start at their top left.
        label->setAlignment(d.parent == Control::Sending ? Qt::AlignHCenter | Qt::AlignTop
                                                         : Qt::AlignLeft | Qt::AlignTop);
        if (d.textRgb)
            setTextColour(label, QPalette::WindowText, *d.textRgb);
        return label;
    }
    case K::CheckBox: {
        auto *box = new QCheckBox(d.text, parent);
        box->setChecked(d.checked);
        if (d.textRgb)
            setTextColour(box, QPalette::WindowText, *d.textRgb);
        return box;
    }
    default:
        return nullptr;
    }
}

// The memos, radio groups and drop-down lists: their lines or items as designed.
QWidget *createChoiceOrText(const ControlDesign &d, QWidget *parent)
{
    switch (d.kind) {
    case K::Memo: {
        auto *memoWidget = new MemoWidget(parent);
        if (!d.text.isEmpty())
            memoWidget->setLines({d.text});
        if (d.textRgb)
            setTextColour(memoWidget, QPalette::Text, *d.textRgb);
        return memoWidget;
    }
    case K::RadioGroup: {
        auto *group = new RadioGroup(d.text, d.items, d.columns, parent);
        group->setChosen(d.chosen);
        return group;
    }
    case K::ComboBox: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(false);
        combo->addItems(d.items);
        combo->setCurrentIndex(d.chosen);
        return combo;
    }
    default:
        return nullptr;
    }
}

} // namespace

QtWindow::QtWindow()
{
    GridFonts::install();
    VisualStyle::loadResources();
    build();
    // While the program ends, dialogs a handler opens after the first ones closed go too.
    m_closer.setInterval(20);
    connect(&m_closer, &QTimer::timeout, this, [this] { quitWhenIdle(); });
}

QtWindow::~QtWindow()
{
    // The dialogs and the two small windows are children of the main window; they go first.
    m_dialogs.clear();
    m_fehlForm.reset();
    m_sending.reset();
}

QtWindow::DialogDesign QtWindow::dialogDesign(Dialog d, Language language)
{
    const Texts &texts = textsFor(language);
    switch (d) {
    case Dialog::OpenDialog1:
        return {QStringLiteral("Mail-Adess-Datei"),
                QStringLiteral("MailAdressen|*.csv;*.xlsx;*.ods;*.vcf|CSV |*.csv|Excel |*.xlsx|LibreOffice |*.ods|vCard |*.vcf")};
    case Dialog::OpenDialog2: return {QStringLiteral("Anhang"), QString()};
    case Dialog::OpenDialog3:
        return {QStringLiteral("Mailtext-Datei"),
                QStringLiteral("Textdatei |*.txt;*.html;*.htm;*.md|%1|*.txt|HTML |*.html;*.htm|Markdown |*.md")
                    .arg(texts.plainTextFilter.str())};
    case Dialog::MailingOpen: return {texts.mailingOpenTitle, texts.mailingFilter.str() + QStringLiteral("|*.mailing")};
    case Dialog::MailingSave: return {texts.mailingSaveTitle, texts.mailingFilter.str() + QStringLiteral("|*.mailing")};
    }
    return {};
}

Language QtWindow::interfaceLanguage() const
{
    return m_language ? m_language() : Language::German;
}

QStringList QtWindow::nameFilters(const QString &designFilter)
{
    QStringList filters;
    const QStringList parts = designFilter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns));
    }
    return filters;
}

void QtWindow::build()
{
    for (const ControlDesign &d : mainFormDesign()) {
        QWidget *w = d.kind == K::Window ? buildWindow(d) : buildControl(d);
        w->setObjectName(objectNameOf(d.control));
        w->setProperty("designKind", QString::fromLatin1(kindName(d.kind)));
        m_widgets[static_cast<int>(d.control)] = w;
        if (d.control == Control::Panel3 || d.control == Control::Panel4)
            addUnnamedPanels(d.control);
    }
    // One way to the attachments and copies: "Anhang auswählen" opens their dialog, so the
    // second button beside the mail text's heading is not shown.
    widget(Control::AnhaengeBut)->hide();
    // The error window's list fills the window as it grows.
    auto *errorLayout = new QVBoxLayout(widget(Control::FehlForm));
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->addWidget(widget(Control::FehlForm_Memo1));
    memo(Control::Memo1)->setLines(memoSampleText());
    // Tab leaves the mail text for the next control, as in every field of the window.
    memo(Control::Memo1)->setTabChangesFocus(true);
    for (Control c : {Control::Memo1, Control::FehlForm_Memo1, Control::VorschauText})
        memo(c)->settleLayout();
    setTabOrderByPosition();
}

QWidget *QtWindow::buildWindow(const ControlDesign &d)
{
    // The main window is the application's window, with the task-bar entry; the two
    // small windows are tool windows of it (on top of it, without entries of their own).
    // The main window can be resized and maximised.
    const bool main = d.control == Control::MainForm;
    Qt::WindowFlags flags = main ? MainWindowFrame::flags()
                                 : Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    // None is kept on top: the questions and messages of the program must come above them.
    auto window = std::make_unique<QWidget>(main ? nullptr : m_mainForm.get(), flags);
    QWidget *w = window.get();
    w->setWindowTitle(d.text);
    w->setWindowIcon(QIcon(QStringLiteral(":/icons/postello.svg")));
    w->setFont(ControlFonts::windowDefaultFont());
    // Only the main window ends the program, and only through quitWhenIdle.
    w->setAttribute(Qt::WA_QuitOnClose, false);
    if (main) {
        setUpMainWindow(w, d);
        m_mainForm = std::move(window);
    } else if (d.control == Control::Sending) {
        w->setFixedSize(d.width, d.height);
        centreOnScreen(w);
        m_sending = std::move(window);
    } else {
        if (d.control == Control::FehlForm) {
            // Wider than the design, so that its title and the reasons of the refused rows
            // fit; it can be made larger still (its list grows with it, see build()).
            w->setMinimumSize(d.width, d.height);
            w->resize(ErrorWindowWidth, d.height);
        } else {
            w->setFixedSize(d.width, d.height);
        }
        w->move(d.x, d.y);
        // Escape closes the error window and the preview, as it closes a dialog.
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), w);
        connect(escape, &QShortcut::activated, w, &QWidget::close);
        (d.control == Control::Vorschau ? m_vorschau : m_fehlForm) = std::move(window);
    }
    return w;
}

void QtWindow::setUpMainWindow(QWidget *w, const ControlDesign &d)
{
    // Its controls sit on a content area of at least the design size, which scrolls when
    // the screen has less room (showMainWindow).
    w->resize(d.width, d.height);
    w->setMinimumSize(d.width, d.height);
    auto *area = new QScrollArea(w);
    area->setObjectName(QStringLiteral("MainFormArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("MainFormContent"));
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_content->setMinimumSize(d.width, d.height);
    m_content->setFont(ControlFonts::windowDefaultFont());
    area->setWidget(m_content);
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    m_content->installEventFilter(this);
    w->installEventFilter(this);
    MainWindowFrame::apply(w);
}

QWidget *QtWindow::buildControl(const ControlDesign &d)
{
    QWidget *w = createControl(d, container(d.parent));
    w->setGeometry(d.x, d.y, d.width, d.height);
    // Set on every control: a parent styled by the style sheet passes no font on.
    if (d.kind != K::Grid)
        w->setFont(ControlFonts::controlFont(d.fontFamily, d.fontPx, d.bold));
    w->setEnabled(d.enabled);
    if (d.kind == K::Label)
        fitLabel(static_cast<QLabel *>(w));
    if (d.hidden)
        w->setVisible(false);
    wireEvents(d, w);
    // The preview shows a mail; nothing typed there would go anywhere.
    if (d.parent == Control::Vorschau) {
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setReadOnly(true);
        else if (auto *text = qobject_cast<QPlainTextEdit *>(w))
            text->setReadOnly(true);
    }
    return w;
}

QWidget *QtWindow::container(Control parent) const
{
    return parent == Control::MainForm ? m_content : widget(parent);
}

void QtWindow::layoutContent()
{
    const ControlDesign &form = designOf(Control::MainForm);
    const int dw = std::max(0, m_content->width() - form.width);
    const int dh = std::max(0, m_content->height() - form.height);
    // The room beyond the design goes to the mail text and the recipient list, half each.
    const int memoDw = dw / 2;
    const int gridDw = dw - memoDw;
    auto grow = [this](Control c, int dx, int dwidth, int dheight) {
        const ControlDesign &d = designOf(c);
        widget(c)->setGeometry(d.x + dx, d.y, d.width + dwidth, d.height + dheight);
    };
    grow(Control::Panel2, 0, dw, 0);
    grow(Control::Panel1, 0, dw, dh);
    grow(Control::Panel3, 0, memoDw, dh);
    grow(Control::Memo1, 0, memoDw, dh);
    grow(Control::Panel4, memoDw, gridDw, dh);
    grow(Control::Adressen, 0, gridDw, dh);
    for (std::size_t i = 0; i < std::size(UnnamedPanels); ++i) {
        const UnnamedPanel &p = UnnamedPanels[i];
        // The headings keep their height; the frame around the memo grows with it.
        const bool memoFrame = p.border > 0;
        const int dwidth = p.parent == Control::Panel3 ? memoDw : gridDw;
        m_unnamedPanels[i]->setGeometry(p.x, p.y, p.width + (memoFrame || p.parent == Control::Panel4 ? dwidth : 0),
                                        p.height + (memoFrame ? dh : 0));
    }
}

void QtWindow::setTabOrderByPosition()
{
    struct Stop
    {
        int region; // 0 left column, 1 middle column, 2 settings block, 3 mail text, 4 recipient list
        QPoint at;
        QWidget *widget;
    };
    std::vector<Stop> stops;
    const int topHeight = designOf(Control::Panel2).height;
    const int middleColumn = designOf(Control::SendBut).x - 10;
    const int settingsBlock = designOf(Control::Bevel2).x;
    for (QWidget *w : m_content->findChildren<QWidget *>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || w->window() != m_mainForm.get())
            continue;
        // Parts of composite controls (the grid's scroll bars, a combo box's list) are not stops.
        if (w->parentWidget() && w->parentWidget()->focusPolicy() & Qt::TabFocus
            && !qobject_cast<RadioGroup *>(w->parentWidget()))
            continue;
        const QPoint at = w->mapTo(m_content, QPoint(0, 0));
        int region = 0;
        if (at.y() >= topHeight)
            region = w == widget(Control::Adressen) || widget(Control::Adressen)->isAncestorOf(w) ? 4 : 3;
        else if (at.x() >= settingsBlock)
            region = 2;
        else if (at.x() >= middleColumn)
            region = 1;
        stops.push_back({region, at, w});
    }
    std::stable_sort(stops.begin(), stops.end(), [](const Stop &a, const Stop &b) {
        if (a.region != b.region)
            return a.region < b.region;
        if (a.at.y() != b.at.y())
            return a.at.y() < b.at.y();
        return a.at.x() < b.at.x();
    });
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1].widget, stops[i].widget);
}

QWidget *QtWindow::createControl(const ControlDesign &d, QWidget *parent)
{
    switch (d.kind) {
    case K::Window:
        break;
    case K::Panel:
    case K::Image:
    case K::Bevel:
        return createFrame(d, parent);
    case K::Button:
    case K::Label:
    case K::CheckBox:
        return createCaptioned(d, parent);
    case K::Memo:
    case K::RadioGroup:
    case K::ComboBox:
        return createChoiceOrText(d, parent);
    case K::Edit:
    case K::PasswordEdit:
        return createEdit(d, parent);
    case K::ProgressBar:
        return createProgressBar(d, parent);
    case K::Grid:
        return createGrid(parent);
    }
    return new QWidget(parent);
}

QWidget *QtWindow::createEdit(const ControlDesign &d, QWidget *parent)
{
    // The range fields change while an import repaints the window: drawn on their own.
    auto *edit = d.kind == K::PasswordEdit ? new QLineEdit(d.text, parent)
                                           : new WithOwnBackdrop<QLineEdit>(d.text, parent);
    // What the program shows there (the current recipient; the mailing's attachments and
    // copies, chosen in their dialog) is not typed: read-only, and no stop of the Tab key.
    if (d.control == Control::edtTo || d.control == Control::FName) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
    }
    if (d.kind == K::PasswordEdit) {
        if (!m_passwordStyle)
            m_passwordStyle = std::make_unique<PasswordMaskStyle>();
        edit->setStyle(m_passwordStyle.get());
        edit->setEchoMode(QLineEdit::Password);
    }
    return edit;
}

QWidget *QtWindow::createProgressBar(const ControlDesign &d, QWidget *parent)
{
    // Repainted every few lines of an import: drawn on its own, not with its panel.
    auto *bar = new WithOwnBackdrop<QProgressBar>(parent);
    bar->setRange(0, d.chosen);
    bar->setValue(0);
    bar->setTextVisible(false);
    m_progressSteps[d.control] = 1;
    return bar;
}

QWidget *QtWindow::createGrid(QWidget *parent)
{
    m_grid = new TStringGridPlus(parent);
    m_grid->setColCount(DesignGridCols);
    m_grid->setRowCount(DesignGridRows);
    for (int c = 0; c < DesignGridCols; ++c)
        m_grid->setColWidth(c, DesignGridColWidths[c]);
    m_grid->setScrollBars(StringGrid::ScrollBars::Vertical);
    m_grid->setFont(ControlFonts::controlFont(QString(), DesignGridFontPx, false));
    return m_grid;
}

void QtWindow::addUnnamedPanels(Control panel)
{
    for (const UnnamedPanel &p : UnnamedPanels) {
        if (p.parent != panel)
            continue;
        auto *frame = new QFrame(widget(panel));
        m_unnamedPanels[static_cast<std::size_t>(&p - UnnamedPanels)] = frame;
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        frame->setGeometry(p.x, p.y, p.width, p.height);
        frame->setProperty("designKind", QStringLiteral("InnerPanel"));
        frame->setFont(widget(panel)->font());
        frame->setProperty("borderWidth", p.border);
    }
}

void QtWindow::fitLabel(QLabel *label)
{
    // Labels size themselves to their text, as the window's design has them; the sending
    // window's two labels keep their fixed, centred box.
    if (label->window()->objectName() == controlName(Control::Sending))
        return;
    const int width = label->fontMetrics().horizontalAdvance(label->text()) + 2;
    label->resize(width, label->height());
}

void QtWindow::wireEvents(const ControlDesign &d, QWidget *w)
{
    const Control c = d.control;
    switch (d.kind) {
    case K::Button:
        connect(static_cast<QPushButton *>(w), &QPushButton::clicked, this, [this, c] { raise(c, UserEvent::Click); });
        break;
    case K::CheckBox:
        // Only the user's click; the program's own setChecked raises nothing.
        connect(static_cast<QCheckBox *>(w), &QCheckBox::clicked, this, [this, c] { raise(c, UserEvent::Click); });
        break;
    case K::Image:
        connect(static_cast<FlagPicture *>(w), &FlagPicture::clicked, this, [this, c] { raise(c, UserEvent::Click); });
        break;
    case K::RadioGroup:
        connect(static_cast<RadioGroup *>(w), &RadioGroup::userChose, this,
                [this, c] { raise(c, UserEvent::ItemChosen); });
        break;
    case K::Edit:
    case K::PasswordEdit:
        // Only what the user types; the program's own setText raises nothing.
        connect(static_cast<QLineEdit *>(w), &QLineEdit::textEdited, this, [this, c] { raise(c, UserEvent::Edited); });
        break;
    case K::Memo:
        connect(static_cast<MemoWidget *>(w), &MemoWidget::edited, this, [this, c] { raise(c, UserEvent::Edited); });
        connect(static_cast<MemoWidget *>(w), &MemoWidget::clicked, this, [this, c] { raise(c, UserEvent::Click); });
        connect(static_cast<MemoWidget *>(w), &MemoWidget::doubleClicked, this,
                [this, c] { raise(c, UserEvent::DoubleClick); });
        break;
    case K::Grid:
        connect(m_grid, &StringGrid::mouseReleased, this, &QtWindow::raiseGridMouseUp);
        break;
    case K::ComboBox:
        // Only the user's choice; the program's own setChosenItem raises nothing.
        connect(static_cast<QComboBox *>(w), &QComboBox::activated, this,
                [this, c] { raise(c, UserEvent::ItemChosen); });
        break;
    default:
        break;
    }
}

template<typename Fn> void QtWindow::runHandler(Fn &&handler)
{
    if (!m_sink || m_quitRequested)
        return;
    ++m_handlerDepth;
    // The main form shows its handlers' errors itself; an exception must never unwind
    // through Qt's event dispatch, so anything that still gets here is shown too.
    try {
        handler();
    } catch (const std::exception &e) {
        errorBox(ErrorSentence(e, interfaceLanguage()));
    } catch (...) {
        errorBox(textsFor(interfaceLanguage()).unknownError);
    }
    --m_handlerDepth;
    quitWhenIdle();
}

void QtWindow::raise(Control c, UserEvent event)
{
    runHandler([&] { m_sink->controlEvent(c, event); });
}

void QtWindow::raiseGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)
{
    // The handler knows the three classic buttons; the others (back, forward, ...) raise
    // nothing rather than pass for the left one and sort the grid.
    MouseButton which = MouseButton::Left;
    switch (button) {
    case Qt::LeftButton: which = MouseButton::Left; break;
    case Qt::RightButton: which = MouseButton::Right; break;
    case Qt::MiddleButton: which = MouseButton::Middle; break;
    default: return;
    }
    runHandler([&] { m_sink->gridMouseUp(which, modifiers, x, y); });
}

void QtWindow::quitWhenIdle()
{
    if (!m_quitRequested)
        return;
    if (m_handlerDepth == 0) {
        m_closer.stop();
        QCoreApplication::exit(0);
        return;
    }
    // A handler waits in a dialog, a box or a menu: each is closed as if cancelled (the
    // handler's later ones come back at once), so the handler returns and the program ends.
    closeOpenDialogs();
    if (!m_closer.isActive())
        m_closer.start();
}

void QtWindow::closeOpenDialogs()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (auto *menu = qobject_cast<QMenu *>(w))
            menu->close();
        else if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isModal())
            // done(), not reject(): a dialog that asks before it discards its edits asks nothing now.
            dialog->done(QDialog::Rejected);
    }
}

QWidget *QtWindow::frontWindow() const
{
    // The modal dialog a handler opened, the window the person works in, or the one that
    // shows what the program does; the main window otherwise.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    QWidget *active = QApplication::activeWindow();
    if (active && active->isVisible() && active->windowType() != Qt::Popup && active->windowType() != Qt::ToolTip)
        return active;
    for (QWidget *w : {m_sending.get(), m_vorschau.get(), m_fehlForm.get()}) {
        if (w && w->isVisible())
            return w;
    }
    return m_mainForm.get();
}

QWidget *QtWindow::dialogParent()
{
    useQtTranslation(interfaceLanguage());
    return frontWindow();
}

void QtWindow::useQtTranslation(Language language)
{
    // Qt's own texts (the file dialog's buttons and messages, the standard buttons) come in
    // English; Debian's Qt translations give them in German.
    const bool german = language == Language::German;
    if (german == m_qtTranslationInstalled)
        return;
    if (german) {
        if (!m_qtTranslation)
            m_qtTranslation = std::make_unique<QTranslator>();
        if (m_qtTranslation->isEmpty()
            && !m_qtTranslation->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            return;
        QCoreApplication::installTranslator(m_qtTranslation.get());
    } else {
        QCoreApplication::removeTranslator(m_qtTranslation.get());
    }
    m_qtTranslationInstalled = german;
}

void QtWindow::runAsHandler(const std::function<void()> &handler)
{
    runHandler(handler);
}

bool QtWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::Resize)
        layoutContent();
    if (watched == m_mainForm.get() && event->type() == QEvent::Close && !m_quitRequested) {
        // The main form hears of it (it keeps the mailing, a send run breaks off); then the
        // program ends, once a handler that waits in a dialog has had it closed.
        raise(Control::MainForm, UserEvent::Close);
        m_quitRequested = true;
        quitWhenIdle();
    }
    return QObject::eventFilter(watched, event);
}

void QtWindow::showMainWindow()
{
    QWidget *w = m_mainForm.get();
    const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const ControlDesign &d = designOf(Control::MainForm);
        const WindowPlacement place = placeOnScreen(QSize(d.width, d.height), screen->availableGeometry(),
                                                    estimatedFrame(w->style()->pixelMetric(QStyle::PM_TitleBarHeight)));
        w->setMinimumSize(place.minimumSize);
        w->setGeometry(place.client);
    }
    w->show();
}

void QtWindow::setDialogFolder(Dialog d, const QString &folder)
{
    m_dialogFolders[d] = folder;
}

QString QtWindow::dialogFolder(Dialog d) const
{
    const auto it = m_dialogFolders.find(d);
    if (it != m_dialogFolders.end() && !it->second.isEmpty() && QFileInfo(it->second).isDir())
        return it->second;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

MemoWidget *QtWindow::memo(Control c) const
{
    return designOf(c).kind == K::Memo ? static_cast<MemoWidget *>(widget(c)) : nullptr;
}

RadioGroup *QtWindow::radioGroup(Control c) const
{
    return designOf(c).kind == K::RadioGroup ? static_cast<RadioGroup *>(widget(c)) : nullptr;
}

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

// --- Painting, dialogs, boxes, windows ---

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

namespace {
// Ends `loop` once the window system has exposed all of `area` (window coordinates) of
// `window` again; the window draws what it is shown right after.
class ExposedArea : public QObject
{
public:
    ExposedArea(QWindow *window, const QRegion &area, QEventLoop &loop) : m_window(window), m_area(area), m_loop(loop)
    {
        window->installEventFilter(this);
    }
    ~ExposedArea() override { m_window->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Expose) {
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            m_exposed += static_cast<QExposeEvent *>(event)->region();
            QT_WARNING_POP
            // (QRegion::contains(QRect) only tells whether they overlap.)
            if ((m_area - m_exposed).isEmpty())
                m_loop.quit();
        }
        return false;
    }

private:
    QWindow *m_window;
    QRegion m_area;
    QEventLoop &m_loop;
    QRegion m_exposed;
};
} // namespace

void QtWindow::redrawUnder(const QRegion &closed)
{
    // On X11 the area a closed dialog covered shows the dialog until the window under it has
    // handled the exposure, and a handler that goes on for a while (the import) handles
    // nothing: the person would see a frozen dialog. The window manager takes the frame
    // away; the window then redraws that area. Input waits, as during the handler.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !m_mainForm->isVisible()
        || !m_mainForm->windowHandle())
        return;
    const QRegion covered = closed & m_mainForm->geometry();
    if (covered.isEmpty())
        return;
    QEventLoop loop;
    ExposedArea exposed(m_mainForm->windowHandle(), covered.translated(-m_mainForm->geometry().topLeft()), loop);
    // Bounded: a compositing window manager sends no exposure, nor is one needed there.
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

std::optional<QString> QtWindow::runOpenDialog(Dialog d)
{
    return runFileDialog(d, QFileDialog::AcceptOpen);
}

std::optional<QString> QtWindow::runSaveDialog(Dialog d)
{
    return runFileDialog(d, QFileDialog::AcceptSave);
}

std::optional<QString> QtWindow::runFileDialog(Dialog d, int acceptMode)
{
    if (m_quitRequested)
        return std::nullopt;
    // Kept between runs, so it belongs to a window that lives as long as the program.
    QWidget *parent = dialogParent();
    if (parent != m_sending.get() && parent != m_vorschau.get() && parent != m_fehlForm.get())
        parent = m_mainForm.get();
    std::unique_ptr<QFileDialog> &dialog = m_dialogs[d];
    if (!dialog) {
        dialog = std::make_unique<QFileDialog>(parent);
        const bool save = acceptMode == QFileDialog::AcceptSave;
        dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (save)
            dialog->setDefaultSuffix(QStringLiteral("mailing"));
    }
    // The language may have changed since the dialog's last run.
    if (dialog->parentWidget() != parent)
        dialog->setParent(parent, dialog->windowFlags());
    const DialogDesign design = dialogDesign(d, interfaceLanguage());
    dialog->setWindowTitle(design.title);
    if (!design.filter.isEmpty())
        dialog->setNameFilters(nameFilters(design.filter));
    dialog->setDirectory(dialogFolder(d));
    const int result = dialog->exec();
    redrawUnder(closeLeftoverPopups(*dialog) + dialog->frameGeometry());
    if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    const QFileInfo chosen(dialog->selectedFiles().constFirst());
    const QString folder = QDir::toNativeSeparators(chosen.absolutePath());
    m_dialogFolders[d] = folder;
    // Mailings are opened where they are saved.
    if (d == Dialog::MailingOpen || d == Dialog::MailingSave)
        m_dialogFolders[d == Dialog::MailingOpen ? Dialog::MailingSave : Dialog::MailingOpen] = folder;
    if (m_folderChosen)
        m_folderChosen(d, folder);
    return QDir::toNativeSeparators(chosen.absoluteFilePath());
}

std::optional<int> QtWindow::runContextMenu(Control c, const QStringList &items, int x, int y)
{
    if (m_quitRequested)
        return std::nullopt;
    QWidget *w = widget(c);
    // The grid reports its mouse in the coordinates of the area its cells are drawn in.
    QWidget *area = c == Control::Adressen ? m_grid->viewport() : w;
    QMenu menu(w);
    for (int i = 0; i < items.size(); ++i)
        menu.addAction(items[i])->setData(i);
    const QAction *chosen = menu.exec(area->mapToGlobal(QPoint(x, y)));
    if (!chosen)
        return std::nullopt;
    return chosen->data().toInt();
}

void QtWindow::messageBox(const QString &text)
{
    if (m_quitRequested)
        return;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Postello"), text, QMessageBox::Ok, dialogParent());
    // Texts can carry addresses ("<a@b.de>") that must not be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtWindow::errorBox(const QString &text)
{
    if (m_quitRequested)
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Postello"), text, QMessageBox::Ok, dialogParent());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

Answer QtWindow::askYesNoCancel(const QString &text, const QString &yes, const QString &no, const QString &cancel)
{
    // The program is ending: nothing more is asked, and nothing goes ahead.
    if (m_quitRequested)
        return Answer::Cancel;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Postello"), text, QMessageBox::NoButton, dialogParent());
    box.setTextFormat(Qt::PlainText);
    QPushButton *yesButton = box.addButton(yes, QMessageBox::YesRole);
    QPushButton *noButton = box.addButton(no, QMessageBox::NoRole);
    QPushButton *cancelButton = cancel.isEmpty() ? nullptr : box.addButton(cancel, QMessageBox::RejectRole);
    box.setDefaultButton(yesButton);
    box.setEscapeButton(cancelButton ? cancelButton : yesButton);
    box.exec();
    if (box.clickedButton() == yesButton)
        return Answer::Yes;
    if (box.clickedButton() == noButton)
        return Answer::No;
    return Answer::Cancel;
}

void QtWindow::flushMemos(const QWidget *window) const
{
    // A memo of a hidden window gets its lines when it is shown or read; the import lists
    // thousands of refused lines in the hidden error window while it repaints the main one.
    for (Control c : {Control::Memo1, Control::FehlForm_Memo1, Control::VorschauText}) {
        MemoWidget *m = memo(c);
        if (!window || (m->window() == window && m->isVisible()))
            m->flushPending();
    }
}

void QtWindow::showWindow(Control window)
{
    flushMemos();
    QWidget *w = widget(window);
    if (!w->isWindow())
        return;
    if (!w->isVisible() && (window == Control::FehlForm || window == Control::Vorschau))
        placeOverMainWindow(window);
    w->show();
    w->raise();
}

void QtWindow::placeOverMainWindow(Control window)
{
    // The design places the error window and the preview in the main window's coordinates;
    // wherever the main window stands, they open at that place over it, on its screen.
    QWidget *w = widget(window);
    const QWidget *main = m_mainForm.get();
    if (!main->isVisible())
        return;
    const ControlDesign &d = designOf(window);
    const QScreen *screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    // Before its first show a window knows no frame yet: the main window's tells its size.
    QSize frame = w->frameGeometry().size();
    if (frame == w->size())
        frame += main->frameGeometry().size() - main->size();
    QRect place(main->geometry().topLeft() + QPoint(d.x, d.y), frame);
    if (screen) {
        const QRect area = screen->availableGeometry();
        place.moveRight(std::min(place.right(), area.right()));
        place.moveBottom(std::min(place.bottom(), area.bottom()));
        place.moveLeft(std::max(place.left(), area.left()));
        place.moveTop(std::max(place.top(), area.top()));
    }
    w->move(place.topLeft());
}
