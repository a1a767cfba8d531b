#include "platform/system/EventPump.h"
#include "window/HeadlessWindow.h"

#include <gtest/gtest.h>

TEST(PumpedWait, ZeroReturnsBeforeAnyPass)
{
    VirtualEventPump pump;
    PumpedWait(pump, 0);
    EXPECT_EQ(pump.passes(), 0u);
}

TEST(PumpedWait, PumpsUntilTheTimeHasPassed)
{
    VirtualEventPump pump;
    pump.setQuantum(10);
    PumpedWait(pump, 500);
    EXPECT_EQ(pump.tickCount(), 500u);
    EXPECT_EQ(pump.passes(), 50u);
}

TEST(PumpedWait, SurvivesTheTickCounterWrapping)
{
    VirtualEventPump pump;
    pump.setNow(0xFFFFFFF0u);
    pump.setQuantum(10);
    PumpedWait(pump, 100);
    EXPECT_EQ(pump.tickCount(), 0xFFFFFFF0u + 100u);
}

TEST(PumpedWait, ScheduledActionsRunInsideTheWait)
{
    VirtualEventPump pump;
    bool ran = false;
    pump.schedule(250, [&] { ran = true; });
    PumpedWait(pump, 200);
    EXPECT_FALSE(ran);
    PumpedWait(pump, 100);
    EXPECT_TRUE(ran);
}

TEST(PumpedWait, LeavesAfterThePassInWhichTheConditionTurnedTrue)
{
    VirtualEventPump pump;
    bool stop = false;
    pump.schedule(300, [&] { stop = true; });
    PumpedWait(pump, 7000, [&] { return stop; });
    EXPECT_EQ(pump.tickCount(), 300u);
}
