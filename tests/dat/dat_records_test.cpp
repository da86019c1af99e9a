// .DAT records: a file of a header and records of every kind written and read
// back, allocation, counting readers, and refusals of bad lengths, truncated
// files, null arguments and short writes.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "acq/qndat_file.h"
#include "tests/dat/dat_files.h"
#include "tests/vmx/file_size_limit.h"

namespace {

// Bytes 0, 1, 2, ... of a given size, to tell records apart.
std::vector<uint8_t> Pattern(size_t size, uint8_t start) {
    // The cast wraps after 255, so a pattern longer than 256 bytes repeats.
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(start + i);
    return bytes;
}

// A file holding exactly the given bytes, open for reading.
FILE* FileOf(const std::string& bytes) {
    // Each call rewrites the same in.dat, so a test closes one handle before asking for the next.
    // The caller owns the returned handle.
    WriteWholeFile("in.dat", bytes);
    return std::fopen("in.dat", "rb");
}

// Copies the tag's memory as it stands, so the bytes have the machine's own byte order. The
// reserved words are zero, as they are in the tags the library writes.
std::string TagBytes(int32_t type, int32_t length) {
    const QnDatTag tag{type, length, {0, 0}};
    return std::string(reinterpret_cast<const char*>(&tag), sizeof tag);
}

// Nothing in the file is looked up by position: each read starts where the last one stopped. The
// reads below must therefore follow the order of the writes, and each tag's data must be read or
// skipped before the next tag.
TEST(DatRecords, FileOfEveryKindReadsBack) {
    QnDatUsbPacket packets[3];
    std::memcpy(packets, Pattern(sizeof packets, 1).data(), sizeof packets);
    QnDatUsbAnalog samples[2];
    std::memcpy(samples, Pattern(sizeof samples, 2).data(), sizeof samples);
    QnDatUsbSerial serial[1];
    std::memcpy(serial, Pattern(sizeof serial, 3).data(), sizeof serial);
    QnDatUsbEquip equip[4];
    std::memcpy(equip, Pattern(sizeof equip, 4).data(), sizeof equip);

    QnDatHdr hdr;
    QnDatHdrInit(&hdr);
    QnDatHdrSetFile(&hdr, "kinds.dat", 1, 2, 3);
    QnDatRecord* record = nullptr;
    // The record owns its tag and data in one block. The payload is filled through the pointer
    // from QnDatRecordData, and one QnDatRecordWrite call then puts out both parts.
    ASSERT_EQ(QnDatRecordAlloc(77, 5, &record), 1);
    void* data = nullptr;
    ASSERT_EQ(QnDatRecordData(record, &data), 1);
    std::memcpy(data, "abcde", 5);

    FILE* out = std::fopen("kinds.dat", "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(QnDatHdrWrite(out, &hdr), 1);
    EXPECT_EQ(QnDatTagDataWrite(out, 1, packets, 130), 1);  // two packets and two bytes
    EXPECT_EQ(QnDatTagDataWrite(out, 2, samples, sizeof samples), 1);
    EXPECT_EQ(QnDatTagDataWrite(out, 3, serial, sizeof serial), 1);
    EXPECT_EQ(QnDatTagDataWrite(out, 4, equip, sizeof equip), 1);
    // Null data is accepted here because the length is 0; only the tag is written.
    EXPECT_EQ(QnDatTagDataWrite(out, 5, nullptr, 0), 1);
    EXPECT_EQ(QnDatRecordWrite(out, record), 1);
    // Seven bytes are the letters alone; the string's terminating zero stays out of the file.
    EXPECT_EQ(QnDatTagDataWrite(out, 6, "skipped", 7), 1);
    EXPECT_EQ(QnDatTagDataWrite(out, 7, "last", 4), 1);
    std::fclose(out);
    QnDatRecordFree(&record);
    // The header takes 4096 bytes, and there are eight tags of 16 bytes: types 1 to 5, 77, 6 and
    // 7. The other terms are the data lengths in writing order, with no padding between records,
    // even after the 130-byte one.
    EXPECT_EQ(ReadWholeFile("kinds.dat").size(),
              4096u + 8 * 16 + 130 + sizeof samples + sizeof serial + sizeof equip + 0 + 5 + 7 + 4);

    FILE* in = std::fopen("kinds.dat", "rb");
    QnDatHdr back;
    ASSERT_EQ(QnDatHdrRead(in, &back), 1);
    // memcmp covers the whole structure, so the header must come back byte for byte.
    EXPECT_EQ(std::memcmp(&back, &hdr, sizeof hdr), 0);
    QnDatTag tag;
    int count = -1;

    QnDatUsbPacket packetsBack[3] = {};
    ASSERT_EQ(QnDatTagRead(in, &tag), 1);
    EXPECT_EQ(tag.Type, 1);
    EXPECT_EQ(QnDatDataReadPackets(in, packetsBack, tag.Length, &count), 1);
    EXPECT_EQ(count, 3);  // rounded up
    // Only 130 bytes are compared, because the remaining 62 bytes of the third packet were never
    // written.
    EXPECT_EQ(std::memcmp(packetsBack, packets, 130), 0);

    QnDatUsbAnalog samplesBack[2];
    ASSERT_EQ(QnDatTagRead(in, &tag), 1);
    EXPECT_EQ(QnDatDataReadAnalog(in, samplesBack, tag.Length, &count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::memcmp(samplesBack, samples, sizeof samples), 0);

    QnDatUsbSerial serialBack[1];
    ASSERT_EQ(QnDatTagRead(in, &tag), 1);
    EXPECT_EQ(QnDatDataReadSerial(in, serialBack, tag.Length, &count), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(std::memcmp(serialBack, serial, sizeof serial), 0);

    QnDatUsbEquip equipBack[4];
    ASSERT_EQ(QnDatTagRead(in, &tag), 1);
    EXPECT_EQ(QnDatDataReadEquip(in, equipBack, tag.Length, &count), 1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::memcmp(equipBack, equip, sizeof equip), 0);

    char text[8] = {};
    ASSERT_EQ(QnDatRecordRead(in, &tag, text, sizeof text), 1);
    EXPECT_EQ(tag.Type, 5);
    EXPECT_EQ(tag.Length, 0);
    ASSERT_EQ(QnDatRecordRead(in, &tag, text, sizeof text), 1);
    EXPECT_EQ(tag.Type, 77);
    // The length comes from the tag, since the stored data carries no terminator.
    EXPECT_EQ(std::string(text, tag.Length), "abcde");
    EXPECT_EQ(tag.Reserved[0], 0);
    EXPECT_EQ(tag.Reserved[1], 0);
    ASSERT_EQ(QnDatTagRead(in, &tag), 1);
    // Skipping exactly tag.Length bytes puts the file at the next tag. Any other distance would
    // make the following read take data for a tag.
    EXPECT_EQ(QnDatDataSkip(in, tag.Length), 1);
    ASSERT_EQ(QnDatRecordRead(in, &tag, text, 4), 1);  // a buffer of exactly the length
    EXPECT_EQ(std::string(text, 4), "last");
    // The end of the file gives the same 0 and message as a damaged tag, so the return value alone
    // does not tell them apart.
    EXPECT_EQ(QnDatTagRead(in, &tag), 0);  // end of file
    EXPECT_NE(DatLog().find("QNDAT failed to read record tag"), std::string::npos);
    std::fclose(in);
}

// A partial packet counts as one, so 130 bytes at 64 each give 3, while the other readers count
// whole records only. The rounding affects the count, not the number of bytes read.
TEST(DatRecords, CountingReadersRoundPacketsUpAndOthersDown) {
    struct Case {
        const char* legend;
        int length;
        // The buffer is void* so that one table can hold readers of four record types; each lambda
        // casts it back to the type its reader takes.
        int (*read)(FILE*, void*, int, int*);
        int count;
    };
    const Case cases[] = {
        {"130 bytes of packets", 130,
         [](FILE* f, void* b, int n, int* c) { return QnDatDataReadPackets(f, static_cast<QnDatUsbPacket*>(b), n, c); },
         3},
        {"130 bytes of samples", 130,
         [](FILE* f, void* b, int n, int* c) { return QnDatDataReadAnalog(f, static_cast<QnDatUsbAnalog*>(b), n, c); },
         2},
        {"1191 bytes of serial records", 1191,
         [](FILE* f, void* b, int n, int* c) { return QnDatDataReadSerial(f, static_cast<QnDatUsbSerial*>(b), n, c); },
         1},
        {"84 bytes of equipment records", 84,
         [](FILE* f, void* b, int n, int* c) { return QnDatDataReadEquip(f, static_cast<QnDatUsbEquip*>(b), n, c); },
         3},
        {"no bytes", 0,
         [](FILE* f, void* b, int n, int* c) { return QnDatDataReadPackets(f, static_cast<QnDatUsbPacket*>(b), n, c); },
         0},
    };
    for (const Case& c : cases) {
        FILE* file = FileOf(std::string(2000, 'x'));
        std::vector<uint8_t> buffer(2048);
        int count = -1;
        EXPECT_EQ(c.read(file, buffer.data(), c.length, &count), 1) << c.legend;
        EXPECT_EQ(count, c.count) << c.legend;
        // The position shows that the bytes of an uncounted partial record are consumed too. For
        // samples, 130 bytes give a count of 2 but still move the file by 130.
        EXPECT_EQ(std::ftell(file), c.length) << c.legend;
        std::fclose(file);
    }
    // A failed read counts nothing.
    FILE* file = FileOf(std::string(100, 'x'));
    QnDatUsbPacket packets[2];
    int count = -1;
    // Two packets need 128 bytes and the file has 100. The count must change from -1 to 0, so a
    // caller never sees a stale number.
    EXPECT_EQ(QnDatDataReadPackets(file, packets, 128, &count), 0);
    EXPECT_EQ(count, 0);
    std::fclose(file);
}

// The length comes from the file, so it has to be checked against the buffer after the tag is read
// and before any data is. A failure at either stage returns 0 and logs one message naming that
// stage.
TEST(DatRecords, RecordReadRefusesLengthsOutsideTheBufferAndReadsNoFurther) {
    struct Case {
        const char* legend;
        std::string bytes;
        int bufferSize;
        const char* text;
    };
    // The first row is over the limit by one byte, 17 against 16. The negative rows have 32 data
    // bytes waiting, so a read that ignored the sign would find something to store.
    const Case cases[] = {
        {"tag longer than the buffer", TagBytes(1, 17) + std::string(17, 'd'), 16, "QNDAT failed to read record data"},
        {"negative length", TagBytes(1, -16) + std::string(32, 'd'), 16, "QNDAT failed to read record data"},
        {"length INT_MIN", TagBytes(1, INT_MIN) + std::string(32, 'd'), 16, "QNDAT failed to read record data"},
        {"data cut short", TagBytes(1, 10) + std::string(9, 'd'), 16, "QNDAT failed to read record data"},
        {"tag cut short", TagBytes(1, 4).substr(0, 15), 16, "QNDAT failed to read record tag"},
        {"empty file", "", 16, "QNDAT failed to read record tag"},
    };
    for (const Case& c : cases) {
        // Clearing the log for each case lets the line count below belong to that case alone.
        ClearDatLog();
        FILE* file = FileOf(c.bytes);
        // Exactly bufferSize bytes on the heap: ASan reports any write past them.
        std::vector<char> buffer(static_cast<size_t>(c.bufferSize), '.');
        QnDatTag tag;
        EXPECT_EQ(QnDatRecordRead(file, &tag, buffer.data(), c.bufferSize), 0) << c.legend;
        EXPECT_NE(DatLog().find(c.text), std::string::npos) << c.legend << ": " << DatLog();
        // One line per failure means that the inner call and QnDatRecordRead do not both report
        // it.
        EXPECT_EQ(DatLogLines(), 1) << c.legend;
        // More than 16 bytes means that a whole tag and some data are present. The "data cut
        // short" case is left out because its length of 10 fits the buffer, so its data read does
        // start.
        if (c.bytes.size() > 16 && std::string(c.legend) != "data cut short") {
            EXPECT_EQ(std::ftell(file), 16) << c.legend << ": read past the tag";
            EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(buffer.size(), '.')) << c.legend;
        }
        std::fclose(file);
    }
}

// A negative length has to be caught before it reaches the file functions, where it could turn
// into a huge size or a backward seek. The refusal also comes before the tag is written, so no tag
// is left without its data.
TEST(DatRecords, NegativeLengthsAreRefusedBeforeAnyReadSeekOrWrite) {
    struct Case {
        const char* legend;
        int (*call)(FILE*, void*);
        const char* text;
    };
    const Case cases[] = {
        {"data read", [](FILE* f, void* b) { return QnDatDataRead(f, b, -1); }, "QNDAT failed to read record data"},
        {"skip", [](FILE* f, void*) { return QnDatDataSkip(f, -8); }, "QNDAT failed to skip record data"},
        {"packets", [](FILE* f, void* b) { return QnDatDataReadPackets(f, static_cast<QnDatUsbPacket*>(b), -64, nullptr); },
         "QNDAT failed to read record data"},
        {"equipment", [](FILE* f, void* b) { return QnDatDataReadEquip(f, static_cast<QnDatUsbEquip*>(b), -28, nullptr); },
         "QNDAT failed to read record data"},
        {"tag and data write", [](FILE* f, void* b) { return QnDatTagDataWrite(f, 1, b, -1); },
         "QNDAT failed to write record data"},
        {"tag write with null data", [](FILE* f, void*) { return QnDatTagDataWrite(f, 1, nullptr, 4); },
         "QNDAT failed to write record data"},
    };
    for (const Case& c : cases) {
        ClearDatLog();
        WriteWholeFile("data.dat", std::string(64, 'x'));
        // Mode "rb+" allows reading, seeking and writing on one stream, so every case could do
        // damage if it were not refused.
        FILE* file = std::fopen("data.dat", "rb+");
        // Starting in the middle makes movement either way visible: a skip of -8 would leave the
        // position at 24.
        ASSERT_EQ(std::fseek(file, 32, SEEK_SET), 0);
        uint8_t buffer[64] = {};
        EXPECT_EQ(c.call(file, buffer), 0) << c.legend;
        EXPECT_EQ(std::ftell(file), 32) << c.legend << " moved the file";
        std::fclose(file);
        // The file is read after fclose, so a write still held in the stream's buffer would have
        // reached the disk and would show here.
        EXPECT_EQ(ReadWholeFile("data.dat"), std::string(64, 'x')) << c.legend << " wrote";
        EXPECT_NE(DatLog().find(c.text), std::string::npos) << c.legend << ": " << DatLog();
    }
}

// The block is a 16-byte tag followed by the data. The total must fit an int: INT_MAX - 15 plus 16
// is one past INT_MAX, so that length is refused.
TEST(DatRecords, AllocationRefusesBadLengthsAndZeroesTheBlock) {
    struct Case {
        const char* legend;
        int length;
    };
    const Case refused[] = {{"length 0", 0}, {"length -1", -1}, {"length INT_MIN", INT_MIN},
                            {"16 + length overflows", INT_MAX - 15}};
    for (const Case& c : refused) {
        // The pointer starts as a non-null value, so the check below proves that a failed
        // allocation sets it to null.
        QnDatRecord* record = reinterpret_cast<QnDatRecord*>(&record);
        EXPECT_EQ(QnDatRecordAlloc(1, c.length, &record), 0) << c.legend;
        EXPECT_EQ(record, nullptr) << c.legend;
    }
    EXPECT_EQ(QnDatRecordAlloc(1, 4, nullptr), 0);

    QnDatRecord* record = nullptr;
    // The type is stored as given, negative or not; only the length is checked.
    ASSERT_EQ(QnDatRecordAlloc(-3, 100, &record), 1);
    QnDatTag* tag = nullptr;
    void* data = nullptr;
    ASSERT_EQ(QnDatRecordTag(record, &tag), 1);
    ASSERT_EQ(QnDatRecordData(record, &data), 1);
    EXPECT_EQ(static_cast<void*>(tag), static_cast<void*>(record));
    EXPECT_EQ(static_cast<uint8_t*>(data) - reinterpret_cast<uint8_t*>(record), 16);
    EXPECT_EQ(tag->Type, -3);
    EXPECT_EQ(tag->Length, 100);
    EXPECT_EQ(tag->Reserved[0], 0);
    EXPECT_EQ(tag->Reserved[1], 0);
    const std::vector<uint8_t> zeros(100, 0);
    EXPECT_EQ(std::memcmp(data, zeros.data(), 100), 0);
    EXPECT_EQ(QnDatRecordTag(nullptr, &tag), 0);
    EXPECT_EQ(QnDatRecordData(record, nullptr), 0);
    EXPECT_EQ(QnDatRecordFree(&record), 1);
    // Freeing takes the address of the pointer so that it can clear the caller's copy as well.
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(QnDatRecordFree(nullptr), 0);
}

TEST(DatRecords, TagWithNoDataIsSixteenBytes) {
    FILE* file = std::fopen("tag.dat", "wb");
    EXPECT_EQ(QnDatTagDataWrite(file, 9, nullptr, 0), 1);
    std::fclose(file);
    // Comparing the whole file checks the reserved words as well as the size.
    EXPECT_EQ(ReadWholeFile("tag.dat"), TagBytes(9, 0));
}

// Each writer puts out 16 + 10000 bytes, about twice the 5000 given to FileSizeLimit, so the write
// cannot complete. Both writers must return 0 and log one line, not two.
TEST(DatRecords, ShortWritesAreReportedNotSuccess) {
    const std::vector<uint8_t> data = Pattern(10000, 0);
    QnDatRecord* record = nullptr;
    ASSERT_EQ(QnDatRecordAlloc(2, 10000, &record), 1);
    struct Case {
        const char* legend;
        int (*write)(FILE*, const std::vector<uint8_t>&, const QnDatRecord*);
    };
    const Case cases[] = {
        {"tag and data", [](FILE* f, const std::vector<uint8_t>& d, const QnDatRecord*) {
             return QnDatTagDataWrite(f, 1, d.data(), static_cast<int>(d.size()));
         }},
        {"allocated record", [](FILE* f, const std::vector<uint8_t>&, const QnDatRecord* r) {
             return QnDatRecordWrite(f, r);
         }},
    };
    for (const Case& c : cases) {
        ClearDatLog();
        FILE* file = std::fopen("limited.dat", "wb");
        ASSERT_NE(file, nullptr);
        {
            // The limit lives only inside these braces, around the write under test.
            FileSizeLimit small(5000);
            EXPECT_EQ(c.write(file, data, record), 0) << c.legend;
        }
        std::fclose(file);
        EXPECT_EQ(DatLogLines(), 1) << c.legend << ": " << DatLog();
    }
    QnDatRecordFree(&record);
}

TEST(DatRecords, NullArgumentsAreRefused) {
    // The file holds one complete record, so a refusal can only come from the null argument.
    FILE* file = FileOf(TagBytes(1, 4) + "data");
    QnDatTag tag;
    char buffer[8];
    QnDatRecord* record = nullptr;
    QnDatRecordAlloc(1, 4, &record);
    struct Case {
        const char* legend;
        int result;
        const char* text;
    };
    // The calls run while this table is being filled, in row order. The loop below only checks the
    // stored results and the messages already in the log.
    const Case cases[] = {
        {"record write, null file", QnDatRecordWrite(nullptr, record), "QNDAT can not use a null file"},
        {"tag write, null file", QnDatTagDataWrite(nullptr, 1, "x", 1), "QNDAT can not use a null file"},
        {"tag read, null file", QnDatTagRead(nullptr, &tag), "QNDAT can not use a null file"},
        {"data read, null file", QnDatDataRead(nullptr, buffer, 4), "QNDAT can not use a null file"},
        {"record read, null file", QnDatRecordRead(nullptr, &tag, buffer, 8), "QNDAT can not use a null file"},
        {"skip, null file", QnDatDataSkip(nullptr, 4), "QNDAT can not use a null file"},
        {"tag read, null tag", QnDatTagRead(file, nullptr), "QNDAT can not read a data tag into a null structure"},
        {"data read, null buffer", QnDatDataRead(file, nullptr, 4), "QNDAT can not read data bytes into a null buffer"},
        {"record write, null record", QnDatRecordWrite(file, nullptr), "QNDAT failed to write complete record"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, 0) << c.legend;
        EXPECT_NE(DatLog().find(c.text), std::string::npos) << c.legend;
    }
    // Position 0 shows that the calls given a real file consumed nothing before refusing.
    EXPECT_EQ(std::ftell(file), 0);
    std::fclose(file);
    QnDatRecordFree(&record);
}

}  // namespace
