/*
 * Answers the host's command blocks for the simulated board and supplies its packets. Handle
 * records a block, applies the refusal fault and passes it to Run, which checks the block's form
 * before acting on it. Start gathers what earlier commands and setters left behind, namely data
 * rate, GPS set-up and inputs, into a new PacketStream. NextPackets draws on that stream only
 * while running_ is set. A stop clears running_ but keeps the stream, so it can still be examined
 * until the next start replaces it.
 */
#include "sim/board_commands.h"

#include <algorithm>
#include <cstdint>

#include "platform/clock.h"
#include "platform/win_error.h"
#include "sim/firmware_image.h"

namespace {

constexpr uint8_t kDefaultStatus[8] = {0x5A, 0x03, 0x00, 0x00, 0x19, 0x80, 0x00, 0x00};
constexpr uint32_t kMemorySize = 1u << 24;
constexpr uint32_t kEepromSize = 64;
constexpr int kGpsChunk = 62;
constexpr int kUserChunk = 83;
constexpr int kPcTimeGpsModel = 3;
constexpr size_t kBlocksKept = 4096;
constexpr size_t kLatestKept = 8;  // items of each host record kept without history

// The limit counts items, so without history a byte record holds the last 8 bytes, not the last 8
// commands.
size_t RecordRoom(const BoardCommandsConfig& config) { return config.keepHistory ? SIZE_MAX : kLatestKept; }

}  // namespace

BoardCommands::BoardCommands(const BoardCommandsConfig& config)
    : config_(config),
      eeprom_(kEepromSize),
      outputs_(RecordRoom(config)),
      gpsPort_(RecordRoom(config)),
      userBytes_(RecordRoom(config)),
      pcTimeSentences_(RecordRoom(config)) {
    std::copy(std::begin(kDefaultStatus), std::end(kDefaultStatus), status_);
    const char identity[] = "KVR4TN sim board";
    // The copy includes the terminating zero; the rest of the EEPROM is zero already.
    std::copy(std::begin(identity), std::end(identity), eeprom_.begin());
}

uint8_t BoardCommands::MemoryByte(uint32_t position) {
    // The shifted term keeps the pattern from repeating every 256 bytes: position 0 gives 0,
    // position 256 gives 2.
    return static_cast<uint8_t>(position * 0x65u + (position >> 7));
}

void BoardCommands::SetTemperature(int word) {
    // High byte first: 0x1980 is stored as 0x19, 0x80.
    status_[4] = static_cast<uint8_t>(word >> 8);
    status_[5] = static_cast<uint8_t>(word);
}

void BoardCommands::SetEeprom(const std::vector<uint8_t>& bytes) {
    // Clearing first keeps old bytes from showing after a shorter content; a longer one is cut to
    // 64 bytes.
    eeprom_.assign(kEepromSize, 0);
    std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), kEepromSize), eeprom_.begin());
}

void BoardCommands::SetInputs(const int32_t* inputs) {
    // Kept here for streams built later, and passed on below to the stream that exists now.
    fixedInputs_ = inputs != nullptr;
    if (inputs != nullptr) std::copy_n(inputs, kSimChips, inputs_);
    if (stream_ != nullptr) stream_->SetInputs(inputs);
}

int BoardCommands::StreamGpsModel() const {
    // Element 1 is the flag byte of the 0x06 block. Until such a block arrives, and again after a
    // power-up, gpsConfig_ is empty and the configured receiver model holds.
    return gpsConfig_.size() == 5 && gpsConfig_[1] == 0 ? kPcTimeGpsModel : config_.receiverModel;
}

bool BoardCommands::FirmwareStarts(const uint8_t* memory) {
    if (faults_.firmwareStalls || !SimFirmwareLoaded(memory)) return false;
    running_ = false;
    return true;
}

// Status, EEPROM, memory position, counters and host records survive a power-up.
void BoardCommands::PoweredUp() {
    running_ = false;
    chips_.Reset();
    gpsConfig_.clear();
}

size_t BoardCommands::NextPackets(uint8_t* out, size_t count) {
    size_t given = queue_.NextPackets(out, count);
    // running_ is set only in Start, after stream_ is filled, so no null test is needed. With 10
    // packets wanted and 3 queued, the stream writes 7, beginning at the fourth slot.
    if (running_ && given < count) given += stream_->NextPackets(out + given * kBoardPacketSize, count - given);
    return given;
}

int BoardCommands::Handle(BoardModel& board, const uint8_t* bytes, uint32_t count, std::vector<uint8_t>& reply) {
    // Recorded before any check, so refused blocks are listed too. A block must have at least one
    // byte, since bytes[0] selects the command.
    blocks_.emplace_back(bytes, bytes + count);
    if (blocks_.size() > kBlocksKept) blocks_.pop_front();
    // Refused runs first, so even a malformed block uses up one refusal.
    if (Refused(bytes[0]) || !Run(board, bytes, count, reply)) return PLATFORM_ERROR_GEN_FAILURE;
    // The fault stays armed through commands that fail or have no reply, then cuts one reply and
    // disarms itself. It never lengthens a reply.
    if (faults_.shortReply >= 0 && !reply.empty()) {
        reply.resize(std::min<size_t>(reply.size(), static_cast<size_t>(faults_.shortReply)));
        faults_.shortReply = -1;
    }
    return PLATFORM_ERROR_SUCCESS;
}

bool BoardCommands::Refused(uint8_t command) {
    auto knob = faults_.refused.find(command);
    if (knob == faults_.refused.end()) return false;
    // A count of 2 refuses twice: it drops to 1, then to 0 and is erased, and the third block goes
    // through. A -1 is never counted down.
    if (knob->second > 0 && --knob->second == 0) faults_.refused.erase(knob);
    return true;
}

// Runs one well-formed command block; false for any other block.
bool BoardCommands::Run(BoardModel& board, const uint8_t* bytes, uint32_t count, std::vector<uint8_t>& reply) {
    const uint8_t n = count > 1 ? bytes[1] : 0;
    switch (bytes[0]) {
        case 0x02:
            if (count != 1) return false;
            reply.insert(reply.end(), status_, status_ + 8);
            return true;
        case 0x04:
            if (count != 1) return false;
            board.ResetBoard();
            return true;
        case 0x06:
            if (count != 6) return false;
            gpsConfig_.assign(bytes + 1, bytes + 6);
            return true;
        case 0x08:
            if (count != 2) return false;
            outputs_.Add(n);
            return true;
        case 0x0E:
            if (count != 1) return false;
            chips_.Reset();
            return true;
        case 0x10:
            // The length byte covers the chip bytes only: 0x10, 0x03, 0x53, 0x00, 0xF0 passes
            // three bytes that set the data-rate register to 0xF0.
            return count >= 2 && count == 2u + n && chips_.Pass(bytes + 2, n);
        case 0x12:
            // The third byte must repeat the reply size: three registers need 0x12, 0x03, 0x18 and
            // give 24 bytes.
            if (count != 3 || n < 1 || n > 8 || bytes[2] != 8 * n) return false;
            chips_.ReadBack(n, reply);
            return true;
        case 0x14:
            if (count != 1) return false;
            Start();
            return true;
        case 0x16:
            if (count != 1) return false;
            running_ = false;
            // Counts stop commands, also those that find no stream running.
            ++stops_;
            return true;
        case 0x18:
            if (count != 1) return false;
            reply.push_back(chips_.PollBusy());
            return true;
        case 0x1A:
            if (count != 1) return false;
            ++sanityResets_;
            if (stream_ != nullptr) stream_->ResetDataSanity();
            return true;
        case 0x1C:
            return TakeChunks(bytes, count, kGpsChunk, &gpsPort_);
        case 0x1E:
            if (count != 3 || bytes[2] > 64) return false;
            // 0x1E, 2, 10 reads 2 * 64 + 10 = 138 bytes.
            ReadMemory(n * 64u + bytes[2], reply);
            return true;
        case 0x22:
            return TakeChunks(bytes, count, kUserChunk, &userBytes_);
        case 0x24:
            if (count != 2 || n > kEepromSize) return false;
            reply.insert(reply.end(), eeprom_.begin(), eeprom_.begin() + n);
            return true;
        case 0x2A:
            if (count < 2 || count != 2u + n) return false;
            PcTime(bytes + 2, n);
            return true;
        case 0x2C:
            if (count != 1) return false;
            reply.push_back(static_cast<uint8_t>(word_));
            reply.push_back(static_cast<uint8_t>(word_ >> 8));
            return true;
        default:
            return false;
    }
}

// A block of chunks (command, n, n bytes; 1 <= n <= maxChunk): their data into the
// record; false, taking nothing, when malformed.
bool BoardCommands::TakeChunks(const uint8_t* bytes, uint32_t count, int maxChunk, HostRecord<uint8_t>* record) {
    uint32_t at = 0;
    while (at < count) {
        // Every chunk in the block repeats the command byte and needs its own length byte.
        if (bytes[at] != bytes[0] || at + 1 >= count) return false;
        const uint32_t n = bytes[at + 1];
        if (n == 0 || n > static_cast<uint32_t>(maxChunk) || at + 2 + n > count) return false;
        at += 2 + n;
    }
    // Data is recorded only now that the whole block has been checked, so a bad last chunk leaves
    // no earlier chunk behind. 0x1C, 2, a, b, 0x1C, 1, c adds a, b and c.
    for (at = 0; at < count; at += 2u + bytes[at + 1])
        for (uint32_t i = 0; i < bytes[at + 1]; ++i) record->Add(bytes[at + 2 + i]);
    return true;
}

// A new run: a fresh stream at the chips' data rate, beginning now.
void BoardCommands::Start() {
    PacketStreamConfig stream;
    // starts_ is raised at the end, so the first run uses the configured seed and the next one
    // seed + 1: runs differ, yet a repeated session gets the same seeds.
    stream.seed = config_.seed + static_cast<uint64_t>(starts_);
    const double rate = SimAtodRate(chips_.DataRateCode());
    // A code missing from the rate table leaves the stream's default rate. The rate is read only
    // here, so register writes during a run take effect at the next start.
    if (rate > 0.0) stream.sampleRate = rate;
    stream.gpsModel = StreamGpsModel();
    const PlatformUtcTime now = PlatformUtcNow();
    stream.startSecond = now.seconds;
    stream.startPhase = now.milliseconds / 1000.0;
    stream.recordSamples = config_.keepHistory;
    stream.recordSeconds = config_.keepHistory;
    stream.fixedInputs = fixedInputs_;
    std::copy_n(inputs_, kSimChips, stream.inputs);
    stream_ = std::make_unique<PacketStream>(stream);
    stream_->SetRealTime(config_.realTime);
    stream_->NextPackets(nullptr, 0);  // starts the stream's clock now
    running_ = true;
    ++starts_;
}

void BoardCommands::PcTime(const uint8_t* text, uint32_t length) {
    const std::string sentence(reinterpret_cast<const char*>(text), length);
    pcTimeSentences_.Add(sentence);
    // A sentence that arrives while stopped is recorded but not saved for the next run.
    if (running_) stream_->UsePcTimeSentence(sentence);
}

void BoardCommands::ReadMemory(uint32_t length, std::vector<uint8_t>& reply) {
    for (uint32_t i = 0; i < length; ++i) {
        reply.push_back(MemoryByte(memoryPosition_));
        // The position carries over to the next read and wraps to 0 after 2^24 bytes.
        memoryPosition_ = (memoryPosition_ + 1) % kMemorySize;
    }
}
