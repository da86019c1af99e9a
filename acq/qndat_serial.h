// The serial byte ring of the GPS receiver's stream, sentence extraction and
// grouping of the sentences of one PPS second.
//
// Stream grammar: "$", a five-character name, optionally an equipment record
// ("^", eight bytes, "^"; only after the first name following a PPS edge), the
// rest up to "*", two upper-case hexadecimal checksum digits, CR, LF. The
// checksum is the XOR of the characters between "$" and "*" without the
// equipment record. Bytes before a "$" are skipped.
//
// Disposal policy of PeekPackets: a sentence that has not fully arrived (the
// ring ran empty before its LF) is left in the ring at its "$" and taken whole
// once its last bytes arrive. A sentence shown to be broken or unwanted is
// dropped: its "$" is consumed and the next attempt resumes at the next "$".
// Broken means: a name not in the expected list, a "$" or another unexpected
// byte where the grammar wants the name, "^", "*", the checksum digits, CR or
// LF, a zero byte in the sentence's text, a checksum that differs, an equipment
// count other than 8, or more bytes after the "$" than the text can hold. So the
// ring always drains.
#pragma once

#include "acq/qndat_records.h"

constexpr int QN_SERIAL_RING_SIZE = 6000;
constexpr int QN_EQUIP_COUNT = 8;        // bytes of an equipment record, its count byte included
constexpr int QN_SERIAL_MAX_RECORDS = 4;  // record pairs one QnDatUsbSerialParseBuffer call completes at most

// 4-bit sanity expected of the next status packet; 0 after start.
extern int ExpectedStatusSanity;
// Added to an equipment record's 8-bit PPS count to extend it; 0 after start.
extern int SerialPpsBase;

// PeekPackets results.
enum QnDatPeekResult {
    QN_PEEK_TAKEN = 0,
    QN_PEEK_NO_TEXT = 1,
    QN_PEEK_NO_DOLLAR = 2,
    QN_PEEK_BAD_NAME = 3,
    QN_PEEK_NO_EQUIP_COUNT = 4,
    QN_PEEK_EQUIP_MISSING = 5,
    QN_PEEK_NO_CLOSING_CARET = 6,
    QN_PEEK_NO_STAR = 7,
    QN_PEEK_BAD_DIGITS = 9,
    QN_PEEK_BAD_CHECKSUM = 10,
    QN_PEEK_NO_LF = 11,
    QN_PEEK_TEXT_TOO_SMALL = 12,
};

// How a PeekPackets attempt left the ring.
enum QnDatPeekDisposal {
    QN_PEEK_SENTENCE_TAKEN = 0,
    QN_PEEK_SENTENCE_WAITING = 1,  // not complete yet: the ring is back at its "$"
    QN_PEEK_SENTENCE_DROPPED = 2,  // broken or unwanted: its "$" was consumed
    QN_PEEK_RING_DRAINED = 3,      // no "$" in the ring (or no text buffer)
};

// A saved ring position.
struct QnDatUsbSerialRingMark {
    int ReadIndex;
    int WriteIndex;
    int WrapOffset;
};

int QnDatUsbSerialBufferInit();
int QnDatUsbSerialBufferClear();
int QnDatUsbSerialBufferReset();
int QnDatUsbSerialBufferIsEmpty();
int QnDatUsbSerialBufferIsFull();
int QnDatUsbSerialBufferUsed();
int QnDatUsbSerialBufferFree();
int QnDatUsbSerialBufferNextRead();
int QnDatUsbSerialBufferNextWrite();
int QnDatUsbSerialBufferPeek(char* byte);
int QnDatUsbSerialBufferPut(char byte);
int QnDatUsbSerialBufferTake(char* byte);
int QnDatUsbSerialBufferReadUntil(char* text, char stop, int stopAtDollar, int* xorValue, int* length, int size);
int QnDatUsbSerialBufferReadCount(char* text, int count, int stopAtDollar, int* xorValue, int* length, int size);
int QnDatUsbSerialBufferPrint();
void QnDatUsbSerialBufferMark(QnDatUsbSerialRingMark* mark);
void QnDatUsbSerialBufferRestore(const QnDatUsbSerialRingMark* mark);

int QnDatUsbSerialFillBuffer(const QnDatUsbPacket* packet, int checkSanity, int* error);

int PeekPackets(int size, char* text, int* sentenceIndex, int* length, int* ppsCount, int* equipFlag,
                QnDatUsbEquip* equip);
// PeekPackets that also tells how the attempt left the ring (QnDatPeekDisposal).
int QnDatUsbSerialTakeSentence(int size, char* text, int* sentenceIndex, int* length, int* ppsCount,
                               int* equipFlag, QnDatUsbEquip* equip, int* disposal);

// Completes the record pairs of the seconds that have ended, at most the smaller capacity
// and QN_SERIAL_MAX_RECORDS; returns their number.
int QnDatUsbSerialParseBuffer(int* state, QnDatUsbSerial* serial, int serialCapacity, int* serialCount,
                              QnDatUsbEquip* equip, int equipCapacity, int* equipCount, int* error);
int QnDatUsbSerialRecordFill(const char (*slots)[QN_NMEA_TEXT_SIZE], int nmeaCount, int ppsCount, int equipFlag,
                             const QnDatUsbEquip* equipIn, QnDatUsbSerial* serialOut, QnDatUsbEquip* equipOut);
int QnDatHexValue(const char* text, int n);
int QnDatUsbSerialInit(QnDatUsbSerial* record);
int QnDatUsbEquipInit(QnDatUsbEquip* record);
