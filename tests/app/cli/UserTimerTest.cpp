// The systemd user units of postello-send --schedule: every path quoted and escaped so that
// no file name becomes a further argument, a specifier or a variable; checked by systemd's own
// reader of unit files where it is installed.
#include "app/cli/UserTimer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ArgumentCase
{
    const char *name;
    const char *argument;
    const char *quoted; // nullptr: refused
};

void PrintTo(const ArgumentCase &c, std::ostream *out) { *out << c.name; }

class SystemdArgumentTest : public testing::TestWithParam<ArgumentCase>
{};

TEST_P(SystemdArgumentTest, QuotesAndEscapes)
{
    const ArgumentCase &c = GetParam();
    const std::optional<QString> quoted = systemdArgument(QString::fromUtf8(c.argument));
    if (!c.quoted) {
        EXPECT_FALSE(quoted) << quoted->toStdString();
        return;
    }
    ASSERT_TRUE(quoted);
    EXPECT_EQ(*quoted, QString::fromUtf8(c.quoted));
}

INSTANTIATE_TEST_SUITE_P(
    UserTimer, SystemdArgumentTest,
    testing::Values(ArgumentCase{"plain", "/home/anna/Versand.postello", "\"/home/anna/Versand.postello\""},
                    ArgumentCase{"spacesAndUmlauts", "/home/anna/Mitglieder Köln.postello",
                                 "\"/home/anna/Mitglieder Köln.postello\""},
                    ArgumentCase{"quoteAndBackslash", "/tmp/a\"b\\c", "\"/tmp/a\\\"b\\\\c\""},
                    ArgumentCase{"specifierAndVariable", "/tmp/100%h$HOME", "\"/tmp/100%%h$$HOME\""},
                    ArgumentCase{"optionLookalike", "--config=/etc/x; rm -rf ~", "\"--config=/etc/x; rm -rf ~\""},
                    ArgumentCase{"lineBreak", "/tmp/a\nExecStart=/bin/sh", nullptr},
                    ArgumentCase{"tab", "/tmp/a\tb", nullptr}),
    [](const testing::TestParamInfo<ArgumentCase> &info) { return info.param.name; });

TEST(UserTimer, UnitsRunTheMailingAtItsTimeAndRemoveThemselves)
{
    const std::optional<UserTimerUnits> units =
        userTimerUnits(QStringLiteral("7f1c2e4a-0b9d-4c3e-8f2a-1d2e3f4a5b6c"), QStringLiteral("/usr/bin/postello-send"),
                       QStringLiteral("/home/anna/Mitglieder %u.postello"), QString(),
                       QDateTime(QDate(2026, 3, 9), QTime(8, 0)), QStringLiteral("/home/anna/.config/systemd/user"));
    ASSERT_TRUE(units);
    EXPECT_EQ(units->name, QStringLiteral("postello-7f1c2e4a-0b9d-4c3e-8f2a-1d2e3f4a5b6c"));
    EXPECT_TRUE(units->service.contains(QStringLiteral(
        "\nExecStart=\"/usr/bin/postello-send\" \"--mailing\" \"/home/anna/Mitglieder %%u.postello\" \"--resume\" "
        "\"--continue\"\n")))
        << units->service.toStdString();
    EXPECT_TRUE(units->service.contains(QStringLiteral(
        "\nExecStartPost=\"systemctl\" \"--user\" \"disable\" \"postello-7f1c2e4a-0b9d-4c3e-8f2a-1d2e3f4a5b6c.timer\"\n")));
    EXPECT_TRUE(units->timer.contains(QStringLiteral("\nOnCalendar=2026-03-09 08:00:00\n")));
    EXPECT_TRUE(units->timer.contains(QStringLiteral("\nOnStartupSec=2min\n")));

    // An id that is no plain name is named by its hash, not copied into the unit's name.
    const std::optional<UserTimerUnits> odd = userTimerUnits(
        QStringLiteral("../../evil name"), QStringLiteral("/usr/bin/postello-send"), QStringLiteral("/tmp/v.postello"),
        QStringLiteral("/tmp/Postello.ini"), QDateTime(QDate(2026, 3, 9), QTime(8, 0)), QStringLiteral("/tmp/units"));
    ASSERT_TRUE(odd);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^postello-[0-9a-f]{32}$")).match(odd->name).hasMatch()) << odd->name.toStdString();
    EXPECT_TRUE(odd->service.contains(QStringLiteral("\"--config\" \"/tmp/Postello.ini\"")));

    EXPECT_FALSE(userTimerUnits(QStringLiteral("x"), QStringLiteral("/usr/bin/postello-send"),
                                QStringLiteral("/tmp/a\nb.postello"), QString(), QDateTime::currentDateTime(),
                                QStringLiteral("/tmp/units")));
}

// systemd's own reader takes both units as they are written (where systemd-analyze is there).
TEST(UserTimer, SystemdReadsTheUnits)
{
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    if (analyze.isEmpty())
        GTEST_SKIP() << "systemd-analyze is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = QStandardPaths::findExecutable(QStringLiteral("true"));
    const std::optional<UserTimerUnits> units =
        userTimerUnits(QStringLiteral("3e4f"), program, dir.filePath(QStringLiteral("Mitglieder \"Köln\" 100%.postello")),
                       QString(), QDateTime(QDate(2026, 3, 9), QTime(8, 0)), dir.path());
    ASSERT_TRUE(units);
    for (const auto &[suffix, text] : {std::pair{".service", units->service}, std::pair{".timer", units->timer}}) {
        QFile f(dir.filePath(units->name + QLatin1String(suffix)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QProcess verify;
    verify.setProcessChannelMode(QProcess::MergedChannels);
    // The user manager's runtime folder, which a machine without a login session lacks.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    verify.setProcessEnvironment(env);
    verify.start(analyze, {QStringLiteral("verify"), QStringLiteral("--user"),
                           dir.filePath(units->name + QStringLiteral(".service")),
                           dir.filePath(units->name + QStringLiteral(".timer"))});
    ASSERT_TRUE(verify.waitForFinished(60000));
    const QString said = QString::fromLocal8Bit(verify.readAll());
    EXPECT_EQ(verify.exitCode(), 0) << said.toStdString();
}

} // namespace
