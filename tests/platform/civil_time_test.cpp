/*
 * Checks the conversion between calendar fields and seconds since 1970. Fixed instants pin both
 * directions to known numbers, fields outside their ranges are compared with the C library's
 * timegm, and a walk over more than 400 years shows that the two functions undo each other.
 */
#include "platform/civil_time.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(CivilTime, KnownInstants) {
    struct Case {
        const char* legend;
        PlatformCivilTime fields;
        int64_t seconds;
    };
    const Case cases[] = {
        {"epoch", {1970, 1, 1, 0, 0, 0}, 0},
        {"2010-10-12 22:52:35", {2010, 10, 12, 22, 52, 35}, 1286923955},
        {"leap day 2000", {2000, 2, 29, 12, 0, 0}, 951825600},
        {"last second of 32-bit time", {2038, 1, 19, 3, 14, 7}, 2147483647},
        {"before the epoch", {1969, 12, 31, 23, 59, 59}, -1},
        {"far future", {2200, 3, 1, 0, 0, 0}, 7263216000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlatformCivilToSeconds(c.fields), c.seconds) << c.legend;
        const PlatformCivilTime back = PlatformSecondsToCivil(c.seconds);
        EXPECT_EQ(back.year, c.fields.year) << c.legend;
        EXPECT_EQ(back.month, c.fields.month) << c.legend;
        EXPECT_EQ(back.day, c.fields.day) << c.legend;
        EXPECT_EQ(back.hour, c.fields.hour) << c.legend;
        EXPECT_EQ(back.minute, c.fields.minute) << c.legend;
        EXPECT_EQ(back.second, c.fields.second) << c.legend;
    }
}

TEST(CivilTime, OutOfRangeFieldsCarryLikeTimegm) {
    // Month 13 is January 2011 and 0 March is 28 February. In the last row month -14 is October
    // 2008, its day 40 is 9 November, and hour -1 gives 23:00 on the 8th.
    const PlatformCivilTime odd[] = {
        {2010, 13, 1, 0, 0, 0}, {2010, 0, 1, 0, 0, 0}, {2010, 3, 0, 0, 0, 0},
        {2010, 1, 1, 25, 61, 61}, {2010, -14, 40, -1, 0, 0},
    };
    for (const PlatformCivilTime& f : odd) {
        struct tm t {};
        t.tm_year = f.year - 1900;
        t.tm_mon = f.month - 1;
        t.tm_mday = f.day;
        t.tm_hour = f.hour;
        t.tm_min = f.minute;
        t.tm_sec = f.second;
        EXPECT_EQ(PlatformCivilToSeconds(f), static_cast<int64_t>(timegm(&t)))
            << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute << ":" << f.second;
    }
}

TEST(CivilTime, EveryDayOfFourHundredYearsRoundTrips) {
    // The 146400 days exceed the 146097 after which the Gregorian calendar repeats, so the century
    // leap year rules are met too.
    for (int64_t day = -200 * 366; day < 200 * 366; day += 1) {
        // 3723 is 01:02:03. Negative days need division that rounds down: day -1 gives -82677,
        // still 01:02:03 on 31 December 1969.
        const int64_t seconds = day * 86400 + 3723;
        ASSERT_EQ(PlatformCivilToSeconds(PlatformSecondsToCivil(seconds)), seconds) << "day " << day;
    }
}
