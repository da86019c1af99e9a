// Sentence lists, checksum, field splitting, descriptor table and field readers.
#include "acq/qndat_nmea.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "acq/qndat_scan.h"
#include "acq/qnkvrxtn_error.h"

int GpsModel = 0;

namespace {

// The position of a name is the index that QnDatNmeaExpectedIndex returns, so reordering a list
// changes results. The closing null ends the search.
const char* const TrimbleList[] = {"GPZDA", "GPGGA", "GPGLL", "GPVTG", "GPGSA", "GPGSV", "GPRMC", nullptr};
const char* const OncoreList[] = {"GPGGA", "GPGLL", "GPGSA", "GPGSV", "GPRMC", "GPVTG", "GPZDA", nullptr};
const char* const ZdaOnlyList[] = {"GPZDA", nullptr};
const char* const DefaultList[] = {"GPRMC", "GPGGA", "GPGSA", "GPGSV", "GPGLL", "GPVTG", nullptr};
const char* const EmptyList[] = {nullptr};

// Shared by QnDatNmeaSetGpsModel, which replaces it, and QnDatNmeaExpectedIndex. It is never null;
// until a model is set, the empty list makes every sentence unexpected.
const char* const* ExpectedList = EmptyList;

constexpr int NP = QN_NMEA_NO_PRIORITY;

// Samples of the sentences and their numbered fields:
// GPRMC  $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
//          0      1      2 3        4 5         6 7     8     9      10    11
// GPZDA  $GPZDA,123519.250000,04,07,2024,,*hh   (time, day, month, year, zone hours, zone minutes)
// GPGGA  $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
//          0      1      2        3 4         5 6 7  8   9     10
// GPGLL  $GPGLL,4916.45,N,12311.12,W,225444,A,*1D
//          0      1       2 3        4 5      6
// GPGSA  $GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39   (satellite numbers in fields 3 to 14)
const QnDatNmeaSentence SentenceTable[] = {
    // id, name, validity (priority, field, char), date (priority, field, form), time, position, altitude, satellites
    {QN_NMEA_GPRMC, "GPRMC", 1, 2, 'A', 1, 9, 1, 1, 1, 2, 3, NP, 0, NP, 0},
    {QN_NMEA_GPZDA, "GPZDA", NP, 0, 0, 2, 2, 3, 2, 1, NP, 0, NP, 0, NP, 0},
    {QN_NMEA_GPGGA, "GPGGA", 1, 6, '1', NP, 0, 0, 3, 1, 1, 2, 1, 9, 1, 7},
    {QN_NMEA_GPGLL, "GPGLL", 1, 6, 'A', NP, 0, 0, 4, 5, 3, 1, NP, 0, NP, 0},
    {QN_NMEA_GPVTG, "GPVTG", NP, 0, 0, NP, 0, 0, NP, 0, NP, 0, NP, 0, NP, 0},
    {QN_NMEA_GPGSA, "GPGSA", NP, 0, 0, NP, 0, 0, NP, 0, NP, 0, NP, 0, 2, 3},
    {QN_NMEA_GPGSV, "GPGSV", NP, 0, 0, NP, 0, 0, NP, 0, NP, 0, NP, 0, NP, 0},
    {-1, nullptr, NP, 0, 0, NP, 0, 0, NP, 0, NP, 0, NP, 0, NP, 0},
};

// Puts a failure text in QnKvrXtnLastMsg and returns 0.
int ParseFailure(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Overwrites the previous message and cuts a text that is too long for the buffer.
    std::vsnprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg, format, args);
    va_end(args);
    return 0;
}

// The text of field `field` plus `span` - 1 further fields, or null when they do not all exist.
const char* FieldText(const QnDatNmeaFields* fields, int field, int span = 1) {
    // The limit is the array size, not FieldCount. QnDatNmeaParse clears the record first, so a
    // field that the sentence did not have reads as an empty text.
    if (fields == nullptr || field < 0 || field + span > QN_NMEA_MAX_FIELDS) return nullptr;
    return fields->Field[field];
}

bool IsHexDigits(const char* text) {
    size_t length = std::strlen(text);
    // Accepts one or two digits in either case, and no sign or "0x". The length test also rejects
    // an empty field.
    return length >= 1 && length <= 2 && std::strspn(text, "0123456789ABCDEFabcdef") == length;
}

// Microseconds of the fraction that follows the integer part of a time field, rounded to
// the nearest microsecond (kept below a whole second).
int FractionMicroseconds(const char* text) {
    // Steps over what an integer scan would consume, namely spaces, sign and digits, to reach the
    // decimal point.
    text += std::strspn(text, " \t\n\v\f\r+-");
    text += std::strspn(text, "0123456789");
    if (*text != '.') return 0;
    ++text;
    int micro = 0;
    int digits = 0;
    // Takes up to six digits, and the next loop pads shorter fractions: ".25" gives 25 and then
    // 250000.
    for (; digits < 6 && *text >= '0' && *text <= '9'; ++digits, ++text) micro = micro * 10 + (*text - '0');
    for (; digits < 6; ++digits) micro *= 10;
    // Looks at the seventh digit: ".1234567" gives 123457. With fewer than six digits the text no
    // longer stands on a digit, so nothing is added.
    if (*text >= '5' && *text <= '9') ++micro;
    // ".9999996" would round to 1000000; it is held at 999999 so that no carry into the seconds is
    // needed.
    return micro > 999999 ? 999999 : micro;
}

// The day is tested against 31 for every month. Zeros, as an unfilled date may contain, are
// refused.
bool DateInRange(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Makes every output pointer of the functions below optional.
template <typename T>
void Store(T* out, T value) {
    if (out != nullptr) *out = value;
}

}  // namespace

// Unknown models get the default list, so the result is always 1. GpsModel is not changed here.
int QnDatNmeaSetGpsModel(int gpsModel) {
    switch (gpsModel) {
    case QN_GPS_TRIMBLE: ExpectedList = TrimbleList; break;
    case QN_GPS_ONCORE: ExpectedList = OncoreList; break;
    case QN_GPS_PCTIME:
    case QN_GPS_TCXO: ExpectedList = ZdaOnlyList; break;
    default: ExpectedList = DefaultList; break;
    }
    return 1;
}

int QnDatNmeaExpectedIndex(const char* text) {
    if (text == nullptr) return QN_NMEA_NOT_EXPECTED;
    // The text must start with the name itself, without the "$". Only its first
    // QN_NMEA_NAME_LENGTH characters are compared, so a whole sentence may follow.
    for (int i = 0; ExpectedList[i] != nullptr; ++i) {
        if (std::strncmp(text, ExpectedList[i], QN_NMEA_NAME_LENGTH) == 0) return i;
    }
    return QN_NMEA_NOT_EXPECTED;
}

// Computes the checksum and also writes it into text, which must therefore be writable. Without a
// "*" and room for two characters after it, text stays unchanged, yet the sum is stored and the
// result is 1.
int QnDatNmeaChecksum(char* text, int* checksum) {
    Store(checksum, 0);
    if (text == nullptr || text[0] != '$') return 0;
    int length = static_cast<int>(std::strlen(text));
    // At most the first 79 characters are examined; a "*" beyond them is not found.
    int limit = length < 79 ? length : 79;
    int sum = 0;
    int i = 1;
    // The sum covers the characters between "$" and "*", both excluded.
    for (; i < limit && text[i] != '*' && text[i] != '\n'; ++i) sum ^= static_cast<unsigned char>(text[i]);
    if (i < limit && text[i] == '*' && i + 2 < length) {
        char digits[3];
        // The XOR of bytes stays below 256, so two digits and the terminator always fit.
        std::snprintf(digits, sizeof digits, "%02X", sum);
        text[i + 1] = digits[0];
        text[i + 2] = digits[1];
    }
    Store(checksum, sum);
    return 1;
}

// Splits the sentence at ",", "*" and carriage return while summing its characters, then compares
// the sum with the digits after "*". Field 0 is the sentence name. FieldCount is set only on
// success and stays 0 when parsing fails after the record was cleared.
int QnDatNmeaParse(const char* text, QnDatNmeaFields* fields) {
    QnKvrXtnLastMsg[0] = '\0';
    if (text == nullptr) return ParseFailure("No input NMEA string given.");
    if (text[0] != '$') return ParseFailure("NMEA string must start with $.");
    if (fields == nullptr) return ParseFailure("No NMEA field record given.");
    // Clearing the record terminates each field in advance, as the loop stores characters without
    // a zero.
    std::memset(fields, 0, sizeof *fields);
    int count = 0;
    int length = 0;
    int sum = 0;
    int computed = 0;
    int checksumField = -1;
    char lastEnd = '\0';
    for (const char* p = text + 1; *p != '\0' && *p != '\n'; ++p) {
        char c = *p;
        if (c == '$') return ParseFailure("Found extra $ in NMEA string.");
        if (c == ',' || c == '*' || c == '\r') {
            if (c == '*') {
                // The sum is captured at "*", so the digits and the carriage return added to it
                // later do not matter.
                computed = sum;
                // The field after "*" holds the digits; count is raised just below.
                checksumField = count + 1;
            } else {
                sum ^= static_cast<unsigned char>(c);
            }
            lastEnd = c;
            if (++count >= QN_NMEA_MAX_FIELDS)
                return ParseFailure("Too many fields in NMEA string (%d >= %d).", count, QN_NMEA_MAX_FIELDS);
            length = 0;
            continue;
        }
        // Keeps one byte of each field free for the terminating zero.
        if (length + 1 >= QN_NMEA_FIELD_SIZE)
            return ParseFailure("Too many characters in NMEA field %d (%d >= %d).", count, QN_NMEA_FIELD_SIZE,
                                QN_NMEA_FIELD_SIZE);
        fields->Field[count][length++] = c;
        sum ^= static_cast<unsigned char>(c);
    }
    // The checksum must be the last finished field and be closed by a carriage return. In
    // "$GPZDA,1*hh" with its carriage return, "*" sets checksumField to 2 and the end raises count
    // to 3, so the two agree.
    if (checksumField < 0 || checksumField != count - 1 || lastEnd != '\r')
        return ParseFailure("Missing checksum in NMEA string.");
    const char* digits = fields->Field[count - 1];
    if (!IsHexDigits(digits)) return ParseFailure("Invalid checksum digits in NMEA string (%s).", digits);
    QnDatScanHex(digits, &fields->Checksum);
    if (fields->Checksum != computed)
        return ParseFailure("Invalid checksum in NMEA string (computed 0x%X, read 0x%X).", computed,
                            fields->Checksum);
    // Counts the checksum field too: the last data field is FieldCount - 2.
    fields->FieldCount = count;
    return 1;
}

// Compares the whole name, so text after it prevents a match. Unknown names give 0 and leave row
// untouched.
int QnDatNmeaSentenceFind(const char* name, QnDatNmeaSentence* row) {
    if (name == nullptr) return 0;
    for (const QnDatNmeaSentence* entry = SentenceTable; entry->Name != nullptr; ++entry) {
        if (std::strcmp(entry->Name, name) == 0) {
            Store(row, *entry);
            return 1;
        }
    }
    return 0;
}

int QnDatNmeaReadDate(const QnDatNmeaFields* fields, int form, int field, int* year, int* month, int* day) {
    int y = 0, m = 0, d = 0;
    if (form == 1) {
        const char* text = FieldText(fields, field);
        int v = 0;
        if (text == nullptr || QnDatScanInt(text, &v) == 0 || v < 0) return 0;
        // 40724 splits into day 4, month 7 and year 24, which becomes 2024. Two-digit years thus
        // always fall in 2000 to 2099.
        QnDatNmeaSplitField(v, &d, &m, &y);
        y += 2000;
    } else if (form == 3) {
        // Day, month and a full year stand in three fields in a row, so all three must lie within
        // the record.
        const char* text = FieldText(fields, field, 3);
        if (text == nullptr || QnDatScanInt(fields->Field[field], &d) == 0 ||
            QnDatScanInt(fields->Field[field + 1], &m) == 0 || QnDatScanInt(fields->Field[field + 2], &y) == 0)
            return 0;
    } else {
        return 0;
    }
    // Outputs are stored only after this test, so a refused date leaves the caller's values alone.
    if (!DateInRange(y, m, d)) return 0;
    Store(year, y);
    Store(month, m);
    Store(day, d);
    return 1;
}

// Splits the integer part as hhmmss, 123519 into 12:35:19, and takes the fraction from the same
// text. Nothing is stored unless all parts are in range.
int QnDatNmeaReadTime(const QnDatNmeaFields* fields, int field, int* hour, int* minute, int* second,
                      int* microsecond) {
    const char* text = FieldText(fields, field);
    int v = 0;
    if (text == nullptr || QnDatScanInt(text, &v) == 0 || v < 0) return 0;
    int h = 0, m = 0, s = 0;
    QnDatNmeaSplitField(v, &h, &m, &s);
    if (h > 23 || m > 59 || s > 60) return 0;  // 60: a leap second
    Store(hour, h);
    Store(minute, m);
    Store(second, s);
    Store(microsecond, FractionMicroseconds(text));
    return 1;
}

int QnDatNmeaReadLatLon(const QnDatNmeaFields* fields, int field, double* latitude, double* longitude) {
    const char* text = FieldText(fields, field, 4);
    double lat = 0.0, lon = 0.0;
    // The order is latitude, N or S, longitude, E or W, which takes four fields.
    if (text == nullptr || QnDatScanDouble(fields->Field[field], &lat) == 0 ||
        QnDatScanDouble(fields->Field[field + 2], &lon) == 0)
        return 0;
    char ns = fields->Field[field + 1][0];
    char ew = fields->Field[field + 3][0];
    if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W')) return 0;
    // Only the sign is applied. The numbers keep the sentence's form of degrees and minutes:
    // 4807.038 with S becomes -4807.038, not decimal degrees.
    Store(latitude, ns == 'S' ? -lat : lat);
    Store(longitude, ew == 'W' ? -lon : lon);
    return 1;
}

int QnDatNmeaReadAltitude(const QnDatNmeaFields* fields, int field, int /*priority*/, double* altitude) {
    const char* text = FieldText(fields, field, 2);
    double value = 0.0;
    // The field after the number must begin with M for metres; other units are refused, not
    // converted.
    if (text == nullptr || QnDatScanDouble(text, &value) == 0 || fields->Field[field + 1][0] != 'M') return 0;
    Store(altitude, value);
    return 1;
}

int QnDatNmeaReadSatellites(const QnDatNmeaFields* fields, int sentenceId, int field, int* satellites) {
    if (FieldText(fields, field) == nullptr) return 0;
    int value = 0;
    // Other sentences carry the number of satellites directly, and 0 is a valid value there.
    if (sentenceId != QN_NMEA_GPGSA) {
        if (QnDatScanInt(fields->Field[field], &value) == 0) return 0;
        Store(satellites, value);
        return 1;
    }
    // The twelve satellite-number fields; the checksum field never counts as one.
    int lastData = fields->FieldCount - 2;
    int count = 0;
    int number = 0;
    // Adds up the scan results, so it depends on QnDatScanInt giving 1 for a number and 0 for an
    // empty field. The sample GPGSA sentence holds 04, 05, 09, 12 and 24 and counts 5.
    for (int f = field; f < field + 12 && f <= lastData; ++f) count += QnDatScanInt(fields->Field[f], &number);
    // No number at all is a failure, so satellites keeps its old value instead of becoming 0.
    if (count == 0) return 0;
    Store(satellites, count);
    return 1;
}

// Splits by decimal places: 123519 gives 12, 35 and 19. The parts are not range-checked; callers
// do that.
int QnDatNmeaSplitField(int v, int* a, int* b, int* c) {
    Store(a, v / 10000);
    Store(b, (v % 10000) / 100);
    Store(c, v % 100);
    return 1;
}

// The inverse of QnDatNmeaSplitField when b and c are 0 to 99: 12, 35 and 19 give 123519.
int QnDatNmeaJoinField(int a, int b, int c, int* v) {
    Store(v, (a * 100 + b) * 100 + c);
    return 1;
}
