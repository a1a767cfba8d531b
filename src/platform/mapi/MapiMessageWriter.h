#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes one mail as an RFC 5322 message for the sendmail interface, with GMime doing the
// MIME work: Date, Message-ID, MIME-Version; a UTF-8 quoted-printable text/plain part; with
// attachments, multipart/mixed with base64 parts and RFC 2231 file names; header texts as
// RFC 2047 encoded words. Lines end in LF, as sendmail expects on its standard input.
//
// The caller checks the addresses (one plain address each, no control characters); this
// class turns control characters of subject and names into blanks, so no text can start a
// header line of its own.
class MapiMessageWriter
{
public:
    struct Mailbox
    {
        QString name;
        QString address;
    };
    enum class RecipientKind { To, Cc, Bcc };

    // An empty address leaves the From header out (sendmail then puts in the user's own).
    void setFrom(const Mailbox &from);
    void addRecipient(RecipientKind kind, const Mailbox &recipient);
    void setSubject(const QString &subject);
    // CR LF, LF and a lone CR all end a line; the text always ends with a line end.
    void setText(const QString &text);
    // Adds Disposition-Notification-To with the sender's mailbox (needs a From address).
    void setReceiptRequested(bool requested);
    void addAttachment(const QString &fileName, const QByteArray &content);

    [[nodiscard]] QByteArray toBytes() const;

private:
    struct Recipient
    {
        RecipientKind kind;
        Mailbox mailbox;
    };
    struct Attachment
    {
        QString fileName;
        QByteArray content;
    };

    Mailbox m_from;
    QList<Recipient> m_recipients;
    QString m_subject;
    QString m_text;
    bool m_receiptRequested = false;
    QList<Attachment> m_attachments;
};
