#include "platform/mail/PlainMessageBuilder.h"

#include "platform/mail/AttachmentFile.h"

MailMessage PlainMessageBuilder::newMessage() const
{
    for (const QString &path : m_attachments) {
        QFile file;
        openAttachment(file, path);
    }
    MailMessage message;
    message.setContentType(QStringLiteral("text/plain"));
    message.setCharSet(m_charSet);
    message.setBody(m_lines);
    message.setAttachments(m_attachments);
    return message;
}
