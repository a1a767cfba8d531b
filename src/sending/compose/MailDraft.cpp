#include "sending/compose/MailDraft.h"

#include "recipients/RecipientAddress.h"
#include "recipients/RecipientRow.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

MailDraft readMailDraft(const WindowOps &ui)
{
    MailDraft d;
    d.subject = ui.text(Control::edtSubject);
    d.text = ui.memoText(Control::Memo1);
    // The lines as typed or loaded: a paragraph that the memo wraps on the screen stays one
    // line of the mail. A memo of one empty line has an empty text too.
    if (!d.text.isEmpty() || ui.memoLineCount(Control::Memo1) > 0)
        d.textLines = d.text.split(QStringLiteral("\r\n"));
    d.attachment = ui.text(Control::FName);
    d.priority = ui.chosenItem(Control::cboPriority);
    d.receipt = ui.isChecked(Control::chkReturnReceipt);
    d.form = ui.chosenItem(Control::AnredeWahl);
    d.useTitle = ui.isChecked(Control::chkTitel);
    d.senderName = ui.text(Control::SenderName);
    d.senderAddress = ui.text(Control::SenderAdr);
    d.replyTo = ui.text(Control::ReplyName);
    return d;
}

MailDraft readMailDraft(const WindowOps &ui, const MailExtras &extras)
{
    return withMailingExtras(readMailDraft(ui), extras);
}

MailDraft withMailingExtras(MailDraft d, const MailExtras &extras)
{
    d.extras = extras;
    if (extras.formatted) {
        FormattedText formatted = ReadFormatted(*extras.formatted);
        QStringList plain = FormattedPlainLines(formatted, {});
        // A memo that no longer shows the formatted text's plain form was typed into: the
        // user's own words go out, as a plain mail.
        if (plain.join(QStringLiteral("\r\n")) == d.text) {
            d.formatted = std::move(formatted);
            d.textLines = std::move(plain);
        } else {
            d.extras.formatted.reset();
        }
    }
    return d;
}

QStringList attachmentPaths(const MailDraft &draft)
{
    QStringList paths;
    if (!draft.attachment.isEmpty())
        paths.append(draft.attachment);
    for (const QString &path : draft.extras.attachments) {
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

QString SenderDisplayName(const MailDraft &draft)
{
    const QString name = draft.senderName.trimmed();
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
    return (recipient.firstName.trimmed() + QLatin1Char(' ') + recipient.lastName.trimmed()).trimmed();
}

QString ReplyToAddress(const MailDraft &draft)
{
    const QString address = draft.replyTo.trimmed();
    return ClassifyAddress(address) == AddressKind::Single ? address : QString();
}
