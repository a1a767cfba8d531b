/*
 * Turns a mailing and its sender into the draft that a run's mails share, and derives attachment
 * paths and header names from it. Empty values mean "none" throughout, so callers test for
 * emptiness.
 */
#include "sending/compose/MailDraft.h"

#include "recipients/RecipientAddress.h"
#include "recipients/Recipient.h"
#include "window/Texts.h"
#include "sending/compose/Mailing.h"

MailDraft draftOf(const Mailing &m, const MailSender &sender)
{
    MailDraft d;
    d.mailingId = m.id;
    d.subject = m.subject;
    d.textLines = m.text;
    d.text = m.text.join(QStringLiteral("\r\n"));
    // value(0) gives an empty path when the mailing has no attachments.
    d.attachment = m.attachments.value(0);
    d.priority = m.priority;
    d.receipt = m.receipt;
    d.form = m.form;
    d.useTitle = m.title;
    d.senderName = sender.name;
    d.senderAddress = sender.address;
    d.replyTo = sender.replyTo;
    d.extras = m.extras();
    d.unsubscribe = m.unsubscribe;
    // Comes after the plain copies because it overwrites them. The salutation stays empty, as the
    // draft belongs to no single recipient yet.
    if (m.formatted) {
        d.formatted = ReadFormatted(*m.formatted);
        d.textLines = FormattedPlainLines(*d.formatted, {});
        d.text = d.textLines.join(QStringLiteral("\r\n"));
    }
    return d;
}

QStringList attachmentPaths(const MailDraft &draft)
{
    QStringList paths;
    if (!draft.attachment.isEmpty())
        paths.append(draft.attachment);
    // Empty entries are skipped, so a position here can differ from the one in
    // `extras.attachments`.
    for (const QString &path : draft.extras.attachments) {
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

QString SenderDisplayName(const MailDraft &draft)
{
    const QString name = draft.senderName.trimmed();
    // Both languages are compared, so a placeholder counts as no name whichever language the
    // interface shows.
    for (const Language language : {Language::German, Language::English}) {
        for (const PlaceholderText &p : textsFor(language).placeholders) {
            if (p.control == Control::SenderName && !p.example && name == QString::fromUtf8(p.prefix))
                return {};
        }
    }
    return name;
}

QString RecipientDisplayName(const Recipient &recipient)
{
    // The outer trim removes the joining blank when one name is missing: "" and "Meier" give
    // "Meier".
    return (recipient.firstName.trimmed() + QLatin1Char(' ') + recipient.lastName.trimmed()).trimmed();
}

QString ReplyToAddress(const MailDraft &draft)
{
    const QString address = draft.replyTo.trimmed();
    return ClassifyAddress(address) == AddressKind::Single ? address : QString();
}
