#pragma once

#include "window/Language.h"

#include <QString>

struct Recipient;

// What the send run checks before it sends: the sender setting once before the first mail,
// each row's address before that row's mail.

// Empty when `sender` (the settings block's `SenderAdr`) holds exactly one mail address.
// Otherwise the message box's text, in the interface language, that says which setting to
// fix; the run then sends nothing.
[[nodiscard]] QString SenderAddressProblem(const QString &sender, Language language);

// Raises PostelloError (ERecipientError), after writing the mail's diagnostic line, when the
// recipient's e-mail field does not hold exactly one address; nothing is sent for the row
// then, whichever mailer is chosen.
void CheckRecipientRow(const Recipient &recipient, Language language);
