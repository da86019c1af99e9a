/*
 * Keeps its own copy of each pushed packet, so the caller may reuse the buffer, and hands them out
 * oldest first; an empty queue gives 0.
 */
#include "sim/packet_source.h"

#include <cstring>

void QueuePacketSource::Push(const uint8_t* packet) {
    std::array<uint8_t, kBoardPacketSize> copy;
    memcpy(copy.data(), packet, kBoardPacketSize);
    queue_.push_back(copy);
}

size_t QueuePacketSource::NextPackets(uint8_t* out, size_t count) {
    size_t given = 0;
    for (; given < count && !queue_.empty(); ++given) {
        memcpy(out + given * kBoardPacketSize, queue_.front().data(), kBoardPacketSize);
        queue_.pop_front();
    }
    return given;
}
