#include "app/gui/MainWindowFrame.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

Qt::WindowFlags MainWindowFrame::flags()
{
    // A normal window everywhere: it can be resized, maximised and minimised.
    return Qt::Window;
}

void MainWindowFrame::apply(QWidget *window)
{
#ifdef Q_OS_WIN
    // Kept on the task bar whatever its window type.
    const HWND handle = reinterpret_cast<HWND>(window->winId());
    SetWindowLongPtrW(handle, GWL_EXSTYLE, GetWindowLongPtrW(handle, GWL_EXSTYLE) | WS_EX_APPWINDOW);
#else
    Q_UNUSED(window);
#endif
}
