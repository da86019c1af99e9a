// The .DAT header: layout of a fresh header on disk, read back, check, upgrade,
// setters and their refusals, truncated files and short writes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acq/qndat_file.h"
#include "tests/dat/dat_files.h"
#include "tests/vmx/file_size_limit.h"

namespace {

// Checks the .DAT header both as a structure in memory and as 4096 bytes on disk. Tests start from
// FreshHeader, pass it through real files with WriteHeaderFile and ReadHeaderBytes, and damage
// single bytes in between. A refusal shows as a result of 0 plus a text in the log file, which
// keeps growing, so loops that look for one case's text clear it first. The value -12345 stands
// for a field that has not been set.
QnDatHdr FreshHeader() {
    QnDatHdr hdr;
    std::memset(&hdr, 0x5A, sizeof hdr);  // init must set every byte
    EXPECT_EQ(QnDatHdrInit(&hdr), 1);
    return hdr;
}

// The file is closed before it is read back, since buffered bytes may not be on disk until then.
std::string WriteHeaderFile(const char* path, const QnDatHdr& hdr) {
    FILE* file = std::fopen(path, "wb");
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(QnDatHdrWrite(file, &hdr), 1);
    std::fclose(file);
    return ReadWholeFile(path);
}

// Result of reading a header file whose bytes are given.
int ReadHeaderBytes(const std::string& bytes, QnDatHdr* hdr) {
    WriteWholeFile("in.dat", bytes);
    FILE* file = std::fopen("in.dat", "rb");
    const int result = QnDatHdrRead(file, hdr);
    std::fclose(file);
    return result;
}

// Overwrites four bytes in place without a range check; offset + 4 must lie within the string. The
// value goes in as the machine stores it, the same way IntAt takes it out.
void PutInt(std::string* bytes, size_t offset, int32_t value) { std::memcpy(bytes->data() + offset, &value, 4); }

TEST(DatHeader, FreshHeaderOnDiskHasItsValuesAtTheirOffsets) {
    const std::string bytes = WriteHeaderFile("fresh.dat", FreshHeader());
    ASSERT_EQ(bytes.size(), 4096u);
    // The comparison with the stored file covers every byte; the checks below it name the field
    // when something differs.
    EXPECT_EQ(bytes, ReadWholeFile(TestDataPath("dat/golden/fresh_header.dat")));

    EXPECT_EQ(bytes.substr(0, 4), "QNQN");
    EXPECT_EQ(IntAt(bytes, 4), 106);
    EXPECT_EQ(TextAt(bytes, 8, 32), "QN");
    EXPECT_EQ(TextAt(bytes, 40, 32), "QN");
    EXPECT_EQ(TextAt(bytes, 80, 32), "*.DAT");
    struct IntField {
        size_t offset;
        int32_t value;
    };
    // The offsets follow from the layout: four time points of 56 bytes start at 128, so the last
    // begins at 128 + 3 * 56 = 296 and the next field at 352. An offset that moves here means that
    // existing files would be read wrongly.
    const IntField ints[] = {
        {72, 0},          {76, -1},         {112, -12345},    {124, -12345},    {128, 0},         {132, -12345},
        {144, -12345},    {156, 0},         {160, -12345},    {172, -12345},    {176, 0},         {180, -12345},
        {128 + 3 * 56, 0}, {352, 0},        {356, -12345},    {364, -12345},    {1408, 4},        {1412, 0},
        {1456, 0},        {1460, -12345},   {1488, 0},        {1492, -12345},   {1496, 0},        {1508, -12345},
        {1512, 0},        {1524, 0},        {1528, -12345},   {1536, 0},        {1540, -12345},   {1672, -1},
        {1684, -12345},   {1688, -1},       {1692, 0},
    };
    for (const IntField& f : ints) EXPECT_EQ(IntAt(bytes, f.offset), f.value) << "int at " << f.offset;
    const double reals[][2] = {{1416, -12345.0}, {1424, -12345.0}, {1432, 1.0}, {1440, 0.0},
                               {1448, 1.0},      {1464, -12345.0}, {1472, -12345.0}, {1480, -12345.0}};
    for (const auto& r : reals) EXPECT_EQ(RealAt(bytes, r[0]), r[1]) << "double at " << r[0];
    // 65 entries of 16 bytes, a 4-byte number and a 12-byte name, fill the space from 368 up to
    // the int at 1408. Names have two digits at least: entry 7 is CH07, entry 64 is CH64.
    for (int i = 0; i < 65; ++i) {
        EXPECT_EQ(IntAt(bytes, 368 + 16 * i), i);
        EXPECT_EQ(TextAt(bytes, 372 + 16 * i, 12), (i < 10 ? "CH0" : "CH") + std::to_string(i));
    }
    // The eight digital names sit 16 bytes apart as well, and the last one ends at 1672, where the
    // next int begins.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(TextAt(bytes, 1548 + 16 * i, 12), "CH0" + std::to_string(i));
    // The filled part ends at 1696, and the remaining 2400 bytes are padding.
    EXPECT_EQ(bytes.find_first_not_of('\0', 1696), std::string::npos) << "padding must be zero";
}

TEST(DatHeader, ReadsBackTheBytesItWrote) {
    QnDatHdr written = FreshHeader();
    QnDatHdrSetFile(&written, "run.dat", 7, 8, 9);
    QnDatHdrSetLocation(&written, 45, -120, 300, 2);
    const std::string bytes = WriteHeaderFile("out.dat", written);
    QnDatHdr read;
    EXPECT_EQ(ReadHeaderBytes(bytes, &read), 1);
    // Compares the structure as raw bytes, so the read has to restore every field, including those
    // no setter touched.
    EXPECT_EQ(std::memcmp(&read, &written, sizeof read), 0);
    EXPECT_EQ(DatLog(), "");
}

TEST(DatHeader, RefusesANewerVersionNamingBoth) {
    std::string bytes = WriteHeaderFile("new.dat", FreshHeader());
    // One above the program's 106, the smallest version that has to be refused.
    PutInt(&bytes, 4, 107);
    QnDatHdr hdr;
    EXPECT_EQ(ReadHeaderBytes(bytes, &hdr), 0);
    EXPECT_NE(DatLog().find(" : QNDAT Header version mismatch (107 in file, 106 in program).\n"
                            "Please update your software.\n"),
              std::string::npos)
        << DatLog();
}

// Each header has two things wrong, a bad identifier or text and a newer version. Only the first
// may be logged, because a version number means nothing in a file that is not a .DAT file.
TEST(DatHeader, ChecksTheIdentifierAndTextsBeforeTheVersion) {
    struct Case {
        const char* legend;
        size_t offset;  // bytes overwritten from here
        // 33 characters overrun a 32-byte field by one, which also covers the following byte, the
        // last place where the text may end.
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"identifier QNQX", 0, "QNQX", "QNDAT found bad ID.  This is not a valid .DAT file."},
        {"identifier in lower case", 0, "qnqn", "QNDAT found bad ID.  This is not a valid .DAT file."},
        {"Ident1 runs on through Ident2", 8, std::string(33, 'A'), "QNDAT found invalid strings in .DAT header."},
        {"FileName runs 33 bytes on", 80, std::string(33, 'F'), "QNDAT found invalid strings in .DAT header."},
    };
    for (const Case& c : cases) {
        ClearDatLog();
        std::string bytes = WriteHeaderFile("bad.dat", FreshHeader());
        PutInt(&bytes, 4, 107);  // a newer version as well: the check must come first
        // Replaces as many bytes as it puts in, so the file keeps its 4096 bytes and is not
        // refused for its length.
        bytes.replace(c.offset, c.bytes.size(), c.bytes);
        QnDatHdr hdr;
        EXPECT_EQ(ReadHeaderBytes(bytes, &hdr), 0) << c.legend;
        EXPECT_NE(DatLog().find(c.text), std::string::npos) << c.legend << ": " << DatLog();
        EXPECT_EQ(DatLog().find("mismatch"), std::string::npos) << c.legend;
    }
    // A text of exactly 32 characters ends on the byte after its field: accepted.
    QnDatHdr full = FreshHeader();
    // Ident2 takes up bytes 40 to 71 and ChannelCount starts at 72, so the low byte of that count
    // serves as the terminator.
    std::memset(full.Ident2, 'B', sizeof full.Ident2);  // ChannelCount's low byte is 0
    EXPECT_EQ(QnDatHdrCheck(&full), 1);
}

// The model number counts only together with the parallel-port identifier, which is matched by its
// beginning: a suffix such as rev B is accepted, a shortened text is not. Where the identifier or
// the model is not recognised, the channel counts become 0, and the call still returns 1.
TEST(DatHeader, UpgradesOlderHeadersByModel) {
    struct Case {
        const char* legend;
        const char* ident1;
        int32_t atodModel;
        int32_t channels, i1516, i1520, i1524, i1528, i1532, digital;
    };
    const Case cases[] = {
        {"parallel-port model 11", "QN MDLxTN", 11, 8, 1, 1, 1, 8, 10, 4},
        {"parallel-port model 9", "QN MDLxTN rev B", 9, 8, 1, 0, 0, 8, -1, 4},
        {"parallel-port model 10", "QN MDLxTN", 10, 8, 0, 1, 1, -1, 9, 0},
        {"parallel-port model 5", "QN MDLxTN", 5, 4, 0, 1, 0, -1, -1, 0},
        {"parallel-port model 2", "QN MDLxTN", 2, 1, 0, 1, 0, -1, -1, 0},
        {"parallel-port, unknown model", "QN MDLxTN", 12, 0, 0, 0, 0, -1, -1, 0},
        {"other identifier, model 11", "QN", 11, 0, 0, 0, 0, -1, -1, 0},
        {"identifier cut short", "QN MDLxT", 11, 0, 0, 0, 0, -1, -1, 0},
    };
    for (const Case& c : cases) {
        QnDatHdr hdr = FreshHeader();
        // One below the current version. The upgrade fills in fields but leaves this number alone,
        // as checked after the call.
        hdr.Version = 105;
        std::strcpy(hdr.Ident1, c.ident1);
        hdr.AtodModel = c.atodModel;
        // Varied along with the model: where this is -1 the test expects Int0076 to be 0, and
        // where it is 3 it expects 1.
        hdr.Int0356 = c.atodModel == 11 ? -1 : 3;
        EXPECT_EQ(QnDatHdrUpgrade(&hdr), 1) << c.legend;
        EXPECT_EQ(hdr.Version, 105) << c.legend;
        EXPECT_EQ(hdr.ChannelCount, c.channels) << c.legend;
        // The count is kept in two places, and both have to follow the model.
        EXPECT_EQ(hdr.ChannelCountCopy, c.channels) << c.legend;
        EXPECT_EQ(hdr.DigitalCount, c.digital) << c.legend;
        const int32_t got[] = {hdr.Int1516, hdr.Int1520, hdr.Int1524, hdr.Int1528, hdr.Int1532};
        const int32_t want[] = {c.i1516, c.i1520, c.i1524, c.i1528, c.i1532};
        // The five ints lie next to each other from offset 1516, so the message can work out the
        // offset of the one that failed.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], want[i]) << c.legend << ", int " << 1516 + 4 * i;
        for (int i = 0; i < 8; ++i) {
            // Only the first DigitalCount entries are renamed. With 4 of them the names run DIG0
            // to DIG3 and then CH04 to CH07; with 0 all keep their fresh names.
            const std::string name = i < c.digital ? "DIG" + std::to_string(i) : "CH0" + std::to_string(i);
            EXPECT_EQ(hdr.DigitalEntry[i].Name, name) << c.legend;
        }
        EXPECT_EQ(hdr.Int0076, c.atodModel == 11 ? 0 : 1) << c.legend;
        // From here on the values are the same for every model. Int0124 and Int1508 go from unset
        // to 0 and Int1496 from 0 to -1, while Int1500 and Int1680 must still be unset afterwards.
        EXPECT_EQ(hdr.Int0124, 0);
        EXPECT_EQ(hdr.Int1496, -1);
        EXPECT_EQ(hdr.Int1672, -1);
        EXPECT_EQ(hdr.Int1688, -1);
        EXPECT_EQ(hdr.Int1508, 0);
        EXPECT_EQ(hdr.Int1500, -12345);
        EXPECT_EQ(hdr.Int1680, -12345);
    }
}

// The table holds values on the edge and just beyond it. Limits belong to the range: year 2100,
// 360 degrees and 1000000 microseconds are stored, whereas 361 degrees and 1000001 microseconds
// are refused.
TEST(DatHeader, SettersStoreValuesAndRefuseOutOfRangeOnesUntouched) {
    struct Case {
        const char* legend;
        // A plain function pointer is enough, because the lambdas capture nothing.
        int (*set)(QnDatHdr*);
        int result;
        const char* text;  // logged on refusal
    };
    const Case cases[] = {
        {"date", [](QnDatHdr* h) { return QnDatHdrSetTimeDate(h, 3, 2100, 12, 31, 5); }, 1, nullptr},
        {"year 1899", [](QnDatHdr* h) { return QnDatHdrSetTimeDate(h, 0, 1899, 1, 1, 0); }, 0,
         "QNDAT year 1899 out of range (1900 to 2100)"},
        {"day 32", [](QnDatHdr* h) { return QnDatHdrSetTimeDate(h, 0, 2010, 1, 32, 0); }, 0,
         "QNDAT day 32 out of range (1 to 31)"},
        {"month 0", [](QnDatHdr* h) { return QnDatHdrSetTimeDate(h, 0, 2010, 0, 1, 0); }, 0,
         "QNDAT month 0 out of range (1 to 12)"},
        {"date entry 4", [](QnDatHdr* h) { return QnDatHdrSetTimeDate(h, 4, 2010, 1, 1, 0); }, 0,
         "QNDAT time point 4 out of range (0 to 3)"},
        {"a whole second of microseconds",
         [](QnDatHdr* h) { return QnDatHdrSetTimeOfDay(h, 1, 23, 59, 59, 1000000, 6); }, 1, nullptr},
        {"microseconds 1000001", [](QnDatHdr* h) { return QnDatHdrSetTimeOfDay(h, 1, 0, 0, 0, 1000001, 0); }, 0,
         "QNDAT microseconds 1000001 out of range (0 to 1000000)"},
        {"hour 24", [](QnDatHdr* h) { return QnDatHdrSetTimeOfDay(h, 1, 24, 0, 0, 0, 0); }, 0,
         "QNDAT hour 24 out of range (0 to 23)"},
        {"second -1", [](QnDatHdr* h) { return QnDatHdrSetTimeOfDay(h, 1, 0, 0, -1, 0, 0); }, 0,
         "QNDAT second -1 out of range (0 to 59)"},
        {"time point", [](QnDatHdr* h) { return QnDatHdrSetTimePoint(h, 2, 1, 2, 3, 4); }, 1, nullptr},
        {"time point -1", [](QnDatHdr* h) { return QnDatHdrSetTimePoint(h, -1, 1, 2, 3, 4); }, 0,
         "QNDAT time point -1 out of range (0 to 3)"},
        {"location", [](QnDatHdr* h) { return QnDatHdrSetLocation(h, -360, 360, -50, 9); }, 1, nullptr},
        {"latitude 361", [](QnDatHdr* h) { return QnDatHdrSetLocation(h, 361, 0, 0, 0); }, 0,
         "QNDAT latitude 361 out of range (-360 to 360)"},
        {"longitude -361", [](QnDatHdr* h) { return QnDatHdrSetLocation(h, 0, -361, 0, 0); }, 0,
         "QNDAT longitude -361 out of range (-360 to 360)"},
    };
    for (const Case& c : cases) {
        ClearDatLog();
        // Every case gets its own fresh header and an untouched copy, so one case's values cannot
        // hide what the next one does.
        const QnDatHdr before = FreshHeader();
        QnDatHdr hdr = before;
        EXPECT_EQ(c.set(&hdr), c.result) << c.legend;
        if (c.result == 0) {
            // The whole header is compared, so a setter must check all its arguments before it
            // stores the first: for day 32 the valid year and month may not be written either.
            EXPECT_EQ(std::memcmp(&hdr, &before, sizeof hdr), 0) << c.legend << " wrote into the header";
            EXPECT_NE(DatLog().find(c.text), std::string::npos) << c.legend << ": " << DatLog();
        } else {
            // An accepted call has to change at least one byte; which bytes they are is checked
            // after the loop.
            EXPECT_NE(std::memcmp(&hdr, &before, sizeof hdr), 0) << c.legend << " stored nothing";
            EXPECT_EQ(DatLog(), "") << c.legend;
        }
    }
    QnDatHdr hdr = FreshHeader();
    QnDatHdrSetTimeDate(&hdr, 3, 2100, 12, 31, 5);
    QnDatHdrSetTimeOfDay(&hdr, 3, 23, 59, 58, 1000000, 6);
    const QnDatTimePoint& p = hdr.TimePoint[3];
    // The full 14 ints, 56 bytes, of one time point. Date and time of day fill neighbouring parts,
    // and the first four ints and the last keep their fresh values, so neither setter may write
    // outside its own part.
    const int32_t want[] = {0, -12345, -12345, -12345, 2100, 12, 31, 5, 23, 59, 58, 1000000, 6, -12345};
    EXPECT_EQ(std::memcmp(&p, want, sizeof want), 0);
    // Still unset here, which shows that the time setters leave the location alone.
    EXPECT_EQ(hdr.Latitude, -12345.0);
    QnDatHdrSetLocation(&hdr, -45, 170, 1234, 3);
    // The setter takes whole numbers, but the header stores latitude, longitude and altitude as
    // doubles.
    EXPECT_EQ(hdr.Latitude, -45.0);
    EXPECT_EQ(hdr.Longitude, 170.0);
    EXPECT_EQ(hdr.Altitude, 1234.0);
    EXPECT_EQ(hdr.LocationCode, 3);
}

TEST(DatHeader, SetFileCutsTheNameAndStoresOnlyGivenValues) {
    QnDatHdr hdr = FreshHeader();
    hdr.FileName[31] = 'Z';
    // 40 characters are cut to the 31 that leave the last byte free. The arguments -12345 and -1
    // count as not given, so only the 5 is stored.
    EXPECT_EQ(QnDatHdrSetFile(&hdr, std::string(40, 'n').c_str(), -12345, -1, 5), 1);
    EXPECT_EQ(std::string(hdr.FileName, 31), std::string(31, 'n'));
    EXPECT_EQ(hdr.FileName[31], 'Z');  // the last byte keeps its value
    EXPECT_EQ(hdr.Int0112, -12345);
    EXPECT_EQ(hdr.Int0116, -12345);
    EXPECT_EQ(hdr.Int0120, 5);
    EXPECT_EQ(hdr.Int0124, -12345);

    // Zero is a real value and is stored, while -2 is not and leaves the earlier 5 in Int0120.
    // Int0124 changes from unset to 0 in this call too.
    EXPECT_EQ(QnDatHdrSetFile(&hdr, "a.dat", 0, 0, -2), 1);
    EXPECT_STREQ(hdr.FileName, "a.dat");
    EXPECT_EQ(hdr.Int0112, 0);
    EXPECT_EQ(hdr.Int0116, 0);
    EXPECT_EQ(hdr.Int0120, 5);
    EXPECT_EQ(hdr.Int0124, 0);
    // With a null name and no usable numbers the call still succeeds and keeps the name it had.
    EXPECT_EQ(QnDatHdrSetFile(&hdr, nullptr, -12345, -1, -1), 1);
    EXPECT_STREQ(hdr.FileName, "a.dat");
}

// The sizes lie on both sides of the border at 1696: one byte less fails in the filled part,
// exactly 1696 fails at the start of the padding. Even 4095 bytes are refused, so a header is
// accepted only with its padding complete.
TEST(DatHeader, RefusesFilesCutShort) {
    const std::string whole = WriteHeaderFile("whole.dat", FreshHeader());
    struct Case {
        size_t size;
        const char* text;
    };
    const Case cases[] = {
        {0, "QNDAT failed to read filled part of hdr"},
        {1695, "QNDAT failed to read filled part of hdr"},
        {1696, "QNDAT failed to read padded part of hdr"},
        {4095, "QNDAT failed to read padded part of hdr"},
    };
    for (const Case& c : cases) {
        ClearDatLog();
        QnDatHdr hdr;
        EXPECT_EQ(ReadHeaderBytes(whole.substr(0, c.size), &hdr), 0) << c.size << " bytes";
        EXPECT_NE(DatLog().find(c.text), std::string::npos) << c.size << " bytes: " << DatLog();
    }
}

TEST(DatHeader, ShortWriteIsReportedNotSuccess) {
    const QnDatHdr hdr = FreshHeader();
    // 1000 bytes run out inside the filled part, 4000 inside the padding, so both stages of the
    // write are made to fail.
    for (rlim_t limit : {rlim_t{1000}, rlim_t{4000}}) {
        ClearDatLog();
        FILE* file = std::fopen("limited.dat", "wb");
        ASSERT_NE(file, nullptr);
        {
            // The inner block limits the file size for the write alone; the limit is gone before
            // the file is closed and the log is read.
            FileSizeLimit small(limit);
            // With a buffered stream a failed write may not show until the buffer is flushed, so a
            // result of 0 means the function noticed it before returning and not at the later
            // fclose.
            EXPECT_EQ(QnDatHdrWrite(file, &hdr), 0) << "limit " << limit;
        }
        std::fclose(file);
        // One failure gives one log entry, with no second message from a later stage.
        EXPECT_EQ(DatLogLines(), 1) << DatLog();
        EXPECT_NE(DatLog().find("QNDAT "), std::string::npos);
    }
}

TEST(DatHeader, NullArgumentsAreRefused) {
    QnDatHdr hdr = FreshHeader();
    FILE* file = std::fopen("any.dat", "wb+");
    ASSERT_NE(file, nullptr);
    struct Case {
        const char* legend;
        int result;
        const char* text;
    };
    // The calls run while the table is being built, so the loop only looks at finished results and
    // at a log that already holds all the texts. That is why the file can be closed before the
    // loop starts.
    const Case cases[] = {
        {"write, null file", QnDatHdrWrite(nullptr, &hdr), "QNDAT can not use a null file"},
        {"read, null file", QnDatHdrRead(nullptr, &hdr), "QNDAT can not use a null file"},
        {"skip, null file", QnDatHdrSkip(nullptr), "QNDAT can not use a null file"},
        {"read, null header", QnDatHdrRead(file, nullptr), "QNDAT can not read a header into a null structure"},
        {"upgrade, null header", QnDatHdrUpgrade(nullptr), "QNDAT Can not update null header"},
    };
    std::fclose(file);
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, 0) << c.legend;
        EXPECT_NE(DatLog().find(c.text), std::string::npos) << c.legend;
    }
}

}  // namespace
