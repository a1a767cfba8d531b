#pragma once

#include <QtCore/qnamespace.h>

class QWidget;

// The main window's frame: a normal, resizable window with a task-bar entry on every desktop.
namespace MainWindowFrame {

// The window type: a normal window with title bar, minimise, maximise and close buttons.
[[nodiscard]] Qt::WindowFlags flags();

// Call once on the main window before it is first shown. On Windows it asks for the
// task-bar entry (WS_EX_APPWINDOW); elsewhere nothing.
void apply(QWidget *window);

} // namespace MainWindowFrame
