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
// The column, status-entry and time-stamp counts always receive what was written,
// on failure too. The status output holds two entries; the time-stamp output is optional.
int QnKvrXtnConvertPak2Column(int final, const QnDatUsbPacket* packets, int count, QnKvrXtnColumn* columns,
                              int columnCapacity, int* columnCount, QnKvrXtnStatusEntry* status,
                              int statusCapacity, int* statusCount, QnKvrXtnTs* ts, int tsCapacity, int* tsCount,
                              int* error);
int QnKvrXtnConvertPak2ColumnNoTs(int final, const QnDatUsbPacket* packets, int count, QnKvrXtnColumn* columns,
                                  int columnCapacity, int* columnCount, QnKvrXtnStatusEntry* status,
                                  int statusCapacity, int* statusCount, int* error);
