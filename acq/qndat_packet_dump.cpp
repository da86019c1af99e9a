// Text dumps of packets, to a stream or into the error log.
#include <cstdio>
#include <cstring>

#include "acq/qndat_packet.h"
#include "acq/qnkvrxtn_log.h"

namespace {

// The last Toggle byte printed; -1 until the first.
int LastToggle = -1;

// The text in second is the suffix "1" or "2" that tells the two halves' labels apart.
void PrintHalf(FILE* stream, const uint8_t* half, const char* second) {
    unsigned long count = static_cast<unsigned long>(QnDatUsbOnBoardCount(half + 4));
    std::fprintf(stream,
                 "  Type1 = 0x%02X, Sanity%s = 0x%02X, Toggle%s = 0x%02X, Digital%s = 0x%02X, GGA%s = 0x%02X, "
                 "OnBoardCount = 0x%08lX (%8lu)",
                 0, second, half[0] & 0x0F, second, half[1] & 0x0F, second, half[2] & 0x0F, second,
                 half[3] & 0x0F, count, count);
    // " **" marks a change of the whole Toggle byte, although only its low four bits are printed.
    // The last value is kept across halves, packets and calls, and the initial -1 matches no byte,
    // so the first half printed is marked.
    if (half[1] != LastToggle) {
        std::fprintf(stream, " **");
        LastToggle = half[1];
    }
    // " <<" points out a half with a nonzero on-board count, the ones MarkPps treats as PPS edges.
    std::fprintf(stream, count != 0 ? " <<\n" : "\n");
}

}  // namespace

int QnDatPrintPackets(FILE* stream, const QnDatUsbPacket* packets, unsigned long first, unsigned n, int* error) {
    // The null checks sit in the loop condition, so a null stream or packet array prints nothing
    // and still ends with error 0 and a return of 1.
    for (unsigned i = 0; stream != nullptr && packets != nullptr && i < n; ++i) {
        const QnDatUsbPacket& p = packets[i];
        unsigned long number = first + i;
        int type = p.Byte[0] & 0xF0;
        if (type == QN_PACKET_TYPE_DATA) {
            std::fprintf(stream, "Packet %lu has DATA (Analog/Digital/Sample)\n", number);
            PrintHalf(stream, p.Byte, "1");
            PrintHalf(stream, p.Byte + QN_PACKET_HALF_SIZE, "2");
        } else if (type == QN_PACKET_TYPE_STATUS) {
            std::fprintf(stream, "Packet %lu has STATUS (Serial/Equipment/GPS)\n", number);
            std::fprintf(stream, "  Type = 0x%X, Sanity = 0x%X\n", 16, p.Byte[0] & 0x0F);
        } else {
            std::fprintf(stream, "Packet %lu is an unknown packet!!!\n", number);
        }
        // Packets of unknown type are dumped too, so their bytes can be examined.
        QnDatPrintPacketHex(stream, &p);
    }
    if (error != nullptr) *error = 0;
    return 1;
}

int QnDatPrintPacketHex(FILE* stream, const QnDatUsbPacket* packet) {
    if (stream == nullptr || packet == nullptr) return 0;
    bool status = (packet->Byte[0] & 0xF0) == QN_PACKET_TYPE_STATUS;
    std::fprintf(stream, "  ");
    for (int i = 0; i < QN_PACKET_SIZE; ++i) {
        std::fprintf(stream, "%02X ", packet->Byte[i]);
        if (i % 16 == 7) std::fprintf(stream, " ");
        // The rest of the loop body runs only at the end of a 16-byte row.
        if (i % 16 != 15) continue;
        if (status) {
            std::fprintf(stream, "   ");
            // Repeats the row just printed as characters; at i = 31 this covers bytes 16 to 31.
            // Only status packets get this column.
            for (int j = i - 15; j <= i; ++j) {
                uint8_t c = packet->Byte[j];
                // Bytes outside 0x20 to 0x7F appear as "#", so line ends inside the data can't
                // break the layout.
                std::fprintf(stream, "%c", c < 0x20 || c > 0x7F ? '#' : static_cast<char>(c));
            }
        }
        std::fprintf(stream, "\n  ");
    }
    std::fprintf(stream, "\n");
    return 1;
}

void QnDatLogHex(const uint8_t* bytes, int n) {
    if (bytes == nullptr) return;
    // Room for one row: 16 groups of two digits and a space, plus the terminating zero, 49
    // characters.
    char text[16 * 3 + 1];
    int length = 0;
    text[0] = '\0';
    for (int i = 0; i < n; ++i) {
        length += std::snprintf(text + length, sizeof text - static_cast<size_t>(length), "%02X ", bytes[i]);
        // A full row must be logged and the length set back before the next byte, since the buffer
        // has no room for a 17th.
        if (i % 16 == 15) {
            QnDatLogError(text);
            length = 0;
            text[0] = '\0';
        }
    }
    // Logs the remainder, so 20 bytes give rows of 16 and 4. When n is a multiple of 16 this last
    // text is empty.
    QnDatLogError(text);
}

void QnDatLogPacketHex(const QnDatUsbPacket* packet) {
    if (packet != nullptr) QnDatLogHex(packet->Byte, QN_PACKET_SIZE);
}
