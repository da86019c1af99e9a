// The controller firmware the simulated board runs: which bytes must stand in
// controller memory for the firmware to start. Computed here on its own, apart
// from the acquisition library's HEX records: code segments at 0x0000-0x006A and
// 0x0100-0x07F7 whose byte at address a is the top byte of (a + 1) * 0x9E3779B1.
#pragma once

#include <cstdint>

constexpr int kSimFirmwareBytes = 1891;

// The image's byte at an address inside its segments.
uint8_t SimFirmwareByte(uint16_t address);
// True when address lies inside one of the image's segments.
bool SimFirmwareCovers(uint16_t address);
// True when every byte of the image stands in memory (64 KiB of controller memory).
bool SimFirmwareLoaded(const uint8_t* memory);
