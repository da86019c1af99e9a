// Pairing sample and status stamps of the same PPS second, and moving the
// combined stamps into the two interpolation points.
#include <cmath>
#include <cstdio>

#include "acq/qndat_nmea.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_ts_run.h"

namespace {

// Seconds between two points whose UTC times may differ from their sample distance before
// the interval is not trusted (a PPS count that aliased, a second labelled wrong).
constexpr double kTimeMismatchSeconds = 0.5;

// Order of a sample stamp and a status stamp, as TsPpsCompare gives it (positive: the sample
// stamp is behind). The 4-bit counts alone alias once the two streams are five or more seconds
// apart; so when the run has a timed point and the status stamp a time, the PPS second that the
// sample stamp's sample number implies decides, and the counts only break a tie.
int PairOrder(const QnKvrXtnTs& sample, const QnKvrXtnTs& status) {
    const QnKvrXtnTs& ref = TsRun.Reference;
    if (!(SamplePeriod > 0.0) || ref.TotalTime == QN_TIME_UNSET || status.GpsSeconds == QN_TIME_UNSET)
        return TsPpsCompare(sample.PpsCount, status.PpsCount);
    double edge = ref.TotalTime + static_cast<double>(sample.Sample - ref.Sample) * SamplePeriod - sample.ExtraSec;
    long long apart = std::llround(edge - status.GpsSeconds);
    if (apart != 0) return apart > 0 ? -1 : 1;
    return TsPpsCompare(sample.PpsCount, status.PpsCount);
}

void RemoveOldest(QnTsRing* ring) {
    TsInit(&ring->Slot[ring->Read]);
    ring->Read = QnTsNext(ring->Read, QN_TS_RING_SIZE);
    --ring->Count;
}

int Combined(int* error) {
    QnTsRing& out = TsRun.CombinedTs;
    if (out.Count == QN_TS_RING_SIZE)
        return QnTsFail(error, QNERR_TS_BUFFER_FULL_WHEN_COMBINING,
                        "TsCombine Error: Internal timestamp buffer overflow\n");
    const QnKvrXtnTs& sample = TsRun.SampleTs.Slot[TsRun.SampleTs.Read];
    const QnKvrXtnTs& status = TsRun.StatusTs.Slot[TsRun.StatusTs.Read];
    QnKvrXtnTs& slot = out.Slot[out.Write];
    slot = status;
    slot.Valid = sample.Valid | status.Valid;
    slot.Sample = sample.Sample;
    slot.ExtraSec = sample.ExtraSec;
    slot.ObcCount = sample.ObcCount;
    slot.TotalTime = status.GpsSeconds == QN_TIME_UNSET ? QN_TIME_UNSET : sample.ExtraSec + status.GpsSeconds;
    if (slot.TotalTime != QN_TIME_UNSET) TsRun.Reference = slot;
    RemoveOldest(&TsRun.SampleTs);
    RemoveOldest(&TsRun.StatusTs);
    out.Write = QnTsNext(out.Write, QN_TS_RING_SIZE);
    ++out.Count;
    return 1;
}

// The status stamp is behind: it goes, and its StatusArray entry (behind those of the points
// and of the combined stamps) with it.
void DropStatus() {
    RemoveOldest(&TsRun.StatusTs);
    QnTsStatusEntryRemove(TsRun.Points + TsRun.CombinedTs.Count);
}

// Checks the interval just formed and counts the PPS seconds that gave no point inside it.
void CheckInterval() {
    const QnKvrXtnTs& left = TsRun.TsLeft;
    const QnKvrXtnTs& right = TsRun.TsRight;
    TsRun.IntervalTimed = true;
    if (!(SamplePeriod > 0.0)) return;
    double seconds = static_cast<double>(right.Sample - left.Sample) * SamplePeriod;
    long long whole = std::llround(seconds);
    if (whole > 1) {
        TsRun.LostSeconds += whole - 1;
        std::snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg,
                      "TimestampProcessValid %lld PPS seconds lost between samples %lld and %lld\n", whole - 1,
                      static_cast<long long>(left.Sample), static_cast<long long>(right.Sample));
    }
    if (GpsModel == QN_GPS_TCXO || left.TotalTime == QN_TIME_UNSET || right.TotalTime == QN_TIME_UNSET) return;
    if (std::fabs(right.TotalTime - left.TotalTime - seconds) > kTimeMismatchSeconds) {
        TsRun.IntervalTimed = false;
        std::snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg,
                      "TimestampProcessValid points %.6f and %.6f are %.6f s apart over %.6f s of samples\n",
                      left.TotalTime, right.TotalTime, right.TotalTime - left.TotalTime, seconds);
    }
}

}  // namespace

int TsCombine(int* error) {
    QnSetError(error, QNERR_NONE);
    QnTsRing& samples = TsRun.SampleTs;
    QnTsRing& status = TsRun.StatusTs;
    while (samples.Count > 0 && status.Count > 0) {
        int a = samples.Slot[samples.Read].PpsCount;
        int b = status.Slot[status.Read].PpsCount;
        int order = PairOrder(samples.Slot[samples.Read], status.Slot[status.Read]);
        if (order == 0) {
            if (Combined(error) == 0) return 0;
        } else if (order > 0) {
            RemoveOldest(&samples);
            if (samples.Count == 0) {
                std::snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg,
                              "TsCombine Can't update Sample PpsCount %d to match Status PpsCount %d\n", a, b);
                QnSetError(error, QNERR_NO_MORE_SAMPLE_TIME_INFO_WHEN_COMBINING);
            }
        } else {
            DropStatus();
            if (status.Count == 0) {
                std::snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg,
                              "TsCombine Can't update Status PpsCount %d to match Sample PpsCount %d\n", b, a);
                QnSetError(error, QNERR_NO_MORE_STATUS_TIME_INFO_WHEN_COMBINING);
            }
        }
    }
    return 1;
}

int TimestampProcessValid(int* error) {
    QnTsRing& ring = TsRun.CombinedTs;
    if (ring.Count == 0)
        return QnTsFail(error, QNERR_TS_NOT_VALID_OUT_OF_RANGE, "TimestampProcessValid no valid TS\n");
    if (TsRun.Points == 2) {
        QnTsStatusEntryRemove(0);  // the entry of the point let go
        --TsRun.Points;
    }
    if (TsRun.Points == 1) TsRun.TsLeft = TsRun.TsRight;
    TsRun.TsRight = ring.Slot[ring.Read];
    RemoveOldest(&ring);
    ++TsRun.Points;
    if (TsRun.Points == 2) CheckInterval();
    QnSetError(error, QNERR_NONE);
    return 1;
}
