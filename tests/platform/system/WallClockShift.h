#pragma once

#include <chrono>

// Moves the wall clock (CLOCK_REALTIME) that this test process sees, as a user or a time
// service setting the system's time would; the monotonic clock stays as it is. The test
// executable that links WallClockShift.cpp answers clock_gettime itself for that.
class WallClockShift
{
public:
    explicit WallClockShift(std::chrono::seconds shift);
    ~WallClockShift();
    WallClockShift(const WallClockShift &) = delete;
    WallClockShift &operator=(const WallClockShift &) = delete;
};
