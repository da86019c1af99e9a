// Scan data of whole files: open with the header checks, reads at any point,
// conversion and DC offsets, and the failures with their texts.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Utilities/View/scangen/scan_generator.h"
#include "Utilities/View/viewer/view_navigation.h"
#include "Utilities/View/viewer/view_scan.h"
#include "Utilities/View/viewer/view_startup.h"
#include "tests/support/test_files.h"
#include "tests/view/message_recorder.h"

namespace {

// Options for a generated file. A test keeps them and hands them to ExpectRow, which computes the
// expected values from the same settings that produced the file. A line end of 2 bytes is CR LF, 1
// is LF.
ScanGenOptions Options(int format, int64_t points, int lineEndBytes = 2) {
    ScanGenOptions options;
    options.format = format;
    options.points = points;
    options.lineEndBytes = lineEndBytes;
    options.period = 37;  // values change from line to line
    return options;
}

void Generate(const char* path, const ScanGenOptions& options) {
    std::string error;
    // ASSERT_EQ returns only from this helper; the calling test carries on to its own open.
    ASSERT_EQ(ScanGenWrite(path, options, &error), 1) << error;
}

// Every test gets a fresh viewer state and a recorder whose message list starts empty, since the
// list itself is static and shared by all recorders.
class ScanDataTest : public testing::Test {
protected:
    void SetUp() override { InitViewer(app, 1920, 1080); }  // 1792 points per buffer

    // Expects row `row` of RawRows to hold the generated values of a point.
    void ExpectRow(int row, const ScanGenOptions& options, int64_t point, const std::string& legend) {
        int32_t values[4];
        int digital = 0;
        ScanGenValues(options, point, values, &digital);
        // RawRows holds the rows one after the other, each with four analog values and then the
        // digital word. Point p of a file is in row p minus the start point of the read.
        const int32_t* raw = &app.RawRows[static_cast<size_t>(row) * SCAN_COLUMNS];
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_EQ(raw[channel], values[channel]) << legend << ", point " << point << ", channel " << channel;
        EXPECT_EQ(raw[4], digital) << legend << ", point " << point;
    }

    MessageRecorder recorder;
    ViewAppState app{};
};

TEST_F(ScanDataTest, ReadsGeneratedValuesInEveryFormatWithEitherLineEnd) {
    const struct {
        const char* legend;
        int format;
        int lineEndBytes;
    } cases[] = {
        {"fw CR LF", ScanFormatFw, 2},       {"fw LF", ScanFormatFw, 1},
        {"fw_hex CR LF", ScanFormatFwHex, 2}, {"fw_hex LF", ScanFormatFwHex, 1},
        {"fw_debug CR LF", ScanFormatFwDebug, 2}, {"fw_debug LF", ScanFormatFwDebug, 1},
    };
    for (const auto& c : cases) {
        ScanGenOptions options = Options(c.format, 300, c.lineEndBytes);
        // The first number is the length of the comment line before the format line, the others of
        // those after it, all in bytes with the line end.
        if (c.format == ScanFormatFwDebug) options.headerLines = {33, 70, 12};
        Generate("scan.asc", options);
        ASSERT_EQ(OpenAscFile(app, "scan.asc"), 1) << c.legend << ": " << app.ErrorText;
        EXPECT_EQ(app.FormatKind, c.format) << c.legend;
        EXPECT_EQ(app.FileOpen, 1) << c.legend;
        // The read starts inside the file, so row 7 must hold point 107. A reader that ignored the
        // start point would not match the changing values.
        ASSERT_EQ(ReadAscPoints(app, 100, 50), 50) << c.legend;
        for (int row = 0; row < 50; row += 7) ExpectRow(row, options, 100 + row, c.legend);
        ExpectRow(49, options, 149, c.legend);
    }
    EXPECT_TRUE(recorder.Messages().empty());
    EXPECT_EQ(app.DataFileName, "scan.asc");
    EXPECT_EQ(app.DataFileTitle, "scan");
    EXPECT_EQ(app.DataFileExt, ".asc");
    // The folder is absolute and ends in a slash although the file was opened by a relative name.
    EXPECT_EQ(app.DataFileFolder, ScanFullPath(".") + "/");
    EXPECT_EQ(app.InitialFolder, app.DataFileFolder);
}

TEST_F(ScanDataTest, SecondLinesThatNameNoFormatAreRefused) {
    const std::string header1 = "# scan\r\n";
    const std::string tail = "# three\r\n# four\r\n";
    const struct {
        const char* legend;
        std::string bytes;
    } cases[] = {
        {"trailing blank", header1 + "# format=fw \r\n" + tail},
        {"another case", header1 + "# Format=fw\r\n" + tail},
        {"second line last, without a line end", header1 + "# format=fw"},
        {"file ends before line 2", "# format=fw\r\n"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        WriteWholeFile("bad.asc", c.bytes);
        // Set to a kind that no case names, so that a refused open which touched it would show.
        app.FormatKind = ScanFormatFwHex;
        EXPECT_EQ(OpenAscFile(app, "bad.asc"), 0) << c.legend;
        EXPECT_EQ(app.ErrorText,
                  "Unsupported asc file format in " + ScanFullPath("bad.asc") + ", must be fw, fw_hex, fw_debug\n")
            << c.legend;
        EXPECT_EQ(app.FileOpen, 0) << c.legend;
        EXPECT_EQ(app.FormatKind, ScanFormatFwHex) << c.legend << ": the old kind stays";
        EXPECT_EQ(app.DataFileName, "bad.asc") << c.legend << ": names are set before the check";
    }
    EXPECT_TRUE(recorder.Messages().empty());
}

// A file written from byte 0 as head, then NUL bytes (a hole) up to nulsTo when that is set.
void WriteWithHole(const char* path, const std::string& head, int64_t nulsTo) {
    // The hole is made by extending the file, which takes no disk blocks on common file systems
    // and reads as NUL bytes. nulsTo is the final size, not the number of bytes added.
    WriteWholeFile(path, head);
    if (nulsTo > 0) {
        ASSERT_EQ(truncate(path, nulsTo), 0);
    }
}

// Opening reads the header as lines of at most 254 characters, a longer line being
// read as pieces that each count as a line; the fw_debug header scan continues a long
// "#" line over its pieces and stops at its byte limit. Whatever lies behind, an open
// reads a bounded number of bytes and gives its verdict.
TEST_F(ScanDataTest, OpeningReadsABoundedHeaderAndGivesItsVerdict) {
    constexpr int64_t kGiB = int64_t{1} << 30;
    const std::string rest = "\r\n# format=fw\r\n# three\r\n# four\r\n";
    const std::string debug = "# one\r\n# format=fw_debug\r\n";
    // 26 bytes: 7 for the first line and 19 for the format line. The scan's limit counts from byte
    // 0, so these are subtracted when a comment has to end exactly on it.
    const int64_t debugBytes = static_cast<int64_t>(debug.size());
    const std::string data = "0000000000  0x1  0x2  0x3  0x4  0x00\r\n";
    // Makes a line of exactly the given size, counting the number sign and CR LF: comment(300) has
    // 297 letters between them.
    const auto comment = [](int64_t bytes) { return "#" + std::string(static_cast<size_t>(bytes) - 3, 'c') + "\r\n"; };
    const std::string path = ScanFullPath("head.asc");
    const std::string unsupported = "Unsupported asc file format in " + path + ", must be fw, fw_hex, fw_debug\n";
    const std::string tooLong = "Could not read hdr line 2 from " + path + ".\nHeader longer than " +
                                std::to_string(SCAN_DEBUG_HEADER_LIMIT) + " bytes.";
    const int64_t fixedBound = SCAN_READ_BUFFER;
    // The debug scan may read up to its limit, and three read buffers are allowed on top. A
    // comment ending exactly at the limit is accepted with the data right behind it; one byte more
    // is refused.
    const int64_t debugBound = SCAN_DEBUG_HEADER_LIMIT + 3 * SCAN_READ_BUFFER;
    // No points are asked for: the case that uses these options puts header and one data line
    // together itself.
    const ScanGenOptions valid = Options(ScanFormatFw, 0);
    const struct {
        const char* legend;
        std::string head;
        int64_t nulsTo;        // 0: no hole
        int64_t mostBytes;     // read by the open at most
        int kind;              // accepted as; ScanFormatNone when refused
        int64_t dataOffset;    // fw_debug: the first data line's byte
        std::string refusal;   // ErrorText of a refused file
        bool shown;            // the refusal shown at once
    } cases[] = {
        {"NUL bytes from byte 0", "", kGiB, fixedBound, ScanFormatNone, 0, unsupported, false},
        {"first line of 253 characters", std::string(253, 'a') + rest, 0, fixedBound, ScanFormatFw, 0, "", false},
        {"first line of 254 characters", std::string(254, 'a') + rest, 0, fixedBound, ScanFormatFw, 0, "", false},
        {"first line of 255 characters", std::string(255, 'a') + rest, 0, fixedBound, ScanFormatNone, 0, unsupported,
         false},
        {"first line of 300 characters", std::string(300, 'a') + rest, 0, fixedBound, ScanFormatNone, 0, unsupported,
         false},
        {"the format line as the second piece of a first line", std::string(254, 'a') + rest.substr(2), 0, fixedBound,
         ScanFormatFw, 0, "", false},
        {"a valid file", ScanGenHeader(valid) + ScanGenLine(valid, 0, 0), 0, fixedBound, ScanFormatFw, 0, "", false},
        {"fw_debug, a \"#\" line of 300 characters", debug + comment(300) + data, 0, debugBound, ScanFormatFwDebug,
         debugBytes + 300, "", false},
        {"fw_debug, a \"#\" line of 100000 characters", debug + comment(100002) + data, 0, debugBound,
         ScanFormatFwDebug, debugBytes + 100002, "", false},
        {"fw_debug, \"#\" lines up to the scan's limit", debug + comment(SCAN_DEBUG_HEADER_LIMIT - debugBytes) + data,
         0, debugBound, ScanFormatFwDebug, SCAN_DEBUG_HEADER_LIMIT, "", false},
        {"fw_debug, \"#\" lines one byte past the scan's limit",
         debug + comment(SCAN_DEBUG_HEADER_LIMIT + 1 - debugBytes) + data, 0, debugBound, ScanFormatNone, 0, tooLong,
         true},
        {"fw_debug, a \"#\" line running into NUL bytes", debug + "# cut", kGiB, debugBound, ScanFormatNone, 0, tooLong,
         true},
        {"fw_debug, NUL bytes after the header", debug + "# three\r\n", kGiB, debugBound, ScanFormatFwDebug,
         debugBytes + 9, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        WriteWithHole("head.asc", c.head, c.nulsTo);
        // All cases share one state and one recorder, so what the previous case left is cleared
        // first.
        recorder.Messages().clear();
        app.FormatKind = ScanFormatNone;
        // The counter runs on over all files, so only the difference belongs to this open.
        const int64_t before = ScanFileBytesRead();
        const int opened = OpenAscFile(app, "head.asc");
        EXPECT_LE(ScanFileBytesRead() - before, c.mostBytes);
        EXPECT_EQ(opened, c.kind != ScanFormatNone ? 1 : 0) << app.ErrorText;
        if (opened) {
            EXPECT_EQ(app.FormatKind, c.kind);
            // The other formats have no scanned header, and their dataOffset in the table is only
            // a filler.
            if (c.kind == ScanFormatFwDebug) {
                EXPECT_EQ(app.DataOffset[ScanFormatFwDebug], c.dataOffset);
            }
            EXPECT_TRUE(recorder.Messages().empty());
        } else {
            EXPECT_EQ(app.ErrorText, c.refusal);
            // An unknown format is left in ErrorText for the caller to show, while a header past
            // the limit is also shown at once.
            ASSERT_EQ(recorder.Messages().size(), c.shown ? 1u : 0u);
            if (c.shown) {
                EXPECT_EQ(recorder.Undated(recorder.Messages()[0]), c.refusal + "\n");
            }
        }
    }
}

TEST_F(ScanDataTest, DebugHeaderScanFindsTheFirstDataLine) {
    // Three "#" lines of 20, 30 and 40 bytes put point 0 at byte 90.
    WriteWholeFile("hdr.txt", "#" + std::string(17, 'a') + "\r\n" + "#" + std::string(27, 'b') + "\r\n" + "#" +
                                  std::string(37, 'c') + "\r\n" + "0000000000  0x1  0x2  0x3  0x4  0x00\r\n");
    // Calls the scan directly on an open file, without a viewer state and without a format line.
    ScanFile file;
    int cause = 0;
    ASSERT_EQ(ScanFileOpen(&file, "hdr.txt", &cause), 1);
    int64_t offset = -1;
    int lines = 0;
    EXPECT_EQ(ScanDebugHeaderEnd(&file, &offset, &lines, &cause), 1);
    EXPECT_EQ(offset, 90);
    ScanFileClose(&file);

    // The same in an opened file: 20 bytes, the 19-byte format line, 51 bytes; point 2 at 90 + 2 * 163.
    ScanGenOptions options = Options(ScanFormatFwDebug, 10);
    options.headerLines = {20, 51};
    Generate("debug.asc", options);
    ASSERT_EQ(OpenAscFile(app, "debug.asc"), 1) << app.ErrorText;
    EXPECT_EQ(app.DataOffset[ScanFormatFwDebug], 90);
    // Looks at the bytes themselves: point 2 starts at byte 416. This ties the offset to the file,
    // independent of the reader tested next.
    EXPECT_EQ(ReadWholeFile("debug.asc").substr(90 + 2 * 163, 10), "0000000002");
    ASSERT_EQ(ReadAscPoints(app, 2, 1), 1);
    ExpectRow(0, options, 2, "point 2");

    // A "#" line longer than 254 characters after the format line ends the scan after
    // itself, not inside.
    options.headerLines = {20, 400, 30};
    Generate("longhdr.asc", options);
    ASSERT_EQ(OpenAscFile(app, "longhdr.asc"), 1) << app.ErrorText;
    // 469 bytes. Stopping after the first 254 characters of the long line would give 293, in the
    // middle of the header.
    EXPECT_EQ(app.DataOffset[ScanFormatFwDebug], 20 + 19 + 400 + 30);
    ASSERT_EQ(ReadAscPoints(app, 0, 3), 3);
    ExpectRow(2, options, 2, "after a long header line");
}

TEST_F(ScanDataTest, DebugFileOfOnlyHeaderLinesOpensAndHasNoPoints) {
    const std::string bytes = "# one\r\n# format=fw_debug\r\n# three\r\n";
    WriteWholeFile("hashes.asc", bytes);
    ASSERT_EQ(OpenAscFile(app, "hashes.asc"), 1) << app.ErrorText;
    // With no data line the data offset is the file size, 35 bytes. That is a valid open; only the
    // read that follows finds nothing.
    EXPECT_EQ(app.DataOffset[ScanFormatFwDebug], static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(ReadAscPoints(app, 0, app.PointsPerBuffer), 0);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Undated(recorder.Messages()[0]),
              "Could not read data for point 0 from " + app.DataFilePath + ".\n\n");
}

TEST_F(ScanDataTest, ReadsPastTheEndAndPartialBuffers) {
    const ScanGenOptions options = Options(ScanFormatFw, 1000);
    Generate("scan.asc", options);
    ASSERT_EQ(OpenAscFile(app, "scan.asc"), 1);
    // Ten points are left from 990 on, and the return value is that count, not the 1792 asked for.
    EXPECT_EQ(ReadAscPoints(app, 990, app.PointsPerBuffer), 10) << "a partial buffer";
    EXPECT_TRUE(recorder.Messages().empty()) << "a partial buffer shows nothing";
    ExpectRow(9, options, 999, "last point");
    // Starting at the end gives no point at all, and that is what produces a message. Its cause
    // line is empty because no system error occurred.
    EXPECT_EQ(ReadAscPoints(app, 1000, app.PointsPerBuffer), 0);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Undated(recorder.Messages()[0]),
              "Could not read data for point 1000 from " + app.DataFilePath + ".\n\n");
}

TEST_F(ScanDataTest, ConversionToOffsetBinaryAndDigitalBits) {
    // The file only serves to get the viewer into an opened state; the rows are overwritten by
    // hand below.
    Generate("scan.asc", Options(ScanFormatFw, 10));
    ASSERT_EQ(OpenAscFile(app, "scan.asc"), 1);
    // Conversion keeps the low 24 bits, reads them as a signed number and adds 8388608. So
    // 0x7F000001 becomes 1 and then 8388609, and 0x00FFFFFF is -1 and gives 8388607.
    const struct {
        const char* legend;
        int32_t raw;
        int32_t converted;
    } analog[] = {
        {"-1", -1, 8388607},
        {"0x00FFFFFF", 0x00FFFFFF, 8388607},
        {"lowest", -8388608, 0},
        {"zero", 0, 8388608},
        {"highest", 8388607, 16777215},
        {"bits above 23 dropped", 0x7F000001, 8388609},
    };
    const int points = app.PointsPerBuffer;
    for (int row = 0; row < points; ++row) {
        // The whole buffer is filled, repeating the six cases, because ConvertScan works on all
        // its rows and not on a given count.
        for (int channel = 0; channel < 4; ++channel) app.RawRows[row * SCAN_COLUMNS + channel] = analog[row % 6].raw;
        app.RawRows[row * SCAN_COLUMNS + 4] = row % 2 == 0 ? 9 : 6;
    }
    ConvertScan(app);
    // Samples are stored trace by trace, points apart, while RawRows is stored row by row. A
    // mix-up of the two would put values in the wrong trace.
    for (int row = 0; row < 6; ++row)
        for (int trace = 0; trace < 4; ++trace)
            EXPECT_EQ(app.TraceSamples[trace * points + row], analog[row].converted) << analog[row].legend;
    // Lowest bit first: 9 is 1 + 8, so bits 0 and 3 are set; 6 is 2 + 4.
    const int bitsOf9[4] = {1, 0, 0, 1};
    const int bitsOf6[4] = {0, 1, 1, 0};
    for (int bit = 0; bit < 4; ++bit) {
        EXPECT_EQ(app.TraceSamples[(4 + bit) * points + 0], bitsOf9[bit]) << "word 9, bit " << bit;
        EXPECT_EQ(app.TraceSamples[(4 + bit) * points + 1], bitsOf6[bit]) << "word 6, bit " << bit;
    }
    EXPECT_STREQ(app.TraceName[0], "CH00");
    EXPECT_STREQ(app.TraceName[3], "CH03");
    EXPECT_STREQ(app.TraceName[4], "DIG0");
    EXPECT_STREQ(app.TraceName[7], "DIG3");
    // Four analog and four digital traces fill entries 0 to 7, and the name after them stays
    // empty.
    EXPECT_STREQ(app.TraceName[8], "");
    EXPECT_EQ(app.TraceKind[4], ViewKindDigital);
    // Digital traces get no offset, although their samples alternate between 0 and 1 here.
    EXPECT_EQ(app.DcOffset[4], 0);
}

TEST_F(ScanDataTest, DcOffsetsFollowEveryBufferOrStayWhenAutomaticIsOff) {
    Generate("scan.asc", Options(ScanFormatFw, 10));
    ASSERT_EQ(OpenAscFile(app, "scan.asc"), 1);
    const int points = app.PointsPerBuffer;
    // Writes the first channel only, so the checks below look at trace 0 alone.
    auto fill = [&](int32_t even, int32_t odd) {
        for (int row = 0; row < points; ++row) app.RawRows[row * SCAN_COLUMNS] = row % 2 == 0 ? even : odd;
    };
    // The lowest raw value converts to 0, so this one converts to 3 on every row.
    fill(-8388608 + 3, -8388608 + 3);
    ConvertScan(app);
    EXPECT_EQ(app.DcOffset[0], 3) << "one value throughout";
    fill(-8388608, -8388608 + 3);
    ConvertScan(app);
    EXPECT_EQ(app.DcOffset[0], 1) << "0 and 3 alternating give 1.5, truncated";

    app.AutoDcOffset = 0;
    // With the automatic off, this asks for a single recomputation, and ConvertScan clears it once
    // done.
    app.RecomputeOffset = 1;
    fill(100, 100);
    ConvertScan(app);
    // 100 + 8388608, the converted value of every row.
    EXPECT_EQ(app.DcOffset[0], 8388708);
    EXPECT_EQ(app.RecomputeOffset, 0);
    // A recomputation would now give 8389108, so the unchanged offset proves that none took place.
    fill(500, 500);
    ConvertScan(app);
    EXPECT_EQ(app.DcOffset[0], 8388708) << "kept until the next reset";
}

TEST_F(ScanDataTest, MalformedLinesReadZerosAndAreReportedOnce) {
    const ScanGenOptions options = Options(ScanFormatFw, 3);
    Generate("scan.asc", options);
    std::string bytes = ReadWholeFile("scan.asc");
    // Byte 338: a 165-byte header, one line of 137 bytes and 36 bytes into the next. The
    // replacement has the same nine characters, so the later lines stay where they were.
    bytes.replace(165 + 137 + 36, 9, "    x    ");  // the third analog field of point 1
    WriteWholeFile("scan.asc", bytes);
    ASSERT_EQ(OpenAscFile(app, "scan.asc"), 1);
    ASSERT_EQ(ReadAscPoints(app, 0, 3), 3);
    int32_t values[4];
    int digital = 0;
    ScanGenValues(options, 1, values, &digital);
    EXPECT_EQ(app.RawRows[5 + 0], values[0]);
    EXPECT_EQ(app.RawRows[5 + 1], values[1]);
    // Parsing stops at the mismatch, so the fourth analog value and the digital word read as 0
    // too, although their text is intact. The two fields before it keep their values.
    for (int column = 2; column < SCAN_COLUMNS; ++column)
        EXPECT_EQ(app.RawRows[5 + column], 0) << "column " << column << " after the mismatch";
    // One bad line does not shift or spoil the next.
    ExpectRow(2, options, 2, "the line after");
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Undated(recorder.Messages()[0]),
              "Data line of point 1 in " + app.DataFilePath +
                  " is not a fw line; its fields from the first mismatch read as 0.\n\n");
    // The second read meets the same bad line but adds no message; the count stays at one.
    ASSERT_EQ(ReadAscPoints(app, 0, 3), 3);
    EXPECT_EQ(recorder.Messages().size(), 1u) << "shown once per open";
}

TEST_F(ScanDataTest, StartBeforeTheDataFailsAsASeek) {
    // A header longer than 128 data lines: a negative start would land in it.
    ScanGenOptions options = Options(ScanFormatFwDebug, 10);
    // 200 lines of 163 bytes plus the format line put the data at byte 32619. Point -128 would be
    // 20864 bytes earlier, at 11755, which exists in the file. The read must therefore be refused
    // by its start and not by a failing seek.
    options.headerLines = std::vector<int>(200, 163);
    Generate("debug.asc", options);
    ASSERT_EQ(OpenAscFile(app, "debug.asc"), 1) << app.ErrorText;
    EXPECT_EQ(ReadAscPoints(app, -128, app.PointsPerBuffer), 0);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Undated(recorder.Messages()[0]),
              "Could not seek to end of hdr from " + app.DataFilePath + ".\nUnknown cause 9\n");
}

TEST_F(ScanDataTest, PointsPastFourGibibytesOfASparseFile) {
    ScanGenOptions options = Options(ScanFormatFw, 64);
    // The small file serves as the reference: the large one repeats its 64 points from point
    // 40000000 on.
    Generate("small.asc", options);
    options.alsoAt = 40000000;  // byte 165 + 40000000 * 137, past 4 GiB
    Generate("sparse.asc", options);
    struct stat status {};
    ASSERT_EQ(stat("sparse.asc", &status), 0);
    // Makes sure that the file really passes 4 GiB. Its points start at byte 5480000165; an offset
    // cut to 32 bits would give 1185032869, which lies in the hole.
    ASSERT_GT(status.st_size, int64_t{4} << 30);

    ViewAppState small{};
    InitViewer(small, 1920, 1080);
    ASSERT_EQ(OpenAscFile(small, "small.asc"), 1);
    ASSERT_EQ(ReadAscPoints(small, 10, 54), 54);
    InitViewer(app, 1920, 1080);
    ASSERT_EQ(OpenAscFile(app, "sparse.asc"), 1);
    // Row 0 is point 40000010 here and point 10 in the small file, so the two buffers must agree
    // value for value.
    ASSERT_EQ(ReadAscPoints(app, 40000010, 54), 54);
    for (int value = 0; value < 54 * SCAN_COLUMNS; ++value)
        ASSERT_EQ(app.RawRows[value], small.RawRows[value]) << "row " << value / SCAN_COLUMNS;
    // The repeated points end at 40000063.
    EXPECT_EQ(ReadAscPoints(app, 40000064, 1), 0) << "past the last line";
    EXPECT_TRUE(recorder.Messages().size() == 1u);
}

// 64 points, then NUL bytes without a line end up to point 500000 (a hole, as a crash
// or a pre-allocated file leaves one), then 200 marked points where they belong.
// Opening the file and moving up to and past the marked points: every row shows a
// marked point exactly when its file point is one (or pads after the last), and each
// buffer reads no more than its own lines.
TEST_F(ScanDataTest, ARegionWithoutLineEndsKeepsLaterPointsInPlace) {
    constexpr int64_t kMarked = 500000;
    constexpr int kMarkedCount = 200;
    constexpr int32_t kMarkedValue = 4444444;
    for (const int lineEndBytes : {2, 1}) {
        SCOPED_TRACE(lineEndBytes == 2 ? "CR LF" : "LF");
        const ScanGenOptions options = Options(ScanFormatFw, 64, lineEndBytes);
        ScanGenOptions marked = Options(ScanFormatFw, kMarkedCount, lineEndBytes);
        // A constant wave gives every marked point the same value, so a row can be recognised
        // without computing what it should hold.
        marked.wave = ScanGenConstant;
        marked.offset = kMarkedValue;
        std::string head = ScanGenHeader(options);
        for (int64_t point = 0; point < options.points; ++point) head += ScanGenLine(options, point, point);
        std::string tail;
        // The line is numbered for its place in the file but takes its values from the generator's
        // own point, counted from 0.
        for (int64_t point = 0; point < kMarkedCount; ++point) tail += ScanGenLine(marked, kMarked + point, point);
        const int64_t lineBytes = ScanLineBytes(ScanFormatFw, lineEndBytes);
        WriteWholeFile("gap.asc", head);
        // Extends the file to exactly where point 500000 belongs, so that appending puts the
        // marked lines in place. With CR LF that is 165 + 500000 * 137 = 68500165 bytes.
        ASSERT_EQ(truncate("gap.asc", ScanFixedDataOffset(ScanFormatFw, lineEndBytes) + kMarked * lineBytes), 0);
        {
            // The inner block closes the stream, so the lines are in the file before it is opened
            // for reading.
            std::ofstream file("gap.asc", std::ios::binary | std::ios::app);
            file << tail;
        }

        // Whether each row of the buffer shows a marked point exactly where it should.
        const auto inPlace = [&] {
            for (int row = 0; row < app.PointsPerBuffer; ++row) {
                const bool shown = app.RawRows[static_cast<size_t>(row) * SCAN_COLUMNS] == kMarkedValue;
                // There is no upper end to the condition because rows after the last marked point
                // repeat its values. Both errors are caught: a marked value too early and a
                // missing one.
                if (shown != (app.StartPoint + row >= kMarked)) return false;
            }
            return true;
        };
        recorder.Messages().clear();
        int64_t before = ScanFileBytesRead();
        // Unlike OpenAscFile this also loads the first buffer, which the checks below look at.
        ASSERT_EQ(OpenScanFile(app, "gap.asc"), 1) << app.ErrorText;
        // With CR LF a full buffer is 1792 * 137 = 245504 bytes, and two read buffers are allowed
        // on top. Searching the gap for a line end would read many megabytes and exceed this.
        const int64_t bufferBound = app.PointsPerBuffer * lineBytes + 2 * SCAN_READ_BUFFER;
        EXPECT_LE(ScanFileBytesRead() - before, bufferBound) << "the open";
        EXPECT_TRUE(inPlace()) << "the buffer at the open";
        ExpectRow(63, options, 63, "the last point before the gap");
        // Row 64 is the first point in the hole. It reads as zeros and keeps its row, so later
        // points do not move up.
        for (int column = 0; column < SCAN_COLUMNS; ++column)
            EXPECT_EQ(app.RawRows[64 * SCAN_COLUMNS + column], 0) << "the gap reads as zeros";

        const ViewRefresh refresh = [&] { return RefreshScanData(app); };
        // The first buffer ends two steps before the marked points, so the loop starts on the gap
        // alone and then sees them enter from the right, step by step.
        ASSERT_EQ(MoveTo(app, kMarked - app.PointsPerBuffer - 2 * app.StepPoints, refresh), 1);
        // Runs until the start has passed the first marked point, which takes it from every row.
        while (app.StartPoint <= kMarked) {
            ASSERT_TRUE(inPlace()) << "the buffer at " << app.StartPoint;
            before = ScanFileBytesRead();
            ASSERT_EQ(MoveForward(app, app.StepPoints, refresh), 1);
            EXPECT_LE(ScanFileBytesRead() - before, bufferBound) << "the buffer at " << app.StartPoint;
        }
        // Many buffers overlapped the gap, but only the first line without data was reported,
        // point 64 from the open.
        ASSERT_EQ(recorder.Messages().size(), 1u);
        EXPECT_EQ(recorder.Undated(recorder.Messages()[0]),
                  "Data line of point 64 in " + app.DataFilePath +
                      " is not a fw line; its fields from the first mismatch read as 0.\n\n");
    }
}

TEST_F(ScanDataTest, EveryReadOpensTheFileAfresh) {
    ScanGenOptions options = Options(ScanFormatFw, 300);
    Generate("scan.asc", options);
    ASSERT_EQ(OpenAscFile(app, "scan.asc"), 1);
    ASSERT_EQ(ReadAscPoints(app, 0, 10), 10);
    // Changes the values but not the layout, so only a reader that looks at the file again can
    // match.
    options.wave = ScanGenSquare;
    options.amplitude = 5;
    Generate("scan.asc", options);  // replaced between two reads
    ASSERT_EQ(ReadAscPoints(app, 0, 10), 10);
    ExpectRow(9, options, 9, "replaced file");
    // Leaves 850 bytes, the header and points 0 to 4, so five of the ten points asked for are
    // returned.
    ASSERT_EQ(truncate("scan.asc", 165 + 5 * 137), 0);  // cut
    EXPECT_EQ(ReadAscPoints(app, 0, 10), 5);
    // A descriptor kept open would still read a removed file. Getting 0 points shows that the path
    // is opened again.
    ASSERT_EQ(unlink("scan.asc"), 0);
    EXPECT_EQ(ReadAscPoints(app, 0, 10), 0);
    // Only the missing file was reported; the shortened read gave a partial buffer and no message.
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Undated(recorder.Messages()[0]),
              "Could not read data file " + app.DataFilePath + ".\nFile not found.\n");
}

TEST_F(ScanDataTest, OpenFailuresKeepTheEarlierBuffers) {
    Generate("good.asc", Options(ScanFormatFw, 10));
    ASSERT_EQ(OpenAscFile(app, "good.asc"), 1);
    // A path that exists but is a folder has its own text, apart from the two kinds of missing
    // path.
    mkdir("folder.asc", 0755);
    const struct {
        const char* legend;
        const char* path;
        std::string text;
    } cases[] = {
        {"missing file", "missing.asc",
         "Could not open data file missing.asc.\nFile not found.  Please cancel or choose again.\n"},
        {"missing folder", "none/missing.asc",
         "Could not open data file none/missing.asc.\nBad path.  Please cancel or choose again.\n"},
        {"a folder", "folder.asc", "Could not open data file folder.asc.\nAccess denied.  Please cancel or choose again.\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpenAscFile(app, c.path), 0) << c.legend;
        EXPECT_EQ(app.ErrorText, c.text) << c.legend;
        // The earlier file no longer counts as open after a failed attempt, although its buffers
        // and names stay. A file refused for its format differs: there the new names are already
        // set.
        EXPECT_EQ(app.FileOpen, 0) << c.legend;
        EXPECT_EQ(app.BuffersReady, 1) << c.legend;
        EXPECT_EQ(app.DataFileName, "good.asc") << c.legend;
    }
    EXPECT_TRUE(recorder.Messages().empty()) << "open failures are left to the caller";
}

}  // namespace
