// Giving the stamped samples their times and writing them as columns.
#include <cstdio>

#include "acq/qndat_nmea.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_ts_run.h"

namespace {

// The two points and the StatusArray entries of their seconds into the conversion's outputs.
void ReportInterval() {
    if (TsRun.Points < 2) return;
    QnConvertOutputs& out = TsRun.Out;
    if (out.Ts != nullptr) {
        out.Ts[0] = TsRun.TsLeft;
        out.Ts[1] = TsRun.TsRight;
        out.TsCount = 2;
    }
    const QnStatusArray& a = TsRun.Status;
    if (out.Status == nullptr || a.Count < 2) return;
    out.Status[0] = a.Entries[a.Read];
    out.Status[0].Sample = TsRun.TsLeft.Sample;
    out.Status[1] = a.Entries[QnTsNext(a.Read, QN_STATUS_ARRAY_SIZE)];
    out.Status[1].Sample = TsRun.TsRight.Sample;
    out.StatusCount = 2;
}

// What times the samples of one pass, read from the run once per pass: the compiler
// must otherwise read it again for every column, as column writes may alias the run.
struct PassClock {
    bool FromStart;     // TCXO: from the run's start time
    bool Interpolated;  // between the two points
    double StartTime;
    double Period;
    QnKvrXtnTs Left;
    QnKvrXtnTs Right;
};

PassClock ClockOfPass() {
    return {GpsModel == QN_GPS_TCXO, TsRun.Points == 2 && TsRun.IntervalTimed, TsRun.StartTime, SamplePeriod,
            TsRun.TsLeft, TsRun.TsRight};
}

// The UTC time of a sample, QN_TIME_UNSET when the run cannot give one.
double SampleTime(const PassClock& clock, int64_t sample) {
    double time = QN_TIME_UNSET;
    if (clock.FromStart)
        TsFromStart(clock.StartTime, clock.Period, sample, &time);
    else if (clock.Interpolated)
        ComputeTime(&clock.Left, &clock.Right, sample, &time);
    return time;
}

// A data half (checked when stamped) as the column of sample `sample`.
inline void WriteColumn(const PassClock& clock, const uint8_t* half, int64_t sample, QnKvrXtnColumn* column) {
    alignas(32) int32_t chan[QN_CHANNELS];
    QnDatUnsliceFour(half + 8, chan);
    double time = SampleTime(clock, sample);
    column->Sample = sample;
    for (int k = 0; k < QN_COLUMN_CHANNELS; ++k) column->Chan[k] = chan[k];
    column->Digital = half[2];
    column->Sanity = half[0] & 0x0F;
    column->Toggle = half[1];
    column->GGA = half[3];
    column->OnBoardCount = QnDatUsbOnBoardCount(half + 4);
    column->Time = time;
}

// The oldest packet waiting for columns to its two columns.
void WritePacketColumns(const PassClock& clock, const QnSampleSlot& slot) {
    QnSamplePacketArray& a = TsRun.SamplePackets;
    QnConvertOutputs& out = TsRun.Out;
    int64_t sample = slot.FirstSample;
    WriteColumn(clock, slot.Packet.Byte, sample, &out.Columns[out.ColumnCount]);
    WriteColumn(clock, slot.Packet.Byte + QN_PACKET_HALF_SIZE, sample + 1, &out.Columns[out.ColumnCount + 1]);
    out.ColumnCount += 2;
    TsRun.NextColumnSample = sample + 2;
    a.ColumnRead = QnTsNext(a.ColumnRead, a.Capacity);
    --a.Waiting;
    --a.Held;
}

// Last sample (exclusive) that the bounded pass gives columns: TsRight's, rounded up to even.
int64_t IntervalEnd() {
    int64_t right = TsRun.TsRight.Sample;
    return right + (right & 1);
}

}  // namespace

bool QnTsColumnsOwed() {
    const QnSamplePacketArray& a = TsRun.SamplePackets;
    return TsRun.Points == 2 && a.Waiting > 0 && a.Slots[a.ColumnRead].FirstSample < IntervalEnd();
}

int TsProcessSamples(int bounded, int* error) {
    if (!QnTsRunReady())
        return QnTsFail(error, QNERR_BAD_INPUT_PROCESSING_PACKETS, "TsProcessSamples no acquisition run is set up\n");
    int64_t limit = IntervalEnd();
    if (bounded && TsRun.NextColumnSample > TsRun.TsRight.Sample)
        return QnTsFail(error, QNERR_OUT_OF_RANGE_PROCESSING_PACKETS, "Exceeded timestamp range\n");
    ReportInterval();
    QnConvertOutputs& out = TsRun.Out;
    const QnSamplePacketArray& a = TsRun.SamplePackets;
    const PassClock clock = ClockOfPass();
    while (a.Waiting > 0) {
        const QnSampleSlot& slot = a.Slots[a.ColumnRead];
        if (bounded && slot.FirstSample >= limit) break;
        if (out.Columns == nullptr || out.ColumnCount + 1 >= out.ColumnCapacity)
            return QnTsFail(error, QNERR_ARRAY_FULL_PROCESSING_PACKETS, "SampleData array is full\n");
        WritePacketColumns(clock, slot);
    }
    QnSetError(error, QNERR_NONE);
    return 1;
}
