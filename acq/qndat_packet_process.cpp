// The per-read processing of a packet buffer.
#include <cstdio>

#include "acq/qndat_packet.h"
#include "acq/qndat_serial.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_log.h"

namespace {

// Counts of one call.
struct Tally {
    unsigned Records;
    unsigned Data;
    unsigned Status;
    int SerialBytes;
    bool SerialHeldBack;  // a status packet waited for ring space
    int Code;
};

// Tells the packet loop how to go on: STEP_STOP_BEFORE leaves the current packet uncounted so that
// it can be offered again, STEP_STOP_AFTER counts it first.
enum Step { STEP_NEXT, STEP_STOP_BEFORE, STEP_STOP_AFTER };

Step ProcessData(const QnDatUsbPacket& packet, unsigned index, int checkSanity, QnDatUsbAnalog* analog,
                 unsigned capacity, Tally* t) {
    // A data packet yields two samples, so it is taken only when both fit. With capacity 4,
    // packets starting at records 0 and 2 pass and a third stops the loop.
    if (t->Records + 2 > capacity) return STEP_STOP_BEFORE;
    int filled = QnDatUsbAnalogFill(&packet, checkSanity, analog + t->Records, &t->Code);
    if (filled == 0) {
        char text[QN_MESSAGE_SIZE];
        std::snprintf(text, sizeof text, "WARNING: Error occurred in packet demux\n         at packet %u with failure %d\n",
                      index, t->Code);
        QnDatLogError(text);
        // A failed demux withdraws the samples of the whole call, not just this packet's: the
        // caller gets 0 records with the failure code, while the data packet count stays.
        t->Records = 0;
        return STEP_STOP_BEFORE;
    }
    t->Records += static_cast<unsigned>(filled);
    ++t->Data;
    return STEP_NEXT;
}

void SetAlmostFull() {
    std::snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg, "WARNING: Serial buffer almost full.  Stop processing now.\n");
}

// A status packet goes into the ring only when all of its bytes fit, so a refused packet has
// neither moved the status sanity nor left part of its bytes behind.
Step ProcessStatus(const QnDatUsbPacket& packet, int checkSanity, Tally* t) {
    // The ring reports 5999 minus the bytes held, so a packet enters at 5936 held or fewer and
    // brings it to 5999 at most, one short of the full state that the fill routine reports as an
    // error.
    if (QnDatUsbSerialBufferFree() < QN_PACKET_SERIAL_BYTES) {
        SetAlmostFull();
        t->Code = QNERR_NONE;
        t->SerialHeldBack = true;
        return STEP_STOP_BEFORE;
    }
    int put = QnDatUsbSerialFillBuffer(&packet, checkSanity, &t->Code);
    if (t->Code != QNERR_NONE) {
        std::snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg,
                      "WARNING: Error occurred in fill serial buffer (nsbytes %d, total %d, err %d)\n", put,
                      t->SerialBytes + put, t->Code);
        return STEP_STOP_BEFORE;
    }
    t->SerialBytes += put;
    ++t->Status;
    // Going from 5900 to 5963 bytes leaves 36 free, too few for another packet, so the loop ends
    // with this one counted.
    if (QnDatUsbSerialBufferFree() < QN_PACKET_SERIAL_BYTES) {
        SetAlmostFull();
        return STEP_STOP_AFTER;
    }
    return STEP_NEXT;
}

void SkipUnknown(unsigned index) {
    std::snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg, "Packet %u is Unknown!!!", index);
    QnDatLogError(QnKvrXtnLastMsg);
}

template <typename T>
void Store(T* out, T value) {
    if (out != nullptr) *out = value;
}

}  // namespace

int QnDatUsbPacketProcess(const QnDatUsbPacket* packets, unsigned count, int checkSanity, int* state,
                          QnDatUsbAnalog* analog, unsigned nAnalogRequested, unsigned* nAnalog,
                          QnDatUsbSerial* serial, int serialCapacity, int* nSerial, QnDatUsbEquip* equip,
                          int equipCapacity, int* nEquip, unsigned* packetsProcessed, unsigned* dataPackets,
                          unsigned* statusPackets, int* error) {
    // Outputs are zeroed before the argument check so that an early return leaves no stale counts.
    Store(nAnalog, 0u), Store(nSerial, 0), Store(nEquip, 0);
    Store(packetsProcessed, 0u), Store(dataPackets, 0u), Store(statusPackets, 0u);
    if ((packets == nullptr && count > 0) || analog == nullptr) {
        QnSetError(error, QNERR_INVALID_PARAMETER_PASSED);
        return 0;
    }
    if (nAnalogRequested % 2 != 0) {
        --nAnalogRequested;
        std::printf("QnDatUsbPacketProcess changed NanalogRequested to an even number\n");
    }
    Tally t{0, 0, 0, 0, false, QNERR_NONE};
    unsigned i = 0;
    for (; i < count; ++i) {
        int type = packets[i].Byte[0] & 0xF0;
        Step step = STEP_NEXT;
        if (type == QN_PACKET_TYPE_DATA)
            step = ProcessData(packets[i], i, checkSanity, analog, nAnalogRequested, &t);
        else if (type == QN_PACKET_TYPE_STATUS)
            step = ProcessStatus(packets[i], checkSanity, &t);
        else
            SkipUnknown(i);
        if (step == STEP_STOP_BEFORE) break;
        if (step == STEP_STOP_AFTER) {
            ++i;
            break;
        }
    }
    int records = 0;
    // A refused packet also triggers the parse, even when this call added no bytes: parsing is
    // what drains the ring, and without it the same packet would be refused again on the next
    // call.
    if (t.SerialBytes > 0 || t.SerialHeldBack) {
        int code = QNERR_NONE;
        QnDatUsbSerialParseBuffer(state, serial, serialCapacity, &records, equip, equipCapacity, nullptr, &code);
        // A parse error replaces an earlier code; a successful parse leaves the earlier one
        // standing.
        if (code != QNERR_NONE) t.Code = code;
    }
    Store(nSerial, records), Store(nEquip, records);
    // Here i is the index of the first packet not consumed. Unknown packets count in it but in
    // neither of the other two.
    Store(packetsProcessed, i), Store(dataPackets, t.Data), Store(statusPackets, t.Status);
    Store(nAnalog, t.Records);
    QnSetError(error, t.Code);
    return static_cast<int>(t.Records);
}
