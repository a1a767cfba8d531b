/*
 * Pins down the contract of ProtectPassword and UnprotectPassword against a real key file on disk.
 * Each test gets its own temporary folder and passes the key path explicitly, so the first
 * ProtectPassword call creates both the folder and the key there. The tests then alter the stored
 * text, the key file or its permissions and call again. Failure differs by direction: unprotecting
 * answers std::nullopt, while protecting throws PostelloError.
 */
#include "config/PasswordProtection.h"
#include "platform/system/PostelloError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class PasswordProtectionTest : public testing::Test
{
protected:
    QString keyFile() const { return m_dir.filePath(QStringLiteral("Postello/password.key")); }

    // Must stay declared before m_key, whose initializer calls keyFile() and so needs the folder
    // to exist already.
    QTemporaryDir m_dir;
    QString m_key = keyFile();
};

TEST_F(PasswordProtectionTest, RoundTripsAndHidesThePassword)
{
    const QString plain = QStringLiteral("Gehéim ä 123 \"quoted\"; =");
    const QString stored = ProtectPassword(plain, m_key);
    EXPECT_TRUE(stored.startsWith(ProtectedPasswordPrefixAes));
    EXPECT_FALSE(stored.contains(QStringLiteral("123")));
    EXPECT_EQ(UnprotectPassword(stored, m_key), plain);
    // A fresh nonce each time: the same password never gives the same text twice.
    EXPECT_NE(ProtectPassword(plain, m_key), stored);
    // An empty password has to come back as an empty string, which is distinct from the
    // std::nullopt that signals failure.
    EXPECT_EQ(UnprotectPassword(ProtectPassword(QString(), m_key), m_key), QString());
}

TEST_F(PasswordProtectionTest, PlainValuesPassUnchanged)
{
    EXPECT_EQ(UnprotectPassword(QStringLiteral("plain secret"), m_key), u"plain secret"_qs);
    EXPECT_FALSE(QFile::exists(keyFile())); // reading never creates a key
}

TEST_F(PasswordProtectionTest, KeyIsOwnerOnlyAndReused)
{
    const QString first = ProtectPassword(QStringLiteral("one"), m_key);
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile()).constData(), &info), 0);
    // st_mode also carries the file type bits, so the mask keeps just the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(keyFile()).absolutePath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    QFile key(keyFile());
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    const QByteArray bytes = key.readAll();
    // Closed so that the later open succeeds and reads from the start of whatever file is then at
    // that path.
    key.close();
    (void)ProtectPassword(QStringLiteral("two"), m_key);
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    EXPECT_EQ(key.readAll(), bytes);
    EXPECT_EQ(UnprotectPassword(first, m_key), u"one"_qs);
}

TEST_F(PasswordProtectionTest, OpenKeyIsTightened)
{
    (void)ProtectPassword(QStringLiteral("x"), m_key);
    ASSERT_EQ(::chmod(QFile::encodeName(keyFile()).constData(), 0644), 0);
    (void)ProtectPassword(QStringLiteral("y"), m_key);
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Values that cannot be turned back load as nothing, never as garbage or a crash.
TEST_F(PasswordProtectionTest, DamagedOrForeignValuesGiveNothing)
{
    const QString good = ProtectPassword(QStringLiteral("secret"), m_key);
    QByteArray blob = QByteArray::fromBase64(good.sliced(ProtectedPasswordPrefixAes.size()).toLatin1());
    // Flipping the lowest bit of the last byte keeps the length and the base64 valid, so only the
    // integrity check can notice.
    blob[blob.size() - 1] = char(blob.back() ^ 1);
    const QString flippedTag = ProtectedPasswordPrefixAes + QString::fromLatin1(blob.toBase64());

    // In order: altered, cut short, empty after the prefix, not decodable, decodable but only
    // three bytes long, and a value in the Windows format.
    for (const QString &stored : {flippedTag, good.left(good.size() - 8), ProtectedPasswordPrefixAes,
                                  ProtectedPasswordPrefixAes + QStringLiteral("***not base64***"),
                                  ProtectedPasswordPrefixAes + QStringLiteral("AAAA"),
                                  ProtectedPasswordPrefixDpapi + QStringLiteral("AQPSXXUMjz1JIeYDcBqEqM"), })
        EXPECT_EQ(UnprotectPassword(stored, m_key), std::nullopt) << stored.toStdString();

    // Another user's key (here: a new one) cannot open it either.
    ASSERT_TRUE(QFile::remove(keyFile()));
    (void)ProtectPassword(QStringLiteral("other"), m_key);
    EXPECT_EQ(UnprotectPassword(good, m_key), std::nullopt);
    // Nor can a missing key.
    ASSERT_TRUE(QFile::remove(keyFile()));
    EXPECT_EQ(UnprotectPassword(good, m_key), std::nullopt);
}

TEST_F(PasswordProtectionTest, KeyOfAnotherOwnerIsRefused)
{
    // Changing a file's owner needs root. Root can also read the file whatever its mode, so the
    // refusal below must come from an ownership check, not from a failed read.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the key to another user";
    const QString stored = ProtectPassword(QStringLiteral("secret"), m_key);
    ASSERT_EQ(::chown(QFile::encodeName(keyFile()).constData(), 65534, 65534), 0);
    EXPECT_EQ(UnprotectPassword(stored, m_key), std::nullopt);
    EXPECT_THROW((void)ProtectPassword(QStringLiteral("x"), m_key), PostelloError);
}

TEST_F(PasswordProtectionTest, NoPlaceForTheKeyIsAnError)
{
    // The key's folder would have to be inside a regular file.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Creating a folder beneath a regular file fails even for root, unlike a folder that is merely
    // write-protected.
    m_key = m_dir.filePath(QStringLiteral("blocker/Postello/password.key"));
    // Caught by hand because EXPECT_THROW checks the type but not the error's kind.
    try {
        (void)ProtectPassword(QStringLiteral("secret"), m_key);
        FAIL() << "no error raised";
    } catch (const PostelloError &error) {
        EXPECT_EQ(error.kind(), ErrorKind::PasswordProtection);
    }
}

} // namespace
