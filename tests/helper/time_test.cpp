/*
 * Checks the conversions between seconds since 1970 and UTC calendar fields, the time zone
 * correction, and reading and setting the clock. The clock is a fake one that stands in while its
 * object lives, so setting it changes only the test's time and the number of sets can be counted.
 * Zones are switched by scoped objects, since the conversions must give the same result in each
 * zone while the correction must follow it.
 */
#include <gtest/gtest.h>

#include "platform/civil_time.h"
#include "support/helper/qnkit.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_files.h"

namespace {

struct Fields {
    int year, month, day, hour, minute, second, microsecond;
};

// Starts from zeroed fields, so a field the call does not write reads as 0 and not as a leftover.
Fields Split(double t) {
    Fields f{};
    EXPECT_EQ(QnSecTimeSplit(t, &f.year, &f.month, &f.day, &f.hour, &f.minute, &f.second, &f.microsecond), 1);
    return f;
}

const char* const kZones[] = {"UTC", "America/New_York", "Europe/Berlin", "Australia/Lord_Howe"};

}  // namespace

TEST(QnSecTimeSplit, GivesUtcFieldsAndRoundedMicroseconds) {
    const Fields f = Split(1286923955.25);
    EXPECT_EQ(f.year, 2010);
    EXPECT_EQ(f.month, 10);
    EXPECT_EQ(f.day, 12);
    EXPECT_EQ(f.hour, 22);
    EXPECT_EQ(f.minute, 52);
    EXPECT_EQ(f.second, 35);
    EXPECT_EQ(f.microsecond, 250000);

    // No carry into the seconds.
    const Fields g = Split(1000000000.9999996);
    EXPECT_EQ(g.microsecond, 1000000);
    EXPECT_EQ(g.second, 40);

    // Each output may be null when the caller has no use for it.
    EXPECT_EQ(QnSecTimeSplit(5.5, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
}

TEST(QnSecTimeCombine, ExactInEveryZoneAroundDaylightSavingChanges) {
    // Instants on both sides of the 2010 spring and autumn changes of each zone
    // (Lord Howe moves by half an hour), and the documented example.
    const int64_t instants[] = {
        1286923955,                                                        // 2010-10-12 22:52:35
        1268549999, 1268550000, 1268553600, 1289109599, 1289109600,        // New York, March/November
        1269737999, 1269738000, 1288486799, 1288486800, 1288490400,        // Berlin, March/October
        1270306799, 1270306800, 1270308600, 1286121599, 1286121600,        // Lord Howe, April/October
        0,          2147483647,
    };
    for (const char* zone : kZones) {
        ScopedTimeZone tz(zone);
        for (int64_t t : instants) {
            // The fields are made in UTC, so combining them must give back the same instant
            // whatever the zone. A conversion through local time would be hours off, or go wrong
            // only near a change of daylight saving.
            const PlatformCivilTime c = PlatformSecondsToCivil(t);
            double combined = -1.0;
            // 250000 us is exactly a quarter of a second, so the fraction adds no rounding of its
            // own.
            ASSERT_EQ(QnSecTimeCombine(&combined, c.year, c.month, c.day, c.hour, c.minute, c.second, 250000), 1);
            EXPECT_DOUBLE_EQ(combined, static_cast<double>(t) + 0.25) << zone << " at " << t;
        }
    }
}

TEST(QnSecTimeCombine, ZeroFieldsAndCarries) {
    double t = -1.0;
    // All zeros is a special input that gives time 0, although month 0 and day 0 are no date.
    ASSERT_EQ(QnSecTimeCombine(&t, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(t, 0.0);
    ASSERT_EQ(QnSecTimeCombine(&t, 2009, 13, 1, 0, 0, 0, 0), 1);  // month 13 is January of the next year
    EXPECT_EQ(t, 1262304000.0);
    EXPECT_EQ(QnSecTimeCombine(nullptr, 2010, 1, 1, 0, 0, 0, 0), 1);

    // Outside the calendar's range: failure, output untouched.
    t = 42.0;
    EXPECT_EQ(QnSecTimeCombine(&t, 1969, 12, 31, 23, 59, 59, 0), 0);
    EXPECT_EQ(QnSecTimeCombine(&t, 10000, 1, 1, 0, 0, 0, 0), 0);
    EXPECT_EQ(t, 42.0);
}

TEST(QnCalcTimeZoneCorr, SecondsWestOfUtcInEffect) {
    {
        // Each zone has its own block, so it is ended before the next one is set.
        ScopedTimeZone tz("UTC");
        EXPECT_EQ(QnCalcTimeZoneCorr(1286923955), 0);
    }
    {
        ScopedTimeZone tz("America/New_York");
        // The result is positive west of UTC, the opposite of the usual written offset: New York
        // at UTC-5 gives 5 * 3600 = 18000, and Berlin at UTC+1 gives -3600.
        EXPECT_EQ(QnCalcTimeZoneCorr(1263000000), 18000);  // January: five hours behind
        EXPECT_EQ(QnCalcTimeZoneCorr(1278000000), 14400);  // July: daylight saving
    }
    {
        ScopedTimeZone tz("Europe/Berlin");
        EXPECT_EQ(QnCalcTimeZoneCorr(1263000000), -3600);
    }
}

TEST(QnPcTime, ReadsAndSetsTheClockInUtc) {
    // Starts at 123 ms, which must come back both as the fraction .123 and as 123000 us.
    FakeClock clock(1286923955, 123);
    double t = 0;
    Fields f{};
    ASSERT_EQ(QnGetPcTime(&t, &f.year, &f.month, &f.day, &f.hour, &f.minute, &f.second, &f.microsecond), 1);
    EXPECT_DOUBLE_EQ(t, 1286923955.123);
    EXPECT_EQ(f.year, 2010);
    EXPECT_EQ(f.second, 35);
    EXPECT_EQ(f.microsecond, 123000);

    // From fields (milliseconds truncated from the microseconds) ...
    ASSERT_EQ(QnSetPcTime(0.0, 2020, 2, 29, 1, 2, 3, 456789, 1), 1);
    ASSERT_EQ(QnGetPcTime(&t, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_DOUBLE_EQ(t, 1582938123.456);
    // ... or from the time value.
    ASSERT_EQ(QnSetPcTime(1286923955.25, 1, 1, 1, 1, 1, 1, 0, 0), 1);
    ASSERT_EQ(QnGetPcTime(&t, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_DOUBLE_EQ(t, 1286923955.25);
}

TEST(QnPcTime, FieldsOutsideTheirRangesAreRefusedAndLeaveTheClockAlone) {
    struct Case {
        const char* legend;
        Fields f;
    };
    // Setting the clock does not carry as QnSecTimeCombine does: there month 13 is the next
    // January, here it is refused. After the first row each case breaks one limit only. 2100
    // divides by 100 but not by 400, so it has no 29 February.
    const Case cases[] = {
        {"month 13 with hour 25", {2020, 13, 1, 25, 0, 0, 0}},
        {"month 0", {2020, 0, 10, 0, 0, 0, 0}},
        {"30 February of a leap year", {2020, 2, 30, 0, 0, 0, 0}},
        {"29 February of a common year", {2021, 2, 29, 0, 0, 0, 0}},
        {"29 February 2100 (no leap year)", {2100, 2, 29, 0, 0, 0, 0}},
        {"31 April", {2020, 4, 31, 0, 0, 0, 0}},
        {"day 0", {2020, 5, 0, 0, 0, 0, 0}},
        {"hour 24", {2020, 5, 1, 24, 0, 0, 0}},
        {"hour -1", {2020, 5, 1, -1, 0, 0, 0}},
        {"minute 60", {2020, 5, 1, 0, 60, 0, 0}},
        {"second 60", {2020, 5, 1, 0, 0, 60, 0}},
        {"second -1", {2020, 5, 1, 0, 0, -1, 0}},
        {"microsecond 1000000", {2020, 5, 1, 0, 0, 0, 1000000}},
        {"microsecond -1", {2020, 5, 1, 0, 0, 0, -1}},
        {"year before the clock's epoch", {1969, 12, 31, 23, 59, 59, 0}},
        {"year past the calendar", {10000, 1, 1, 0, 0, 0, 0}},
    };
    FakeClock clock(1286923955, 123);
    for (const Case& c : cases) {
        EXPECT_EQ(QnSetPcTime(0.0, c.f.year, c.f.month, c.f.day, c.f.hour, c.f.minute, c.f.second, c.f.microsecond,
                              1),
                  0)
            << c.legend;
    }
    // A time value whose fields the clock cannot hold (before 1970) is refused the same way.
    EXPECT_EQ(QnSetPcTime(-1.0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    // The count shows that no refused call reached the clock, and the reading below shows that the
    // time itself did not move.
    EXPECT_EQ(clock.SetCount(), 0);
    const PlatformUtcTime now = PlatformUtcNow();
    EXPECT_EQ(now.seconds, 1286923955);
    EXPECT_EQ(now.milliseconds, 123);

    // The edges of each range are accepted.
    EXPECT_EQ(QnSetPcTime(0.0, 2000, 2, 29, 23, 59, 59, 999999, 1), 1);
    EXPECT_EQ(QnSetPcTime(0.0, 1970, 1, 1, 0, 0, 0, 0, 1), 1);
    EXPECT_EQ(QnSetPcTime(0.0, 9999, 12, 31, 23, 59, 59, 0, 1), 1);
    // Three accepted calls make exactly three sets; the refused ones above added none.
    EXPECT_EQ(clock.SetCount(), 3);
}
