// Packet processing speed at the board's top rate (39062.5 samples/s, 19,531 data
// packets a second): the voltmeter's 346-packet buffers, kept packets first, and
// large buffers. Reports packets per second and the ratio to the top rate.
#include <benchmark/benchmark.h>

#include <vector>

#include "acq/qndat_nmea.h"
#include "acq/qndat_packet.h"
#include "acq/qndat_serial.h"
#include "sim/packet_stream.h"

namespace {

constexpr double kTopRateDataPackets = 19531.0;

// Ten seconds of the board's stream at the top rate, GPS model 1 (seven sentences a second).
const std::vector<QnDatUsbPacket>& TopRateStream() {
    static const std::vector<QnDatUsbPacket> packets = [] {
        PacketStreamConfig config;
        config.sampleRate = 39062.5;
        config.gpsModel = 1;
        config.recordSamples = false;
        PacketStream stream(config);
        std::vector<QnDatUsbPacket> all(200000);
        stream.NextPackets(all[0].Byte, all.size());
        return all;
    }();
    return packets;
}

void StartState() {
    QnDatUsbStreamReset();
    QnDatNmeaSetGpsModel(1);
}

// Processes the stream in buffers of `perCall` packets as the voltmeter does and
// returns the packets processed.
void RunBuffers(benchmark::State& state, unsigned perCall) {
    const std::vector<QnDatUsbPacket>& stream = TopRateStream();
    std::vector<QnDatUsbPacket> buffer(perCall);
    std::vector<QnDatUsbAnalog> analog(2 * perCall);
    QnDatUsbSerial serial[4];
    QnDatUsbEquip equip[4];
    size_t next = 0;
    unsigned kept = 0;
    int64_t packets = 0;
    StartState();
    for (auto _ : state) {
        if (next + perCall > stream.size()) {
            state.PauseTiming();
            StartState();
            next = 0;
            kept = 0;
            state.ResumeTiming();
        }
        unsigned fresh = perCall - kept;
        std::copy(stream.begin() + static_cast<long>(next), stream.begin() + static_cast<long>(next + fresh),
                  buffer.begin() + kept);
        next += fresh;
        unsigned processed = 0;
        int error = 0;
        int records = QnDatUsbPacketProcess(buffer.data(), perCall, 1, nullptr, analog.data(), 2 * perCall, nullptr,
                                            serial, 4, nullptr, equip, 4, nullptr, &processed, nullptr, nullptr,
                                            &error);
        benchmark::DoNotOptimize(records);
        if (error != 0) state.SkipWithError("packet processing failed");
        kept = QnDatUsbPacketKeep(buffer.data(), perCall, processed, nullptr);
        packets += processed;
    }
    state.counters["packets/s"] = benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
    state.counters["x top rate"] =
        benchmark::Counter(static_cast<double>(packets) / kTopRateDataPackets, benchmark::Counter::kIsRate);
}

void VoltmeterBuffers(benchmark::State& state) { RunBuffers(state, 346); }
void LargeBuffers(benchmark::State& state) { RunBuffers(state, 20000); }

BENCHMARK(VoltmeterBuffers);
BENCHMARK(LargeBuffers);

}  // namespace
