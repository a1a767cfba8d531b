#pragma once

#include "config/SmtpSettings.h"
#include "recipients/RecipientRow.h"
#include "sending/compose/MailDraft.h"
#include "sending/compose/MailMerge.h"
#include "window/Language.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

class WindowOps;
struct RecipientState;

// One row's mail as a send run started now would hand it to its transport: the draft read
// from the window now, with the recipient's fields filled in. Nothing is sent.
struct PersonalMail
{
    Recipient recipient;
    QString salutation;           // the row's salutation line, without line break
    MailDraft draft;              // subject, text and attachment path filled in
    bool attachmentFitsAPath = true; // false: a field value would take the path out of its folder
};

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

// Shows row `row`'s mail in the window `Vorschau`, as `mailer` would send
// it: From, To, Subject, the attachment's file name (with what is wrong with it) and
// the whole text, in the interface's language; the buttons lead to the previous and the
// next row within 1 to `lastRow`. A field fault is shown in a message box instead, and
// false returned. Reads no attachment and sends nothing.
bool ShowPreview(WindowOps &ui, Language language, const RecipientState &recipients, int row, int lastRow,
                 const MailDraft &draft, Mailer mailer);
