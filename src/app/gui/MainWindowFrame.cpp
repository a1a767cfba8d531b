#include "app/gui/MainWindowFrame.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

Qt::WindowFlags MainWindowFrame::flags()
{
#ifdef Q_OS_WIN
    return Qt::Tool;
#else
    return Qt::Window;
#endif
}

void MainWindowFrame::apply(QWidget *window)
{
#ifdef Q_OS_WIN
    // A tool window with WS_EX_APPWINDOW keeps its small caption and is on the task bar.
    const HWND handle = reinterpret_cast<HWND>(window->winId());
    SetWindowLongPtrW(handle, GWL_EXSTYLE, GetWindowLongPtrW(handle, GWL_EXSTYLE) | WS_EX_APPWINDOW);
#else
    Q_UNUSED(window);
#endif
}
