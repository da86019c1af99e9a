// Conversions between seconds since 1970 and UTC calendar fields, the local
// zone correction, and reading and setting the PC clock.
#include <cmath>
#include <ctime>

#include "platform/civil_time.h"
#include "platform/clock.h"
#include "support/helper/qnkit.h"

namespace {

template <typename T>
void Store(T* out, T value) {
    if (out != nullptr) *out = value;
}

// Clock fields as the operating system gives and takes them.
struct SystemTimeFields {
    PlatformCivilTime civil;
    int milliseconds;
};

SystemTimeFields QnSystemTimeGet() {
    const PlatformUtcTime now = PlatformUtcNow();
    return {PlatformSecondsToCivil(now.seconds), now.milliseconds};
}

// The years the system clock can be set to: from its epoch to the calendar's last.
constexpr int kFirstClockYear = 1970;
constexpr int kLastClockYear = 9999;

bool ClockCanHold(const PlatformCivilTime& civil, int microsecond) {
    return civil.year >= kFirstClockYear && civil.year <= kLastClockYear && PlatformCivilFieldsInRange(civil) &&
           microsecond >= 0 && microsecond <= 999999;
}

int QnSystemTimeSet(const SystemTimeFields& fields) {
    return PlatformSetUtc({PlatformCivilToSeconds(fields.civil), fields.milliseconds});
}

}  // namespace

int QN_CALL QnSecTimeSplit(double timeValue, int* year, int* month, int* day, int* hour, int* minute, int* second,
                           int* microsecond) {
    const auto whole = static_cast<int32_t>(std::trunc(timeValue));
    const PlatformCivilTime civil = PlatformSecondsToCivil(whole);
    // Rounded to the nearest microsecond with no carry into the seconds.
    const auto micros = static_cast<int>((timeValue - whole + 0.0000005) * 1000000.0);
    Store(year, civil.year);
    Store(month, civil.month);
    Store(day, civil.day);
    Store(hour, civil.hour);
    Store(minute, civil.minute);
    Store(second, civil.second);
    Store(microsecond, micros);
    return 1;
}

int QN_CALL QnCalcTimeZoneCorr(int32_t t) {
    const time_t utc = t;
    struct tm fields {};
    if (gmtime_r(&utc, &fields) == nullptr) return 0;
    fields.tm_isdst = -1;
    const time_t asLocal = mktime(&fields);
    return static_cast<int>(asLocal - utc);
}

int QN_CALL QnSecTimeCombine(double* timeValue, int year, int month, int day, int hour, int minute, int second,
                             int microsecond) {
    // Exact UTC arithmetic: no round trip through local time, which is an hour
    // off near daylight-saving changes.
    const PlatformCivilTime civil{year == 0 ? 1970 : year, month == 0 ? 1 : month, day == 0 ? 1 : day,
                                  hour, minute, second};
    const int64_t seconds = PlatformCivilToSeconds(civil);
    // As the calendar conversion it replaces: nothing before 1970 or past year 9999.
    constexpr int64_t kYear10000 = 253402300800;
    if (seconds < 0 || seconds >= kYear10000) return 0;
    Store(timeValue, microsecond / 1000000.0 + static_cast<double>(seconds));
    return 1;
}

int QN_CALL QnSetPcTime(double timeValue, int year, int month, int day, int hour, int minute, int second,
                        int microsecond, int useFields) {
    SystemTimeFields fields{};
    if (useFields == 1) {
        fields.civil = {year, month, day, hour, minute, second};
    } else {
        QnSecTimeSplit(timeValue, &fields.civil.year, &fields.civil.month, &fields.civil.day, &fields.civil.hour,
                       &fields.civil.minute, &fields.civil.second, &microsecond);
    }
    // Refused rather than carried over: month 13 is no January of the next year here.
    if (!ClockCanHold(fields.civil, microsecond)) return 0;
    fields.milliseconds = microsecond / 1000;
    return QnSystemTimeSet(fields);
}

int QN_CALL QnGetPcTime(double* timeValue, int* year, int* month, int* day, int* hour, int* minute, int* second,
                        int* microsecond) {
    const SystemTimeFields now = QnSystemTimeGet();
    const PlatformCivilTime& c = now.civil;
    if (timeValue != nullptr)
        QnSecTimeCombine(timeValue, c.year, c.month, c.day, c.hour, c.minute, c.second, now.milliseconds * 1000);
    Store(year, c.year);
    Store(month, c.month);
    Store(day, c.day);
    Store(hour, c.hour);
    Store(minute, c.minute);
    Store(second, c.second);
    Store(microsecond, now.milliseconds * 1000);
    return 1;
}
