// The suppression list as a file from outside: what it holds, and the files it refuses with
// their name instead of hanging, growing without bound or suppressing nothing.
#include "platform/system/PostelloError.h"
#include "sending/run/SuppressionList.h"
#include "window/ErrorSentence.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

TEST(SuppressionListTest, ReadsAddressesWithNamesAndComments)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Sperrliste.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF# Abmeldungen\r\nAnna <Anna@Example.org>\r\n\r\nbernd@example.org # am Telefon\n");
    f.close();
    const SuppressionList list = SuppressionList::read(path, SuppressionList::Missing::IsError);
    EXPECT_EQ(list.size(), 2);
    EXPECT_TRUE(list.contains(QStringLiteral("anna@example.org")));
    EXPECT_TRUE(list.contains(QStringLiteral("Bernd <BERND@example.org>")));
}

// The window's own list may not be there yet; a list the user named must be.
TEST(SuppressionListTest, AMissingFileIsEmptyOnlyWhenItMayBeMissing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Sperrlsite.txt"));
    EXPECT_TRUE(SuppressionList::read(path).isEmpty());
    try {
        (void)SuppressionList::read(path, SuppressionList::Missing::IsError);
        FAIL() << "a missing named file was read as an empty list";
    } catch (const PostelloError &error) {
        EXPECT_EQ(error.kind(), ErrorKind::FileOpen);
        EXPECT_EQ(ErrorSentence(error, Language::German),
                  QStringLiteral("Die Datei %1 gibt es nicht.").arg(QDir::toNativeSeparators(path)));
    }
}

struct RefusedFileCase
{
    const char *name;
    std::function<void(const QString &path)> make;
    const char *said; // the sentence, %1 the file
};

void PrintTo(const RefusedFileCase &c, std::ostream *out) { *out << c.name; }

class RefusedSuppressionFile : public testing::TestWithParam<RefusedFileCase>
{};

// Refused whether the file was named or is the window's own; a named pipe without a writer
// would hang the read for ever.
TEST_P(RefusedSuppressionFile, IsNamedInTheError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Sperrliste.txt"));
    GetParam().make(path);
    for (const SuppressionList::Missing missing : {SuppressionList::Missing::IsEmpty, SuppressionList::Missing::IsError}) {
        try {
            (void)SuppressionList::read(path, missing);
            ADD_FAILURE() << "read";
        } catch (const PostelloError &error) {
            EXPECT_EQ(ErrorSentence(error, Language::German),
                      QString::fromUtf8(GetParam().said).arg(QDir::toNativeSeparators(path)));
            EXPECT_EQ(error.detail(), path);
        }
    }
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedSuppressionFile,
    testing::Values(
#ifndef _WIN32
        RefusedFileCase{"ANamedPipe",
                        [](const QString &path) { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
                        "%1 ist keine gewöhnliche Datei (sondern ein Ordner, eine benannte Pipe oder ein Gerät) und "
                        "wird nicht gelesen."},
#endif
        RefusedFileCase{"AFolder", [](const QString &path) { ASSERT_TRUE(QDir().mkpath(path)); },
                        "%1 ist keine gewöhnliche Datei (sondern ein Ordner, eine benannte Pipe oder ein Gerät) und "
                        "wird nicht gelesen."},
        RefusedFileCase{"AnOversizedLine",
                        [](const QString &path) {
                            writeFile(path, "anna@example.org\n" + QByteArray(SuppressionList::MostLineBytes + 1, 'a')
                                                + "@example.org\nbernd@example.org\n");
                        },
                        "Die Sperrliste %1 wird nicht gelesen: Zeile 2 ist länger als 1000 Bytes, viel länger als "
                        "eine Adresse."},
        RefusedFileCase{"TooManyLines",
                        [](const QString &path) { writeFile(path, QByteArray(SuppressionList::MostLines + 1, '\n')); },
                        "Die Sperrliste %1 hat mehr als 2000000 Zeilen. Sie wird nicht gelesen."},
        RefusedFileCase{"LargerThanTheBudget",
                        [](const QString &path) {
                            QFile f(path);
                            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                            ASSERT_TRUE(f.resize(SuppressionList::MostBytes + 1)); // sparse: costs no disk
                        },
                        "Die Sperrliste %1 ist größer als 64 MB; das ist keine Liste von Adressen. Sie wird nicht "
                        "gelesen."}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
