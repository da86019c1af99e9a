// Packet-to-column conversion: batches of board packets, in stream order, to
// time-stamped sample rows ("columns"). Works on the run set up by
// QnKvrXtnAcqRunInit; columns trail the newest packets by the PPS seconds
// still waiting to be combined.
#pragma once

#include <cstdint>

#include "acq/qndat_records.h"
#include "acq/qnkvrxtn_ts.h"

constexpr int QN_COLUMN_CHANNELS = 4;  // channels the conversion fills

// One time-stamped sample row.
struct QnKvrXtnColumn {
    int Reserved;    // not written by the conversion; -1 after initialisation
    int64_t Sample;  // sample number since the run's set-up
    int Chan[QN_CHANNELS];
    uint8_t Digital;
    uint8_t Sanity;
    uint8_t Toggle;
    uint8_t GGA;
    int OnBoardCount;
    double Time;  // UTC seconds since 1970; QN_TIME_UNSET when none could be given
};

int QnKvrXtnColumnInit(QnKvrXtnColumn* column);

// Converts count packets. final: also time and write every sample still waiting.
// A call takes on at most one new PPS interval, so batches should cover less than a
// second of the stream on average, or the columns fall further and further behind.
// Every step runs even after a failure earlier in the call (a packet of unknown type
// or without two samples is skipped; data packets refused by a full array count as
// missing samples); the call then returns 0 with its first failure. The column,
// status-entry and time-stamp counts always receive what was written. The status
// output needs room for two entries; the time-stamp output is optional.
// Columns without a time (no interval around them, a second without a valid date,
// an interval whose UTC times disagree with its sample count) hold QN_TIME_UNSET.
int QnKvrXtnConvertPak2Column(int final, const QnDatUsbPacket* packets, int count, QnKvrXtnColumn* columns,
                              int columnCapacity, int* columnCount, QnKvrXtnStatusEntry* status,
                              int statusCapacity, int* statusCount, QnKvrXtnTs* ts, int tsCapacity, int* tsCount,
                              int* error);
int QnKvrXtnConvertPak2ColumnNoTs(int final, const QnDatUsbPacket* packets, int count, QnKvrXtnColumn* columns,
                                  int columnCapacity, int* columnCount, QnKvrXtnStatusEntry* status,
                                  int statusCapacity, int* statusCount, int* error);
