// What the simulated board's packet stream sent: per sample, per PPS edge and
// per PPS second of the GPS receiver's sentences.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TruthSample {
    int64_t number;    // since the stream began, 0 first
    double utc;        // UTC seconds since 1970
    int32_t chip[8];   // sign-extended 24-bit values
    bool lost;         // its data packet was dropped by a fault knob
};

struct TruthEdge {
    int64_t sample;         // number of the first sample after the edge
    int64_t utcSecond;      // the whole UTC second of the edge
    uint32_t onBoardCount;  // 1.25 MHz ticks from the edge to that sample
    int ppsCount;           // edges counted since the stream began, plus the first count
};

struct TruthSecond {
    int64_t utcSecond;                   // the edge that began it
    int ppsCount;                        // as in TruthEdge; the equipment record carries it modulo 256
    std::vector<uint8_t> equipment;      // the record's bytes as sent (empty when it was left out)
    std::vector<std::string> sentences;  // as sent, without the equipment record
    std::vector<std::string> faults;     // names of the serial faults applied to this second
};

struct GroundTruth {
    std::vector<TruthSample> samples;  // empty when sample recording is off
    std::vector<TruthEdge> edges;      // empty when second recording is off
    std::vector<TruthSecond> seconds;  // empty when second recording is off
    int64_t samplesSent = 0;
    int64_t dataPackets = 0;    // data packets generated (before packet faults)
    int64_t statusPackets = 0;  // status packets generated (before packet faults)
};
