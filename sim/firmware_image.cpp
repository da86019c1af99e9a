/*
 * Defines the expected firmware bytes and compares controller memory with them.
 */
#include "sim/firmware_image.h"

namespace {

struct Segment {
    uint16_t start;
    uint16_t end;  // last address
};

// Both ends are inclusive: 107 + 1784 bytes, which is kSimFirmwareBytes (1891).
constexpr Segment kSegments[] = {{0x0000, 0x006A}, {0x0100, 0x07F7}};

}  // namespace

uint8_t SimFirmwareByte(uint16_t address) {
    // Unsigned arithmetic wraps at 32 bits; address 0 gives 0x9E3779B1, so its byte is 0x9E.
    const uint32_t mixed = (static_cast<uint32_t>(address) + 1u) * 0x9E3779B1u;
    return static_cast<uint8_t>(mixed >> 24);
}

bool SimFirmwareCovers(uint16_t address) {
    for (const Segment& s : kSegments)
        if (address >= s.start && address <= s.end) return true;
    return false;
}

bool SimFirmwareLoaded(const uint8_t* memory) {
    for (const Segment& s : kSegments)
        for (uint32_t a = s.start; a <= s.end; ++a)
            if (memory[a] != SimFirmwareByte(static_cast<uint16_t>(a))) return false;
    return true;
}
