// The .DAT header: initial values, setters, check, upgrade, write and read.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "acq/qndat_file.h"
#include "acq/qndat_file_fail.h"
#include "acq/qnkvrxtn_error.h"

namespace {

// Four bytes without a terminator, so it is copied and compared by size with memcpy and memcmp,
// not with string functions.
constexpr char kId[4] = {'Q', 'N', 'Q', 'N'};
constexpr char kParallelPortIdent[] = "QN MDLxTN";

// Message buffer of the data layer, for texts with values in them.
char datMessage[QN_MESSAGE_SIZE];

// The format attribute has the compiler check each caller's values against its format text. The
// result is QnDatFail's 0, so a setter can log and refuse in one return statement.
__attribute__((format(printf, 1, 2))) int FailFormatted(const char* format, ...) {
    va_list values;
    va_start(values, format);
    // A text too long for the buffer is cut but still terminated. The buffer is shared by the
    // callers in this file and overwritten by each failure.
    vsnprintf(datMessage, sizeof datMessage, format, values);
    va_end(values);
    return QnDatFail(datMessage);
}

// The format must take exactly one int, the index. Names are cut to 11 characters and the
// terminator; "CH%02d" with 64 gives "CH64", well within that.
void NameEntry(QnDatNameEntry* entry, int index, const char* format) {
    entry->Index = index;
    snprintf(entry->Name, sizeof entry->Name, format, index);
}

// A text field is sound when it ends within its 32 bytes or on the byte right after them.
bool TextEnds(const QnDatHdr* hdr, size_t offset) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(hdr);
    // Searches 33 bytes from the start of the field. For FileName, at offset 80, these are bytes
    // 80 to 112, the last being the low byte of Int0112. Going through the whole header's bytes
    // keeps the extra byte inside the object.
    return std::memchr(bytes + offset, 0, QNDAT_TEXT_SIZE + 1) != nullptr;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Guards the TimePoint index of the setters; entries 0 to 3 pass.
bool EntryInRange(int entry) { return InRange(entry, 0, QNDAT_TIME_POINTS - 1); }

// Values of the old parallel-port models, by AtodModel.
struct AtodUpgrade {
    int32_t Model;
    int32_t Channels, Int1516, Int1520, Int1524, Int1528, Int1532, DigitalCount;
};
// DigitalCount must stay within QNDAT_DIGITAL_ENTRIES, because Upgrade names that many entries
// without a further check. Model 9, for example, gives 8 channels, 4 digital entries, Int1516 = 1
// and Int1528 = 8.
constexpr AtodUpgrade kAtodUpgrades[] = {
    {1, 1, 0, 0, 0, -1, -1, 0},  {2, 1, 0, 1, 0, -1, -1, 0},  {4, 4, 0, 0, 0, -1, -1, 0},
    {5, 4, 0, 1, 0, -1, -1, 0},  {8, 8, 0, 0, 0, -1, -1, 0},  {9, 8, 1, 0, 0, 8, -1, 4},
    {10, 8, 0, 1, 1, -1, 9, 0},  {11, 8, 1, 1, 1, 8, 10, 4},
};
// Used when the ident or the model does not match: the channel and digital counts become 0, and
// Int1528 and Int1532 become -1.
constexpr AtodUpgrade kNoModel = {0, 0, 0, 0, 0, -1, -1, 0};

AtodUpgrade UpgradeValues(const QnDatHdr* hdr) {
    // Compares the 9 characters without the terminator, so an ident with more text after them
    // matches too.
    if (std::strncmp(hdr->Ident1, kParallelPortIdent, sizeof kParallelPortIdent - 1) != 0) return kNoModel;
    for (const AtodUpgrade& row : kAtodUpgrades)
        if (row.Model == hdr->AtodModel) return row;
    return kNoModel;
}

// Sets fields from Ident1, AtodModel and Int0356 alone and changes none of these three. A header
// that is upgraded, written with its old Version and read back therefore gets the same values
// again.
void Upgrade(QnDatHdr* hdr) {
    const AtodUpgrade values = UpgradeValues(hdr);
    hdr->ChannelCount = values.Channels;
    hdr->ChannelCountCopy = values.Channels;
    hdr->DigitalCount = values.DigitalCount;
    hdr->Int1516 = values.Int1516;
    hdr->Int1520 = values.Int1520;
    hdr->Int1524 = values.Int1524;
    hdr->Int1528 = values.Int1528;
    hdr->Int1532 = values.Int1532;
    hdr->Int0124 = 0;
    // An Int0356 of -1 gives 0, every other value gives 1.
    hdr->Int0076 = hdr->Int0356 != -1 ? 1 : 0;
    hdr->Int1496 = hdr->Int1672 = hdr->Int1688 = -1;
    hdr->Int1508 = hdr->Int1692 = 0;
    hdr->Int1500 = hdr->Int1504 = hdr->Int1676 = hdr->Int1680 = QNDAT_UNSET;
    // Renames just the entries in use: with a DigitalCount of 4 these are DIG0 to DIG3, and the
    // entries after them keep what was read.
    for (int i = 0; i < values.DigitalCount; ++i) NameEntry(&hdr->DigitalEntry[i], i, "DIG%d");
}

}  // namespace

int QnDatHdrInit(QnDatHdr* hdr) {
    if (hdr == nullptr) return QnDatFail("QNDAT can not init a null header");
    // Fields not named below keep this 0, among them ChannelCount, AtodModel and LocationCode. It
    // also clears the tails of the text fields, so no stray memory reaches the disk.
    std::memset(hdr, 0, sizeof *hdr);
    std::memcpy(hdr->Id, kId, sizeof kId);
    hdr->Version = QNDAT_HDR_VERSION;
    std::strcpy(hdr->Ident1, "QN");
    std::strcpy(hdr->Ident2, "QN");
    // Differs from the 0 and 1 that an upgrade stores here.
    hdr->Int0076 = -1;
    std::strcpy(hdr->FileName, "*.DAT");
    hdr->Int0112 = hdr->Int0116 = hdr->Int0120 = hdr->Int0124 = QNDAT_UNSET;
    for (QnDatTimePoint& point : hdr->TimePoint) {
        // The values follow the member order of QnDatTimePoint: Point, the date with DateValue,
        // the time with TimeValue, then Spare. Point[0], DateValue and TimeValue start at 0, the
        // others as unset. A change to the struct's order must be repeated here.
        point = {{0, QNDAT_UNSET, QNDAT_UNSET, QNDAT_UNSET},
                 QNDAT_UNSET, QNDAT_UNSET, QNDAT_UNSET, 0,
                 QNDAT_UNSET, QNDAT_UNSET, QNDAT_UNSET, QNDAT_UNSET, 0,
                 QNDAT_UNSET};
    }
    hdr->Int0356 = hdr->Int0360 = hdr->Int0364 = QNDAT_UNSET;
    // Names all 65 entries, CH00 to CH64, whatever the channel count.
    for (int i = 0; i < QNDAT_CHANNEL_ENTRIES; ++i) NameEntry(&hdr->ChannelEntry[i], i, "CH%02d");
    hdr->Int1408 = 4;
    hdr->Real1416 = hdr->Real1424 = QNDAT_UNSET_REAL;
    hdr->Real1432 = 1.0;
    hdr->Real1448 = 1.0;
    hdr->Int1460 = QNDAT_UNSET;
    hdr->Latitude = hdr->Longitude = hdr->Altitude = QNDAT_UNSET_REAL;
    hdr->Int1492 = hdr->Int1500 = hdr->Int1504 = hdr->Int1508 = QNDAT_UNSET;
    hdr->Int1528 = hdr->Int1532 = hdr->Int1540 = QNDAT_UNSET;
    for (int i = 0; i < QNDAT_DIGITAL_ENTRIES; ++i) NameEntry(&hdr->DigitalEntry[i], i, "CH%02d");
    hdr->Int1672 = hdr->Int1688 = -1;
    hdr->Int1676 = hdr->Int1680 = hdr->Int1684 = QNDAT_UNSET;
    return 1;
}

// Each argument has a value that leaves its field alone: null for name, QNDAT_UNSET for value112,
// and any negative number for value116 and value120. A value112 of -1 is thus stored, while a
// value116 of -1 is ignored.
int QnDatHdrSetFile(QnDatHdr* hdr, const char* name, int value112, int value116, int value120) {
    if (hdr == nullptr) return QnDatFail("QNDAT can not set a null header");
    // Copies at most 31 characters and fills the rest of those 31 bytes with zeros. After
    // QnDatHdrInit byte 32 is zero, so a longer name is cut and still terminated.
    if (name != nullptr) std::strncpy(hdr->FileName, name, QNDAT_TEXT_SIZE - 1);  // byte 32 keeps its value
    if (value112 != QNDAT_UNSET) {
        hdr->Int0112 = value112;
        // Int0124 restarts at 0 whenever a new Int0112 is stored.
        hdr->Int0124 = 0;
    }
    if (value116 >= 0) hdr->Int0116 = value116;
    if (value120 >= 0) hdr->Int0120 = value120;
    return 1;
}

// Only the entry is checked; the four values are stored as given.
int QnDatHdrSetTimePoint(QnDatHdr* hdr, int entry, int value0, int value1, int value2, int value3) {
    if (hdr == nullptr) return QnDatFail("QNDAT can not set a null header");
    if (!EntryInRange(entry)) return FailFormatted("QNDAT time point %d out of range (0 to 3)", entry);
    QnDatTimePoint& point = hdr->TimePoint[entry];
    point.Point[0] = value0;
    point.Point[1] = value1;
    point.Point[2] = value2;
    point.Point[3] = value3;
    return 1;
}

// All checks come before the first store, so a refused call leaves the time point as it was. The
// ranges are independent of each other: day 31 passes with every month.
int QnDatHdrSetTimeDate(QnDatHdr* hdr, int entry, int year, int month, int day, int value) {
    if (hdr == nullptr) return QnDatFail("QNDAT can not set a null header");
    if (!EntryInRange(entry)) return FailFormatted("QNDAT time point %d out of range (0 to 3)", entry);
    if (!InRange(year, 1900, 2100)) return FailFormatted("QNDAT year %d out of range (1900 to 2100)", year);
    if (!InRange(month, 1, 12)) return FailFormatted("QNDAT month %d out of range (1 to 12)", month);
    if (!InRange(day, 1, 31)) return FailFormatted("QNDAT day %d out of range (1 to 31)", day);
    QnDatTimePoint& point = hdr->TimePoint[entry];
    point.Year = year;
    point.Month = month;
    point.Day = day;
    // Stored as given; it is neither checked nor derived from the date.
    point.DateValue = value;
    return 1;
}

int QnDatHdrSetTimeOfDay(QnDatHdr* hdr, int entry, int hour, int minute, int second, int microsecond, int value) {
    if (hdr == nullptr) return QnDatFail("QNDAT can not set a null header");
    if (!EntryInRange(entry)) return FailFormatted("QNDAT time point %d out of range (0 to 3)", entry);
    if (!InRange(hour, 0, 23)) return FailFormatted("QNDAT hour %d out of range (0 to 23)", hour);
    if (!InRange(minute, 0, 59)) return FailFormatted("QNDAT minute %d out of range (0 to 59)", minute);
    // A second of 60, which QnDatNmeaReadTime accepts as a leap second, is refused here.
    if (!InRange(second, 0, 59)) return FailFormatted("QNDAT second %d out of range (0 to 59)", second);
    // The upper limit is inclusive: 1000000 passes and is stored without a carry into Second.
    if (!InRange(microsecond, 0, 1000000))
        return FailFormatted("QNDAT microseconds %d out of range (0 to 1000000)", microsecond);
    QnDatTimePoint& point = hdr->TimePoint[entry];
    point.Hour = hour;
    point.Minute = minute;
    point.Second = second;
    point.Microsecond = microsecond;
    point.TimeValue = value;
    return 1;
}

// Takes whole numbers, which become doubles in the header. Altitude and locationCode are not
// checked, and a refused latitude or longitude leaves all four fields unchanged.
int QnDatHdrSetLocation(QnDatHdr* hdr, int latitude, int longitude, int altitude, int locationCode) {
    if (hdr == nullptr) return QnDatFail("QNDAT can not set a null header");
    if (!InRange(latitude, -360, 360)) return FailFormatted("QNDAT latitude %d out of range (-360 to 360)", latitude);
    if (!InRange(longitude, -360, 360))
        return FailFormatted("QNDAT longitude %d out of range (-360 to 360)", longitude);
    hdr->Latitude = latitude;
    hdr->Longitude = longitude;
    hdr->Altitude = altitude;
    hdr->LocationCode = locationCode;
    return 1;
}

int QnDatHdrCheck(const QnDatHdr* hdr) {
    if (hdr == nullptr) return QnDatFail("QNDAT can not check a null header");
    if (std::memcmp(hdr->Id, kId, sizeof kId) != 0)
        return QnDatFail("QNDAT found bad ID.  This is not a valid .DAT file.");
    // Code such as the ident comparison in UpgradeValues treats these fields as text, so their
    // ends are verified before an upgrade uses them. Version is not looked at here.
    if (!TextEnds(hdr, offsetof(QnDatHdr, Ident1)) || !TextEnds(hdr, offsetof(QnDatHdr, Ident2)) ||
        !TextEnds(hdr, offsetof(QnDatHdr, FileName)))
        return QnDatFail("QNDAT found invalid strings in .DAT header.");
    return 1;
}

int QnDatHdrUpgrade(QnDatHdr* hdr) {
    if (hdr == nullptr) return QnDatFail("QNDAT Can not update null header");
    // The check has already logged its reason, so nothing is added.
    if (!QnDatHdrCheck(hdr)) return 0;
    if (hdr->Version == QNDAT_HDR_VERSION) return 1;
    // After the equality test above, only older versions get past this line. A newer header is
    // refused unchanged, since its layout is not known here.
    if (hdr->Version > QNDAT_HDR_VERSION)
        return FailFormatted("QNDAT Header version mismatch (%ld in file, %d in program).\nPlease update your software.\n",
                             static_cast<long>(hdr->Version), QNDAT_HDR_VERSION);
    Upgrade(hdr);
    return 1;
}

// Writes 1696 and then 2400 bytes at the current position, so the stream must stand at 0
// beforehand and stands at 4096, where records begin, afterwards. The header's content is not
// checked.
int QnDatHdrWrite(FILE* file, const QnDatHdr* hdr) {
    if (file == nullptr) return QnDatFail(kQnDatNullFileText);
    if (hdr == nullptr) return QnDatFail("QNDAT can not write a null header");
    if (fwrite(hdr, sizeof *hdr, 1, file) != 1) return QnDatFail("QNDAT failed to write filled part of hdr");
    static const char padding[QNDAT_HDR_PAD_SIZE] = {};
    if (fwrite(padding, sizeof padding, 1, file) != 1) return QnDatFail("QNDAT failed to write padded part of hdr");
    // Flushing brings out errors that buffered writes have not reported yet.
    if (fflush(file) != 0) return QnDatFail("QNDAT can't commit hdr to disk");
    return 1;
}

// The header is read straight into the caller's structure, so after a failure it may hold partial
// or refused data and must not be used.
int QnDatHdrRead(FILE* file, QnDatHdr* hdr) {
    if (hdr == nullptr) return QnDatFail("QNDAT can not read a header into a null structure");
    if (file == nullptr) return QnDatFail(kQnDatNullFileText);
    if (fread(hdr, sizeof *hdr, 1, file) != 1) return QnDatFail("QNDAT failed to read filled part of hdr");
    // The padding is read, not sought over: a seek past the end of a short file would succeed.
    char padding[QNDAT_HDR_PAD_SIZE];
    if (fread(padding, sizeof padding, 1, file) != 1) return QnDatFail("QNDAT failed to read padded part of hdr");
    return QnDatHdrUpgrade(hdr);
}

int QnDatHdrSkip(FILE* file) {
    if (file == nullptr) return QnDatFail(kQnDatNullFileText);
    // Seeks from the start of the file, so the position before the call does not matter. Success
    // does not prove that the file has 4096 bytes.
    if (fseek(file, QNDAT_HDR_FILE_SIZE, SEEK_SET) != 0) return QnDatFail("QNDAT failed to skip header");
    return 1;
}
