// Messages of the board device socket: pure functions over bytes.
//
// Every message is a frame: body length, sequence number and a word (the request
// kind, or the reply's Windows error number), each a little-endian uint32, then the
// body. A reply carries the sequence number of its request.
//   open request:  no body                      reply: no body
//   ioctl request: code, in size, out size, in bytes, out bytes
//   read request:  size
//   ioctl / read reply: count (bytes returned or read), then the data bytes
//                       (at most the out size or the read size)
#pragma once

#include <cstdint>
#include <vector>

#include "platform/board_device.h"

constexpr uint32_t WIRE_OPEN = 1;
constexpr uint32_t WIRE_IOCTL = 2;
constexpr uint32_t WIRE_READ = 3;
constexpr uint32_t WIRE_HEADER_SIZE = 12;
constexpr uint32_t WIRE_MAX_DATA = PLATFORM_DEVICE_MAX_TRANSFER;

struct WireFrame {
    uint32_t sequence;
    uint32_t word;
    std::vector<uint8_t> body;
};

void WireAppendFrame(std::vector<uint8_t>& out, const WireFrame& frame);
// Takes the first whole frame off the front of buffer: 1 taken, 0 incomplete,
// -1 malformed (a body longer than any message may be).
int WireTakeFrame(std::vector<uint8_t>& buffer, WireFrame* frame);

std::vector<uint8_t> WireIoctlBody(uint32_t code, const uint8_t* in, uint32_t inSize, const uint8_t* out,
                                   uint32_t outSize);
// Splits an ioctl body; false when its sizes do not add up.
bool WireParseIoctl(const std::vector<uint8_t>& body, uint32_t* code, std::vector<uint8_t>* in,
                    std::vector<uint8_t>* out);

std::vector<uint8_t> WireReadBody(uint32_t size);
bool WireParseRead(const std::vector<uint8_t>& body, uint32_t* size);

// Reply body of an ioctl or read: the count and up to `room` bytes of data.
std::vector<uint8_t> WireResultBody(uint32_t count, const uint8_t* data, uint32_t room);
// Splits a reply body; false when it is shorter than its count promises (up to room).
bool WireParseResult(const std::vector<uint8_t>& body, uint32_t room, uint32_t* count, std::vector<uint8_t>* data);
