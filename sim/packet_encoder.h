// The board's 64-byte packets built from sample values and serial bytes.
//
// Written apart from the acquisition library's decoders (own bit slicing).
// Data half (32 bytes): 0 sanity (type 0), 1 toggle, 2 digital inputs, 3 PPS
// edge counter, 4-7 on-board count (bytes 5-7 one nibble each of the low 12
// bits, byte 4 the bits above them), 8-31 the sliced 24-bit chip values.
// Status packet: 0x10 | sanity, then 63 serial bytes.
#pragma once

#include <cstdint>

constexpr int kSimChips = 8;
constexpr int kSimSerialBytesPerPacket = 63;
constexpr uint32_t kSimMaxOnBoardCount = (256u << 12) - 1;  // what bytes 4-7 can carry

struct SimSample {
    uint8_t toggle;
    uint8_t digital;
    uint8_t gga;
    uint32_t onBoardCount;  // 0 except on the first sample after a PPS edge
    int32_t chip[kSimChips];  // 24-bit values, sign-extended
};

// One 32-byte half; the sanity is taken modulo 16.
void SimEncodeHalf(const SimSample& sample, int sanity, uint8_t* half);
void SimEncodeDataPacket(const SimSample& first, const SimSample& second, int firstSanity, uint8_t* packet);
void SimEncodeStatusPacket(int sanity, const uint8_t* serial, uint8_t* packet);
