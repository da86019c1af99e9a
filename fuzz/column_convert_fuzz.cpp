// The packet-to-column conversion over arbitrary packet sequences, the run
// persisting from one input to the next (as across the batches of a run).
// Input: byte 0 bits 5-7 all set start a new run (set-up is costly under the
// sanitizers, so one input in eight), bit 4 makes the last call final, bits 0-2
// the GPS model (modulo 6); byte 1 bits 0-3 the sample-rate index of a new run,
// bits 4-7 the column capacity; byte 2 the packets per call (0 taken as 1); then
// 64-byte packets.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "acq/qndat_nmea.h"
#include "acq/qndat_packet.h"
#include "acq/qndat_serial.h"
#include "acq/qnkvrxtn_commands.h"
#include "acq/qnkvrxtn_ts_run.h"

namespace {

int64_t LastSample = -1;  // of the run's newest column

void Check(bool holds) {
    if (!holds) std::abort();
}

void Start(int model, int rateIndex) {
    double rate = 651.0416666666666;
    QnKvrXtnSpsIndexToRate(rateIndex, &rate, nullptr);
    SamplePeriod = 1.0 / rate;
    GpsModel = model;
    QnDatNmeaSetGpsModel(model);
    ExpectedDataSanity = 0;
    ExpectedStatusSanity = 0;
    PpsBase = -1;
    SerialPpsBase = 0;
    QnDatUsbSerialBufferInit();
    Check(QnKvrXtnAcqRunInit() == 1);
    LastSample = -1;
}

bool RingSane(const QnTsRing& ring) { return ring.Count >= 0 && ring.Count <= QN_TS_RING_SIZE; }

// The run's counts stay in range, and StatusArray holds exactly the entries of the points
// and of the combined and status stamps.
void CheckRun() {
    const QnSamplePacketArray& samples = TsRun.SamplePackets;
    Check(samples.Held >= 0 && samples.Held <= samples.Capacity);
    Check(samples.Waiting >= 0 && samples.Waiting <= samples.Held);
    Check(TsRun.StatusPackets.Held >= 0 && TsRun.StatusPackets.Held <= QN_STATUS_PACKETS);
    Check(RingSane(TsRun.SampleTs) && RingSane(TsRun.StatusTs) && RingSane(TsRun.CombinedTs));
    Check(TsRun.Points >= 0 && TsRun.Points <= 2);
    Check(TsRun.Status.Count == TsRun.Points + TsRun.CombinedTs.Count + TsRun.StatusTs.Count);
    Check(QnKvrXtnTsLostSeconds() >= 0);
}

void CheckCall(int result, int error, const QnKvrXtnColumn* columns, int capacity, int nColumns, int nStatus,
               int nTs) {
    Check((result == 1 && error == 0) || (result == 0 && error > 0 && error < QNERR_COUNT));
    Check(nColumns >= 0 && nColumns <= capacity);
    Check(nStatus == 0 || nStatus == 2);
    Check(nTs == 0 || nTs == 2);
    for (int i = 0; i < nColumns; ++i) {
        Check(columns[i].Sample > LastSample);
        Check(columns[i].Time == QN_TIME_UNSET || std::isfinite(columns[i].Time));
        LastSample = columns[i].Sample;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    if ((data[0] & 0xE0) == 0xE0 || TsRun.SamplePackets.Slots == nullptr) Start(data[0] % 8 % 6, data[1] & 0x0F);
    int capacity = 2 + 97 * (data[1] >> 4);
    int batch = data[2] == 0 ? 1 : data[2];
    const QnDatUsbPacket* packets = reinterpret_cast<const QnDatUsbPacket*>(data + 3);
    int count = static_cast<int>((size - 3) / sizeof(QnDatUsbPacket));
    static std::vector<QnKvrXtnColumn> columns(2 + 97 * 15);
    for (int at = 0; at == 0 || at < count; at += batch) {
        int n = count - at < batch ? count - at : batch;
        int final = (data[0] & 0x10) != 0 && at + batch >= count;
        QnKvrXtnStatusEntry status[2];
        QnKvrXtnTs ts[2];
        int nColumns = -1, nStatus = -1, nTs = -1, error = -1;
        int result = QnKvrXtnConvertPak2Column(final, packets + at, n, columns.data(), capacity, &nColumns, status,
                                               2, &nStatus, ts, 2, &nTs, &error);
        CheckCall(result, error, columns.data(), capacity, nColumns, nStatus, nTs);
        CheckRun();
    }
    return 0;
}
