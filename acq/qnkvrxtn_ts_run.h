// State of one acquisition run, shared by the time-stamping steps and the
// packet-to-column conversion (library-internal).
//
// StatusArray holds one entry per PPS second still in play, in stream order:
// the entries of the interpolation points (TsLeft, TsRight), then those of the
// combined stamps, then those of the status stamps. Entries move with their
// stamps, so the entry of a point is always at a known place.
#pragma once

#include <cstdint>

#include "acq/qndat_packet.h"
#include "acq/qndat_unslice.h"
#include "acq/qnkvrxtn_column.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_ts.h"

constexpr int QN_TS_RING_SIZE = 1000;
constexpr int QN_STATUS_ARRAY_SIZE = 1000;
constexpr int QN_STATUS_PACKETS = 5000;
constexpr int QN_SAMPLE_PACKETS_MIN = 10000;
constexpr double QN_SAMPLE_PACKET_SECONDS = 8.0;  // packets held at any rate, at least

// A ring of time stamps; Slot[Read] is the oldest of Count.
struct QnTsRing {
    QnKvrXtnTs Slot[QN_TS_RING_SIZE];
    int Write;
    int Read;
    int Count;
};

// One stored data packet.
struct QnSampleSlot {
    QnDatUsbPacket Packet;
    int64_t SkipBefore;   // samples refused just before it
    int64_t FirstSample;  // number of its first sample, set when it is stamped
};

// Data packets: stored at Write, stamped from StampRead, turned into columns from ColumnRead.
struct QnSamplePacketArray {
    QnSampleSlot* Slots;
    int Capacity;
    int Write;
    int StampRead;
    int ColumnRead;
    int Held;     // stored, not yet turned into columns
    int Waiting;  // stamped, waiting for columns
    int64_t Refused;  // samples refused since the last packet stored
};

struct QnStatusPacketArray {
    QnDatUsbPacket* Packets;
    int Write;
    int Read;
    int Held;
};

struct QnStatusArray {
    QnKvrXtnStatusEntry* Entries;
    int Write;
    int Read;
    int Count;
};

// Memory of the sample stamping.
struct QnSampleMemory {
    int64_t Next;  // running sample number
    bool Seen;     // a sample is known before the next one
    int Gga;
    int Toggle;
    int Count;
    int MarkPps;  // PPS count of the last marking sample; -1 none
};

// The PPS second of the status stream being gathered.
struct QnStatusSecond {
    int PpsCount;  // -1: none yet
    int NmeaCount;
    char Nmea[QN_NMEA_PER_SECOND][QN_NMEA_TEXT_SIZE];
    QnDatUsbEquip Equip;  // the record that began it
};

// Outputs of the conversion call in progress.
struct QnConvertOutputs {
    QnKvrXtnColumn* Columns;
    int ColumnCapacity;
    int ColumnCount;
    QnKvrXtnStatusEntry* Status;
    int StatusCount;
    QnKvrXtnTs* Ts;
    int TsCount;
};

struct QnTsRun {
    int TicksPerSample;
    double StartTime;
    QnSamplePacketArray SamplePackets;
    QnStatusPacketArray StatusPackets;
    QnStatusArray Status;
    QnTsRing SampleTs;
    QnTsRing StatusTs;
    QnTsRing CombinedTs;
    QnKvrXtnTs Reference;  // the newest combined stamp with a time (TotalTime unset: none yet)
    QnKvrXtnTs TsLeft;
    QnKvrXtnTs TsRight;
    int Points;
    bool IntervalTimed;  // the times of the points' interval can be trusted
    QnSampleMemory Sample;
    QnStatusSecond Second;
    int64_t NextColumnSample;
    int64_t LostSeconds;
    QnConvertOutputs Out;
};

extern QnTsRun TsRun;

// The first failure of a call that goes on after failing; reported when the call ends.
struct QnTsFailure {
    int Code;
    char Text[QN_MESSAGE_SIZE];
};
// A failure's text into QnKvrXtnLastMsg and its code into error; returns 0.
__attribute__((format(printf, 3, 4))) int QnTsFail(int* error, int code, const char* format, ...);
// Notes a failure unless one is noted already.
__attribute__((format(printf, 3, 4))) void QnTsNote(QnTsFailure* f, int code, const char* format, ...);
// The noted failure's text into QnKvrXtnLastMsg and its code into error; 1 when none was noted.
int QnTsReport(const QnTsFailure& f, int* error);

// 1 when QnKvrXtnAcqRunInit set up every array.
bool QnTsRunReady();
// Advances a ring index of the given size.
inline int QnTsNext(int index, int size) { return index + 1 < size ? index + 1 : 0; }
// 1 when samples of the current interval still wait for their columns.
bool QnTsColumnsOwed();
// Samples that never reached the run (refused data packets): the sample numbers skip them,
// and the next sample is not taken as a PPS mark for a Toggle that changed inside the gap.
void QnTsSkipSamples(int64_t n);
// Removes the StatusArray entry offset places after the oldest, keeping the order of the rest.
void QnTsStatusEntryRemove(int offset);
// A data half's fields before its sliced samples, without sanity check and without touching
// PpsBase; 0 when the half is not a data half.
inline int QnTsReadHalfHeader(const uint8_t* half, QnDatUsbAnalog* record) {
    if ((half[0] & 0xF0) != QN_PACKET_TYPE_DATA) return 0;
    QnDatUsbHalfHeader(half, record);
    return 1;
}
// The same with the channel values.
inline int QnTsReadHalf(const uint8_t* half, QnDatUsbAnalog* record) {
    if (QnTsReadHalfHeader(half, record) == 0) return 0;
    QnDatUnslice(half + 8, record->Chan);
    return 1;
}
