/*
 * Turns requests and replies into length-prefixed byte frames and back. A sender builds a body
 * with WireIoctlBody, WireReadBody or WireResultBody and passes it to WireAppendFrame; a receiver
 * gathers bytes in a buffer, calls WireTakeFrame for as long as it returns 1, and hands each body
 * to the matching parse function. No state is kept here: an incomplete frame simply stays in the
 * caller's buffer until more bytes arrive.
 */
#include "platform/device_wire.h"

#include <algorithm>

namespace {

// Low byte first whatever the host's own order: 0x0102 goes out as 02 01 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t GetU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Largest body of any frame: an ioctl with full buffers both ways.
constexpr uint32_t kMaxBody = 12 + 2 * WIRE_MAX_DATA;

}  // namespace

void WireAppendFrame(std::vector<uint8_t>& out, const WireFrame& frame) {
    PutU32(out, static_cast<uint32_t>(frame.body.size()));
    PutU32(out, frame.sequence);
    PutU32(out, frame.word);
    out.insert(out.end(), frame.body.begin(), frame.body.end());
}

int WireTakeFrame(std::vector<uint8_t>& buffer, WireFrame* frame) {
    if (buffer.size() < WIRE_HEADER_SIZE) return 0;
    const uint32_t length = GetU32(buffer.data());
    // Judged from the header alone, before the body has arrived, so a bad length cannot make the
    // caller collect bytes for a frame that would be refused anyway.
    if (length > kMaxBody) return -1;
    if (buffer.size() < WIRE_HEADER_SIZE + length) return 0;
    frame->sequence = GetU32(buffer.data() + 4);
    frame->word = GetU32(buffer.data() + 8);
    frame->body.assign(buffer.begin() + WIRE_HEADER_SIZE, buffer.begin() + WIRE_HEADER_SIZE + length);
    buffer.erase(buffer.begin(), buffer.begin() + WIRE_HEADER_SIZE + length);
    return 1;
}

std::vector<uint8_t> WireIoctlBody(uint32_t code, const uint8_t* in, uint32_t inSize, const uint8_t* out,
                                   uint32_t outSize) {
    std::vector<uint8_t> body;
    body.reserve(12 + inSize + outSize);
    PutU32(body, code);
    PutU32(body, inSize);
    PutU32(body, outSize);
    if (inSize > 0) body.insert(body.end(), in, in + inSize);
    if (outSize > 0) body.insert(body.end(), out, out + outSize);
    return body;
}

bool WireParseIoctl(const std::vector<uint8_t>& body, uint32_t* code, std::vector<uint8_t>* in,
                    std::vector<uint8_t>* out) {
    if (body.size() < 12) return false;
    *code = GetU32(body.data());
    // Widened to 64 bits so that the sum below cannot wrap; in 32 bits, two sizes of 0x80000000
    // would add up to 0.
    const uint64_t inSize = GetU32(body.data() + 4);
    const uint64_t outSize = GetU32(body.data() + 8);
    if (inSize > WIRE_MAX_DATA || outSize > WIRE_MAX_DATA || body.size() != 12 + inSize + outSize) return false;
    in->assign(body.begin() + 12, body.begin() + 12 + static_cast<long>(inSize));
    out->assign(body.begin() + 12 + static_cast<long>(inSize), body.end());
    return true;
}

std::vector<uint8_t> WireReadBody(uint32_t size) {
    std::vector<uint8_t> body;
    PutU32(body, size);
    return body;
}

bool WireParseRead(const std::vector<uint8_t>& body, uint32_t* size) {
    if (body.size() != 4) return false;
    *size = GetU32(body.data());
    return *size <= WIRE_MAX_DATA;
}

std::vector<uint8_t> WireResultBody(uint32_t count, const uint8_t* data, uint32_t room) {
    std::vector<uint8_t> body;
    PutU32(body, count);
    // The full count is sent even when the data is cut: count 10 with room 4 carries the number 10
    // and four bytes.
    const uint32_t carried = std::min(count, room);
    if (carried > 0) body.insert(body.end(), data, data + carried);
    return body;
}

bool WireParseResult(const std::vector<uint8_t>& body, uint32_t room, uint32_t* count, std::vector<uint8_t>* data) {
    if (body.size() < 4) return false;
    *count = GetU32(body.data());
    // Room must be the value the replying side used, since both sides derive the data length from
    // it. Surplus bytes are refused as well as missing ones.
    if (body.size() - 4 != std::min(*count, room)) return false;
    data->assign(body.begin() + 4, body.end());
    return true;
}
