#include "app/gui/PostelloProgram.h"
#include "platform/system/StopSignals.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Postello"));
    // Desktops match the window to the menu entry (and its icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("postello"));
    PostelloProgram program(app);
    // SIGTERM and Ctrl+C close the main window as the user would: a send run under way is
    // broken off, and the program ends once it has.
    StopSignals::install();
    StopSignals::onSignal(&app, [&program] { program.window().widget(Control::MainForm)->close(); });
    program.show();
    return QApplication::exec();
}
