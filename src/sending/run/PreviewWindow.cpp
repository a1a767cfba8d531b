#include "sending/run/PreviewWindow.h"

#include "platform/mail/MailMessage.h"
#include "recipients/RecipientState.h"
#include "sending/compose/MailDraft.h"
#include "sending/compose/MailPreview.h"
#include "sending/compose/MessageComposer.h"
#include "sending/compose/Salutation.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

#include <QFileInfo>

namespace {

// What the preview window shows of a mail.
struct Shown
{
    QString from;
    QString to;
    QString subject;
    QStringList text;
};

QString joined(const QList<MailAddress> &addresses)
{
    QStringList parts;
    for (const MailAddress &a : addresses)
        parts.append(a.toString());
    return parts.join(QStringLiteral(", "));
}

// The program's own client: the composed message, without reading the attachment.
Shown smtpForm(const PersonalMail &mail)
{
    MailDraft withoutFile = mail.draft;
    withoutFile.attachment.clear();
    withoutFile.extras.attachments.clear();
    const MailMessage message = composeMessage(mail.recipient, withoutFile, mail.salutation);
    return {message.from().toString(), joined(message.recipients()), message.subject(), message.body()};
}

// The system's mail program: sender name and address, the row's address, the text it gets.
Shown systemMailForm(const PersonalMail &mail)
{
    const MailDraft &d = mail.draft;
    const MailAddress from{d.senderName, d.senderAddress};
    return {from.toString(), mail.recipient.email, d.subject,
            SystemMailText(d, mail.salutation).split(QStringLiteral("\r\n"))};
}

QString attachmentShown(const PersonalMail &mail, const Texts &texts)
{
    const QStringList paths = attachmentPaths(mail.draft);
    if (paths.isEmpty())
        return texts.previewNoAttachment.str();
    QStringList shown;
    for (const QString &path : paths) {
        const QString name = QFileInfo(path).fileName();
        const std::optional<AttachmentFault> fault =
            mail.attachmentFitsAPath ? attachmentFault(path) : AttachmentFault::FieldInPath;
        shown.append(!fault ? name
                            : texts.previewAttachmentFault.str().arg(
                                  name, texts.attachmentFaults[static_cast<int>(*fault)].str()));
    }
    return shown.join(QStringLiteral(", "));
}

} // namespace

bool ShowPreview(WindowOps &ui, Language language, const RecipientState &recipients, int row, int lastRow,
                 const MailDraft &draft, Mailer mailer)
{
    const Texts &texts = textsFor(language);
    std::variant<PersonalMail, MergeProblem> made = personalMail(draft, language, recipients, row);
    if (const auto *problem = std::get_if<MergeProblem>(&made)) {
        ui.messageBox(mergeProblemText(*problem, language));
        return false;
    }
    const PersonalMail &mail = std::get<PersonalMail>(made);
    const Shown shown = mailer == Mailer::Smtp ? smtpForm(mail) : systemMailForm(mail);

    ui.setText(Control::Vorschau, texts.previewCaption.arg(row));
    ui.setText(Control::VorschauVon, shown.from);
    ui.setText(Control::VorschauAn, shown.to);
    ui.setText(Control::VorschauBetreff, shown.subject);
    ui.setText(Control::VorschauAnhang, attachmentShown(mail, texts));
    ui.memoClear(Control::VorschauText);
    for (const QString &line : shown.text)
        ui.memoAppendLine(Control::VorschauText, line);
    ui.setEnabled(Control::VorschauZurueck, row > 1);
    ui.setEnabled(Control::VorschauWeiter, row < lastRow);
    ui.showWindow(Control::Vorschau);
    return true;
}

QString BuildSalutation(const WindowOps &ui, Language language, const RecipientState &recipients, int row,
                        bool noBreak)
{
    MailDraft draft;
    draft.form = ui.chosenItem(Control::AnredeWahl);
    draft.useTitle = ui.isChecked(Control::chkTitel);
    return BuildSalutation(recipients.list.at(row), draft, language, recipients.codes, noBreak);
}
