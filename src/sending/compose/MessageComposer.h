#pragma once

#include "platform/mail/MailMessage.h"

#include <QString>

struct MailDraft;
struct Recipient;

// The two forms one mail takes, made from the recipient's row, the run's draft and the row's
// salutation line (without its line break; empty when no form is chosen).

// The MIME message the program's own client sends: the text (plain, or formatted with its
// plain-text part and pictures), the attachments, sender, recipient with their names, the
// reply-to address, copies, priority, read receipt, subject and the unsubscribe headers.
// Raises PostelloError for an address that could inject commands or headers.
[[nodiscard]] MailMessage composeMessage(const Recipient &recipient, const MailDraft &draft,
                                         const QString &salutation);

// The text the system's mail program gets: the salutation line with CR LF (when there is
// one) in front of the memo's whole text.
[[nodiscard]] QString SystemMailText(const MailDraft &draft, const QString &salutation);
