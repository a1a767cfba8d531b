#include "platform/mail/AttachmentFile.h"

#include "platform/system/PostelloError.h"

#include <QDir>

void openAttachment(QFile &file, const QString &path)
{
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PostelloError(ErrorKind::FileOpen, &ErrorTexts::attachmentCannotOpen,
                            {QDir::toNativeSeparators(path), file.errorString()}, path);
}
