#include "platform/mail/AttachmentFile.h"

#include "platform/system/Error.h"

#include <QDir>

void openAttachment(QFile &file, const QString &path)
{
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PostelloError(ErrorType::FileOpen,
                            QStringLiteral("Cannot open the attachment \"%1\": %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()),
                            path);
}
