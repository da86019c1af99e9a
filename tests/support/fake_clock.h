// A pinned wall clock and instant sleeps for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/clock.h"

// While alive, the platform clock reads the fake time, sleeps only advance it
// and setting the clock sets it.
// Local time is the system's (set TZ to choose the zone).
class FakeClock {
public:
    explicit FakeClock(int64_t seconds, int milliseconds = 0);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Set(int64_t seconds, int milliseconds = 0);
    int64_t TotalSleptMs() const;
    // Every sleep since the clock was made, in order, in milliseconds.
    const std::vector<int>& Sleeps() const;
    // How often the clock was set since it was made.
    int SetCount() const;
};
