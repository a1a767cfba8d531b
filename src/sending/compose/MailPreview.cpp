/*
 * Makes one row's mail out of the draft and either shows it in the preview window or turns it into
 * the bytes of a message. Both ways start from personalMail, which parses the fields, fills in the
 * row's values and notes whether they fit into the attachment paths. ShowPreview calls it itself,
 * while PreviewEml expects its result from the caller. A field fault ends the work before a
 * control is changed, and a refused path is shown as text in the window but raised as an error for
 * the bytes.
 */
#include "sending/compose/MailPreview.h"

#include "config/SmtpSettings.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/MessageWriter.h"
#include "platform/system/PostelloError.h"
#include "recipients/RecipientState.h"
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
    // Works on a copy without attachments, so that composing needs no file and a missing one
    // cannot stop the preview; attachmentShown names the files from the untouched draft.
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
    // The text comes as one string with CR LF line ends and is split there because the memo is
    // filled line by line.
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
        // A refused path is never looked up on disk: the flag is tested first, and it covers the
        // whole mail, so each name then gets the same fault text.
        const std::optional<AttachmentFault> fault =
            mail.attachmentFitsAPath ? attachmentFault(path) : AttachmentFault::FieldInPath;
        // The fault's number is the index into the texts, so the order of AttachmentFault and that
        // of attachmentFaults must stay the same.
        shown.append(!fault ? name
                            : texts.previewAttachmentFault.str().arg(
                                  name, texts.attachmentFaults[static_cast<int>(*fault)].str()));
    }
    return shown.join(QStringLiteral(", "));
}

} // namespace

std::variant<PersonalMail, MergeProblem> personalMail(const MailDraft &draft, Language language,
                                                      const RecipientState &recipients, int row)
{
    std::variant<MailMerge, MergeProblem> parsed = MailMerge::parse(draft, recipients.list.fieldNames());
    // The problem lies inside the local variant and is moved out before that goes away.
    if (auto *problem = std::get_if<MergeProblem>(&parsed))
        return std::move(*problem);
    const MailMerge &merge = std::get<MailMerge>(parsed);

    PersonalMail mail;
    mail.recipient = recipients.list.at(row);
    // The salutation must be ready before the fields are filled in, since it is itself the value
    // of one of them.
    mail.salutation = BuildSalutation(mail.recipient, draft, language, recipients.codes, true);
    mail.draft = merge.personaliseText(draft, mail.recipient, mail.salutation);
    // Without fields in the paths, those of the draft stay as personaliseText left them and the
    // flag keeps its default of true.
    if (merge.personalAttachment()) {
        const MailMerge::PersonalPath personal = merge.attachmentFor(mail.recipient, mail.salutation);
        mail.draft.attachment = personal.path;
        mail.attachmentFitsAPath = personal.fitsAPath;
        const QList<MailMerge::PersonalPath> all = merge.attachmentsFor(draft, mail.recipient, mail.salutation);
        mail.draft.extras.attachments.clear();
        // The list starts with the draft's own attachment if there is one, and that path is
        // already set above. With it and two further ones, entries 1 and 2 are appended here;
        // without it, counting starts at 0.
        for (qsizetype i = draft.attachment.isEmpty() ? 0 : 1; i < all.size(); ++i) {
            mail.draft.extras.attachments.append(all[i].path);
            mail.attachmentFitsAPath = mail.attachmentFitsAPath && all[i].fitsAPath;
        }
    }
    // The copies as far as they are valid; the run refuses the others.
    try {
        mail.draft.copies = copiesFor(draft, mail.recipient, mail.salutation, language);
    } catch (const PostelloError &) {
        // copiesFor throws instead of returning part of the copies, so a single invalid address
        // leaves the preview with none.
        mail.draft.copies = {};
    }
    return mail;
}

QByteArray PreviewEml(const PersonalMail &mail)
{
    // Checked before composing, so that a path led elsewhere by a field value is not used.
    // value(0) gives an empty string if there is no path.
    if (!mail.attachmentFitsAPath)
        throw fieldInPathError(mail.recipient.row, attachmentPaths(mail.draft).value(0));
    return MessageWriter::toBytes(composeMessage(mail.recipient, mail.draft, mail.salutation));
}

bool ShowPreview(WindowOps &ui, Language language, const RecipientState &recipients, int row, int lastRow,
                 const MailDraft &draft, Mailer mailer)
{
    const Texts &texts = textsFor(language);
    std::variant<PersonalMail, MergeProblem> made = personalMail(draft, language, recipients, row);
    if (const auto *problem = std::get_if<MergeProblem>(&made)) {
        ui.messageBox(mergeProblemText(*problem, language));
        return false;
    }
    // A reference into `made`, which therefore has to live until the window is filled.
    const PersonalMail &mail = std::get<PersonalMail>(made);
    const Shown shown = mailer == Mailer::Smtp ? smtpForm(mail) : systemMailForm(mail);

    ui.setText(Control::Vorschau, texts.previewCaption.arg(row));
    ui.setText(Control::VorschauVon, shown.from);
    ui.setText(Control::VorschauAn, shown.to);
    ui.setText(Control::VorschauBetreff, shown.subject);
    ui.setText(Control::VorschauAnhang, attachmentShown(mail, texts));
    // Lines are only ever appended below, so the text of the row shown before has to go first.
    ui.memoClear(Control::VorschauText);
    for (const QString &line : shown.text)
        ui.memoAppendLine(Control::VorschauText, line);
    // Rows count from 1: with lastRow 3, row 1 can only go forward, row 2 both ways and row 3 only
    // back.
    ui.setEnabled(Control::VorschauZurueck, row > 1);
    ui.setEnabled(Control::VorschauWeiter, row < lastRow);
    ui.showWindow(Control::Vorschau);
    return true;
}
