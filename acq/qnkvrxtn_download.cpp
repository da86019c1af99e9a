// Firmware download: Intel HEX records into the controller's memory.
//
// Record: ":", length (2 hex digits), address (4), type (2), data (2 per byte),
// checksum (2, not checked here: the board's own check catches a bad image).
// Type 0 data, 1 end; 3 and 5 (start addresses) carry nothing to load; 2 and 4
// (address extensions) cannot address the controller's 16-bit memory.
#include <cstdio>
#include <cstring>

#include "acq/qnkvrxtn_device.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_open.h"

namespace {

constexpr int kTypeData = 0;
constexpr int kTypeEnd = 1;
constexpr int kTypeStartSegment = 3;
constexpr int kTypeStartLinear = 5;
constexpr int kDataStart = 9;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int Fail(const char* format, int number, const char* text) {
    if (text != nullptr)
        snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg, format, text);
    else
        snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg, format, number);
    return 0;
}

// Reads the data bytes of a record; 1, or 0 for a bad pair of digits.
int ReadData(const char* record, int length, uint8_t* data) {
    for (int i = 0; i < length; ++i) {
        int value = 0;
        if (!QnKvrXtnHexField(record, kDataStart + 2 * i, 2, &value)) return 0;
        data[i] = static_cast<uint8_t>(value);
    }
    return 1;
}

// Writes the bytes into controller memory; 1 only when the board took all of them.
int LoadData(int handle, int address, uint8_t* data, int length) {
    return length == 0 || QnKvrXtnVendorRequest(handle, QN_VENDOR_FIRMWARE_LOAD, static_cast<uint16_t>(address), 0,
                                                data, length, nullptr) == length;
}

// One record: 1 to go on, 0 to fail, -1 at the end record.
int LoadRecord(int handle, const char* text, int position) {
    if (strnlen(text, QN_FIRMWARE_RECORD_MAX + 1) > QN_FIRMWARE_RECORD_MAX)
        return Fail("Record %d longer than 255 characters\n", position, nullptr);
    char record[QN_FIRMWARE_RECORD_MAX + 1];
    snprintf(record, sizeof record, "%s", text);
    if (record[0] != ':') return Fail("No : at start of string |%s|\n", 0, record);
    int length = 0, address = 0, type = 0;
    if (!QnKvrXtnHexField(record, 1, 2, &length) || !QnKvrXtnHexField(record, 3, 4, &address) ||
        !QnKvrXtnHexField(record, 7, 2, &type))
        return 0;
    if (type == kTypeEnd) return -1;
    if (type == kTypeStartSegment || type == kTypeStartLinear) return 1;
    if (type != kTypeData) return Fail("Invalid segment type record\n", 0, nullptr);
    uint8_t data[QN_FIRMWARE_RECORD_MAX];
    if (!ReadData(record, length, data)) return 0;
    if (!LoadData(handle, address, data, length)) return Fail("Failed download at segment %d\n", position, nullptr);
    return 1;
}

}  // namespace

int QnKvrXtnHexField(const char* text, int first, int count, int* value) {
    if (value != nullptr) *value = 0;
    if (text == nullptr || first < 0 || count < 0 ||
        strnlen(text, static_cast<size_t>(first) + static_cast<size_t>(count)) <
            static_cast<size_t>(first) + static_cast<size_t>(count))
        return 0;
    unsigned number = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = HexDigit(text[first + i]);
        if (digit < 0) return 0;
        number = number << 4 | static_cast<unsigned>(digit);
    }
    if (value != nullptr) *value = static_cast<int>(number);
    return 1;
}

int QnKvrXtnDownload(int handle, const char* const* records) {
    if (records == nullptr || !QnKvrXtnCpuHold(handle, 1)) return 0;
    for (int i = 0; records[i] != nullptr; ++i) {
        const int result = LoadRecord(handle, records[i], i + 1);
        if (result <= 0) return result < 0 ? 1 : 0;
    }
    return 1;
}
