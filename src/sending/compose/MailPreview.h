#pragma once

#include "config/SmtpSettings.h"
#include "recipients/Recipient.h"
#include "sending/compose/MailDraft.h"
#include "sending/compose/MailMerge.h"
#include "platform/system/PostelloError.h"
#include "window/Language.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

struct RecipientState;

// One row's mail as the run hands it to its transport: the mailing's draft with the
// recipient's fields filled in, every attachment, the copies and the unsubscribe headers.
// The run, the preview, the test mail and the dry run all make it with personalise(), so the
// preview of a row is the mail that row gets. Nothing is sent.
struct PersonalMail
{
    Recipient recipient;
    QString salutation;           // the row's salutation line, without line break
    MailDraft draft;              // subject, text, attachments, copies and headers filled in
    bool attachmentFitsAPath = true; // false: a field value would take the path out of its folder
    QString unfitPath;            // ... that path
    // A copy or reply address whose field value is not one valid address: the row fails
    // with it; the preview shows the mail without it.
    std::optional<PostelloError> copyFault;

    // The draft to send; raises the row's fault (a path a field value would lead out of its
    // folder, a copy that is not one address) instead.
    [[nodiscard]] const MailDraft &sendable() const;
};

// The one personalisation: `draft` (the mailing's, from draftOf) as `recipient` gets it,
// with `salutation` as {{Anrede}} and `merge` parsed from the same draft.
[[nodiscard]] PersonalMail personalise(const MailMerge &merge, const MailDraft &draft, const Recipient &recipient,
                                       const QString &salutation, Language language);

// Reads the draft now, takes the recipient at row `row` of the list and fills in the
// fields; the field fault instead when the draft holds one.
// `extras`: the mailing's further attachments, copies and formatted text (none: the window's
// fields alone).
[[nodiscard]] std::variant<PersonalMail, MergeProblem> personalMail(const MailDraft &draft, Language language,
                                                                    const RecipientState &recipients, int row);

// The mail as the program's own SMTP client sends it (and the dry run writes it): the MIME
// form with Date and Message-ID of this moment. Raises PostelloError when the attachment
// cannot be read or its path was refused, or an address could inject a header line.
[[nodiscard]] QByteArray PreviewEml(const PersonalMail &mail);

