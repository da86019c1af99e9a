// Filling the serial ring from status packets and grouping its sentences into
// one QnDatUsbSerial / QnDatUsbEquip record pair per PPS second.
#include <cstdio>
#include <cstring>

#include "acq/qndat_serial.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_log.h"

int ExpectedStatusSanity = 0;
int SerialPpsBase = 0;

namespace {

// The PPS second being gathered; PpsCount -1 until the first equipment record since start.
struct SecondInProgress {
    int PpsCount;
    int NmeaCount;
    char Slots[QN_NMEA_PER_SECOND][QN_NMEA_TEXT_SIZE];
    int EquipFlag;
    QnDatUsbEquip Equip;
};
// Kept between calls: a second is completed only by an equipment record with a different count,
// which may arrive in a later packet.
SecondInProgress Second = {-1, 0, {}, 0, {}};

// The ring is full: reports it and returns the bytes put so far.
int RingFull(int* error, int put) {
    std::printf("************ QnDatUsbSerialFillBuffer buffer full.\n");
    QnSetError(error, QNERR_SERIAL_BUFFER_FULL);
    return put;
}

// The slots are cleared because all seven are later copied out, and a second with fewer sentences
// would show texts of the one before. The sentence must be a full 83-byte buffer, as the copy
// takes that whole size.
void StartSecond(int ppsCount, int equipFlag, const QnDatUsbEquip& equip, const char* sentence) {
    std::memset(Second.Slots, 0, sizeof Second.Slots);
    Second.PpsCount = ppsCount;
    Second.EquipFlag = equipFlag;
    Second.Equip = equip;
    Second.NmeaCount = 1;
    std::memcpy(Second.Slots[0], sentence, QN_NMEA_TEXT_SIZE);
}

// Adds a sentence without an equipment record to the second in progress; 0 when it already holds seven.
int AddSentence(const char* sentence) {
    if (Second.NmeaCount >= QN_NMEA_PER_SECOND) return 0;
    std::memcpy(Second.Slots[Second.NmeaCount++], sentence, QN_NMEA_TEXT_SIZE);
    return 1;
}

void LogTooManySentences() {
    char text[QN_MESSAGE_SIZE];
    std::snprintf(text, sizeof text,
                  "QNDAT QnDatUsbSerialParseBuffer too many NMEA messages per second, expecting 2, got at least %d",
                  QN_NMEA_PER_SECOND);
    QnDatLogError(text);
}

int Smallest(int a, int b, int c) {
    int m = a < b ? a : b;
    return m < c ? m : c;
}

}  // namespace

// Forgets the ring's bytes and the gathered second. ExpectedStatusSanity and SerialPpsBase keep
// their values.
int QnDatUsbSerialBufferInit() {
    QnDatUsbSerialBufferClear();
    QnDatUsbSerialBufferReset();
    Second.PpsCount = -1;
    Second.NmeaCount = 0;
    return 1;
}

int QnDatUsbSerialFillBuffer(const QnDatUsbPacket* packet, int checkSanity, int* error) {
    if (packet == nullptr) {
        QnSetError(error, QNERR_INVALID_PARAMETER_PASSED);
        QnDatLogError("QNDAT QnDatUsbSerialFillBuffer invalid parameter\n");
        return 0;
    }
    QnSetError(error, QNERR_NONE);
    if ((packet->Byte[0] & 0xF0) != QN_PACKET_TYPE_STATUS) {
        QnSetError(error, QNERR_INVALID_PACKET);
        QnDatLogError("QNDAT QnDatUsbSerialFillBuffer trying to serial process a NON-GPS packet\n");
        return 0;
    }
    if (checkSanity == 1) {
        int found = packet->Byte[0] & 0x0F;
        int expected = ExpectedStatusSanity;
        // The expectation moves on by one, 15 wrapping to 0, whether or not the packet matches.
        // With 5 expected and 7 found, the packet is refused and 6 is expected next.
        ExpectedStatusSanity = (ExpectedStatusSanity + 1) & 0x0F;
        if (found != expected) {
            char text[QN_MESSAGE_SIZE];
            std::snprintf(text, sizeof text,
                          "QNDAT QnDatUsbSerialFillBuffer - Should Exit. Found Status Sanity 0x%X, expected 0x%X\n",
                          found, expected);
            QnSetError(error, QNERR_BAD_STATUS_PACKET_RS232_EQ_SANITY);
            QnDatLogError(text);
            return 0;
        }
    }
    int put = 0;
    for (int i = 1; i < QN_PACKET_SIZE; ++i) {
        if (QnDatUsbSerialBufferIsFull()) return RingFull(error, put);
        ++put;
        // Put returns 1 also when it stored the byte and thereby filled the ring, so the byte is
        // counted first. From 5999 held, one byte goes in and the call returns 1 with
        // QNERR_SERIAL_BUFFER_FULL.
        if (QnDatUsbSerialBufferPut(static_cast<char>(packet->Byte[i]))) return RingFull(error, put);
    }
    return put;
}

int QnDatUsbSerialParseBuffer(int* /*state: the caller's, left as it is*/, QnDatUsbSerial* serial,
                              int serialCapacity, int* serialCount, QnDatUsbEquip* equip, int equipCapacity,
                              int* equipCount, int* error) {
    if (serial == nullptr || equip == nullptr || serialCapacity < 1 || equipCapacity < 1) {
        QnSetError(error, QNERR_INVALID_PARAMETER_PASSED);
        QnDatLogError("QNDAT QnDatUsbSerialParseBuffer invalid parameter\n");
        return 0;
    }
    QnSetError(error, QNERR_NONE);
    // At least 1 after the check above, and the loop stops on reaching it, so serial[done] and
    // equip[done] stay in range.
    int limit = Smallest(serialCapacity, equipCapacity, QN_SERIAL_MAX_RECORDS);
    int done = 0;
    for (;;) {
        char text[QN_NMEA_TEXT_SIZE] = {};
        int index = 0, ppsCount = -1, equipFlag = 0, disposal = 0;
        QnDatUsbEquip record;
        if (QnDatUsbSerialTakeSentence(QN_NMEA_TEXT_SIZE, text, &index, nullptr, &ppsCount, &equipFlag, &record,
                                       &disposal) != QN_PEEK_TAKEN) {
            // Each drop consumes at least a "$", so the loop advances; a waiting sentence or a
            // drained ring ends the pass until more bytes come.
            if (disposal == QN_PEEK_SENTENCE_DROPPED) continue;
            break;
        }
        // Here -1 means the sentence carried no equipment record, so it joins the second in
        // progress. Beyond seven it is discarded, the error is set and parsing goes on.
        if (ppsCount == -1) {
            if (AddSentence(text) == 0) {
                QnSetError(error, QNERR_TOO_MANY_NMEA_MESSAGES_SERIAL_PARSE_BUFFER_FULL);
                LogTooManySentences();
            }
        } else {
            // Sentences gathered before the first equipment record have no count to be filed under
            // and are discarded by StartSecond. After that a changed count closes the old second:
            // count 18 completes the record of 17.
            if (Second.PpsCount != -1 && Second.PpsCount != ppsCount) {
                QnDatUsbSerialRecordFill(Second.Slots, Second.NmeaCount, Second.PpsCount, Second.EquipFlag,
                                         &Second.Equip, &serial[done], &equip[done]);
                ++done;
            }
            // Runs before the limit check because this sentence has already left the ring and
            // would otherwise be lost.
            StartSecond(ppsCount, equipFlag, record, text);
            if (done == limit) {
                std::printf("Read max serial structs of %d for this pass\n", limit);
                break;
            }
        }
        if (QnDatUsbSerialBufferIsEmpty()) break;
    }
    if (serialCount != nullptr) *serialCount = done;
    if (equipCount != nullptr) *equipCount = done;
    return done;
}

int QnDatUsbSerialRecordFill(const char (*slots)[QN_NMEA_TEXT_SIZE], int nmeaCount, int ppsCount, int equipFlag,
                             const QnDatUsbEquip* equipIn, QnDatUsbSerial* serialOut, QnDatUsbEquip* equipOut) {
    if (serialOut != nullptr) {
        QnDatUsbSerialInit(serialOut);
        serialOut->Valid |= QN_SERIAL_VALID_FILLED;
        serialOut->NmeaCount = nmeaCount < QN_NMEA_PER_SECOND ? nmeaCount : QN_NMEA_PER_SECOND;
        serialOut->PpsCount = SerialPpsBase + (ppsCount & 0xFF);
        if (slots != nullptr) std::memcpy(serialOut->Nmea, slots, sizeof serialOut->Nmea);
    }
    // The base grows only after count 255 has been stored with the old one: from base 0, count 255
    // gives 255 and the following 0 gives 256.
    if ((ppsCount & 0xFF) == 0xFF) SerialPpsBase += 256;
    // The equipment copy keeps the board's 8-bit count; only the serial record gets the extended
    // one.
    if (equipFlag != 0 && equipIn != nullptr && equipOut != nullptr) *equipOut = *equipIn;
    return 1;
}

// Takes n digits, most significant first: "1A" gives 1 * 16 + 10 = 26. An unknown character
// repeats the digit before it, so "1G" gives 17.
int QnDatHexValue(const char* text, int n) {
    static const char digits[] = "0123456789ABCDEF";
    if (text == nullptr) return -1;
    unsigned value = 0;  // wraps (no overflow) for more than seven digits
    int digit = -1;      // a character not in the table counts as the one before it
    bool ended = false;
    for (int i = 0; i < n; ++i) {
        // Once the zero is met nothing behind it is read and the last digit repeats, so "A" with n
        // 2 gives 170. The flag also keeps strchr from matching the table's own terminator.
        ended = ended || text[i] == '\0';
        const char* found = ended ? nullptr : std::strchr(digits, text[i]);
        if (found != nullptr) digit = static_cast<int>(found - digits);
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<int>(value);
}

int QnDatUsbSerialInit(QnDatUsbSerial* record) {
    if (record == nullptr) return 0;
    std::memset(record, 0, sizeof *record);
    return 1;
}

int QnDatUsbEquipInit(QnDatUsbEquip* record) {
    if (record == nullptr) return 0;
    *record = {QN_EQUIP_COUNT, 0, 9, 0xFFFF, -1, 0, 0};
    return 1;
}
