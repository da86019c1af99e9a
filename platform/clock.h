// Wall clock and sleep of the whole system.
//
// Every library and program reads the time and sleeps through these calls, so
// that tests can pin the clock to a chosen instant and make sleeps instant.
#pragma once

#include <cstdint>
#include <ctime>

// An instant in UTC: whole seconds since 1970-01-01 and the milliseconds past them.
struct PlatformUtcTime {
    int64_t seconds;
    int milliseconds;  // 0..999
};

// The sources behind the clock calls. Any member left null uses the system's own.
struct PlatformClockSource {
    PlatformUtcTime (*utcNow)();
    // Local calendar fields of an instant (as localtime_r); returns 1, or 0 on failure.
    int (*localTime)(int64_t seconds, struct tm* out);
    void (*sleepMs)(int milliseconds);
    // Sets the wall clock; returns 1 when accepted, else 0.
    int (*setUtc)(PlatformUtcTime time);
};

// Installs a clock source (tests); null restores the system clock.
void PlatformSetClockSource(const PlatformClockSource* source);

PlatformUtcTime PlatformUtcNow();
int PlatformLocalTime(int64_t seconds, struct tm* out);
// Sets the machine's clock in UTC (needs the right to do so); 1 when accepted, else 0.
int PlatformSetUtc(PlatformUtcTime time);
// Sleeps for the given milliseconds; zero or negative returns at once.
void PlatformSleepMs(int milliseconds);
// Monotonic milliseconds, for time-outs; never replaced.
int64_t PlatformMonotonicMs();
