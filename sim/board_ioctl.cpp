/*
 * Decodes request set-ups byte by byte, so neither host byte order nor alignment matters. No size
 * is checked here: the caller must pass all 12 bytes.
 */
#include "sim/board_ioctl.h"

namespace {

uint16_t Word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

uint32_t Long(const uint8_t* bytes) {
    return static_cast<uint32_t>(Word(bytes)) | static_cast<uint32_t>(Word(bytes + 2)) << 16;
}

}  // namespace

UsbSetup DecodeVendorSetup(const uint8_t* bytes) {
    return {{bytes[0], 0, 0}, Word(bytes + 2), Word(bytes + 4), Long(bytes + 8)};
}

UsbSetup DecodeControlSetup(const uint8_t* bytes) {
    return {{bytes[0], bytes[1], bytes[2]}, Word(bytes + 4), Word(bytes + 6), Long(bytes + 8)};
}
