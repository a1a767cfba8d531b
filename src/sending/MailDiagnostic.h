#pragma once

#include <exception>

// The one line a failed mail leaves on the process's standard output, when it has one (a
// program started from the desktop on Windows has none): the error's type name, ": " and
// its message. Both mailers and the send run's own checks write it, so a command-line run
// always says why a mail failed.
void WriteMailDiagnostic(const std::exception &error);

// Runs `step`; when it raises, writes the error's diagnostic line and raises it again.
template<typename Step> void WithMailDiagnostic(Step &&step)
{
    try {
        step();
    } catch (const std::exception &error) {
        WriteMailDiagnostic(error);
        throw;
    }
}
