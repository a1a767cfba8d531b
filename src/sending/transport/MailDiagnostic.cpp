#include "sending/transport/MailDiagnostic.h"

#include "window/ErrorSentence.h"

#include <QString>

#include <cstdio>
#include <sys/stat.h>

namespace {

// True when standard output leads somewhere (a terminal, a file, a pipe).
bool hasStandardOutput()
{
    struct stat info {};
    return fstat(fileno(stdout), &info) == 0;
}

} // namespace

void WriteMailDiagnostic(const std::exception &error, Language language)
{
    if (!hasStandardOutput())
        return;
    const QByteArray line = (ErrorLine(error, language) + QLatin1Char('\n')).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}
