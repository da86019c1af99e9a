// .DAT records: allocation, tags and data, writers, readers and the counting readers.
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "acq/qndat_file.h"
#include "acq/qndat_file_fail.h"

namespace {

// Kept as an int so that INT_MAX - kTagSize, the limit for data lengths, is computed in the type
// of Tag.Length.
constexpr int kTagSize = static_cast<int>(sizeof(QnDatTag));

uint8_t* DataOf(QnDatRecord* record) { return reinterpret_cast<uint8_t*>(record) + kTagSize; }

// QnDatDataRead, then length / recordSize records, rounded up when roundUp; the count is 0 on failure.
int ReadCounted(FILE* file, void* buffer, int length, int* count, int recordSize, bool roundUp) {
    // Cleared before the read so that every failure leaves 0. A caller that does not need the
    // count may pass null.
    if (count != nullptr) *count = 0;
    if (!QnDatDataRead(file, buffer, length)) return 0;
    // For 50 bytes and a record size of 16 this gives 3, or 4 when rounded up. Testing the
    // remainder avoids adding to length, which could overflow near INT_MAX.
    if (count != nullptr) *count = roundUp ? length / recordSize + (length % recordSize != 0) : length / recordSize;
    return 1;
}

}  // namespace

// The caller owns the block and releases it with QnDatRecordFree. On failure the caller's pointer
// is null, unless record itself was null; nothing is logged.
int QnDatRecordAlloc(int type, int length, QnDatRecord** record) {
    if (record == nullptr) return 0;
    *record = nullptr;
    // The limit keeps tag and data together within an int, as QnDatRecordWrite requires too.
    if (length <= 0 || length > INT_MAX - kTagSize) return 0;
    auto* block = static_cast<QnDatRecord*>(std::calloc(1, static_cast<size_t>(kTagSize) + length));
    if (block == nullptr) return 0;
    block->Tag = {type, length, {0, 0}};
    *record = block;
    return 1;
}

int QnDatRecordFree(QnDatRecord** record) {
    if (record == nullptr) return 0;
    // Freeing null does nothing, and the pointer is cleared afterwards, so a second call on the
    // same variable is harmless.
    std::free(*record);
    *record = nullptr;
    return 1;
}

// The pointer leads into the record's own block and is valid until QnDatRecordFree. Raising Length
// through it does not enlarge the block, yet QnDatRecordWrite would write that many bytes.
int QnDatRecordTag(QnDatRecord* record, QnDatTag** tag) {
    if (record == nullptr || tag == nullptr) return 0;
    *tag = &record->Tag;
    return 1;
}

// Gives the address 16 bytes into the block; it must not be freed on its own.
int QnDatRecordData(QnDatRecord* record, void** data) {
    if (record == nullptr || data == nullptr) return 0;
    *data = DataOf(record);
    return 1;
}

int QnDatRecordWrite(FILE* file, const QnDatRecord* record) {
    if (file == nullptr) return QnDatFail(kQnDatNullFileText);
    // A length of 0 is accepted here, although QnDatRecordAlloc does not create such records.
    if (record == nullptr || record->Tag.Length < 0 || record->Tag.Length > INT_MAX - kTagSize)
        return QnDatFail("QNDAT failed to write complete record");
    // Tag and data lie in one block and go out in one write: a Length of 100 writes 116 bytes.
    const size_t size = static_cast<size_t>(kTagSize) + record->Tag.Length;
    if (fwrite(record, 1, size, file) != size) return QnDatFail("QNDAT failed to write complete record");
    if (fflush(file) != 0) return QnDatFail("QNDAT can't commit complete record to disk");
    return 1;
}

int QnDatTagDataWrite(FILE* file, int type, const void* data, int length) {
    if (file == nullptr) return QnDatFail(kQnDatNullFileText);
    // Checked before the tag goes out, so that a refusal leaves no half record behind.
    if (length < 0 || (length > 0 && data == nullptr)) return QnDatFail("QNDAT failed to write record data");
    const QnDatTag tag{type, length, {0, 0}};
    if (fwrite(&tag, sizeof tag, 1, file) != 1) return QnDatFail("QNDAT failed to write record tag");
    // An empty record is its tag alone. The write is skipped because fwrite returns 0 for a size
    // of 0, which would look like a failure.
    if (length > 0 && fwrite(data, static_cast<size_t>(length), 1, file) != 1)
        return QnDatFail("QNDAT failed to write record data");
    if (fflush(file) != 0) return QnDatFail("QNDAT can't commit tag & data to disk");
    return 1;
}

// The end of the file is logged and returned as 0 like any read error, so a reading loop ends with
// a logged failure unless the caller tests for the end itself.
int QnDatTagRead(FILE* file, QnDatTag* tag) {
    if (tag == nullptr) return QnDatFail("QNDAT can not read a data tag into a null structure");
    if (file == nullptr) return QnDatFail(kQnDatNullFileText);
    if (fread(tag, sizeof *tag, 1, file) != 1) return QnDatFail("QNDAT failed to read record tag");
    return 1;
}

int QnDatDataRead(FILE* file, void* buffer, int length) {
    // Nothing to read is a success, even with a null buffer or file; fread would return 0 for it.
    if (length == 0) return 1;
    if (buffer == nullptr) return QnDatFail("QNDAT can not read data bytes into a null buffer");
    if (file == nullptr) return QnDatFail(kQnDatNullFileText);
    // The sign is tested first, because a negative length would turn into a huge size_t.
    if (length < 0 || fread(buffer, static_cast<size_t>(length), 1, file) != 1)
        return QnDatFail("QNDAT failed to read record data");
    return 1;
}

int QnDatRecordRead(FILE* file, QnDatTag* tag, void* buffer, int bufferSize) {
    if (!QnDatTagRead(file, tag)) return 0;
    // By now the tag is filled and the stream stands at the data. After a refusal for size, the
    // caller can still pass tag->Length to QnDatDataSkip and go on to the next record.
    if (tag->Length < 0 || tag->Length > bufferSize) return QnDatFail("QNDAT failed to read record data");
    return QnDatDataRead(file, buffer, tag->Length);
}

int QnDatDataSkip(FILE* file, int length) {
    if (length == 0) return 1;
    if (file == nullptr) return QnDatFail(kQnDatNullFileText);
    // A seek past the end of the file can succeed, so a cut record may show only when the next tag
    // is read.
    if (length < 0 || fseek(file, length, SEEK_CUR) != 0) return QnDatFail("QNDAT failed to skip record data");
    return 1;
}

// Rounding up makes a partly filled last packet count as one, so its tail holds whatever the
// buffer held before.
int QnDatDataReadPackets(FILE* file, QnDatUsbPacket* buffer, int length, int* count) {
    return ReadCounted(file, buffer, length, count, sizeof(QnDatUsbPacket), true);
}

// Bytes of an incomplete last record are read into the buffer but not counted.
int QnDatDataReadAnalog(FILE* file, QnDatUsbAnalog* buffer, int length, int* count) {
    return ReadCounted(file, buffer, length, count, sizeof(QnDatUsbAnalog), false);
}

int QnDatDataReadSerial(FILE* file, QnDatUsbSerial* buffer, int length, int* count) {
    return ReadCounted(file, buffer, length, count, sizeof(QnDatUsbSerial), false);
}

int QnDatDataReadEquip(FILE* file, QnDatUsbEquip* buffer, int length, int* count) {
    return ReadCounted(file, buffer, length, count, sizeof(QnDatUsbEquip), false);
}
