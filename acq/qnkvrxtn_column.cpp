// Packet-to-column conversion: one batch of packets through storing, sample
// and status stamping, combining, and the columns of the next interval.
//
// Every step runs on what the run holds, whatever failed before it in the call,
// so that a failure never leaves work behind for good; the call then reports
// its first failure (result 0, the code and its text) together with all it wrote.
// A packet of unknown type, or a data packet without two samples, is skipped;
// data packets refused for want of room count as missing samples, so the
// sample numbers after them stay those of the stream.
#include <cstdio>

#include "acq/qndat_packet.h"
#include "acq/qnkvrxtn_column.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_ts_run.h"

namespace {

// A step's failure with the code's text.
void NoteStep(QnTsFailure* f, const char* step, int code) {
    int known = code >= 0 && code < QNERR_COUNT ? code : QNERR_NONE;
    QnTsNote(f, code, "%s error %d = %s\n", step, code, QnKvrXtnErrorText[known]);
}

bool IsDataWithTwoSamples(const QnDatUsbPacket& p) {
    return (p.Byte[0] & 0xF0) == QN_PACKET_TYPE_DATA && (p.Byte[QN_PACKET_HALF_SIZE] & 0xF0) == QN_PACKET_TYPE_DATA;
}

void StoreData(const QnDatUsbPacket& p, QnTsFailure* f) {
    QnSamplePacketArray& a = TsRun.SamplePackets;
    if (a.Held == a.Capacity) {
        a.Refused += 2;
        QnTsNote(f, QNERR_ARRAY_FULL_CONVERTING_PAK_TO_COLUMN,
                 "P2C Error internal sample packet array is full (#packets = %d)\n", a.Capacity);
        return;
    }
    a.Slots[a.Write] = {p, a.Refused, 0};
    a.Refused = 0;
    a.Write = QnTsNext(a.Write, a.Capacity);
    ++a.Held;
}

void StoreStatus(const QnDatUsbPacket& p, QnTsFailure* f) {
    QnStatusPacketArray& a = TsRun.StatusPackets;
    if (a.Held == QN_STATUS_PACKETS) {
        QnTsNote(f, QNERR_ARRAY_FULL_CONVERTING_PAK_TO_COLUMN,
                 "P2C Error internal status packet array is full (#packets = %d)\n", QN_STATUS_PACKETS);
        return;
    }
    a.Packets[a.Write] = p;
    a.Write = QnTsNext(a.Write, QN_STATUS_PACKETS);
    ++a.Held;
}

void StoreBatch(const QnDatUsbPacket* packets, int count, QnTsFailure* f) {
    for (int i = 0; i < count; ++i) {
        const QnDatUsbPacket& p = packets[i];
        QnKvrXtnPacketSanityCheck(&p, 0);  // leaves its finding in QnKvrXtnLastMsg only
        int type = p.Byte[0] & 0xF0;
        if (type == QN_PACKET_TYPE_STATUS) {
            StoreStatus(p, f);
        } else if (IsDataWithTwoSamples(p)) {
            StoreData(p, f);
        } else if (type == QN_PACKET_TYPE_DATA) {
            TsRun.SamplePackets.Refused += 2;
            QnTsNote(f, QNERR_BAD_SAMPLE_PACKET_WITHOUT_2_POINTS,
                     "P2C Error data packet %d of the batch does not hold two samples\n", i);
        } else {
            QnTsNote(f, QNERR_CANT_CONVERT_UNKNOWN_PACKET_TYPE,
                     "P2C Error unknown input packet type found, fatal !!!\n");
        }
    }
}

// Every stored packet not yet stamped, in order.
void StampSamples(QnTsFailure* f) {
    QnSamplePacketArray& a = TsRun.SamplePackets;
    while (a.Waiting < a.Held) {
        QnSampleSlot& slot = a.Slots[a.StampRead];
        QnTsSkipSamples(slot.SkipBefore);
        slot.SkipBefore = 0;
        slot.FirstSample = TsRun.Sample.Next;
        int code = QNERR_NONE;
        if (TsFillFromSample(&slot.Packet, &code) == 0) return NoteStep(f, "TsFillFromSample", code);
        a.StampRead = QnTsNext(a.StampRead, a.Capacity);
        ++a.Waiting;
    }
}

void StampStatus(QnTsFailure* f) {
    QnStatusPacketArray& a = TsRun.StatusPackets;
    while (a.Held > 0) {
        const QnDatUsbPacket& p = a.Packets[a.Read];
        a.Read = QnTsNext(a.Read, QN_STATUS_PACKETS);
        --a.Held;
        int code = QNERR_NONE;
        if (TsFillFromStatus(&p, &code) == 0) NoteStep(f, "TsFillFromStatus", code);
    }
}

// The columns of the current interval when some are still owed (the caller's array ran
// full), else of the next interval once its points are there.
void ProcessInterval(QnTsFailure* f) {
    if (!QnTsColumnsOwed() && (TimestampProcessValid(nullptr) == 0 || TsRun.Points < 2)) return;
    int code = QNERR_NONE;
    if (TsProcessSamples(1, &code) == 0) QnTsNote(f, code, "P2C Error could not process packet\n");
}

int Finish(const QnTsFailure& f, int* columnCount, int* statusCount, int* tsCount, int* error) {
    *columnCount = TsRun.Out.ColumnCount;
    *statusCount = TsRun.Out.StatusCount;
    if (tsCount != nullptr) *tsCount = TsRun.Out.TsCount;
    TsRun.Out = {};
    return QnTsReport(f, error);
}

}  // namespace

int QnKvrXtnColumnInit(QnKvrXtnColumn* column) {
    if (column == nullptr) return 0;
    *column = {};
    column->Reserved = -1;
    column->Sample = -1;
    column->Time = QN_TIME_UNSET;
    return 1;
}

int QnKvrXtnConvertPak2Column(int final, const QnDatUsbPacket* packets, int count, QnKvrXtnColumn* columns,
                              int columnCapacity, int* columnCount, QnKvrXtnStatusEntry* status,
                              int statusCapacity, int* statusCount, QnKvrXtnTs* ts, int tsCapacity, int* tsCount,
                              int* error) {
    if (columnCount != nullptr) *columnCount = 0;
    if (statusCount != nullptr) *statusCount = 0;
    if (tsCount != nullptr) *tsCount = 0;
    if (packets == nullptr || columns == nullptr || columnCount == nullptr || status == nullptr ||
        statusCount == nullptr || count < 0 || statusCapacity < 2)
        return QnTsFail(error, QNERR_BAD_INPUT_CONVERTING_PAK_TO_COLUMN,
                        "Error bad input to QnKvrXtnConvertPak2Column\n");
    if (ts != nullptr && tsCapacity < 2)
        return QnTsFail(error, QNERR_BAD_OPTIONAL_INPUT_CONVERTING_PAK_TO_COLUMN,
                        "Error bad Ts input to QnKvrXtnConvertPak2Column\n");
    if (!QnTsRunReady())
        return QnTsFail(error, QNERR_BAD_INPUT_CONVERTING_PAK_TO_COLUMN,
                        "Error QnKvrXtnConvertPak2Column without an acquisition run (QnKvrXtnAcqRunInit)\n");
    TsRun.Out = {columns, columnCapacity, 0, status, 0, ts, 0};
    QnTsFailure failure = {QNERR_NONE, {}};
    StoreBatch(packets, count, &failure);
    StampSamples(&failure);
    StampStatus(&failure);
    int code = QNERR_NONE;
    if (TsCombine(&code) == 0) NoteStep(&failure, "HelperTsCombine", code);
    ProcessInterval(&failure);
    if (final != 0 && TsProcessSamples(0, &code) == 0)
        QnTsNote(&failure, code, "P2C Error could not final process packet\n");
    return Finish(failure, columnCount, statusCount, tsCount, error);
}

int QnKvrXtnConvertPak2ColumnNoTs(int final, const QnDatUsbPacket* packets, int count, QnKvrXtnColumn* columns,
                                  int columnCapacity, int* columnCount, QnKvrXtnStatusEntry* status,
                                  int statusCapacity, int* statusCount, int* error) {
    return QnKvrXtnConvertPak2Column(final, packets, count, columns, columnCapacity, columnCount, status,
                                     statusCapacity, statusCount, nullptr, 0, nullptr, error);
}
