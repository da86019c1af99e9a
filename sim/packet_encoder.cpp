/*
 * Fills caller-supplied buffers without checking their size. A data packet is two 32-byte halves
 * with consecutive sanity values; a status packet is one byte of type and sanity followed by the
 * serial bytes.
 */
#include "sim/packet_encoder.h"

#include <cstring>

void SimEncodeHalf(const SimSample& sample, int sanity, uint8_t* half) {
    half[0] = static_cast<uint8_t>(sanity & 0x0F);
    half[1] = sample.toggle;
    half[2] = sample.digital;
    half[3] = sample.gga;
    // Clamped so that byte 4 cannot wrap.
    uint32_t count = sample.onBoardCount > kSimMaxOnBoardCount ? kSimMaxOnBoardCount : sample.onBoardCount;
    half[4] = static_cast<uint8_t>(count >> 12);
    half[5] = static_cast<uint8_t>((count >> 8) & 0x0F);
    half[6] = static_cast<uint8_t>((count >> 4) & 0x0F);
    half[7] = static_cast<uint8_t>(count & 0x0F);
    // Byte 8 + j gathers bit 23 - j of every chip, chip 0 lowest: if only chip 2 is negative, byte
    // 8 is 0x04.
    for (int j = 0; j < 24; ++j) {
        int bit = 23 - j;
        uint8_t sliced = 0;
        for (int chip = 0; chip < kSimChips; ++chip) {
            uint32_t value = static_cast<uint32_t>(sample.chip[chip]);
            sliced = static_cast<uint8_t>(sliced | (((value >> bit) & 1u) << chip));
        }
        half[8 + j] = sliced;
    }
}

void SimEncodeDataPacket(const SimSample& first, const SimSample& second, int firstSanity, uint8_t* packet) {
    SimEncodeHalf(first, firstSanity, packet);
    SimEncodeHalf(second, firstSanity + 1, packet + 32);
}

void SimEncodeStatusPacket(int sanity, const uint8_t* serial, uint8_t* packet) {
    packet[0] = static_cast<uint8_t>(0x10 | (sanity & 0x0F));
    std::memcpy(packet + 1, serial, kSimSerialBytesPerPacket);
}
