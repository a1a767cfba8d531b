/*
 * Reports a failed mail as one line on standard output; a PostelloError supplies its own type name
 * and message, any other exception appears as "Exception" with its what() text.
 */
#include "sending/MailDiagnostic.h"

#include "platform/system/Error.h"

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

void WriteMailDiagnostic(const std::exception &error)
{
    if (!hasStandardOutput())
        return;
    const auto *known = dynamic_cast<const PostelloError *>(&error);
    const QString typeName = known ? known->typeName() : QStringLiteral("Exception");
    const QString message = known ? known->message() : QString::fromLocal8Bit(error.what());
    const QByteArray line = (typeName + QStringLiteral(": ") + message + QLatin1Char('\n')).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    // Standard output to a file or pipe is buffered, so without the flush the line could appear
    // late, or not at all if the process ends abnormally.
    std::fflush(stdout);
}
