/*
 * Packs request fields into the 12-byte blocks the driver takes, clearing each block first so that
 * the bytes a layout skips are zero.
 */
#include "acq/qnkvrxtn_setup.h"

#include <cstring>

namespace {

// Stores the low byte first whatever the host's byte order: 0x1234 over 2 bytes becomes 0x34,
// 0x12.
void PutLittleEndian(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

void QnKvrXtnVendorSetup(uint8_t request, uint16_t value, uint16_t index, uint32_t length,
                         uint8_t setup[QN_SETUP_SIZE]) {
    memset(setup, 0, QN_SETUP_SIZE);
    setup[0] = request;
    PutLittleEndian(setup + 2, value, 2);
    PutLittleEndian(setup + 4, index, 2);
    PutLittleEndian(setup + 8, length, 4);
}

void QnKvrXtnControlSetup(const uint8_t requests[3], uint16_t value, uint16_t index, uint32_t length,
                          uint8_t setup[QN_SETUP_SIZE]) {
    memset(setup, 0, QN_SETUP_SIZE);
    memcpy(setup, requests, 3);
    PutLittleEndian(setup + 4, value, 2);
    PutLittleEndian(setup + 6, index, 2);
    PutLittleEndian(setup + 8, length, 4);
}
