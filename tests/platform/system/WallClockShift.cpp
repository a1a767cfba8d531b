#include "WallClockShift.h"

#include <atomic>
#include <ctime>
#include <sys/time.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
std::atomic<long long> shiftSeconds{0};
}

// Defined in the executable, these are the ones the libraries' callers reach (Qt's wall
// clock reads gettimeofday, the C++ library's clock_gettime); they ask the kernel directly
// and add the shift to the wall clock.
extern "C" int clock_gettime(clockid_t clock, struct timespec *time) noexcept
{
    const int result = static_cast<int>(syscall(SYS_clock_gettime, clock, time));
    if (result == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE))
        time->tv_sec += static_cast<time_t>(shiftSeconds.load());
    return result;
}

extern "C" int gettimeofday(struct timeval *time, void *zone) noexcept
{
    const int result = static_cast<int>(syscall(SYS_gettimeofday, time, zone));
    if (result == 0)
        time->tv_sec += static_cast<time_t>(shiftSeconds.load());
    return result;
}

WallClockShift::WallClockShift(std::chrono::seconds shift)
{
    shiftSeconds = shift.count();
}

WallClockShift::~WallClockShift()
{
    shiftSeconds = 0;
}
