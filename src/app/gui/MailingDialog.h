#pragma once

#include "app/MailTextInputs.h"
#include "window/Language.h"

#include <functional>
#include <optional>

class QWidget;

// The attachments and copies of the mailing: a list of attachments (a path typed, fields
// allowed, or chosen with `browse`, the file dialog; an entry edited or removed; a missing
// file without fields marked; the total size of the files that exist), Cc, Bcc and
// Reply-To, and the largest mail. Modal; the edited choice, or nullopt when cancelled.
[[nodiscard]] std::optional<Mailing> RunMailingDialog(QWidget *parent, Language language, const Mailing &current,
                                                      const std::function<std::optional<QString>()> &browse = {});
