/*
 * Routes time reading, local time, clock setting and sleeping to an installed source, or to the
 * system when there is none. The choice is made per call and per member, so a source may replace
 * just one of them. The monotonic clock bypasses the source.
 */
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace {

// Only the pointer is kept, so the source must outlive its installation.
const PlatformClockSource* installedSource = nullptr;

PlatformUtcTime SystemUtcNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return {static_cast<int64_t>(now.tv_sec), static_cast<int>(now.tv_nsec / 1000000)};
}

int SystemLocalTime(int64_t seconds, struct tm* out) {
    time_t t = static_cast<time_t>(seconds);
    return localtime_r(&t, out) != nullptr ? 1 : 0;
}

void SystemSleepMs(int milliseconds) {
    // 1500 ms becomes 1 s and 500000000 ns; tv_nsec has to stay below one second.
    timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    // nanosleep writes the time left back into wait, so a sleep cut short by a signal resumes with
    // the remainder.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

int SystemSetUtc(PlatformUtcTime time) {
    const timespec value{static_cast<time_t>(time.seconds), time.milliseconds * 1000000L};
    return clock_settime(CLOCK_REALTIME, &value) == 0 ? 1 : 0;
}

}  // namespace

void PlatformSetClockSource(const PlatformClockSource* source) { installedSource = source; }

PlatformUtcTime PlatformUtcNow() {
    if (installedSource != nullptr && installedSource->utcNow != nullptr) return installedSource->utcNow();
    return SystemUtcNow();
}

int PlatformLocalTime(int64_t seconds, struct tm* out) {
    // Checked ahead of the installed source, which therefore never receives a null out.
    if (out == nullptr) return 0;
    if (installedSource != nullptr && installedSource->localTime != nullptr)
        return installedSource->localTime(seconds, out);
    return SystemLocalTime(seconds, out);
}

int PlatformSetUtc(PlatformUtcTime time) {
    if (installedSource != nullptr && installedSource->setUtc != nullptr) return installedSource->setUtc(time);
    return SystemSetUtc(time);
}

void PlatformSleepMs(int milliseconds) {
    // Applies to an installed sleepMs too, so it sees positive values only.
    if (milliseconds <= 0) return;
    if (installedSource != nullptr && installedSource->sleepMs != nullptr) {
        installedSource->sleepMs(milliseconds);
        return;
    }
    SystemSleepMs(milliseconds);
}

int64_t PlatformMonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened to 64 bits before the multiplication; the nanoseconds are truncated to whole
    // milliseconds.
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
