#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

// Types `text` into the line edit `widget` in place of what it holds, key by key as a
// person does (umlauts too), so that the window reports the edit.
inline void typeInto(QWidget *widget, const QString &text)
{
    auto *edit = static_cast<QLineEdit *>(widget);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &release);
    }
}
