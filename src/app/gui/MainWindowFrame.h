#pragma once

#include <QtCore/qnamespace.h>

class QWidget;

// The main window's frame: the small title bar with only a close button of its design, and
// still the application's main window with a task-bar entry on every desktop.
namespace MainWindowFrame {

// The window type. A normal window on Linux and macOS, where a tool window gets no task-bar
// entry (it is a "utility" window to the window manager) or floats above every program; a
// tool window on Windows, whose small caption it is, given its task-bar entry by apply().
[[nodiscard]] Qt::WindowFlags flags();

// Call once on the main window before it is first shown. On Windows it asks for the
// task-bar entry (WS_EX_APPWINDOW) that a tool window has not by itself; elsewhere nothing.
void apply(QWidget *window);

} // namespace MainWindowFrame
