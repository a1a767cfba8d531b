// The real clock of the waits, while the system's time is set forward or back.
#include "WallClockShift.h"

#include "platform/system/EventPump.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(SystemEventPump, TicksKeepCountingWhenTheSystemTimeIsSet)
{
    const qint64 wallBefore = QDateTime::currentMSecsSinceEpoch();
    SystemEventPump pump;
    const quint32 start = pump.tickCount();
    for (const std::chrono::seconds shift : {3600s, -3600s}) {
        const WallClockShift setClock(shift);
        // The shift reaches the wall clock, so the test would see a tick counter that used it.
        ASSERT_GT(std::abs(QDateTime::currentMSecsSinceEpoch() - wallBefore), 3000000);
        // A pause measured by the ticks neither ends at once nor lasts an hour longer.
        EXPECT_LT(pump.tickCount() - start, 60000u) << shift.count();
    }
}
