// Taking one complete sentence, with its equipment record, out of the serial ring.
// The disposal policy is stated in qndat_serial.h.
#include <cstdio>
#include <cstring>

#include "acq/qndat_nmea.h"
#include "acq/qndat_serial.h"
#include "acq/qnkvrxtn_error.h"

namespace {

// Characters of a sentence besides its rest: "$", the name, "*", two digits, CR, LF.
// A sentence is taken only when all its characters fit in size - 2.
constexpr int SENTENCE_FIXED_CHARS = 1 + QN_NMEA_NAME_LENGTH + 1 + 2 + 2;

// One attempt: the text being assembled and how a failing stage leaves the ring.
struct Attempt {
    char* Text;
    int Size;
    int Length;
    int Disposal;
};

// Appends n bytes to the text as far as they fit before its terminating zero.
void Append(Attempt* a, const char* bytes, int n) {
    for (int i = 0; i < n && a->Length + 1 < a->Size; ++i) a->Text[a->Length++] = bytes[i];
    a->Text[a->Length] = '\0';
}

// A stage failed: waiting when the ring ran empty (more bytes may complete the sentence),
// else the sentence is broken.
int Fail(Attempt* a, int result, bool ringRanEmpty, const char* stageBytes = "", int n = 0) {
    a->Disposal = ringRanEmpty ? QN_PEEK_SENTENCE_WAITING : QN_PEEK_SENTENCE_DROPPED;
    Append(a, stageBytes, n);
    Append(a, "\n", 1);
    return result;
}

// A zero byte inside a sentence would cut its text short: such a sentence is broken.
bool HasZero(const char* bytes, int n) { return n > 0 && std::memchr(bytes, '\0', static_cast<size_t>(n)) != nullptr; }

bool RingEmpty() {
    char byte = 0;
    return QnDatUsbSerialBufferPeek(&byte) == 0;
}

// Takes the next byte when it is the expected one; otherwise says whether the ring ran empty.
bool TakeExpected(char expected, bool* ringRanEmpty) {
    char byte = 0;
    *ringRanEmpty = QnDatUsbSerialBufferPeek(&byte) == 0;
    if (*ringRanEmpty || byte != expected) return false;
    QnDatUsbSerialBufferNextRead();
    return true;
}

void FillEquip(const unsigned char* b, QnDatUsbEquip* e) {
    *e = {b[0], b[1], b[2], b[3] * 256 + b[4], b[5], b[6], b[7]};
}

// "^", eight bytes, "^" after the name. Returns 0 or the failing result.
int ReadEquipment(Attempt* a, int* ppsCount, int* equipFlag, QnDatUsbEquip* equip) {
    char count = 0;
    QnDatUsbSerialBufferNextRead();  // the "^"
    if (QnDatUsbSerialBufferPeek(&count) == 0) return Fail(a, QN_PEEK_NO_EQUIP_COUNT, true);
    int c = static_cast<unsigned char>(count);
    if (c != QN_EQUIP_COUNT) {
        std::snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg,
                      "WARNING: Unexpected number of equipment data items.  Found %d, expecting %d.\n", c,
                      QN_EQUIP_COUNT);
        return Fail(a, QN_PEEK_EQUIP_MISSING, false);
    }
    unsigned char bytes[QN_EQUIP_COUNT + 1];
    if (QnDatUsbSerialBufferReadCount(reinterpret_cast<char*>(bytes), QN_EQUIP_COUNT, 0, nullptr, nullptr,
                                      sizeof bytes) == 0)
        return Fail(a, QN_PEEK_EQUIP_MISSING, true);
    QnDatUsbEquip record;
    FillEquip(bytes, &record);
    if (ppsCount != nullptr) *ppsCount = record.PpsCount;
    if (equip != nullptr) {
        *equip = record;
        if (equipFlag != nullptr) *equipFlag = 1;
    }
    bool ranEmpty = false;
    if (!TakeExpected('^', &ranEmpty)) return Fail(a, QN_PEEK_NO_CLOSING_CARET, ranEmpty);
    return QN_PEEK_TAKEN;
}

// Name, optional equipment record, rest, checksum, CR LF. Returns 0 or the failing result.
int ReadSentence(Attempt* a, int* sentenceIndex, int* ppsCount, int* equipFlag, QnDatUsbEquip* equip) {
    char name[QN_NMEA_NAME_LENGTH + 1];
    int sum = 0;
    int n = 0;
    QnDatUsbSerialBufferNextRead();  // the "$"
    Append(a, "$", 1);
    if (QnDatUsbSerialBufferReadCount(name, QN_NMEA_NAME_LENGTH, 1, &sum, &n, sizeof name) == 0)
        return Fail(a, QN_PEEK_BAD_NAME, RingEmpty(), name, n);
    if (HasZero(name, n)) return Fail(a, QN_PEEK_BAD_NAME, false);
    if (sentenceIndex != nullptr) {
        *sentenceIndex = QnDatNmeaExpectedIndex(name);
        if (*sentenceIndex == QN_NMEA_NOT_EXPECTED) return Fail(a, QN_PEEK_BAD_NAME, false, name, n);
    }
    if (a->Size <= 1 + QN_NMEA_NAME_LENGTH) return Fail(a, QN_PEEK_TEXT_TOO_SMALL, true);
    Append(a, name, n);

    char next = 0;
    if (QnDatUsbSerialBufferPeek(&next) && next == '^') {
        int result = ReadEquipment(a, ppsCount, equipFlag, equip);
        if (result != QN_PEEK_TAKEN) return result;
    }

    // The rest goes straight into the text behind the name; it may be cut there.
    // Too many bytes for the text is broken even before the "*" arrives.
    int reached = QnDatUsbSerialBufferReadUntil(a->Text + a->Length, '*', 1, &sum, &n, a->Size - a->Length);
    if (n + SENTENCE_FIXED_CHARS > a->Size - 2) return Fail(a, QN_PEEK_TEXT_TOO_SMALL, false);
    if (HasZero(a->Text + a->Length, n)) return Fail(a, QN_PEEK_NO_STAR, false);
    a->Length += n;
    bool ranEmpty = false;
    if (!reached || !TakeExpected('*', &ranEmpty)) return Fail(a, QN_PEEK_NO_STAR, !reached);
    Append(a, "*", 1);

    char digits[4];
    reached = QnDatUsbSerialBufferReadUntil(digits, '\r', 1, nullptr, &n, sizeof digits);
    if (!reached || n != 2 || HasZero(digits, n) || !TakeExpected('\r', &ranEmpty))
        return Fail(a, QN_PEEK_BAD_DIGITS, !reached && n <= 2, digits, n < 3 ? n : 3);
    Append(a, digits, 2);
    Append(a, "\r", 1);
    if (QnDatHexValue(digits, 2) != sum) return Fail(a, QN_PEEK_BAD_CHECKSUM, false);

    if (!TakeExpected('\n', &ranEmpty)) return Fail(a, QN_PEEK_NO_LF, ranEmpty);
    Append(a, "\n", 1);
    return QN_PEEK_TAKEN;
}

}  // namespace

int QnDatUsbSerialTakeSentence(int size, char* text, int* sentenceIndex, int* length, int* ppsCount,
                               int* equipFlag, QnDatUsbEquip* equip, int* disposal) {
    if (length != nullptr) *length = 0;
    if (ppsCount != nullptr) *ppsCount = -1;
    if (equipFlag != nullptr) *equipFlag = 0;
    QnDatUsbEquipInit(equip);
    if (disposal != nullptr) *disposal = QN_PEEK_RING_DRAINED;
    if (text == nullptr || size <= 0) return QN_PEEK_NO_TEXT;
    text[0] = '\0';
    if (QnDatUsbSerialBufferReadUntil(nullptr, '$', 0, nullptr, nullptr, 0) == 0) return QN_PEEK_NO_DOLLAR;

    QnDatUsbSerialRingMark start;
    QnDatUsbSerialBufferMark(&start);
    Attempt attempt{text, size, 0, QN_PEEK_SENTENCE_TAKEN};
    int result = ReadSentence(&attempt, sentenceIndex, ppsCount, equipFlag, equip);
    if (disposal != nullptr) *disposal = attempt.Disposal;
    if (result == QN_PEEK_TAKEN) {
        if (length != nullptr) *length = attempt.Length;
        return result;
    }
    if (equipFlag != nullptr) *equipFlag = 0;
    if (ppsCount != nullptr) *ppsCount = -1;
    QnDatUsbEquipInit(equip);
    QnDatUsbSerialBufferRestore(&start);
    if (attempt.Disposal == QN_PEEK_SENTENCE_DROPPED) QnDatUsbSerialBufferNextRead();
    return result;
}

int PeekPackets(int size, char* text, int* sentenceIndex, int* length, int* ppsCount, int* equipFlag,
                QnDatUsbEquip* equip) {
    return QnDatUsbSerialTakeSentence(size, text, sentenceIndex, length, ppsCount, equipFlag, equip, nullptr);
}
