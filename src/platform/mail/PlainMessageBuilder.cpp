#include "platform/mail/PlainMessageBuilder.h"

#include "platform/system/Error.h"

#include <QDir>
#include <QFile>

MailMessage PlainMessageBuilder::newMessage() const
{
    for (const QString &path : m_attachments) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw PostelloError(ErrorType::FileOpen,
                                QStringLiteral("Cannot open the attachment \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString()),
                                path);
    }
    MailMessage message;
    message.setContentType(QStringLiteral("text/plain"));
    message.setCharSet(m_charSet);
    message.setBody(m_lines);
    message.setAttachments(m_attachments);
    return message;
}
