/*
 * Converts between calendar fields and seconds since 1970 with integer arithmetic alone, using no
 * time zone or C library calls. Both directions count years from March, which puts the leap day at
 * the end of the year, and group them into eras of 400 years or 146097 days, after which the
 * calendar repeats. Floor division keeps the remainders non-negative, so the same formulas serve
 * dates before 1970.
 */
#include "platform/civil_time.h"

namespace {

// Floor division for negative numerators.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    // January and February belong to the year that began the March before.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    // With March as 0, (153 * m + 2) / 5 gives the days before month m: 0 for March, 31 for April,
    // 61 for May.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the number of days from 1 March of year 0 to 1 January 1970.
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

// The month indexes the table directly, so it must be 1 to 12.
int PlatformDaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool PlatformCivilFieldsInRange(const PlatformCivilTime& f) {
    // The month is tested first because PlatformDaysInMonth may not be called with one outside 1
    // to 12.
    return f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= PlatformDaysInMonth(f.year, f.month) &&
           f.hour >= 0 && f.hour <= 23 && f.minute >= 0 && f.minute <= 59 && f.second >= 0 && f.second <= 59;
}

int64_t PlatformCivilToSeconds(const PlatformCivilTime& f) {
    // Carry months into years first; days, hours, minutes and seconds are plain offsets.
    int64_t monthIndex = static_cast<int64_t>(f.month) - 1;
    // Month 13 has index 12 and becomes January a year later; month 0 has index -1 and becomes
    // December a year earlier.
    const int64_t year = f.year + FloorDiv(monthIndex, 12);
    monthIndex -= FloorDiv(monthIndex, 12) * 12;
    const int64_t days = DaysFromCivil(year, monthIndex + 1, 1) + (static_cast<int64_t>(f.day) - 1);
    return days * 86400 + static_cast<int64_t>(f.hour) * 3600 + static_cast<int64_t>(f.minute) * 60 + f.second;
}

PlatformCivilTime PlatformSecondsToCivil(int64_t seconds) {
    // For -1 this gives day -1 and rest 86399, which is 23:59:59 on 31 December 1969.
    const int64_t days = FloorDiv(seconds, 86400);
    int64_t rest = seconds - days * 86400;
    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097;
    // The terms take out the leap days so that dividing by 365 yields 0 to 399; the era's last
    // day, 146096, gives 145999 / 365 = 399.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverse of the month formula in DaysFromCivil: 0 is March, while 10 and 11 are January and
    // February, which move to the next calendar year.
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    PlatformCivilTime out{};
    out.year = static_cast<int>(year);
    out.month = static_cast<int>(month);
    out.day = static_cast<int>(day);
    out.hour = static_cast<int>(rest / 3600);
    rest %= 3600;
    out.minute = static_cast<int>(rest / 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}
