// Where the simulated board takes its 64-byte packets from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

constexpr size_t kBoardPacketSize = 64;

class PacketSource {
public:
    virtual ~PacketSource() = default;
    // Copies up to count whole packets to out (kBoardPacketSize bytes each) and
    // returns how many it gave; fewer than count when it has no more just now.
    virtual size_t NextPackets(uint8_t* out, size_t count) = 0;
};

// Hands out the packets pushed into it, in order, once each.
class QueuePacketSource : public PacketSource {
public:
    void Push(const uint8_t* packet);
    size_t Pending() const { return queue_.size(); }
    size_t NextPackets(uint8_t* out, size_t count) override;

private:
    std::deque<std::array<uint8_t, kBoardPacketSize>> queue_;
};
