#include "app/gui/VisualStyle.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

// Q_INIT_RESOURCE must stand outside any namespace or class.
static void initPostelloGuiResources()
{
    Q_INIT_RESOURCE(postello_gui);
}

void VisualStyle::loadResources()
{
    static const bool loaded = (initPostelloGuiResources(), true);
    Q_UNUSED(loaded);
}

QString VisualStyle::resourcePath(const QString &name)
{
    QString file = name;
    file.remove(QLatin1Char(' '));
    return QStringLiteral(":/styles/%1.qss").arg(file);
}

QString VisualStyle::missingText(const QString &name)
{
    return QStringLiteral("Stil '%1' nicht gefunden").arg(name);
}

bool VisualStyle::apply(QApplication &app, const QString &name)
{
    loadResources();
    QFile file(resourcePath(name));
    if (!name.isEmpty() && file.open(QIODevice::ReadOnly)) {
        app.setStyleSheet(QString::fromUtf8(file.readAll()));
        return true;
    }
    app.setStyleSheet(QString());
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Postello"), missingText(name), QMessageBox::Close);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return false;
}
