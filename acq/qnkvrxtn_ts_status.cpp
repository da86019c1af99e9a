// Status time stamps: the NMEA time of each PPS second of the status stream.
//
// Sentences are gathered per second; a second begins with the sentence that
// carries an equipment record and is completed when the next one begins. A
// completed second gives a status stamp (its UTC time, or QN_TIME_UNSET when
// its sentences have no valid date and time) and a StatusArray entry, both or
// neither. A call takes every complete sentence out of the ring, even after a
// failure, and then reports its first failure.
#include <cstdio>
#include <cstring>

#include "acq/qndat_serial.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_ts_run.h"

namespace {

void AddSentence(const char* text, QnTsFailure* f) {
    QnStatusSecond& second = TsRun.Second;
    if (second.PpsCount == -1) return;  // before the first second: belongs to none
    if (second.NmeaCount >= QN_NMEA_PER_SECOND) {
        QnTsNote(f, QNERR_TOO_MANY_NMEA_MESSAGES_OR_MISSING_FIRST_NMEA_STRING_GPRMC,
                 "QNDAT QnDatUsbSerialParseBuffer too many NMEA messages per second, expecting 2, got at least %d",
                 QN_NMEA_PER_SECOND);
        return;
    }
    std::memcpy(second.Nmea[second.NmeaCount++], text, QN_NMEA_TEXT_SIZE);
}

// Room for one more second in the status ring and the StatusArray.
bool RoomForSecond(int pps, QnTsFailure* f) {
    const QnTsRing& ring = TsRun.StatusTs;
    if (ring.Count == QN_TS_RING_SIZE) {
        const QnKvrXtnTs& slot = ring.Slot[ring.Write];
        QnTsNote(f, QNERR_TS_ARRAY_FULL_FROM_STATUS_PKT,
                 "*** ERROR: Status TS array is full. old PpsCount %d, new PpsCount %d. Valid 0x%02X TS[%d]\n",
                 slot.PpsCount, pps, static_cast<unsigned>(slot.Valid), ring.Write);
        return false;
    }
    if (TsRun.Status.Count == QN_STATUS_ARRAY_SIZE) {
        QnTsNote(f, QNERR_STATUS_ARRAY_FULL_FILLING_TS_FROM_STATUS_PKT,
                 "***** ERROR: QnKvrXtn Status Array Full in TsFillFromStatus **** %d\n", TsRun.Status.Count);
        return false;
    }
    return true;
}

void AddStatusStamp(const QnDatNmeaInfo& info, bool timed) {
    const QnStatusSecond& second = TsRun.Second;
    QnTsRing& ring = TsRun.StatusTs;
    QnKvrXtnTs& slot = ring.Slot[ring.Write];
    slot.Valid |= QN_TS_FROM_STATUS;
    slot.GpsSeconds = timed ? info.Seconds : QN_TIME_UNSET;
    slot.Sat = info.Sat;
    slot.Ysrc = info.DateSrc;
    slot.Hsrc = info.TimeSrc;
    slot.Pwr = second.Equip.Pwr;
    slot.Temp = second.Equip.Temp;
    slot.PpsCount = second.PpsCount & 0x0F;
    ring.Write = QnTsNext(ring.Write, QN_TS_RING_SIZE);
    ++ring.Count;
}

void AddStatusEntry(const QnDatNmeaInfo& info) {
    const QnStatusSecond& second = TsRun.Second;
    QnStatusArray& a = TsRun.Status;
    QnKvrXtnStatusEntry& entry = a.Entries[a.Write];
    entry.PpsCount = second.PpsCount & 0x0F;
    entry.Sample = 0;
    entry.Pwr = second.Equip.Pwr;
    entry.Byte5 = second.Equip.Byte5;
    entry.Temp = second.Equip.Temp;
    entry.Info = info;
    entry.NmeaCount = second.NmeaCount;
    std::memcpy(entry.Nmea, second.Nmea, sizeof entry.Nmea);
    a.Write = QnTsNext(a.Write, QN_STATUS_ARRAY_SIZE);
    ++a.Count;
}

void CompleteSecond(QnTsFailure* f) {
    QnDatNmeaInfo info;
    QnDatNmeaInfoInit(&info);
    bool timed = ExtractNmeaInfo(TsRun.Second.Nmea, TsRun.Second.NmeaCount, &info) == 1;
    if (!RoomForSecond(TsRun.Second.PpsCount & 0x0F, f)) return;
    AddStatusStamp(info, timed);
    AddStatusEntry(info);
}

// A sentence with an equipment record: completes the second in progress and begins the next.
void BeginSecond(int pps, const QnDatUsbEquip& equip, const char* text, QnTsFailure* f) {
    QnStatusSecond& second = TsRun.Second;
    if (second.PpsCount != -1 && second.PpsCount != pps) CompleteSecond(f);
    std::memset(second.Nmea, 0, sizeof second.Nmea);
    second.PpsCount = pps;
    second.Equip = equip;
    second.NmeaCount = 1;
    std::memcpy(second.Nmea[0], text, QN_NMEA_TEXT_SIZE);
}

// Takes every complete sentence out of the ring.
void TakeSentences(QnTsFailure* f) {
    for (;;) {
        char text[QN_NMEA_TEXT_SIZE] = {};
        int pps = -1, equipFlag = 0, disposal = 0;
        QnDatUsbEquip equip;
        if (QnDatUsbSerialTakeSentence(QN_NMEA_TEXT_SIZE, text, nullptr, nullptr, &pps, &equipFlag, &equip,
                                       &disposal) != QN_PEEK_TAKEN) {
            if (disposal == QN_PEEK_SENTENCE_DROPPED) continue;
            return;
        }
        if (pps == -1)
            AddSentence(text, f);
        else
            BeginSecond(pps, equip, text, f);
        if (QnDatUsbSerialBufferIsEmpty()) return;
    }
}

}  // namespace

int TsFillFromStatus(const QnDatUsbPacket* packet, int* error) {
    if (packet == nullptr)
        return QnTsFail(error, QNERR_BAD_INPUT_FILLING_TS_FROM_STATUS_PKT,
                        "TsFillFromStatus error: Must supply a valid packet\n");
    if (!QnTsRunReady())
        return QnTsFail(error, QNERR_BAD_INPUT_FILLING_TS_FROM_STATUS_PKT,
                        "TsFillFromStatus error: no acquisition run is set up\n");
    int code = QNERR_NONE;
    int put = QnDatUsbSerialFillBuffer(packet, 0, &code);
    if (put == 0 || code != QNERR_NONE)
        return QnTsFail(error, code, "TsFillFromStatus QnDatUsbSerialFillBuffer error %d, ok %d\n", code, put);
    if (QnDatUsbSerialBufferFree() < QN_PACKET_SERIAL_BYTES)
        return QnTsFail(error, QNERR_SERIAL_BUFFER_FULL_FILLING_TS_FROM_STATUS_PKT,
                        "TsFillFromStatus Serial buffer too full\n");
    QnTsFailure failure = {QNERR_NONE, {}};
    if (!QnDatUsbSerialBufferIsEmpty()) TakeSentences(&failure);
    return QnTsReport(failure, error);
}
