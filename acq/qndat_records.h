// Records that cross the board or the .DAT file: the 64-byte board packet,
// the demultiplexed sample, the NMEA sentences of one PPS second and the
// equipment record. Layouts are fixed; the static_asserts pin them.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int QN_PACKET_SIZE = 64;
constexpr int QN_PACKET_HALF_SIZE = 32;
constexpr int QN_PACKET_SERIAL_BYTES = 63;  // serial stream bytes carried by one status packet
constexpr int QN_PACKET_TYPE_DATA = 0x00;    // high nibble of byte 0
constexpr int QN_PACKET_TYPE_STATUS = 0x10;

// One unit as the board delivers it. Byte 0: type in the high nibble, sanity in the low one.
// A data packet holds two 32-byte sample halves; a status packet 63 serial bytes after byte 0.
struct QnDatUsbPacket {
    uint8_t Byte[QN_PACKET_SIZE];
};
static_assert(sizeof(QnDatUsbPacket) == 64);

constexpr int QN_CHANNELS = 8;

// One demultiplexed sample (also the .DAT file's sample record).
struct QnDatUsbAnalog {
    int32_t PpsCount;      // extended PPS count on the first sample after an edge, else 0
    int32_t Sanity;        // low nibble of the half's byte 0
    int32_t Toggle;        // byte 1
    int32_t Digital;       // byte 2
    int32_t GGA;           // byte 3: PPS edges modulo 16
    int32_t OnBoardCount;  // bytes 4-7, one nibble each, most significant first
    int32_t Chan[QN_CHANNELS];  // sign-extended 24-bit chip values
};
static_assert(sizeof(QnDatUsbAnalog) == 56);
static_assert(offsetof(QnDatUsbAnalog, OnBoardCount) == 20);
static_assert(offsetof(QnDatUsbAnalog, Chan) == 24);

constexpr int QN_NMEA_PER_SECOND = 7;
constexpr int QN_NMEA_TEXT_SIZE = 83;  // one sentence with CR LF and its terminating zero

// The NMEA sentences of one PPS second (also the .DAT file's serial record).
struct QnDatUsbSerial {
    int32_t Valid;      // flag bits; QN_SERIAL_VALID_FILLED = filled from the serial stream
    int32_t PpsCount;   // extended PPS count of the second
    int32_t NmeaCount;  // sentences held, at most 7
    char Nmea[QN_NMEA_PER_SECOND][QN_NMEA_TEXT_SIZE];
    uint8_t Pad[3];
};
static_assert(sizeof(QnDatUsbSerial) == 596);
static_assert(offsetof(QnDatUsbSerial, Nmea) == 12);
static_assert(offsetof(QnDatUsbSerial, Pad) == 593);

constexpr int32_t QN_SERIAL_VALID_FILLED = 4;

// The equipment record the board inserts after the first sentence name following a PPS edge
// (also the .DAT file's equipment record).
struct QnDatUsbEquip {
    int32_t Count;     // byte 0: bytes in the record, 8
    int32_t PpsCount;  // byte 1: PPS edges modulo 256
    int32_t Pwr;       // byte 2
    int32_t Temp;      // bytes 3 (high) and 4
    int32_t Byte5;
    int32_t Byte6;
    int32_t Byte7;
};
static_assert(sizeof(QnDatUsbEquip) == 28);
static_assert(offsetof(QnDatUsbEquip, Byte7) == 24);
