// The simulated board's firmware: every command byte with its reply, the
// board's status, outputs, A/D chips, GPS port, memory and EEPROM, and the
// packet stream that the start and stop commands switch.
//
//   byte  block                    reply     effect
//   0x02  0x02                     8 bytes   status (settable bytes)
//   0x04  0x04                     none      board reset: the device goes away and comes back
//   0x06  0x06 cfg flag L L L      none      GPS set-up (flag 0: no receiver, the stream sends ZDA)
//   0x08  0x08 out                 none      LEDs and user outputs (every byte recorded)
//   0x0E  0x0E                     none      A/D chips to power-on values
//   0x10  0x10 n bytes[n]          none      chip command (sim/atod_chips.h); the data-rate
//                                            register selects the stream's rate at start
//   0x12  0x12 k 8k                8k bytes  bit-sliced read-back of the last read request
//   0x14  0x14 / 0x16 0x16         none      start / stop the packet stream
//   0x18  0x18                     1 byte    A/D busy (counted in polls)
//   0x1A  0x1A                     none      sanity reset: data sanity counts from 0
//   0x1C  chunks 0x1C n data (n<=62)  none   GPS port write (bytes recorded)
//   0x1E  0x1E p x (x<=64)         p*64+x    board memory, read on from where the last read ended
//   0x22  chunks 0x22 n data (n<=83)  none   user write (bytes recorded)
//   0x24  0x24 n (n<=64)           n bytes   EEPROM from its start
//   0x2A  0x2A n text[n]           none      PC-time sentence: the stream's next ZDA
//   0x2C  0x2C                     2 bytes   16-bit word, low byte first
// A block of any other form is refused (31). The firmware starts only when
// controller memory holds the image (sim/firmware_image.h).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sim/atod_chips.h"
#include "sim/board_model.h"
#include "sim/packet_stream.h"

struct BoardCommandsConfig {
    uint64_t seed = 1;
    int receiverModel = 4;     // GPS model of the receiver on the board's serial port
    bool realTime = false;     // pace the stream by the clock (else every packet at once)
    // Keep the stream's whole ground truth and everything the host sent. Off, for a
    // board that may run for days, only counts and the latest few items are kept.
    bool keepHistory = true;
};

// What the host sent of one kind: how many items in all, and the items kept
// (every one, or only the latest ones).
template <typename Item>
class HostRecord {
public:
    explicit HostRecord(size_t kept) : kept_(kept) {}
    void Add(const Item& item) {
        ++total_;
        items_.push_back(item);
        if (items_.size() > kept_) items_.erase(items_.begin());
    }
    int64_t Total() const { return total_; }
    const std::vector<Item>& Items() const { return items_; }

private:
    size_t kept_;
    int64_t total_ = 0;
    std::vector<Item> items_;
};

struct BoardCommandFaults {
    bool firmwareStalls = false;   // the firmware never starts
    std::map<int, int> refused;    // command byte -> refusals left (-1: every time)
    int64_t shortReply = -1;       // the next reply is cut to this many bytes
};

class BoardCommands : public CommandHandler, public PacketSource {
public:
    explicit BoardCommands(const BoardCommandsConfig& config);

    int Handle(BoardModel& board, const uint8_t* bytes, uint32_t count, std::vector<uint8_t>& reply) override;
    // The board reset works even without firmware: the controller works the reset line itself.
    bool ServedWhileHeld(uint8_t command) override { return command == 0x04; }
    bool FirmwareStarts(const uint8_t* memory) override;
    void PoweredUp() override;
    // Packets queued by hand first, then the stream's while it runs.
    size_t NextPackets(uint8_t* out, size_t count) override;

    // Status bytes in reply order (Power is byte 1, the temperature word bytes 4 and 5).
    uint8_t* Status() { return status_; }
    void SetTemperature(int word);
    void SetEeprom(const std::vector<uint8_t>& bytes);
    void SetWord(uint16_t word) { word_ = word; }
    // Chip values of every sample from now on, in this run and later ones (8 values), or random ones (null).
    void SetInputs(const int32_t* inputs);
    static uint8_t MemoryByte(uint32_t position);

    BoardCommandFaults& Faults() { return faults_; }
    SimAtodChips& Chips() { return chips_; }
    QueuePacketSource& Queue() { return queue_; }
    // The stream of the current or last run; null before the first start.
    PacketStream* Stream() { return stream_.get(); }
    bool Running() const { return running_; }
    int Starts() const { return starts_; }
    int Stops() const { return stops_; }
    int SanityResets() const { return sanityResets_; }
    int StreamGpsModel() const;
    // What the host sent: every item, or without history the latest ones (Total() counts them all).
    const HostRecord<uint8_t>& OutputRecord() const { return outputs_; }
    const HostRecord<uint8_t>& GpsPortRecord() const { return gpsPort_; }
    const HostRecord<uint8_t>& UserRecord() const { return userBytes_; }
    const HostRecord<std::string>& PcTimeRecord() const { return pcTimeSentences_; }
    const std::vector<uint8_t>& Outputs() const { return outputs_.Items(); }
    const std::vector<uint8_t>& GpsPortBytes() const { return gpsPort_.Items(); }
    const std::vector<uint8_t>& UserBytes() const { return userBytes_.Items(); }
    const std::vector<std::string>& PcTimeSentences() const { return pcTimeSentences_.Items(); }
    const std::vector<uint8_t>& GpsConfig() const { return gpsConfig_; }
    // The latest command blocks received (taken or refused), oldest first.
    const std::deque<std::vector<uint8_t>>& Blocks() const { return blocks_; }
    void ClearBlocks() { blocks_.clear(); }

private:
    bool Run(BoardModel& board, const uint8_t* bytes, uint32_t count, std::vector<uint8_t>& reply);
    bool TakeChunks(const uint8_t* bytes, uint32_t count, int maxChunk, HostRecord<uint8_t>* record);
    bool Refused(uint8_t command);
    void Start();
    void PcTime(const uint8_t* text, uint32_t length);
    void ReadMemory(uint32_t length, std::vector<uint8_t>& reply);

    BoardCommandsConfig config_;
    BoardCommandFaults faults_;
    SimAtodChips chips_;
    QueuePacketSource queue_;
    std::unique_ptr<PacketStream> stream_;
    uint8_t status_[8];
    std::vector<uint8_t> eeprom_;
    uint16_t word_ = 0x5A2C;
    bool fixedInputs_ = false;
    int32_t inputs_[kSimChips] = {};
    uint32_t memoryPosition_ = 0;
    bool running_ = false;
    int starts_ = 0;
    int stops_ = 0;
    int sanityResets_ = 0;
    HostRecord<uint8_t> outputs_;
    HostRecord<uint8_t> gpsPort_;
    HostRecord<uint8_t> userBytes_;
    HostRecord<std::string> pcTimeSentences_;
    std::vector<uint8_t> gpsConfig_;
    std::deque<std::vector<uint8_t>> blocks_;
};
