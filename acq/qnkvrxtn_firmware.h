// The firmware of the board's USB controller, loaded at every open: Intel HEX
// records as text (upper-case hexadecimal, no line ends), 122 data records
// (1891 bytes at 0x0000-0x006A and 0x0100-0x07F7) and the end record, then a
// null entry.
#pragma once

constexpr int QN_FIRMWARE_RECORDS = 123;

extern const char* const QnKvrXtnFirmware[QN_FIRMWARE_RECORDS + 1];
