// The board driver's I/O control codes and the 12-byte request set-ups, as the
// simulated board decodes them (pure functions over bytes).
#pragma once

#include <cstdint>

constexpr uint32_t kIoctlCommandSend = 0xA2D36019;
constexpr uint32_t kIoctlResultRead = 0xA2D3A016;
constexpr uint32_t kIoctlVendorRequest = 0xA2D3E011;
constexpr uint32_t kIoctlControlRequest = 0xA2D3E035;
constexpr uint32_t kIoctlValueA = 0xA2D3A01C;
constexpr uint32_t kIoctlValueC = 0xA2D3A020;
constexpr uint32_t kIoctlPortReset = 0xA2D3A024;
constexpr uint32_t kIoctlPortCycle = 0xA2D3A028;

constexpr uint32_t kSetupSize = 12;
constexpr uint8_t kVendorFirmwareLoad = 0xA0;  // writes controller memory at the value's address

// A set-up decoded. Vendor: request in request[0]; control: three request bytes.
struct UsbSetup {
    uint8_t request[3];
    uint16_t value;
    uint16_t index;
    uint32_t length;
};

// Vendor set-up: byte 0 request, bytes 2-3 value, 4-5 index, 8-11 length (little-endian).
UsbSetup DecodeVendorSetup(const uint8_t* bytes);
// Control set-up: bytes 0-2 request, 4-5 value, 6-7 index, 8-11 length (little-endian).
UsbSetup DecodeControlSetup(const uint8_t* bytes);
