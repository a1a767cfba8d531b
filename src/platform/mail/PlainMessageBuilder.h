#pragma once

#include "platform/mail/MailMessage.h"

#include <QString>
#include <QStringList>

// Makes a plain-text message from a character set, text lines and attachment paths; the
// caller then sets the header items on the message it returns.
class PlainMessageBuilder
{
public:
    void setPlainTextCharSet(const QString &charSet) { m_charSet = charSet; }
    [[nodiscard]] const QString &plainTextCharSet() const { return m_charSet; }
    void addPlainTextLine(const QString &line) { m_lines.append(line); }
    [[nodiscard]] const QStringList &plainText() const { return m_lines; }
    void addAttachment(const QString &path) { m_attachments.append(path); }
    [[nodiscard]] const QStringList &attachments() const { return m_attachments; }

    // Returns a text/plain message with the lines and attachments. Raises PostelloError
    // (EFOpenError, detail = the path) when an attachment is no readable file, so a mail
    // never starts with a file it cannot send.
    [[nodiscard]] MailMessage newMessage() const;

private:
    QString m_charSet = QStringLiteral("UTF-8");
    QStringList m_lines;
    QStringList m_attachments;
};
