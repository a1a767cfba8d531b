#pragma once

// A slow disk for one file (tests/support/slow_read.cpp, loaded with LD_PRELOAD): a program
// started with slowRead() reads `path` in small pieces with a pause before each, so it is in
// the middle of reading a file of some hundred kilobytes for minutes, as with a large file.
// Linux only; the test target defines POSTELLO_SLOWREAD_LIBRARY.
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>

inline QProcessEnvironment slowRead(QProcessEnvironment env, const QString &path)
{
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(POSTELLO_SLOWREAD_LIBRARY));
    env.insert(QStringLiteral("POSTELLO_SLOW_READ_FILE"), QFileInfo(path).canonicalFilePath());
    // A program built with AddressSanitizer refuses a preloaded library before its runtime.
    QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
    return env;
}

// Whether process `pid` has the file at `path` open now.
inline bool hasOpen(qint64 pid, const QString &path)
{
    const QString wanted = QFileInfo(path).canonicalFilePath();
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == wanted)
            return true;
    }
    return false;
}
