#include "sending/compose/MessageComposer.h"

#include "platform/mail/MailAddress.h"
#include "platform/mail/PlainMessageBuilder.h"
#include "platform/system/PostelloError.h"
#include "recipients/Recipient.h"
#include "sending/compose/MailDraft.h"

#include <QDir>
#include <QUuid>

namespace {

MailAddress senderAddress(const QString &text, const QString &name = {})
{
    MailAddress::checkSafe(text);
    MailAddress address;
    address.address = text;
    address.name = name;
    return address;
}

// The row's address with the recipient's name, when the field holds one bare address.
QList<MailAddress> recipientsOf(const Recipient &recipient)
{
    QList<MailAddress> list = MailAddress::parseList(recipient.email);
    if (list.size() == 1 && list.front().name.isEmpty())
        list.front().name = RecipientDisplayName(recipient);
    return list;
}

// Addresses checked as one plain address each (copiesFor): they go in as they are.
QList<MailAddress> mailboxesOf(const QStringList &addresses)
{
    QList<MailAddress> list;
    for (const QString &address : addresses)
        list.append(senderAddress(address));
    return list;
}

TIdMessagePriority priorityOf(int index)
{
    return index >= mpHighest && index <= mpLowest ? static_cast<TIdMessagePriority>(index) : mpNormal;
}

} // namespace

MailMessage composeMessage(const Recipient &recipient, const MailDraft &draft, const QString &salutation)
{
    PlainMessageBuilder builder;
    builder.setPlainTextCharSet(QStringLiteral("UTF-8"));
    if (draft.formatted) {
        for (const QString &line : FormattedPlainLines(*draft.formatted, salutation))
            builder.addPlainTextLine(line);
    } else {
        if (!salutation.isEmpty())
            builder.addPlainTextLine(salutation);
        for (const QString &line : draft.textLines)
            builder.addPlainTextLine(line);
    }
    for (const QString &path : attachmentPaths(draft))
        builder.addAttachment(path);

    MailMessage message = builder.newMessage();
    // The names are header texts: the message writer encodes them (RFC 2047) and never lets
    // a line break of theirs start a header line.
    message.setFrom(senderAddress(draft.senderAddress, SenderDisplayName(draft)));
    message.setRecipients(recipientsOf(recipient));
    // The mailing's reply address, else the settings'.
    if (!draft.copies.replyTo.isEmpty())
        message.setReplyTo(mailboxesOf(draft.copies.replyTo));
    else if (const QString replyTo = ReplyToAddress(draft); !replyTo.isEmpty())
        message.setReplyTo({senderAddress(replyTo)});
    message.setPriority(priorityOf(draft.priority));
    message.setCcList(mailboxesOf(draft.copies.cc));
    message.setBccList(mailboxesOf(draft.copies.bcc));
    message.setReceiptRecipient(draft.receipt ? senderAddress(draft.senderAddress) : MailAddress());
    message.setSubject(draft.subject);
    message.setMessageId(draft.messageId);
    if (!draft.listUnsubscribe.isEmpty()) {
        message.addHeader("List-Unsubscribe", draft.listUnsubscribe);
        if (draft.listUnsubscribePost)
            message.addHeader("List-Unsubscribe-Post", QStringLiteral("List-Unsubscribe=One-Click"));
    }
    if (draft.formatted) {
        // Every picture of the text travels in the mail under a content id of its own.
        QList<MailMessage::Picture> pictures;
        const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(12);
        const FormattedSource source = draft.extras.formatted.value_or(FormattedSource{});
        for (const QString &path : draft.formatted->pictures()) {
            // Checked before the first mail too; here also for the preview and the test mail,
            // so that no other file of the user ever goes out as a picture.
            const PictureCheck picture = checkPicture(path, source, 0);
            if (picture.fault && *picture.fault != PictureFault::Missing && *picture.fault != PictureFault::Unreadable)
                throw PostelloError(ErrorKind::FileOpen, &ErrorTexts::pictureNotAllowed, {QDir::toNativeSeparators(path)},
                                    path);
            pictures.append({path, QStringLiteral("bild%1.%2@postello").arg(pictures.size() + 1).arg(unique)});
        }
        message.setPictures(pictures);
        message.setHtml(FormattedHtml(*draft.formatted, salutation, [&pictures](const QString &path) {
            for (const MailMessage::Picture &p : pictures) {
                if (p.path == path)
                    return QStringLiteral("cid:") + p.cid;
            }
            return QString();
        }));
    }
    return message;
}

QString SystemMailText(const MailDraft &draft, const QString &salutation)
{
    return (salutation.isEmpty() ? QString() : salutation + QStringLiteral("\r\n")) + draft.text;
}
