#include "app/gui/PostelloProgram.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Postello"));
    PostelloProgram program(app);
    program.show();
    return QApplication::exec();
}
