#include "platform/system/ExecutableDir.h"

#include "platform/system/ProgramPaths.h"

#include <QCoreApplication>

QString ExecutableDir()
{
    return withTrailingSlash(QCoreApplication::applicationDirPath());
}

QString withTrailingSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}
