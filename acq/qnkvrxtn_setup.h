// The 12-byte set-ups of the driver's vendor and control requests (little-endian).
//   vendor:  byte 0 request, 1 zero, 2-3 value, 4-5 index, 6-7 zero, 8-11 data length
//   control: bytes 0-2 the three request bytes, 3 zero, 4-5 value, 6-7 index, 8-11 data length
// Bytes the layout leaves unset are zero.
#pragma once

#include <cstdint>

constexpr int QN_SETUP_SIZE = 12;

void QnKvrXtnVendorSetup(uint8_t request, uint16_t value, uint16_t index, uint32_t length,
                         uint8_t setup[QN_SETUP_SIZE]);
void QnKvrXtnControlSetup(const uint8_t requests[3], uint16_t value, uint16_t index, uint32_t length,
                          uint8_t setup[QN_SETUP_SIZE]);
