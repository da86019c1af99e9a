/*
 * Replaces the platform's clock source with functions that work on the variables below. That state
 * belongs to the file, not to an object, so all FakeClock objects share it and each new one resets
 * it.
 */
#include "tests/support/fake_clock.h"

namespace {

int64_t nowMs = 0;
int64_t sleptMs = 0;
std::vector<int> sleeps;
int setCount = 0;

// 1500 ms reads as 1 second and 500 milliseconds.
PlatformUtcTime FakeNow() { return {nowMs / 1000, static_cast<int>(nowMs % 1000)}; }

void FakeSleep(int milliseconds) {
    nowMs += milliseconds;
    sleptMs += milliseconds;
    sleeps.push_back(milliseconds);
}

int FakeSetUtc(PlatformUtcTime time) {
    nowMs = time.seconds * 1000 + time.milliseconds;
    ++setCount;
    return 1;
}

const PlatformClockSource fakeSource{FakeNow, nullptr, FakeSleep, FakeSetUtc};

}  // namespace

FakeClock::FakeClock(int64_t seconds, int milliseconds) {
    // The time and the counters are in place before the source is installed. Set moves the time
    // without counting; only FakeSetUtc raises setCount.
    Set(seconds, milliseconds);
    sleptMs = 0;
    sleeps.clear();
    setCount = 0;
    PlatformSetClockSource(&fakeSource);
}

FakeClock::~FakeClock() { PlatformSetClockSource(nullptr); }

void FakeClock::Set(int64_t seconds, int milliseconds) { nowMs = seconds * 1000 + milliseconds; }

int64_t FakeClock::TotalSleptMs() const { return sleptMs; }

const std::vector<int>& FakeClock::Sleeps() const { return sleeps; }

int FakeClock::SetCount() const { return setCount; }
