#pragma once

#include "window/Language.h"

#include <exception>

// The one line a failed mail leaves on the process's standard output, when it has one (a
// program started from the desktop on Windows has none): the error's type name, ": " and
// its sentence in the interface language (the server's reply verbatim). Both mailers and
// the send run's own checks write it, so a command-line run always says why a mail failed.
void WriteMailDiagnostic(const std::exception &error, Language language);

// Runs `step`; when it raises, writes the error's diagnostic line and raises it again.
template<typename Step> void WithMailDiagnostic(Language language, Step &&step)
{
    try {
        step();
    } catch (const std::exception &error) {
        WriteMailDiagnostic(error, language);
        throw;
    }
}
