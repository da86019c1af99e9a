// The whole acquisition pipeline over a minute of the board's stream at its top
// rate (39062.5 samples/s): processing in the voltmeter's 346-packet reads
// (packets left over from a read come first in the next), conversion in batches
// of a tenth of a second, both stages one after the other, and a plain copy of
// the same bytes in the same reads. One iteration is one pass over the stream.
// Counters: "x real time" = stream seconds handled per second; "x copy" = the
// pass's time over the plain copy's, measured in the same run. Times are the
// thread's processor time, so that other work on a shared machine does not count.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "acq/qndat_nmea.h"
#include "acq/qndat_packet.h"
#include "acq/qndat_serial.h"
#include "acq/qnkvrxtn_column.h"
#include "acq/qnkvrxtn_error.h"
#include "sim/packet_stream.h"

namespace {

constexpr double kTopRate = 39062.5;
constexpr int kStreamSeconds = 61;
constexpr unsigned kReadPackets = 346;  // the voltmeter's read
constexpr int kBatchPackets = 2048;     // about a tenth of a second
constexpr int kColumnCapacity = 4 * 39063;

struct TopRateStream {
    std::vector<QnDatUsbPacket> packets;
    double seconds;  // of samples at the top rate
};

// A minute of the board's stream at the top rate, GPS model 1 (seven sentences a second).
const TopRateStream& Stream() {
    static const TopRateStream stream = [] {
        PacketStreamConfig config;
        config.sampleRate = kTopRate;
        config.gpsModel = 1;
        config.recordSamples = false;
        PacketStream source(config);
        size_t count = static_cast<size_t>(kStreamSeconds * (kTopRate / 2 + 20));
        std::vector<QnDatUsbPacket> packets(count);
        source.NextPackets(packets[0].Byte, count);
        return TopRateStream{std::move(packets), static_cast<double>(source.Truth().samplesSent) / kTopRate};
    }();
    return stream;
}

// The state a start of acquisition leaves, with the conversion's run set up.
void StartRun() {
    GpsModel = 1;
    QnDatNmeaSetGpsModel(1);
    SamplePeriod = 1.0 / kTopRate;
    QnDatUsbStreamReset();
    QnKvrXtnAcqRunInit();
}

// The stream's bytes into a read buffer, read by read.
void CopyPass(std::vector<QnDatUsbPacket>* buffer) {
    const std::vector<QnDatUsbPacket>& packets = Stream().packets;
    for (size_t at = 0; at < packets.size(); at += kReadPackets) {
        size_t n = std::min<size_t>(kReadPackets, packets.size() - at);
        std::memcpy(buffer->data(), packets.data() + at, n * sizeof(QnDatUsbPacket));
        benchmark::ClobberMemory();
    }
}

// Processing as the voltmeter does it: each read fills the buffer behind the kept packets.
bool ProcessPass() {
    const std::vector<QnDatUsbPacket>& packets = Stream().packets;
    static std::vector<QnDatUsbPacket> buffer(kReadPackets);
    static std::vector<QnDatUsbAnalog> analog(2 * kReadPackets);
    QnDatUsbSerial serial[4];
    QnDatUsbEquip equip[4];
    StartRun();
    unsigned kept = 0;
    size_t next = 0;
    while (next < packets.size() || kept > 0) {
        unsigned fresh = static_cast<unsigned>(std::min<size_t>(kReadPackets - kept, packets.size() - next));
        std::memcpy(buffer.data() + kept, packets.data() + next, fresh * sizeof(QnDatUsbPacket));
        next += fresh;
        unsigned count = kept + fresh, processed = 0;
        int error = 0;
        QnDatUsbPacketProcess(buffer.data(), count, 1, nullptr, analog.data(), 2 * kReadPackets, nullptr, serial, 4,
                              nullptr, equip, 4, nullptr, &processed, nullptr, nullptr, &error);
        benchmark::DoNotOptimize(analog.data());
        if (error != QNERR_NONE || processed == 0) return false;
        kept = QnDatUsbPacketKeep(buffer.data(), count, processed, nullptr);
    }
    return true;
}

bool ConvertPass() {
    const std::vector<QnDatUsbPacket>& packets = Stream().packets;
    static std::vector<QnKvrXtnColumn> columns(kColumnCapacity);
    QnKvrXtnStatusEntry status[2];
    StartRun();
    bool ok = true;
    for (size_t at = 0; at < packets.size() && ok; at += kBatchPackets) {
        int n = static_cast<int>(std::min<size_t>(kBatchPackets, packets.size() - at));
        int nColumns = 0, nStatus = 0, error = 0;
        ok = QnKvrXtnConvertPak2ColumnNoTs(0, packets.data() + at, n, columns.data(), kColumnCapacity, &nColumns,
                                           status, 2, &nStatus, &error) == 1;
        benchmark::DoNotOptimize(columns.data());
    }
    QnKvrXtnAcqRunFree();
    return ok;
}

// Processor time of this thread, in seconds.
double ThreadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds of one plain copy pass, the best of a few, measured once per run.
double CopySeconds() {
    static const double seconds = [] {
        std::vector<QnDatUsbPacket> buffer(kReadPackets);
        double best = 1e9;
        for (int i = 0; i < 20; ++i) {
            double start = ThreadSeconds();
            CopyPass(&buffer);
            best = std::min(best, ThreadSeconds() - start);
        }
        return best;
    }();
    return seconds;
}

template <typename Pass>
void RunPasses(benchmark::State& state, Pass pass) {
    double copy = CopySeconds();
    double spent = 0.0;
    for (auto _ : state) {
        double start = ThreadSeconds();
        if (!pass()) state.SkipWithError("a stage failed on the stream");
        spent += ThreadSeconds() - start;
    }
    double passes = static_cast<double>(state.iterations());
    state.counters["x real time"] = Stream().seconds * passes / spent;
    state.counters["x copy"] = spent / passes / copy;
}

void PlainCopy(benchmark::State& state) {
    std::vector<QnDatUsbPacket> buffer(kReadPackets);
    RunPasses(state, [&] {
        CopyPass(&buffer);
        return true;
    });
}
void Processing(benchmark::State& state) { RunPasses(state, ProcessPass); }
void Conversion(benchmark::State& state) { RunPasses(state, ConvertPass); }
void BothStages(benchmark::State& state) {
    RunPasses(state, [] { return ProcessPass() && ConvertPass(); });
}

BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(Processing)->Unit(benchmark::kMillisecond);
BENCHMARK(Conversion)->Unit(benchmark::kMillisecond);
BENCHMARK(BothStages)->Unit(benchmark::kMillisecond);

}  // namespace
