// Packet processing over arbitrary packets, read as the voltmeter reads them, with
// the library's state persisting from one input to the next (as across reads of a run).
// Input: byte 0 the GPS model and whether to start afresh, byte 1 the sample capacity,
// then 64-byte packets.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "acq/qndat_nmea.h"
#include "acq/qndat_packet.h"
#include "acq/qndat_serial.h"

namespace {

QnDatUsbPacket Buffer[346];
unsigned Kept = 0;

void Start(int model) {
    QnDatUsbStreamReset();
    QnDatNmeaSetGpsModel(model);
    Kept = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    if (data[0] & 0x80) Start(data[0] % 6);
    unsigned capacity = data[1] % 4 == 0 ? data[1] : 692;
    size_t packets = (size - 2) / 64;
    if (packets > 346 - Kept) packets = 346 - Kept;
    std::memcpy(Buffer + Kept, data + 2, packets * 64);
    unsigned n = Kept + static_cast<unsigned>(packets);
    static QnDatUsbAnalog analog[692];
    QnDatUsbSerial serial[4];
    QnDatUsbEquip equip[4];
    unsigned filled = 0, processed = 0, dataCount = 0, statusCount = 0;
    int nSerial = 0, nEquip = 0, error = 0, state = 0;
    int records = QnDatUsbPacketProcess(Buffer, n, 1, &state, analog, capacity, &filled, serial, 4, &nSerial, equip,
                                        4, &nEquip, &processed, &dataCount, &statusCount, &error);
    if (records < 0 || static_cast<unsigned>(records) != filled || filled > capacity || processed > n ||
        dataCount + statusCount > processed || nSerial < 0 || nSerial > 4 || nSerial != nEquip ||
        QnDatUsbSerialBufferUsed() > QN_SERIAL_RING_SIZE)
        std::abort();
    Kept = QnDatUsbPacketKeep(Buffer, n, processed, nullptr);
    if (Kept != n - processed) std::abort();
    return 0;
}
