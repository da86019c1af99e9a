// Selection of one second's best values, rounding to a whole second, the
// summary record and the "$GPZDA" sentence of the PC clock.
#include <cstdio>
#include <cstring>

#include "acq/qndat_nmea.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_log.h"

namespace {

// These values index both the choices and the wanted arrays of QnDatRequestNmeaInfo2, so its list
// of wanted flags must stay in this order. The switches below handle KIND_SAT in their default
// branch, so a kind added here without its own case would be treated as the satellite count.
enum Kind { KIND_DATE, KIND_TIME, KIND_POS, KIND_ALT, KIND_SAT, KIND_COUNT };

// The candidate values of every kind, read from one sentence.
struct Values {
    int Year, Month, Day;
    int Hour, Minute, Second, Usec;
    double Latitude, Longitude;
    double Altitude;
    int Sat;
};

// What the selection has chosen so far for one kind.
struct Choice {
    // A kind that is not wanted is skipped for every sentence and keeps zero values and
    // QN_NMEA_NO_SOURCE.
    bool Wanted;
    // Starts at QN_NMEA_NO_PRIORITY and is lowered by valid sentences only, so an invalid source
    // can't keep a later valid one out.
    int BestValid;  // best priority of a valid source
    int BestAny;    // best priority of any source
    // Id of the sentence whose values are now held; QN_NMEA_NO_SOURCE until one is accepted.
    int Source;
    int Valid;
};

int Priority(const QnDatNmeaSentence& row, int kind) {
    switch (kind) {
    case KIND_DATE: return row.DatePriority;
    case KIND_TIME: return row.TimePriority;
    case KIND_POS: return row.PosPriority;
    case KIND_ALT: return row.AltPriority;
    default: return row.SatPriority;
    }
}

// Fills only the members of the given kind. A result of 0 makes the caller pass over this sentence
// for this kind, while its other kinds are still tried.
int ReadKind(const QnDatNmeaFields& fields, const QnDatNmeaSentence& row, int kind, Values* v) {
    switch (kind) {
    case KIND_DATE: return QnDatNmeaReadDate(&fields, row.DateForm, row.DateField, &v->Year, &v->Month, &v->Day);
    case KIND_TIME:
        return QnDatNmeaReadTime(&fields, row.TimeField, &v->Hour, &v->Minute, &v->Second, &v->Usec);
    case KIND_POS: return QnDatNmeaReadLatLon(&fields, row.PosField, &v->Latitude, &v->Longitude);
    case KIND_ALT: return QnDatNmeaReadAltitude(&fields, row.AltField, row.AltPriority, &v->Altitude);
    default: return QnDatNmeaReadSatellites(&fields, row.Id, row.SatField, &v->Sat);
    }
}

// Copies one kind's members alone, so a sentence that wins the time leaves a position taken from
// another sentence in place.
void CopyKind(const Values& from, int kind, Values* to) {
    switch (kind) {
    case KIND_DATE: to->Year = from.Year, to->Month = from.Month, to->Day = from.Day; break;
    case KIND_TIME:
        to->Hour = from.Hour, to->Minute = from.Minute, to->Second = from.Second, to->Usec = from.Usec;
        break;
    case KIND_POS: to->Latitude = from.Latitude, to->Longitude = from.Longitude; break;
    case KIND_ALT: to->Altitude = from.Altitude; break;
    default: to->Sat = from.Sat; break;
    }
}

// A sentence is valid when its row names no validity field or the field starts with the
// expected character ("2", a differential fix, also counts for GPGGA).
bool SentenceValid(const QnDatNmeaFields& fields, const QnDatNmeaSentence& row) {
    if (row.ValidPriority == QN_NMEA_NO_PRIORITY) return true;
    char first = fields.Field[row.ValidField][0];
    // An empty field is rejected before the comparison, so it can't match a row whose ValidChar is
    // zero.
    if (first == '\0') return false;
    return first == row.ValidChar || (row.Id == QN_NMEA_GPGGA && first == '2');
}

// Offers one sentence's values to every wanted kind whose best valid priority it beats.
void OfferSentence(const QnDatNmeaFields& fields, const QnDatNmeaSentence& row, Choice* choices, Values* chosen) {
    bool valid = SentenceValid(fields, row);
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        Choice& c = choices[kind];
        int priority = Priority(row, kind);
        // The comparison is strict, so of two valid sentences with equal priority the earlier one
        // stays. It also drops values the sentence does not supply, because 99 >= 99 holds even
        // before anything was chosen.
        if (!c.Wanted || priority >= c.BestValid) continue;
        // Read into a scratch record, so that a failed or rejected read can't disturb the values
        // already chosen.
        Values read{};
        if (ReadKind(fields, row, kind, &read) == 0) continue;
        // A valid sentence replaces an invalid one even when its priority is worse. With an
        // invalid source of priority 1 held, BestValid is still 99, so a valid one of priority 2
        // wins and both bests become 2.
        if (valid) {
            c.BestValid = c.BestAny = priority;
            c.Source = row.Id;
            c.Valid = 1;
        } else if (c.Valid == 0 && priority < c.BestAny) {
            c.BestAny = priority;
            c.Source = row.Id;
        } else {
            // An invalid sentence that gets here either meets a valid source or doesn't beat the
            // invalid one held, so the copy below must be skipped.
            continue;
        }
        CopyKind(read, kind, chosen);
    }
}

template <typename T>
void Store(T* out, T value) {
    if (out != nullptr) *out = value;
}

bool Any(const void* a, const void* b, const void* c = nullptr, const void* d = nullptr, const void* e = nullptr) {
    return a != nullptr || b != nullptr || c != nullptr || d != nullptr || e != nullptr;
}

// Adds one second through the calendar: the last second of a day becomes the next day's first.
int AddSecondThroughCalendar(int* year, int* month, int* day, int* hour, int* minute, int* second) {
    // Without all three date pointers, 1970/01/01 stands in; the time still rolls over to 00:00:00
    // and the resulting date is dropped.
    bool haveDate = year != nullptr && month != nullptr && day != nullptr;
    int y = haveDate ? *year : 1970, mo = haveDate ? *month : 1, d = haveDate ? *day : 1;
    double seconds = 0.0;
    if (QnDatSecTimeCombine(y, mo, d, *hour, *minute, *second, 0, &seconds) == 0) return 0;
    int us = 0;
    if (QnDatSecTimeSplit(seconds + 1.0, &y, &mo, &d, hour, minute, second, &us) == 0 || us != 0) return 0;
    if (haveDate) *year = y, *month = mo, *day = d;
    return 1;
}

}  // namespace

// Carries by hand up to the hour and uses the calendar only for the last hour of a day:
// 12:59:59.700000 becomes 13:00:00. A larger unit is needed only when the carry reaches it, so its
// pointer may be null otherwise. The microseconds are cleared last, so a return of 0 leaves them
// unchanged.
int QnDatNmeaRoundSecond(int* year, int* month, int* day, int* hour, int* minute, int* second, int* microsecond) {
    if (microsecond == nullptr) return 0;
    // Exactly half a second rounds down: 500000 keeps the second, 500001 moves to the next one.
    if (*microsecond <= 500000) {
        *microsecond = 0;
        return 1;
    }
    if (second == nullptr) return 0;
    if (*second < 59) {
        ++*second;
    } else if (minute == nullptr) {
        return 0;
    } else if (*minute < 59) {
        *second -= 59;
        ++*minute;
    } else if (hour == nullptr) {
        return 0;
    } else if (*hour < 23) {
        *second -= 59;
        *minute -= 59;
        ++*hour;
    } else if (AddSecondThroughCalendar(year, month, day, hour, minute, second) == 0) {
        return 0;
    }
    *microsecond = 0;
    return 1;
}

// Every sentence is offered to every wanted kind, so the date, time, position, altitude and
// satellite count can each come from a different sentence. The outputs are written only at the
// end; a return of 0 leaves them all untouched.
int QnDatRequestNmeaInfo2(const char (*texts)[QN_NMEA_TEXT_SIZE], int count, int* year, int* month, int* day,
                          int* dateSrc, int* dateValid, int* hour, int* minute, int* second, int* microsecond,
                          int* timeSrc, int* timeValid, double* latitude, double* longitude, int* posSrc,
                          int* posValid, double* altitude, int* altSrc, int* altValid, int* satellites,
                          int* satSrc, int* satValid) {
    if (texts == nullptr || count <= 0) return 0;
    Choice choices[KIND_COUNT];
    // One non-null value or source pointer makes the whole kind wanted. The validity pointers do
    // not count here: a caller passing only one of those gets 0 in it.
    bool wanted[KIND_COUNT] = {Any(year, month, day, dateSrc), Any(hour, minute, second, microsecond, timeSrc),
                               Any(latitude, longitude, posSrc), Any(altitude, altSrc),
                               Any(satellites, satSrc)};
    for (int kind = 0; kind < KIND_COUNT; ++kind)
        choices[kind] = {wanted[kind], QN_NMEA_NO_PRIORITY, QN_NMEA_NO_PRIORITY, QN_NMEA_NO_SOURCE, 0};
    Values chosen{};
    for (int i = 0; i < count; ++i) {
        QnDatNmeaFields fields;
        QnDatNmeaSentence row;
        // The order matters, since the lookup uses the name that the parse puts in Field[0]. A
        // sentence that doesn't parse or has no row is skipped without failing the call.
        if (QnDatNmeaParse(texts[i], &fields) == 0 || QnDatNmeaSentenceFind(fields.Field[0], &row) == 0) continue;
        OfferSentence(fields, row, choices, &chosen);
    }
    // Rounding waits until all sentences are read, because a carry past midnight needs the final
    // date as well as the final time. The PC clock and TCXO models keep their microseconds.
    if (choices[KIND_TIME].Wanted && GpsModel != QN_GPS_PCTIME && GpsModel != QN_GPS_TCXO) {
        // The carry can change some members before it fails, so it runs on a copy that replaces
        // the chosen values only on success.
        Values rounded = chosen;
        if (QnDatNmeaRoundSecond(&rounded.Year, &rounded.Month, &rounded.Day, &rounded.Hour, &rounded.Minute,
                                 &rounded.Second, &rounded.Usec) == 1)
            chosen = rounded;
    }
    // Kinds without a source are stored as zeros; the source QN_NMEA_NO_SOURCE tells them from
    // real zeros.
    Store(year, chosen.Year), Store(month, chosen.Month), Store(day, chosen.Day);
    Store(dateSrc, choices[KIND_DATE].Source), Store(dateValid, choices[KIND_DATE].Valid);
    Store(hour, chosen.Hour), Store(minute, chosen.Minute), Store(second, chosen.Second);
    Store(microsecond, chosen.Usec);
    Store(timeSrc, choices[KIND_TIME].Source), Store(timeValid, choices[KIND_TIME].Valid);
    Store(latitude, chosen.Latitude), Store(longitude, chosen.Longitude);
    Store(posSrc, choices[KIND_POS].Source), Store(posValid, choices[KIND_POS].Valid);
    Store(altitude, chosen.Altitude);
    Store(altSrc, choices[KIND_ALT].Source), Store(altValid, choices[KIND_ALT].Valid);
    Store(satellites, chosen.Sat);
    Store(satSrc, choices[KIND_SAT].Source), Store(satValid, choices[KIND_SAT].Valid);
    return 1;
}

int QnDatNmeaInfoInit(QnDatNmeaInfo* info) {
    if (info == nullptr) return 0;
    std::memset(info, 0, sizeof *info);
    // Zero is a possible latitude, longitude or altitude, so these start at a marker value
    // instead.
    info->Seconds = info->Latitude = info->Longitude = info->Altitude = -12345.0;
    return 1;
}

// Returns 1 only when the date and time are valid and convert to seconds; position, altitude and
// satellites have no influence. When only that last test fails, the record is already filled and
// can still be inspected. A count of 0 passes the first check but fails in QnDatRequestNmeaInfo2.
int ExtractNmeaInfo(const char (*texts)[QN_NMEA_TEXT_SIZE], int count, QnDatNmeaInfo* info) {
    if (texts == nullptr || count < 0 || info == nullptr) {
        std::snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg, "ExtractNmeaInfo had invalid inputs\n");
        return 0;
    }
    QnDatNmeaInfo& n = *info;
    if (QnDatRequestNmeaInfo2(texts, count, &n.Year, &n.Month, &n.Day, &n.DateSrc, &n.DateValid, &n.Hour,
                              &n.Minute, &n.Second, &n.Usec, &n.TimeSrc, &n.TimeValid, &n.Latitude,
                              &n.Longitude, &n.PosSrc, &n.PosValid, &n.Altitude, &n.AltSrc, &n.AltValid, &n.Sat,
                              &n.SatSrc, &n.SatValid) == 0) {
        std::snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg, "QnDatRequestNmeaInfo2 failed\n");
        return 0;
    }
    // Uses the time after rounding, so Seconds agrees with the fields. TimeOk speaks of the
    // conversion alone and can be 1 while the sentence was marked invalid.
    n.TimeOk = QnDatSecTimeCombine(n.Year, n.Month, n.Day, n.Hour, n.Minute, n.Second, n.Usec, &n.Seconds);
    if (n.TimeOk == 1 && n.DateValid == 1 && n.TimeValid == 1) return 1;
    std::snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg,
                  "Time/date not valid or output... %04d/%02d/%02d %02d:%02d:%02d.%06d \n", n.Year, n.Month, n.Day,
                  n.Hour, n.Minute, n.Second, n.Usec);
    return 0;
}

int QnDatNmeaMakeZda(char* buffer, int size) {
    // The sentence has 38 characters: 7 for the name and comma, 13 for the time, 11 for the date
    // with its commas, 2 commas, 3 for the checksum and 2 for the line end. The terminating zero
    // makes 39.
    if (buffer == nullptr || size < QN_NMEA_ZDA_SIZE) return 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, microsecond = 0;
    QnDatGetPcTime(&year, &month, &day, &hour, &minute, &second, &microsecond);
    // The "hh" after the star holds the place of the checksum; QnDatNmeaChecksum writes there only
    // when two characters follow the star.
    std::snprintf(buffer, static_cast<size_t>(size), "$GPZDA,%02d%02d%02d.%06d,%02d,%02d,%04d,,*hh\r\n", hour,
                  minute, second, microsecond, day, month, year);
    QnDatNmeaChecksum(buffer, nullptr);
    return 1;
}
