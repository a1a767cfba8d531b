#include "sending/compose/MailPreview.h"

#include "config/SmtpSettings.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/MessageWriter.h"
#include "platform/system/PostelloError.h"
#include "recipients/RecipientState.h"
#include "sending/compose/ListUnsubscribe.h"
#include "sending/compose/MessageComposer.h"
#include "sending/compose/Salutation.h"
#include "window/Texts.h"

#include <QFileInfo>


PersonalMail personalise(const MailMerge &merge, const MailDraft &draft, const Recipient &recipient,
                         const QString &salutation, Language language)
{
    PersonalMail mail;
    mail.recipient = recipient;
    mail.salutation = salutation;
    mail.draft = merge.personaliseText(draft, recipient, salutation);
    const QList<MailMerge::PersonalPath> all = merge.attachmentsFor(draft, recipient, salutation);
    mail.draft.extras.attachments.clear();
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (i == 0 && !draft.attachment.isEmpty())
            mail.draft.attachment = all[i].path;
        else
            mail.draft.extras.attachments.append(all[i].path);
        if (!all[i].fitsAPath && mail.attachmentFitsAPath) {
            mail.attachmentFitsAPath = false;
            mail.unfitPath = all[i].path;
        }
    }
    if (draft.unsubscribe) {
        const UnsubscribeHeaders headers = UnsubscribeFor(*draft.unsubscribe, draft.senderAddress, recipient, salutation);
        mail.draft.listUnsubscribe = headers.listUnsubscribe;
        mail.draft.listUnsubscribePost = headers.oneClick;
    }
    try {
        mail.draft.copies = copiesFor(draft, recipient, salutation, language);
    } catch (const PostelloError &fault) {
        mail.copyFault = fault;
        mail.draft.copies = {};
    }
    return mail;
}

const MailDraft &PersonalMail::sendable() const
{
    if (!attachmentFitsAPath)
        throw fieldInPathError(recipient.row, unfitPath);
    if (copyFault)
        throw *copyFault;
    return draft;
}

std::variant<PersonalMail, MergeProblem> personalMail(const MailDraft &draft, Language language,
                                                      const RecipientState &recipients, int row)
{
    std::variant<MailMerge, MergeProblem> parsed = MailMerge::parse(draft, recipients.list.fieldNames(), language);
    if (auto *problem = std::get_if<MergeProblem>(&parsed))
        return std::move(*problem);
    const Recipient &recipient = recipients.list.at(row);
    const QString salutation = BuildSalutation(recipient, draft, language, recipients.codes, true);
    return personalise(std::get<MailMerge>(parsed), draft, recipient, salutation, language);
}

QByteArray PreviewEml(const PersonalMail &mail)
{
    return MessageWriter::toBytes(composeMessage(mail.recipient, mail.sendable(), mail.salutation));
}

