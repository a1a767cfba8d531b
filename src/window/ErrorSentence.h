#pragma once

#include "window/Language.h"

#include <QString>
#include <exception>

// The one place where an error becomes what the user reads: the sentence of the interface
// language's error texts with its values filled in, followed by the server's own reply,
// verbatim, after ": " when the error is a server's refusal. An error that carries a
// finished text gives that text; any other exception its what().
[[nodiscard]] QString ErrorSentence(const std::exception &error, Language language);

// The error as the diagnostic line and the send run name it: "Type: sentence".
[[nodiscard]] QString ErrorLine(const std::exception &error, Language language);
