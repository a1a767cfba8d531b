// The windows as one object: its making, the handlers it runs for the user's actions, the end
// of the program, and showing and placing its windows.
#include "app/gui/QtWindow.h"

#include "app/gui/MemoWidget.h"
#include "app/gui/RadioGroup.h"
#include "app/gui/VisualStyle.h"
#include "app/gui/WindowPlacement.h"
#include "grid/GridFonts.h"
#include "grid/TStringGridPlus.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTranslator>

#include <algorithm>

namespace {
using K = ControlKind;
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

Language QtWindow::interfaceLanguage() const
{
    return m_language ? m_language() : Language::German;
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

MemoWidget *QtWindow::memo(Control c) const
{
    return designOf(c).kind == K::Memo ? static_cast<MemoWidget *>(widget(c)) : nullptr;
}

RadioGroup *QtWindow::radioGroup(Control c) const
{
    return designOf(c).kind == K::RadioGroup ? static_cast<RadioGroup *>(widget(c)) : nullptr;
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
