// The .DAT record file: a 4096-byte header followed by tagged records.
//
// On disk every integer is a 32-bit little-endian int and every real a 64-bit
// IEEE double; texts are zero-terminated within their fixed fields. The header
// is the 1696 bytes of QnDatHdr followed by 2400 zero bytes. A record is a
// 16-byte tag (type, data length, two reserved zeros) and then its data.
//
// File functions work on an open binary stream at its current position (the
// caller positions it: header at 0, records from 4096 on), return 1 or 0, and
// log every failure with QnDatLogError ("QNDAT.ERR" and standard output). The
// library keeps no file state; headers and records belong to the caller.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "acq/qndat_records.h"

static_assert(std::endian::native == std::endian::little, "the .DAT file is written as the records lie in memory");

constexpr int QNDAT_HDR_VERSION = 106;
constexpr int QNDAT_HDR_FILLED_SIZE = 1696;
constexpr int QNDAT_HDR_FILE_SIZE = 4096;
constexpr int QNDAT_HDR_PAD_SIZE = QNDAT_HDR_FILE_SIZE - QNDAT_HDR_FILLED_SIZE;
constexpr int QNDAT_TEXT_SIZE = 32;
constexpr int QNDAT_NAME_SIZE = 12;
constexpr int QNDAT_CHANNEL_ENTRIES = 65;
constexpr int QNDAT_DIGITAL_ENTRIES = 8;
constexpr int QNDAT_TIME_POINTS = 4;
constexpr int32_t QNDAT_UNSET = -12345;
constexpr double QNDAT_UNSET_REAL = -12345.0;

// One time point: four free values, a UTC date and a time of day, each with one more int.
struct QnDatTimePoint {
    int32_t Point[4];
    int32_t Year, Month, Day, DateValue;
    int32_t Hour, Minute, Second, Microsecond, TimeValue;
    int32_t Spare;
};
static_assert(sizeof(QnDatTimePoint) == 56);
static_assert(offsetof(QnDatTimePoint, Year) == 16 && offsetof(QnDatTimePoint, Hour) == 32);

struct QnDatNameEntry {
    int32_t Index;
    char Name[QNDAT_NAME_SIZE];
};
static_assert(sizeof(QnDatNameEntry) == 16);

// Fields named IntNNNN / RealNNNN (NNNN = byte offset) carry no meaning for the
// library beyond their initial values and what the upgrade stores in them.
struct QnDatHdr {
    char Id[4];  // "QNQN", not terminated
    int32_t Version;
    char Ident1[QNDAT_TEXT_SIZE];  // "QN MDLxTN" in headers from the parallel-port models
    char Ident2[QNDAT_TEXT_SIZE];
    int32_t ChannelCount;
    int32_t Int0076;  // upgrade: 1 when Int0356 is set, else 0
    char FileName[QNDAT_TEXT_SIZE];
    int32_t Int0112, Int0116, Int0120, Int0124;
    QnDatTimePoint TimePoint[QNDAT_TIME_POINTS];
    int32_t AtodModel;
    int32_t Int0356, Int0360, Int0364;
    QnDatNameEntry ChannelEntry[QNDAT_CHANNEL_ENTRIES];
    int32_t Int1408, Int1412;
    double Real1416, Real1424, Real1432, Real1440, Real1448;
    int32_t Int1456, Int1460;
    double Latitude;
    double Longitude;
    double Altitude;
    int32_t LocationCode;
    int32_t Int1492, Int1496, Int1500, Int1504, Int1508;
    int32_t ChannelCountCopy;
    int32_t Int1516, Int1520, Int1524, Int1528, Int1532;
    int32_t DigitalCount;
    int32_t Int1540;
    QnDatNameEntry DigitalEntry[QNDAT_DIGITAL_ENTRIES];
    int32_t Int1672, Int1676, Int1680, Int1684, Int1688, Int1692;
};
static_assert(sizeof(QnDatHdr) == QNDAT_HDR_FILLED_SIZE);
static_assert(offsetof(QnDatHdr, Ident1) == 8 && offsetof(QnDatHdr, Ident2) == 40);
static_assert(offsetof(QnDatHdr, ChannelCount) == 72 && offsetof(QnDatHdr, FileName) == 80);
static_assert(offsetof(QnDatHdr, Int0112) == 112 && offsetof(QnDatHdr, TimePoint) == 128);
static_assert(offsetof(QnDatHdr, AtodModel) == 352 && offsetof(QnDatHdr, ChannelEntry) == 368);
static_assert(offsetof(QnDatHdr, Int1408) == 1408 && offsetof(QnDatHdr, Real1416) == 1416);
static_assert(offsetof(QnDatHdr, Latitude) == 1464 && offsetof(QnDatHdr, LocationCode) == 1488);
static_assert(offsetof(QnDatHdr, ChannelCountCopy) == 1512 && offsetof(QnDatHdr, DigitalCount) == 1536);
static_assert(offsetof(QnDatHdr, DigitalEntry) == 1544 && offsetof(QnDatHdr, Int1692) == 1692);

struct QnDatTag {
    int32_t Type;  // the library fixes no values
    int32_t Length;  // data bytes after the tag
    int32_t Reserved[2];  // written as 0
};
static_assert(sizeof(QnDatTag) == 16);

// An allocated record: one block of the tag and Tag.Length data bytes after it.
struct QnDatRecord {
    QnDatTag Tag;
};
static_assert(sizeof(QnDatRecord) == sizeof(QnDatTag));

// Header in memory. The setters refuse out-of-range values (logged, nothing written).
int QnDatHdrInit(QnDatHdr* hdr);
int QnDatHdrSetFile(QnDatHdr* hdr, const char* name, int value112, int value116, int value120);
int QnDatHdrSetTimePoint(QnDatHdr* hdr, int entry, int value0, int value1, int value2, int value3);
int QnDatHdrSetTimeDate(QnDatHdr* hdr, int entry, int year, int month, int day, int value);
int QnDatHdrSetTimeOfDay(QnDatHdr* hdr, int entry, int hour, int minute, int second, int microsecond, int value);
int QnDatHdrSetLocation(QnDatHdr* hdr, int latitude, int longitude, int altitude, int locationCode);
int QnDatHdrCheck(const QnDatHdr* hdr);
// Accepts the current version, upgrades older headers in place (Version stays as read), refuses newer.
int QnDatHdrUpgrade(QnDatHdr* hdr);

// Header on disk.
int QnDatHdrWrite(FILE* file, const QnDatHdr* hdr);
// Reads the 4096 bytes (a header cut short in its padding is refused), then checks and upgrades.
int QnDatHdrRead(FILE* file, QnDatHdr* hdr);
int QnDatHdrSkip(FILE* file);

// Records in memory. Alloc refuses a length of 0 or less and one whose block size overflows;
// the block is zeroed, then its tag filled.
int QnDatRecordAlloc(int type, int length, QnDatRecord** record);
int QnDatRecordFree(QnDatRecord** record);
int QnDatRecordTag(QnDatRecord* record, QnDatTag** tag);
int QnDatRecordData(QnDatRecord* record, void** data);

// Records on disk. A negative length is refused everywhere, before anything is read or written.
int QnDatRecordWrite(FILE* file, const QnDatRecord* record);
int QnDatTagDataWrite(FILE* file, int type, const void* data, int length);
int QnDatTagRead(FILE* file, QnDatTag* tag);
int QnDatDataRead(FILE* file, void* buffer, int length);
// Reads a tag, then its data into buffer of bufferSize bytes; a tag whose length is
// negative or above bufferSize is refused and nothing more is read.
int QnDatRecordRead(FILE* file, QnDatTag* tag, void* buffer, int bufferSize);
int QnDatDataSkip(FILE* file, int length);

// QnDatDataRead of length bytes, then the count of records they hold (0 on failure).
// Packets are counted rounded up, so the buffer must hold a whole number of packets:
// 130 bytes count as 3 packets, of which only the first 130 bytes are read.
// Samples, serial and equipment records are counted rounded down.
int QnDatDataReadPackets(FILE* file, QnDatUsbPacket* buffer, int length, int* count);
int QnDatDataReadAnalog(FILE* file, QnDatUsbAnalog* buffer, int length, int* count);
int QnDatDataReadSerial(FILE* file, QnDatUsbSerial* buffer, int length, int* count);
int QnDatDataReadEquip(FILE* file, QnDatUsbEquip* buffer, int length, int* count);
