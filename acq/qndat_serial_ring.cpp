// The process-wide ring of 6000 serial bytes and its reading operations.
//
// Bytes held = wrap offset + write index - read index: the offset grows by 6000
// each time the write index wraps and shrinks by 6000 each time the read index
// wraps. Free space is 5999 - held, so a ring holding 6000 bytes reports -1.
#include <cstdio>
#include <cstring>

#include "acq/qndat_serial.h"

namespace {

char Ring[QN_SERIAL_RING_SIZE];
int ReadIndex = 0;
int WriteIndex = 0;
int WrapOffset = 0;

// Equal indexes mean empty or full; only the offset tells them apart. Read 5990, write 10 and
// offset 6000 give 20 bytes.
int Held() { return WrapOffset + WriteIndex - ReadIndex; }

// Stores the n-th byte read into a text of size bytes: at most size - 1 are kept,
// later ones overwrite the last kept position; the text stays terminated.
void StoreByte(char* text, int size, int n, char byte) {
    if (text == nullptr || size <= 0) return;
    if (size == 1) {
        text[0] = '\0';
        return;
    }
    // With size 4, bytes 0 to 2 fill positions 0 to 2 and each later byte replaces position 2.
    int position = n < size - 1 ? n : size - 2;
    text[position] = byte;
    text[position + 1] = '\0';
}

void StartText(char* text, int size) {
    if (text != nullptr && size > 0) text[0] = '\0';
}

}  // namespace

int QnDatUsbSerialBufferClear() {
    std::memset(Ring, 0, sizeof Ring);
    return 1;
}

int QnDatUsbSerialBufferReset() {
    ReadIndex = WriteIndex = WrapOffset = 0;
    return 1;
}

int QnDatUsbSerialBufferIsEmpty() {
    if (ReadIndex != WriteIndex || WrapOffset > 0) return 0;
    ReadIndex = WriteIndex = 0;
    return 1;
}

int QnDatUsbSerialBufferIsFull() { return ReadIndex == WriteIndex && WrapOffset > 0 ? 1 : 0; }

int QnDatUsbSerialBufferUsed() { return Held(); }

int QnDatUsbSerialBufferFree() { return QN_SERIAL_RING_SIZE - 1 - Held(); }

// Must follow a check that a byte is there: on an empty ring the held count would turn negative.
int QnDatUsbSerialBufferNextRead() {
    if (++ReadIndex >= QN_SERIAL_RING_SIZE) {
        ReadIndex = 0;
        WrapOffset -= QN_SERIAL_RING_SIZE;
    }
    return 1;
}

int QnDatUsbSerialBufferNextWrite() {
    if (++WriteIndex >= QN_SERIAL_RING_SIZE) {
        WriteIndex = 0;
        WrapOffset += QN_SERIAL_RING_SIZE;
    }
    return 1;
}

int QnDatUsbSerialBufferPeek(char* byte) {
    if (byte == nullptr || QnDatUsbSerialBufferIsEmpty()) return 0;
    *byte = Ring[ReadIndex];
    return 1;
}

// Returns 1 both for a refused byte and for one that took the last place; test
// QnDatUsbSerialBufferIsFull beforehand to tell them apart.
int QnDatUsbSerialBufferPut(char byte) {
    if (QnDatUsbSerialBufferIsFull()) return 1;
    Ring[WriteIndex] = byte;
    QnDatUsbSerialBufferNextWrite();
    return QnDatUsbSerialBufferIsFull();
}

int QnDatUsbSerialBufferTake(char* byte) {
    if (byte == nullptr) return 0;
    if (QnDatUsbSerialBufferIsEmpty()) {
        *byte = ' ';
        return 0;
    }
    *byte = Ring[ReadIndex];
    QnDatUsbSerialBufferNextRead();
    return 1;
}

// The stop byte stays in the ring, outside the length and the XOR. A given xorValue is continued,
// not restarted, so one checksum can run over several reads. The length counts the bytes consumed,
// kept in the text or not, so a caller can detect a cut text. A result of 0 means the ring ran
// empty, with the bytes read already consumed.
int QnDatUsbSerialBufferReadUntil(char* text, char stop, int stopAtDollar, int* xorValue, int* length, int size) {
    int sum = xorValue != nullptr ? *xorValue : 0;
    int n = 0;
    int reached = 0;
    StartText(text, size);
    char byte = 0;
    while (QnDatUsbSerialBufferPeek(&byte)) {
        if (byte == stop || (stopAtDollar && byte == '$')) {
            reached = 1;
            break;
        }
        sum ^= static_cast<unsigned char>(byte);
        StoreByte(text, size, n++, byte);
        QnDatUsbSerialBufferNextRead();
    }
    if (xorValue != nullptr) *xorValue = sum;
    if (length != nullptr) *length = n;
    return reached;
}

int QnDatUsbSerialBufferReadCount(char* text, int count, int stopAtDollar, int* xorValue, int* length, int size) {
    int sum = xorValue != nullptr ? *xorValue : 0;
    int n = 0;
    StartText(text, size);
    char byte = 0;
    // A "$" that ends the read early is left in the ring. A short read has still consumed its n
    // bytes, so a caller that wants them back must restore a mark.
    while (n < count && QnDatUsbSerialBufferPeek(&byte) && !(stopAtDollar && byte == '$')) {
        sum ^= static_cast<unsigned char>(byte);
        StoreByte(text, size, n++, byte);
        QnDatUsbSerialBufferNextRead();
    }
    if (xorValue != nullptr) *xorValue = sum;
    if (length != nullptr) *length = n;
    return n == count ? 1 : 0;
}

int QnDatUsbSerialBufferPrint() {
    std::printf("Serial Buffer has %d characters:\n", Held());
    int index = ReadIndex;
    for (int i = 0; i < Held(); ++i) {
        // As a signed value a byte from 0x80 up is negative, so it prints in hexadecimal like the
        // values up to 32.
        signed char byte = static_cast<signed char>(Ring[index]);
        if (byte > 32)
            std::printf("%c", byte);
        else
            std::printf(" 0x%02X ", static_cast<unsigned char>(byte));
        index = (index + 1) % QN_SERIAL_RING_SIZE;
    }
    std::printf("\n");
    return 1;
}

void QnDatUsbSerialBufferMark(QnDatUsbSerialRingMark* mark) {
    if (mark != nullptr) *mark = {ReadIndex, WriteIndex, WrapOffset};
}

// Reading leaves the bytes in Ring, so putting the three numbers back makes them readable again.
// The write index goes back too, so bytes put since the mark would be forgotten.
void QnDatUsbSerialBufferRestore(const QnDatUsbSerialRingMark* mark) {
    if (mark == nullptr) return;
    ReadIndex = mark->ReadIndex;
    WriteIndex = mark->WriteIndex;
    WrapOffset = mark->WrapOffset;
}
