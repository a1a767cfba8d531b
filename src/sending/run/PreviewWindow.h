#pragma once

#include "config/SmtpSettings.h"
#include "window/Language.h"

#include <QString>

class WindowOps;
struct MailDraft;
struct RecipientState;

// The window's side of one row's mail: the preview window and the salutation of a row.

// Shows row `row`'s mail in the window `Vorschau`, as `mailer` would send
// it: From, To, Subject, the attachment's file name (with what is wrong with it) and
// the whole text, in the interface's language; the buttons lead to the previous and the
// next row within 1 to `lastRow`. A field fault is shown in a message box instead, and
// false returned. Reads no attachment and sends nothing.
bool ShowPreview(WindowOps &ui, Language language, const RecipientState &recipients, int row, int lastRow,
                 const MailDraft &draft, Mailer mailer);

// The same for the recipient at row `row` (1 and up) of the list, with `AnredeWahl` and
// `chkTitel` read now.
[[nodiscard]] QString BuildSalutation(const WindowOps &ui, Language language, const RecipientState &recipients,
                                      int row, bool noBreak);
