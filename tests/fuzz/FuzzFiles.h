#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A folder for the files a fuzz target hands to the code under test, made once per process.
inline QTemporaryDir &fuzzFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// Writes the input as the file `name` in the fuzz folder and returns its path.
inline QString writeFuzzFile(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = fuzzFolder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

// Ends the run with a finding: libFuzzer keeps the input that led here.
#define FUZZ_EXPECT(condition)                                                                              \
    do {                                                                                                    \
        if (!(condition)) {                                                                                 \
            std::fprintf(stderr, "%s:%d: expected %s\n", __FILE__, __LINE__, #condition);                   \
            std::abort();                                                                                   \
        }                                                                                                   \
    } while (false)
