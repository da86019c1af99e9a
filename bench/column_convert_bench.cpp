// Packet-to-column conversion speed at the board's top rate (39062.5 samples/s):
// the stream in batches of a tenth and of four tenths of a second (a call takes on
// at most one new PPS interval, so callers hand over less than a second at a time).
// Reports columns per second and the ratio to real time (columns the board makes
// per second).
#include <benchmark/benchmark.h>

#include <vector>

#include "acq/qndat_nmea.h"
#include "acq/qndat_packet.h"
#include "acq/qndat_serial.h"
#include "acq/qnkvrxtn_column.h"
#include "acq/qnkvrxtn_error.h"
#include "sim/packet_stream.h"

namespace {

constexpr double kTopRate = 39062.5;
constexpr int kColumnCapacity = 4 * 39063;

// Twenty seconds of the board's stream at the top rate, GPS model 1 (seven sentences a second).
const std::vector<QnDatUsbPacket>& TopRateStream() {
    static const std::vector<QnDatUsbPacket> packets = [] {
        PacketStreamConfig config;
        config.sampleRate = kTopRate;
        config.gpsModel = 1;
        config.recordSamples = false;
        PacketStream stream(config);
        std::vector<QnDatUsbPacket> all(420000);
        stream.NextPackets(all[0].Byte, all.size());
        return all;
    }();
    return packets;
}

// A fresh run, as the board's start leaves it.
void StartRun() {
    GpsModel = 1;
    QnDatNmeaSetGpsModel(1);
    SamplePeriod = 1.0 / kTopRate;
    ExpectedDataSanity = 0;
    ExpectedStatusSanity = 0;
    PpsBase = -1;
    SerialPpsBase = 0;
    QnDatUsbSerialBufferInit();
    QnKvrXtnAcqRunInit();
}

void ConvertBatches(benchmark::State& state, int perCall) {
    const std::vector<QnDatUsbPacket>& stream = TopRateStream();
    std::vector<QnKvrXtnColumn> columns(kColumnCapacity);
    QnKvrXtnStatusEntry status[2];
    size_t next = 0;
    int64_t written = 0;
    StartRun();
    for (auto _ : state) {
        if (next + static_cast<size_t>(perCall) > stream.size()) {
            state.PauseTiming();
            StartRun();
            next = 0;
            state.ResumeTiming();
        }
        int nColumns = 0, nStatus = 0, error = 0;
        if (QnKvrXtnConvertPak2ColumnNoTs(0, stream.data() + next, perCall, columns.data(), kColumnCapacity,
                                          &nColumns, status, 2, &nStatus, &error) == 0)
            state.SkipWithError(QnKvrXtnErrorText[error]);
        benchmark::DoNotOptimize(columns.data());
        next += static_cast<size_t>(perCall);
        written += nColumns;
    }
    QnKvrXtnAcqRunFree();
    state.counters["columns/s"] = benchmark::Counter(static_cast<double>(written), benchmark::Counter::kIsRate);
    state.counters["x real time"] =
        benchmark::Counter(static_cast<double>(written) / kTopRate, benchmark::Counter::kIsRate);
}

void TenthSecondBatches(benchmark::State& state) { ConvertBatches(state, 2048); }
void FourTenthsSecondBatches(benchmark::State& state) { ConvertBatches(state, 8192); }

BENCHMARK(TenthSecondBatches);
BENCHMARK(FourTenthsSecondBatches);

}  // namespace
