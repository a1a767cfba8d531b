#include "app/gui/PostelloProgram.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Postello"));
    // Desktops match the window to the menu entry (and its icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("postello"));
    PostelloProgram program(app);
    program.show();
    return QApplication::exec();
}
