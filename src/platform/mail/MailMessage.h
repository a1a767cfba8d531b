#pragma once

#include "platform/mail/MailAddress.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Priority of a message; the numbers are the item indexes of the priority list.
enum TIdMessagePriority { mpHighest = 0, mpHigh = 1, mpNormal = 2, mpLow = 3, mpLowest = 4 };

// One mail as the program composes it: envelope and header items, the text lines and the
// paths of the attached files. It holds no MIME form; MessageWriter produces that. The
// address lists are read from text with MailAddress::parseList, which refuses injection.
class MailMessage
{
public:
    [[nodiscard]] const QString &contentType() const { return m_contentType; }
    void setContentType(const QString &type) { m_contentType = type; }
    // The text is always written as UTF-8; other character sets are not produced.
    [[nodiscard]] const QString &charSet() const { return m_charSet; }
    void setCharSet(const QString &charSet) { m_charSet = charSet; }

    [[nodiscard]] const QStringList &body() const { return m_body; }
    void setBody(const QStringList &lines) { m_body = lines; }

    [[nodiscard]] const MailAddress &from() const { return m_from; }
    void setFrom(const MailAddress &from) { m_from = from; }
    // The Sender address; when empty, the envelope uses From.
    [[nodiscard]] const MailAddress &sender() const { return m_sender; }
    void setSender(const MailAddress &sender) { m_sender = sender; }
    [[nodiscard]] const QList<MailAddress> &replyTo() const { return m_replyTo; }
    void setReplyTo(const QList<MailAddress> &list) { m_replyTo = list; }

    [[nodiscard]] const QList<MailAddress> &recipients() const { return m_recipients; }
    void setRecipients(const QList<MailAddress> &list) { m_recipients = list; }
    [[nodiscard]] const QList<MailAddress> &ccList() const { return m_ccList; }
    void setCcList(const QList<MailAddress> &list) { m_ccList = list; }
    // Blind copies go into the envelope only, never into the written headers.
    [[nodiscard]] const QList<MailAddress> &bccList() const { return m_bccList; }
    void setBccList(const QList<MailAddress> &list) { m_bccList = list; }
    // For `sendmail -t` only, which takes the blind copies from a Bcc line and removes that
    // line before the mail goes on: the writer then writes it.
    [[nodiscard]] bool bccForSendmail() const { return m_bccForSendmail; }
    void setBccForSendmail(bool on) { m_bccForSendmail = on; }

    [[nodiscard]] TIdMessagePriority priority() const { return m_priority; }
    void setPriority(TIdMessagePriority priority) { m_priority = priority; }
    // Where a read receipt goes; empty asks for none.
    [[nodiscard]] const MailAddress &receiptRecipient() const { return m_receiptRecipient; }
    void setReceiptRecipient(const MailAddress &address) { m_receiptRecipient = address; }

    [[nodiscard]] const QString &subject() const { return m_subject; }
    void setSubject(const QString &subject) { m_subject = subject; }

    // A formatted text: the HTML part beside the plain text of body() (multipart/alternative),
    // and the pictures it shows, each the file at `path` sent under content id `cid`
    // (multipart/related). Empty: a plain mail.
    struct Picture
    {
        QString path;
        QString cid;
    };
    [[nodiscard]] const QString &html() const { return m_html; }
    void setHtml(const QString &html) { m_html = html; }
    [[nodiscard]] const QList<Picture> &pictures() const { return m_pictures; }
    void setPictures(const QList<Picture> &pictures) { m_pictures = pictures; }

    // Paths of the files to attach, read when the message is written.
    [[nodiscard]] const QStringList &attachments() const { return m_attachments; }
    void setAttachments(const QStringList &paths) { m_attachments = paths; }
    void addAttachment(const QString &path) { m_attachments.append(path); }

    // The Date header; an invalid value means "the moment the message is written".
    [[nodiscard]] const QDateTime &date() const { return m_date; }
    void setDate(const QDateTime &date) { m_date = date; }
    // The Message-ID without its angle brackets; empty: the writer makes a new one.
    [[nodiscard]] const QString &messageId() const { return m_messageId; }
    void setMessageId(const QString &id) { m_messageId = id; }

    // Further header lines (name, value), written as given after the others. Values are
    // ASCII without control characters (MessageWriter refuses others).
    [[nodiscard]] const QList<QPair<QByteArray, QString>> &extraHeaders() const { return m_extraHeaders; }
    void addHeader(const QByteArray &name, const QString &value) { m_extraHeaders.append({name, value}); }

    // The envelope sender: the Sender address when set, else the From address.
    [[nodiscard]] QString envelopeSender() const;
    // Every address of To, CC and BCC, in that order.
    [[nodiscard]] QStringList envelopeRecipients() const;

private:
    QString m_contentType = QStringLiteral("text/plain");
    QString m_charSet = QStringLiteral("UTF-8");
    QStringList m_body;
    MailAddress m_from;
    MailAddress m_sender;
    QList<MailAddress> m_replyTo;
    QList<MailAddress> m_recipients;
    QList<MailAddress> m_ccList;
    QList<MailAddress> m_bccList;
    bool m_bccForSendmail = false;
    TIdMessagePriority m_priority = mpNormal;
    MailAddress m_receiptRecipient;
    QString m_subject;
    QStringList m_attachments;
    QList<QPair<QByteArray, QString>> m_extraHeaders;
    QString m_html;
    QList<Picture> m_pictures;
    QDateTime m_date;
    QString m_messageId;
};
