// A run's start, its sending hours and going on by itself at the day's limit, on the virtual
// clock against the real test server: days of waiting take milliseconds.
#include "support/OwnNetwork.h"
#include "support/ProgramHarness.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"

#include "app/ProgramState.h"
#include "sending/compose/MailingSchedule.h"
#include "sending/run/ScheduleWait.h"
#include "sending/run/SendLog.h"
#include "sending/run/SendRun.h"
#include "sending/transport/RelaySmtpTransport.h"
#include "window/HeadlessWindow.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// --- The sending hours as text and as times ---

struct HoursCase
{
    const char *name;
    const char *text;
    const char *written; // nullptr: refused
};

void PrintTo(const HoursCase &c, std::ostream *out) { *out << c.name; }

class HoursTextTest : public testing::TestWithParam<HoursCase>
{};

TEST_P(HoursTextTest, ReadsAndWritesBack)
{
    const HoursCase &c = GetParam();
    const std::optional<SendingHours> hours = SendingHours::parse(QString::fromUtf8(c.text));
    if (!c.written) {
        EXPECT_FALSE(hours) << hours->text().toStdString();
        return;
    }
    ASSERT_TRUE(hours);
    EXPECT_EQ(hours->text(), QString::fromLatin1(c.written));
    EXPECT_EQ(SendingHours::parse(hours->text()), hours);
}

INSTANTIATE_TEST_SUITE_P(
    Schedule, HoursTextTest,
    testing::Values(HoursCase{"officeHours", "Mon-Fri 8-18", "Mon-Fri 08:00-18:00"},
                    HoursCase{"germanDays", "Mo-Fr 08:30-17:00", "Mon-Fri 08:30-17:00"},
                    HoursCase{"everyDay", "9-17", "Mon-Sun 09:00-17:00"},
                    HoursCase{"singleDays", "mo,mi,fr 7-12", "Mon,Wed,Fri 07:00-12:00"},
                    HoursCase{"overTheWeeksEnd", "Sa-Mo 10-24", "Mon,Sat-Sun 10:00-24:00"},
                    HoursCase{"endBeforeStart", "Mon-Fri 18-8", nullptr},
                    HoursCase{"noDay", "Xy 8-18", nullptr},
                    HoursCase{"badMinutes", "8:75-18", nullptr},
                    HoursCase{"pastMidnight", "8-25", nullptr},
                    HoursCase{"oneTime", "Mon-Fri 8", nullptr},
                    HoursCase{"empty", "", nullptr}),
    [](const testing::TestParamInfo<HoursCase> &info) { return info.param.name; });

struct NextCase
{
    const char *name;
    QDateTime now;
    bool dayFull;
    QDateTime next;
};

void PrintTo(const NextCase &c, std::ostream *out) { *out << c.name; }

class NextMailTimeTest : public testing::TestWithParam<NextCase>
{};

// Office hours Monday to Friday 8-18, not before Friday 6 March 2026, 20:00.
TEST_P(NextMailTimeTest, KeepsTheStartTheHoursAndTheDay)
{
    const NextCase &c = GetParam();
    MailingSchedule schedule;
    schedule.start = QDateTime(QDate(2026, 3, 6), QTime(20, 0));
    schedule.hours = SendingHours::parse(QStringLiteral("Mon-Fri 8-18"));
    EXPECT_EQ(NextMailTime(schedule, c.now, c.dayFull), c.next);
}

const QDate Friday(2026, 3, 6);
const QDate Monday(2026, 3, 9);

INSTANTIATE_TEST_SUITE_P(
    Schedule, NextMailTimeTest,
    testing::Values(NextCase{"beforeTheStart", QDateTime(Friday, QTime(9, 0)), false, QDateTime(Monday, QTime(8, 0))},
                    NextCase{"withinTheHours", QDateTime(Monday, QTime(9, 30)), false, QDateTime(Monday, QTime(9, 30))},
                    NextCase{"atTheEndOfTheHours", QDateTime(Monday, QTime(18, 0)), false,
                             QDateTime(Monday.addDays(1), QTime(8, 0))},
                    NextCase{"earlyInTheMorning", QDateTime(Monday, QTime(6, 0)), false, QDateTime(Monday, QTime(8, 0))},
                    NextCase{"dayFullInTheMorning", QDateTime(Monday, QTime(9, 0)), true,
                             QDateTime(Monday.addDays(1), QTime(8, 0))},
                    NextCase{"dayFullOnFriday", QDateTime(Monday.addDays(4), QTime(11, 0)), true,
                             QDateTime(Monday.addDays(7), QTime(8, 0))}),
    [](const testing::TestParamInfo<NextCase> &info) { return info.param.name; });

TEST(Schedule, CountdownText)
{
    EXPECT_EQ(CountdownText(42), QStringLiteral("0:42"));
    EXPECT_EQ(CountdownText(3900), QStringLiteral("1:05:00"));
    EXPECT_EQ(CountdownText(2 * 86400 + 3 * 3600 + 7), QStringLiteral("2 d 03:00:07"));
}

// --- Runs that wait ---

QString address(int row) { return rowAddress(row); }

class ScheduledRunTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }
    void SetUp() override
    {
        POSTELLO_SKIP_WITHOUT_OWN_NETWORK();
        ASSERT_TRUE(dir.isValid());
        paths = pathsIn(dir.path());
        st.recipients.AddressFile = {dir.filePath(QStringLiteral("Liste.csv")), QStringLiteral("5a1e")};
        server = std::make_unique<SmtpTestServer>(SmtpTestServer::Options{.port = 25});
    }

    void fill(int rows) { fillLocalRun(ui, st, rows); }

    // The run on a clock of the day that the virtual pump moves: `start` at tick 0. Each pass
    // of the pump moves a minute, so that days of waiting take a few thousand passes.
    SendResult run(const MailingSchedule &schedule, SendingLimits limits, const QDateTime &start,
                   MailTransport *smtp = nullptr)
    {
        ui.virtualPump().setQuantum(60'000);
        const quint32 at = ui.virtualPump().tickCount();
        ProgramTransports transports(st, paths);
        if (smtp)
            transports.replaceSmtp(*smtp);
        SendRunContext context{st.language(), st.run, st.recipients, transports.transports(), nullptr,
                               paths.sendLogFile()};
        context.ask = [](const QString &, const QString &, const QString &, const QString &) { return Answer::Yes; };
        context.limits = limits;
        context.choices = choicesShownIn(ui, st);
        context.choices.mailing.schedule = schedule;
        context.now = [this, start, at] { return start.addMSecs(ui.virtualPump().tickCount() - at); };
        testing::internal::CaptureStdout();
        const SendResult result = SendAll(ui, context);
        testing::internal::GetCapturedStdout();
        return result;
    }

    QStringList receivedRecipients() const
    {
        QStringList out;
        for (const ReceivedMail &m : server->messages())
            out += m.rcptTos;
        return out;
    }

    HeadlessWindow ui;
    ProgramState st;
    QTemporaryDir dir;
    ProgramPaths paths;
    std::unique_ptr<SmtpTestServer> server;
};

// Twelve recipients, five a day, office hours Monday to Friday, not before Friday evening,
// going on by itself: the run waits over the weekend, sends five on Monday and five on
// Tuesday from eight, and the last two on Wednesday, the third allowed day; every recipient
// once, every mail within the hours.
TEST_F(ScheduledRunTest, GoesOnByItselfUntilTheThirdAllowedDay)
{
    fill(12);
    MailingSchedule schedule;
    schedule.start = QDateTime(Friday, QTime(20, 0));
    schedule.hours = SendingHours::parse(QStringLiteral("Mon-Fri 8-18"));
    schedule.goOn = true;
    QString label;
    ui.virtualPump().schedule(24 * 3600 * 1000, [&] { label = ui.text(Control::Sendlab); });

    const SendResult result = run(schedule, {0, 5}, QDateTime(Friday, QTime(12, 0)));
    EXPECT_EQ(result.end, SendResult::End::Finished);
    EXPECT_EQ(result.sent, 12);
    QStringList all;
    for (int row = 1; row <= 12; ++row)
        all << address(row);
    EXPECT_EQ(receivedRecipients(), all);
    EXPECT_TRUE(label.startsWith(QStringLiteral("Wartet bis 09.03.2026 08:00 (noch 1 d 20:0"))) << label.toStdString();

    QMap<QDate, int> perDay;
    for (const SendLogLine &line : SendLog::read(paths.sendLogFile())) {
        if (line.outcome != SendOutcome::Sent)
            continue;
        const QDateTime local = line.time.toLocalTime();
        ++perDay[local.date()];
        EXPECT_GE(local.time(), QTime(8, 0)) << local.toString(Qt::ISODate).toStdString();
        EXPECT_LT(local.time(), QTime(18, 0)) << local.toString(Qt::ISODate).toStdString();
    }
    const QMap<QDate, int> expected{{Monday, 5}, {Monday.addDays(1), 5}, {Monday.addDays(2), 2}};
    EXPECT_EQ(perDay, expected);
}

// The same in relay mode: each day's mails share one connection, closed while the run waits.
TEST_F(ScheduledRunTest, InRelayModeEachDayHasOneConnection)
{
    fill(12);
    MailingSchedule schedule;
    schedule.hours = SendingHours::parse(QStringLiteral("Mon-Fri 8-18"));
    schedule.goOn = true;
    RelaySmtpTransport relay(st.config.smtpSettings);
    const SendResult result = run(schedule, {0, 5}, QDateTime(Friday, QTime(12, 0)), &relay);
    EXPECT_EQ(result.end, SendResult::End::Finished);
    EXPECT_EQ(result.sent, 12);
    EXPECT_EQ(server->messages().size(), 12);
    EXPECT_EQ(server->connections(), 3); // Friday, Monday, Tuesday
}

// Without going on by itself, the day's limit ends the run as before, naming the next allowed
// time (eight the next working day); the same run then goes on from there.
TEST_F(ScheduledRunTest, WithoutGoingOnTheDaysLimitStopsAtTheNextAllowedTime)
{
    fill(7);
    MailingSchedule schedule;
    schedule.hours = SendingHours::parse(QStringLiteral("Mon-Fri 8-18"));
    const SendResult stopped = run(schedule, {0, 5}, QDateTime(Friday, QTime(10, 0)));
    EXPECT_EQ(stopped.end, SendResult::End::DailyLimit);
    EXPECT_EQ(stopped.sent, 5);
    EXPECT_EQ(stopped.resumeAt, QDateTime(Monday, QTime(8, 0)));

    const SendResult resumed = run(schedule, {0, 5}, QDateTime(Monday, QTime(7, 0)));
    EXPECT_EQ(resumed.end, SendResult::End::Finished);
    EXPECT_EQ(resumed.sent, 2);
    EXPECT_EQ(server->messages().size(), 7);
}

// Stop ends the wait for the start at once: nothing was sent.
TEST_F(ScheduledRunTest, StopEndsTheWaitForTheStart)
{
    fill(2);
    MailingSchedule schedule;
    schedule.start = QDateTime(Friday, QTime(20, 0));
    QString label;
    ui.virtualPump().schedule(3600 * 1000, [&] {
        label = ui.text(Control::Sendlab);
        Anhalten(ui, st.run);
    });
    const SendResult result = run(schedule, {}, QDateTime(Friday, QTime(18, 0)));
    EXPECT_EQ(result.end, SendResult::End::Stopped);
    EXPECT_EQ(result.sent, 0);
    EXPECT_TRUE(server->messages().isEmpty());
    EXPECT_TRUE(label.startsWith(QStringLiteral("Wartet bis 06.03.2026 20:00 (noch 1:0"))) << label.toStdString();
}

} // namespace
