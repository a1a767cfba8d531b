// The lock that keeps one run at a time on a send log, with real lock files in a folder of
// the test's own. Two real processes on one log are in tests/app/cli/PostelloSendTest.cpp.
#include "sending/run/SendLogLock.h"

#include "support/TestApplication.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SendLogLockTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // In a folder that does not exist yet, as the send log before the first run.
    QString logPath() const { return dir.filePath(QStringLiteral("daten/Postello/Versandprotokoll.csv")); }

    QTemporaryDir dir;
};

TEST_F(SendLogLockTest, ARunWithoutASendLogHasNoLock)
{
    SendLogLock lock{QString()};
    EXPECT_TRUE(lock.tryLock());
    EXPECT_TRUE(lock.lockFile().isEmpty());
}

// The second run is refused while the first holds the lock, however old the lock file is,
// with a message that names the log, the lock and its holder; once the first has ended the
// next run takes the lock.
TEST_F(SendLogLockTest, ASecondRunOnTheSameLogIsRefusedUntilTheFirstHasEnded)
{
    auto first = std::make_unique<SendLogLock>(logPath());
    ASSERT_TRUE(first->tryLock());
    EXPECT_EQ(first->lockFile(), logPath() + QStringLiteral(".lock"));
    EXPECT_TRUE(QFile::exists(first->lockFile()));

    // A run of hours: the lock file's age makes it no less held.
    QFile lockFile(first->lockFile());
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-3 * 3600), QFileDevice::FileModificationTime));
    lockFile.close();

    SendLogLock second(logPath());
    EXPECT_FALSE(second.tryLock());
    const QString pid = QStringLiteral("PID %1").arg(QCoreApplication::applicationPid());
    const struct
    {
        Language language;
        const char *start;
    } cases[] = {{Language::German, "Ein anderer Versand benutzt gerade das Versandprotokoll "},
                 {Language::English, "Another run is using the send log "}};
    for (const auto &c : cases) {
        const QString message = second.refusal(c.language);
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.start))) << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(logPath()))) << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(second.lockFile()))) << message.toStdString();
        EXPECT_TRUE(message.contains(pid)) << message.toStdString();
    }

    first.reset();
    EXPECT_FALSE(QFile::exists(second.lockFile()));
    EXPECT_TRUE(second.tryLock());
}

// A lock whose process has ended without releasing it (killed): the next run takes it over.
TEST_F(SendLogLockTest, ALockLeftByAProcessThatEndedIsTakenOver)
{
    QByteArray contents;
    {
        SendLogLock held(logPath());
        ASSERT_TRUE(held.tryLock());
        QFile f(held.lockFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        contents = f.readAll();
    }
    // The same lock, written by a process that has ended since.
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted(10000));
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(10000));
    const qsizetype lineEnd = contents.indexOf('\n');
    ASSERT_GT(lineEnd, 0);
    contents.replace(0, lineEnd, QByteArray::number(pid));
    QFile left(logPath() + QStringLiteral(".lock"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write(contents);
    left.close();

    SendLogLock next(logPath());
    EXPECT_TRUE(next.tryLock()) << next.refusal(Language::English).toStdString();
    // Now the next run's own: a further run is refused.
    SendLogLock further(logPath());
    EXPECT_FALSE(further.tryLock());
}

TEST_F(SendLogLockTest, ALockFileThatCannotBeMadeRefusesTheRun)
{
    // The log's folder is a file: neither the lock nor the log can be made there.
    QFile blocker(dir.filePath(QStringLiteral("daten")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SendLogLock lock(logPath());
    EXPECT_FALSE(lock.tryLock());
    const QString message = lock.refusal(Language::German);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Die Sperre ") + QDir::toNativeSeparators(lock.lockFile())))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Es wurde nichts versandt."))) << message.toStdString();
}

} // namespace
