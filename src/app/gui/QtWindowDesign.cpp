// The windows built from the design table: one widget per control, its look, its place in the
// Tab order and the events it reports.
#include "app/gui/QtWindow.h"

#include "app/gui/Backdrop.h"
#include "app/gui/ControlFonts.h"
#include "app/gui/FlagPicture.h"
#include "app/gui/MainWindowFrame.h"
#include "app/gui/MemoWidget.h"
#include "app/gui/PasswordMaskStyle.h"
#include "app/gui/RadioGroup.h"
#include "grid/TStringGridPlus.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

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
    // The bounces' button stays at the right end of the list's heading.
    grow(Control::BounceBut, gridDw, 0, 0);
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
