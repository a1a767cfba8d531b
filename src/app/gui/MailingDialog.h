#pragma once

#include "app/MailTextInputs.h"
#include "window/Language.h"

#include <optional>

class QWidget;

// The attachments and copies of the mailing: a list of attachments (add, remove, the total
// size of the files that exist), Cc, Bcc and Reply-To, and the largest mail. Modal; the
// edited choice, or nullopt when cancelled.
[[nodiscard]] std::optional<Mailing> RunMailingDialog(QWidget *parent, Language language,
                                                            const Mailing &current);
