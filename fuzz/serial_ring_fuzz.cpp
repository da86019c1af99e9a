// The serial ring and sentence extraction over arbitrary streams.
// Input: a list of steps. Step byte s: s < 0xC0 feeds the next (s % 63 + 1) bytes
// as one status packet (zero-padded); otherwise it takes sentences with a text of
// (s % 96 + 1) bytes, with or without the sentence index, until none is dropped.
// The ring must always drain: a sentence left waiting is never longer than a text can hold.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "acq/qndat_nmea.h"
#include "acq/qndat_serial.h"

namespace {

void TakeUntilWaiting(int size, bool index) {
    for (;;) {
        char text[97];
        int sentence = 0, length = 0, pps = 0, flag = 0, disposal = 0;
        QnDatUsbEquip equip;
        int result = QnDatUsbSerialTakeSentence(size, text, index ? &sentence : nullptr, &length, &pps, &flag,
                                                &equip, &disposal);
        if (std::strlen(text) >= static_cast<size_t>(size)) std::abort();
        if (result == QN_PEEK_TAKEN) {
            if (length != static_cast<int>(std::strlen(text)) || length > size - 2) std::abort();
            continue;
        }
        if (flag != 0 || result == 8 || result < 1 || result > 12) std::abort();
        if (disposal == QN_PEEK_SENTENCE_DROPPED) continue;
        // Waiting: "$", name, equipment record and a rest that may still fit.
        if (disposal == QN_PEEK_SENTENCE_WAITING && size > 6 && QnDatUsbSerialBufferUsed() > size + 10) std::abort();
        return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QnDatUsbSerialBufferInit();
    QnDatNmeaSetGpsModel(size > 0 ? data[0] % 6 : 4);
    size_t at = 1;
    while (at < size) {
        uint8_t step = data[at++];
        if (step < 0xC0) {
            QnDatUsbPacket packet{};
            packet.Byte[0] = 0x10;
            size_t n = step % 63 + 1;
            if (n > size - at) n = size - at;
            std::memcpy(packet.Byte + 1, data + at, n);
            at += n;
            int error = 0;
            int put = QnDatUsbSerialFillBuffer(&packet, 0, &error);
            if (put < 0 || put > 63 || QnDatUsbSerialBufferUsed() > QN_SERIAL_RING_SIZE) std::abort();
        } else {
            TakeUntilWaiting(step % 96 + 1, step & 1);
        }
    }
    QnDatUsbSerial serial[4];
    QnDatUsbEquip equip[4];
    int count = 0, error = 0;
    int done = QnDatUsbSerialParseBuffer(nullptr, serial, 3, &count, equip, 4, nullptr, &error);
    if (done < 0 || done > 3 || done != count) std::abort();
    return 0;
}
