// The simulated board's packet stream: data packets of two samples each with
// the PPS marks of a GPS receiver at whole UTC seconds, and status packets
// carrying the receiver's NMEA sentences of each second with the board's
// equipment record. Seeded, so a run repeats exactly; what was sent is
// recorded in a ground truth (every sample, edge and second, unless switched
// off: a stream that runs for days keeps only the counts); fault knobs spoil
// packets and sentences.
//
// PPS mark: the first sample after an edge has its Toggle flipped, its GGA set
// to the new edge count modulo 16 (all later samples keep it) and its on-board
// count set to the 1.25 MHz ticks from the edge (never 0). The sentences of a
// second describe the UTC second of its edge; they start arriving shortly after
// the edge at the serial byte rate, 63 bytes to a status packet. With padding
// on, the last packet of a second is filled up with zero bytes (skipped by a
// reader as bytes before a "$").
//
// Fast by default (every packet at once); in real time, packets are handed out
// only once the monotonic clock has passed their time.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "sim/ground_truth.h"
#include "sim/nmea_encoder.h"
#include "sim/packet_encoder.h"
#include "sim/packet_source.h"

constexpr double kSimOnBoardClockHz = 1250000.0;

struct PacketStreamConfig {
    uint64_t seed = 1;
    double sampleRate = 651.0416666666666;
    int gpsModel = 4;
    int64_t startSecond = 1718000000;  // the UTC second in which the stream begins
    double startPhase = 0.3712;        // first sample at startSecond + startPhase, 0 <= phase < 1
    int firstPpsCount = 0;             // count of the first edge (later edges count up from it)
    double serialBytesPerSecond = 960.0;
    double serialDelay = 0.05;    // seconds from an edge to the first byte of its sentences
    bool padSeconds = true;       // fill the last status packet of each second with zero bytes
    bool startMidSentence = true;  // the serial stream begins inside the previous second's sentences
    bool recordSamples = true;     // keep every sample in the ground truth
    bool recordSeconds = true;     // keep every PPS edge and second of sentences in the ground truth
    bool fixedInputs = false;      // every sample carries inputs (else random chip values)
    int32_t inputs[8] = {};        // 24-bit chip values, chips 0 to 7
};

enum class SerialFault {
    LostBytes,             // bytes lost from the middle of a sentence
    BadChecksum,           // checksum digits that do not match
    LowerCaseChecksum,     // lower-case checksum digits (a sentence with a letter among them)
    OverLong,              // a sentence longer than 81 characters
    UnknownName,           // an extra sentence with a name no model sends
    Proprietary,           // an extra proprietary sentence ("$P...")
    ExtraSentences,        // eight or more sentences in the second
    MissingEquipment,      // the first sentence without its equipment record
    MiscountedEquipment,   // an equipment record whose count byte is not 8
};
constexpr int kSerialFaultCount = 9;

enum class PacketFault {
    Lost,         // the packet is not sent
    Duplicated,   // sent twice
    Reordered,    // sent after the packet that follows it
    WrongSanity,  // its sanity nibble is wrong
    UnknownType,  // a packet of an unknown type is sent before it
};
constexpr int kPacketFaultCount = 5;

enum class PacketKind { Data, Status };

const char* SerialFaultName(SerialFault fault);

class PacketStream : public PacketSource {
public:
    explicit PacketStream(const PacketStreamConfig& config);

    // Up to count packets (64 bytes each) into out; in real time only those due by now.
    size_t NextPackets(uint8_t* out, size_t count) override;

    // Samples from now on come at this rate (samples per second).
    void SetSampleRate(double samplesPerSecond);
    double SampleRate() const { return rate_; }
    // Real time: packets are due at their stream time, counted from the first call after this.
    void SetRealTime(bool realTime);
    // The host's PC-time sentence (framed, with CR LF): with GPS models 3 and 5 (no
    // receiver) it is the sentence of the next PPS second in place of the board's own.
    void UsePcTimeSentence(const std::string& sentence);
    // Samples generated from now on carry these chip values (8 values), or random ones (null).
    void SetInputs(const int32_t* inputs);
    // Data packets generated from now on count their sanity from 0 again.
    void ResetDataSanity() { nextDataSanity_ = 0; }

    // Chance per packet / per second of each fault, 0 (never) to 1.
    void SetPacketFaultChance(PacketFault fault, double chance);
    void SetSerialFaultChance(SerialFault fault, double chance);
    // A fault on one packet: the ordinal-th packet of its kind generated, 0 first.
    void SchedulePacketFault(PacketKind kind, int64_t ordinal, PacketFault fault);
    // A fault on one second: the index-th PPS second of the stream, 0 first.
    void ScheduleSerialFault(int64_t secondIndex, SerialFault fault);

    const GroundTruth& Truth() const { return truth_; }

private:
    struct Timed {
        std::array<uint8_t, 64> bytes;
        double time;  // seconds after startSecond when the board sends it
    };
    struct SerialByte {
        uint8_t byte;
        double time;
    };

    void Produce();
    void ProduceDataPacket();
    void ProduceStatusPacketsUpTo(double time);
    SimSample MakeSample(int64_t number, double time);
    void PassEdges(int64_t number, double time, SimSample* sample);
    void QueueSecond(int64_t utcSecond, int ppsCount, double edgeTime);
    void QueueSerialBytes(const std::string& bytes, double* time);
    void QueueMidSentenceStart();
    void PadSecond(double* time);
    std::vector<std::string> SecondSentences(const SimFix& fix, const std::vector<SerialFault>& faults,
                                             std::vector<uint8_t>* equipment);
    void ApplySentenceFault(SerialFault fault, std::vector<std::string>* sentences,
                            std::vector<uint8_t>* equipment);
    size_t PickSentence(const std::vector<std::string>& sentences);
    std::vector<SerialFault> SerialFaultsFor(int64_t secondIndex);
    void Emit(const Timed& packet, PacketKind kind);
    void Push(const Timed& packet);
    double SampleTime(int64_t number) const;
    bool Chance(double p);
    int32_t ChipValue(int chip);

    PacketStreamConfig config_;
    std::mt19937_64 rng_;
    GroundTruth truth_;
    double rate_;
    int64_t rateBaseNumber_ = 0;   // sample number at which the current rate began
    double rateBaseTime_ = 0.0;    // its time
    int64_t nextSample_ = 0;
    int nextDataSanity_ = 0;
    int nextStatusSanity_ = 0;
    double nextEdge_ = 1.0;        // time of the next PPS edge
    int ppsCount_;                 // count of the next edge
    uint8_t toggle_ = 0;
    uint8_t gga_;
    int64_t secondIndex_ = 0;      // index of the next PPS second
    std::deque<SerialByte> serial_;
    std::deque<Timed> ready_;
    bool holding_ = false;         // a reordered packet waits for the next one
    Timed held_{};
    int64_t ordinal_[2] = {0, 0};  // packets generated per kind
    double packetChance_[kPacketFaultCount] = {};
    double serialChance_[kSerialFaultCount] = {};
    std::map<std::pair<int, int64_t>, std::vector<PacketFault>> packetPlan_;
    std::map<int64_t, std::vector<SerialFault>> serialPlan_;
    bool realTime_ = false;
    std::string pcTimeSentence_;  // waits for the next PPS second
    int64_t clockStartMs_ = -1;  // monotonic time of the first real-time call
    double originTime_ = 0.0;     // stream time handed out at that call
};
