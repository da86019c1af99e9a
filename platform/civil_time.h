// Exact conversions between UTC calendar fields and seconds since 1970.
//
// No round trip through local time: these hold in every time zone and across
// daylight-saving changes.
#pragma once

#include <cstdint>

struct PlatformCivilTime {
    int year;    // full year, e.g. 2010
    int month;   // 1..12
    int day;     // 1..31
    int hour;    // 0..23
    int minute;  // 0..59
    int second;  // 0..59
};

// Seconds since 1970-01-01 00:00:00 UTC of the fields. Fields beyond their
// usual range carry over as mktime does (month 13 is January of the next year,
// day 0 the last day of the month before).
int64_t PlatformCivilToSeconds(const PlatformCivilTime& fields);

// Days in a month (1..12) of a proleptic Gregorian year.
int PlatformDaysInMonth(int year, int month);

// True when every field but the year is within its range: month 1..12, day
// within the month, hour 0..23, minute 0..59, second 0..59.
bool PlatformCivilFieldsInRange(const PlatformCivilTime& fields);

// UTC calendar fields of a count of seconds since 1970 (negative counts too).
PlatformCivilTime PlatformSecondsToCivil(int64_t seconds);
