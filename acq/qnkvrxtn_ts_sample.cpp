// Sample time stamps: the PPS marks of the data stream.
//
// A sample marks a PPS edge when its Toggle differs from the sample before it;
// its on-board count then holds the ticks since the edge. The bytes are read
// straight from the packet: the demultiplexing of the per-read processing drops
// the first edge after start and moves PpsBase, neither of which may happen here.
#include <cstdint>
#include <cstdio>

#include "acq/qndat_packet.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_ts_run.h"

namespace {

// The PPS count a record marks: its GGA, one more when the counter has not moved yet; modulo 16.
int MarkedPps(const QnDatUsbAnalog& record) {
    return (record.GGA == TsRun.Sample.Gga ? record.GGA + 1 : record.GGA) & 0x0F;
}

// A marking record's count; a count of 0 is taken as one sample period after the last one.
int MarkedCount(const QnDatUsbAnalog& record) {
    if (record.OnBoardCount != 0) return record.OnBoardCount;
    int64_t count = static_cast<int64_t>(TsRun.Sample.Count) + TsRun.TicksPerSample;
    return count < INT32_MAX ? static_cast<int>(count) : INT32_MAX;
}

// Room in the sample ring for the marks of a packet's two records; 0 (error 52) when there is none.
int RoomForMarks(const QnDatUsbAnalog* records, int* error) {
    const QnSampleMemory& last = TsRun.Sample;
    int needed = (last.Seen && records[0].Toggle != last.Toggle) + (records[1].Toggle != records[0].Toggle);
    QnTsRing& ring = TsRun.SampleTs;
    if (ring.Count + needed <= QN_TS_RING_SIZE) return 1;
    const QnKvrXtnTs& slot = ring.Slot[ring.Write];
    int pps = MarkedPps(records[0]);
    return QnTsFail(error, QNERR_TS_ARRAY_FULL_FROM_SAMPLE_PKT,
                    "*** ERROR: Sample TS array is full. old PpsCount %d, new PpsCount %d. Valid 0x%02X TS[%d]\n",
                    slot.PpsCount, pps, static_cast<unsigned>(slot.Valid), ring.Write);
}

void AddSampleStamp(int pps, int count) {
    QnTsRing& ring = TsRun.SampleTs;
    QnKvrXtnTs& slot = ring.Slot[ring.Write];
    if (pps == TsRun.Sample.MarkPps)
        std::snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg,
                      "*** WARNING: Sample TS PpsCount %d unchanged from last OBC. TS[%d]\n", pps, ring.Write);
    slot.Valid |= QN_TS_FROM_SAMPLE;
    slot.ExtraSec = count / QN_ON_BOARD_CLOCK_HZ;
    slot.Sample = TsRun.Sample.Next;
    slot.PpsCount = pps;
    slot.ObcCount = count;
    ring.Write = QnTsNext(ring.Write, QN_TS_RING_SIZE);
    ++ring.Count;
    TsRun.Sample.MarkPps = pps;
}

void StampRecord(const QnDatUsbAnalog& record) {
    QnSampleMemory& last = TsRun.Sample;
    int count = record.OnBoardCount;
    if (last.Seen && record.Toggle != last.Toggle) {
        count = MarkedCount(record);
        AddSampleStamp(MarkedPps(record), count);
    }
    ++last.Next;
    last.Seen = true;
    last.Toggle = record.Toggle;
    last.Count = count;
    last.Gga = record.GGA;
}

}  // namespace

void QnTsSkipSamples(int64_t n) {
    if (n <= 0) return;
    TsRun.Sample.Next += n;
    TsRun.Sample.Seen = false;
}

int TsFillFromSample(const QnDatUsbPacket* packet, int* error) {
    if (packet == nullptr) return QnTsFail(error, QNERR_BAD_INPUT_FILLING_TS_FROM_SAMPLE_PKT, "Bad argument\n");
    QnDatUsbAnalog records[2];
    unsigned long filled = 0;
    // The stamping needs no channel values.
    while (filled < 2 && QnTsReadHalfHeader(packet->Byte + filled * QN_PACKET_HALF_SIZE, &records[filled]))
        ++filled;
    if (filled < 2)
        return QnTsFail(error, QNERR_BAD_SAMPLE_PACKET_WITHOUT_2_POINTS,
                        "TsFillFromSample Processing sample packet failed, error %d, nsamples %lu\n",
                        static_cast<int>(QNERR_INVALID_PACKET), filled);
    if (RoomForMarks(records, error) == 0) return 0;
    for (const QnDatUsbAnalog& record : records) StampRecord(record);
    QnSetError(error, QNERR_NONE);
    return 1;
}
