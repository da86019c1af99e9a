// The .DAT readers over arbitrary bytes: the header upgrade on the first 1696
// bytes as they lie, then the file read as a program reads it (header, then
// records until the first failure) with the reader chosen by the input.
// Input: byte 0 the record buffer's size in 8-byte steps, byte 1 the reader,
// then the file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "acq/qndat_file.h"

namespace {

// One record through the chosen reader into a buffer of exactly bufferSize bytes; 0 at the end.
int ReadRecord(FILE* file, int reader, std::vector<uint8_t>& buffer) {
    const int bufferSize = static_cast<int>(buffer.size());
    QnDatTag tag;
    if (reader == 0) return QnDatRecordRead(file, &tag, buffer.data(), bufferSize);
    if (!QnDatTagRead(file, &tag)) return 0;
    if (reader == 1) return QnDatDataSkip(file, tag.Length);
    // A careful caller: only lengths that fit the buffer, counted packets rounded up.
    if (tag.Length < 0 || tag.Length > bufferSize - QN_PACKET_SIZE) return QnDatDataSkip(file, tag.Length);
    int count = -1;
    int result = 0;
    switch (reader) {
        case 2: result = QnDatDataReadPackets(file, reinterpret_cast<QnDatUsbPacket*>(buffer.data()), tag.Length, &count); break;
        case 3: result = QnDatDataReadAnalog(file, reinterpret_cast<QnDatUsbAnalog*>(buffer.data()), tag.Length, &count); break;
        case 4: result = QnDatDataReadSerial(file, reinterpret_cast<QnDatUsbSerial*>(buffer.data()), tag.Length, &count); break;
        default: result = QnDatDataReadEquip(file, reinterpret_cast<QnDatUsbEquip*>(buffer.data()), tag.Length, &count); break;
    }
    if (result == 1 ? count < 0 || count * 28 > tag.Length + QN_PACKET_SIZE : count != 0) std::abort();
    return result;
}

void CheckUpgrade(const uint8_t* bytes) {
    QnDatHdr hdr;
    std::memcpy(&hdr, bytes, sizeof hdr);
    const int32_t version = hdr.Version;
    const int result = QnDatHdrUpgrade(&hdr);
    if (hdr.Version != version) std::abort();
    if (result == 1 && version < QNDAT_HDR_VERSION &&
        (hdr.ChannelCount != hdr.ChannelCountCopy || hdr.DigitalCount < 0 || hdr.DigitalCount > 4))
        std::abort();
    if (result == 1 && version > QNDAT_HDR_VERSION) std::abort();
}

}  // namespace

// Log lines go nowhere: the log file's name is taken by a folder, standard output is closed.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/kvrxtn-datfuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0 || mkdir("QNDAT.ERR", 0700) != 0) std::abort();
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    std::vector<uint8_t> buffer(static_cast<size_t>(data[0]) * 8);
    const int reader = data[1] % 6;
    const uint8_t* file = data + 2;
    const size_t fileSize = size - 2;
    if (fileSize >= sizeof(QnDatHdr)) CheckUpgrade(file);

    FILE* stream = fmemopen(const_cast<uint8_t*>(file), fileSize, "rb");
    if (stream == nullptr) std::abort();
    QnDatHdr hdr;
    if (QnDatHdrRead(stream, &hdr) || QnDatHdrSkip(stream)) {
        // Every successful read uses the 16 bytes of a tag at least, so this ends.
        while (ReadRecord(stream, reader, buffer)) {
        }
    }
    std::fclose(stream);
    return 0;
}
