#pragma once

#include <QFile>
#include <QString>

// Opens an attachment for reading. Raises PostelloError (EFOpenError, detail = the path) with
// a message naming the file when it cannot be opened, so the builder and the writer report an
// unreadable attachment in the same words.
void openAttachment(QFile &file, const QString &path);
