// Sample halves to sample records, the packet accessors, keeping packets and
// the sequence check of the column conversion.
#include "acq/qndat_packet.h"

#include <cstring>

#include "acq/qndat_serial.h"
#include "acq/qndat_unslice.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_log.h"

int ExpectedDataSanity = 0;
int PpsBase = -1;

// Needed before the first packet of a new acquisition, since expectations left from the previous
// one would reject a stream that starts again at 0. The expectations of QnKvrXtnPacketSanityCheck
// are separate and stay as they are.
void QnDatUsbStreamReset() {
    ExpectedDataSanity = 0;
    PpsBase = -1;
    ExpectedStatusSanity = 0;
    SerialPpsBase = 0;
    QnDatUsbSerialBufferInit();
}

namespace {

// Expectations of the sequence check; -1 until the first packet it sees.
int CheckDataSanity = -1;
int CheckStatusSanity = -1;

// The sanity number has four bits, so 15 is followed by 0.
int Next(int sanity) { return (sanity + 1) & 0x0F; }

void LogDemuxSanity(const uint8_t* half, int found, int expected) {
    char text[QN_MESSAGE_SIZE];
    std::snprintf(text, sizeof text,
                  "QNDAT QnDatUsbAnalogDemux - Should Exit. Found Data Sanity 0x%X, expected 0x%X\n", found,
                  expected);
    QnDatLogError(text);
    QnDatLogHex(half, QN_PACKET_HALF_SIZE);
}

// Drops the first PPS edge after start; later edges get their extended count.
void MarkPps(QnDatUsbAnalog* record) {
    // A count of 0 means no edge in this half; PpsCount then keeps the 0 set by
    // QnDatUsbHalfHeader.
    if (record->OnBoardCount == 0) return;
    if (PpsBase == -1) {
        // Clearing the count makes this record look like one without an edge.
        record->OnBoardCount = 0;
        PpsBase = 0;
        return;
    }
    record->PpsCount = PpsBase + record->GGA;
    // The base moves after the edge with GGA 15 has been counted: with base 0 that edge gets 15,
    // and the next, with GGA 0, gets 16 + 0 = 16.
    if (record->GGA == 15) PpsBase += 16;
}

int SanityMismatch(int found, int expected) {
    std::snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg, "found sanity %d, expected sanity %d", found,
                  expected);
    return 0;
}

}  // namespace

int QnDatUsbAnalogInit(QnDatUsbAnalog* record) {
    if (record == nullptr) return 0;
    std::memset(record, 0, sizeof *record);
    return 1;
}

int QnDatUsbAnalogArrayInit(QnDatUsbAnalog* records, int n) {
    if (records == nullptr || n < 0) return 0;
    for (int i = 0; i < n; ++i) QnDatUsbAnalogInit(&records[i]);
    return 1;
}

// All checks come before the record is written, so a rejected half leaves it unchanged. A half of
// the wrong type doesn't use up an expected sanity number either.
int QnDatUsbAnalogDemux(const uint8_t* half, int checkSanity, QnDatUsbAnalog* record, int* error) {
    if (half == nullptr || record == nullptr) {
        QnSetError(error, QNERR_INVALID_PARAMETER_PASSED);
        QnDatLogError("QNDAT QnDatUsbAnalogDemux invalid parameter.\n");
        return 0;
    }
    if ((half[0] & 0xF0) != QN_PACKET_TYPE_DATA) {
        QnSetError(error, QNERR_INVALID_PACKET);
        QnDatLogError("QNDAT QnDatUsbAnalogDemux trying to analog process a NON-Analog packet\n");
        return 0;
    }
    int sanity = half[0] & 0x0F;
    if (checkSanity == 1) {
        int expected = ExpectedDataSanity;
        // The expectation advances from its own value and not from the number found. If 5 was
        // expected and 7 arrives, the next half is still expected to carry 6.
        ExpectedDataSanity = Next(ExpectedDataSanity);
        if (sanity != expected) {
            QnSetError(error, QNERR_BAD_DATA_PACKET_ANALOG_SANITY);
            LogDemuxSanity(half, sanity, expected);
            return 0;
        }
    }
    // The header must be read first, because MarkPps works on its OnBoardCount and GGA and may
    // replace the PpsCount it zeroes.
    QnDatUsbHalfHeader(half, record);
    MarkPps(record);
    QnDatUnslice(half + 8, record->Chan);
    QnSetError(error, QNERR_NONE);
    return 1;
}

// The halves are taken in stream order, as each advances ExpectedDataSanity and PpsBase for the
// next. A return of 1 means records[0] is usable while the error code tells why the second half
// was refused.
int QnDatUsbAnalogFill(const QnDatUsbPacket* packet, int checkSanity, QnDatUsbAnalog* records, int* error) {
    if (packet == nullptr || records == nullptr) {
        QnSetError(error, QNERR_INVALID_PARAMETER_PASSED);
        QnDatLogError("QNDAT QnDatUsbAnalogFill invalid parameter.\n");
        return 0;
    }
    int code = QNERR_NONE;
    if (QnDatUsbAnalogDemux(packet->Byte, checkSanity, &records[0], &code) == 0) {
        QnDatLogError("WARNING: Error occurred in packet demux 1\n");
        QnSetError(error, code);
        return 0;
    }
    if (QnDatUsbAnalogDemux(packet->Byte + QN_PACKET_HALF_SIZE, checkSanity, &records[1], &code) == 0) {
        QnDatLogError("WARNING: Error occurred in packet demux 2\n");
        QnSetError(error, code);
        return 1;
    }
    QnSetError(error, QNERR_NONE);
    return 2;
}

// A return of 0 means either failure or nothing left to keep; the error code tells them apart. An
// index equal to the count is allowed and keeps nothing.
unsigned QnDatUsbPacketKeep(QnDatUsbPacket* packets, unsigned count, unsigned index, int* error) {
    if (packets == nullptr) {
        QnSetError(error, QNERR_INVALID_PACKET);
        return 0;
    }
    if (index > count) {
        QnSetError(error, QNERR_INVALID_PARAMETER_PASSED);
        return 0;
    }
    unsigned kept = count - index;
    // The ranges can overlap, hence memmove: with 10 packets and index 3, packets 3 to 9 move to 0
    // to 6.
    if (kept > 0 && index > 0) std::memmove(packets, packets + index, kept * sizeof *packets);
    QnSetError(error, QNERR_NONE);
    return kept;
}

int QnKvrXtnPacketSanityCheck(const QnDatUsbPacket* packet, int /*packetNumber*/) {
    if (packet == nullptr) return 0;
    int first = packet->Byte[0] & 0x0F;
    bool data = (packet->Byte[0] & 0xF0) == QN_PACKET_TYPE_DATA;
    // A reference, so the steps below advance the counter of this packet's kind; anything that is
    // not data counts as status.
    int& expected = data ? CheckDataSanity : CheckStatusSanity;
    // The first packet of a kind sets the start of its sequence, so a recording may begin at any
    // number.
    if (expected == -1) expected = first;
    if (first != expected) return SanityMismatch(first, expected);
    // A status packet uses one number and a data packet two: halves 14 and 15 leave 0 expected
    // next.
    expected = Next(expected);
    if (!data) return 1;
    int second = packet->Byte[QN_PACKET_HALF_SIZE] & 0x0F;
    if (second != expected) return SanityMismatch(second, expected);
    expected = Next(expected);
    return 1;
}

int QnDatUsbPacketType(const QnDatUsbPacket* packet) { return packet != nullptr ? packet->Byte[0] & 0xF0 : 0; }

int QnDatUsbPacketSanity1(const QnDatUsbPacket* packet) { return packet != nullptr ? packet->Byte[0] & 0x0F : 0; }

int QnDatUsbPacketSanity2(const QnDatUsbPacket* packet) {
    return packet != nullptr ? packet->Byte[QN_PACKET_HALF_SIZE] & 0x0F : 0;
}

// Nonzero flags select what is reset. The returned 0 is constant and does not signal failure.
int QnDatUsbSanityReset(int data, int status) {
    if (data) ExpectedDataSanity = 0;
    if (status) ExpectedStatusSanity = 0;
    return 0;
}

int QnDatUsbPpsReset(int analog, int serial) {
    // Back at -1, MarkPps drops the next edge again and restarts the count from base 0.
    if (analog) PpsBase = -1;
    if (serial) SerialPpsBase = 0;
    return 0;
}
