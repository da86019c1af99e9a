// Format recognition and the data-line scanners.
#include <gtest/gtest.h>

#include <string>

#include "Utilities/View/scan/scan_format.h"

namespace {

// Checks three steps that work on plain values without a file: a header line gives a format kind,
// the kind and the line-end size give byte counts, and the kind selects how a data line becomes a
// row of numbers. ScanFormatNone passes through the later steps as zeros and a failed match.
TEST(ScanFormatTest, SecondLineNamesTheFormatExactly) {
    const struct {
        const char* legend;
        const char* line;
        int kind;
    } cases[] = {
        {"fw", "# format=fw\n", ScanFormatFw},
        {"fw_hex", "# format=fw_hex\n", ScanFormatFwHex},
        {"fw_debug", "# format=fw_debug\n", ScanFormatFwDebug},
        {"trailing blank", "# format=fw \n", ScanFormatNone},
        {"missing blank", "#format=fw\n", ScanFormatNone},
        {"other case", "# FORMAT=fw\n", ScanFormatNone},
        {"no line end: its last real character goes", "# format=fw", ScanFormatNone},
        {"longer name", "# format=fwx\n", ScanFormatNone},
        {"empty", "", ScanFormatNone},
    };
    for (const auto& c : cases) EXPECT_EQ(ScanFormatOfLine(c.line), c.kind) << c.legend;
}

// One byte less per line end shortens an fw line from 137 to 136, but the data offset from 165 to
// 161, as four line ends precede the data. The debug format has a line length but no fixed offset,
// hence 0.
TEST(ScanFormatTest, LineGeometryForBothLineEnds) {
    EXPECT_EQ(ScanLineBytes(ScanFormatFw, 2), 137);
    EXPECT_EQ(ScanLineBytes(ScanFormatFwHex, 2), 130);
    EXPECT_EQ(ScanLineBytes(ScanFormatFwDebug, 2), 163);
    EXPECT_EQ(ScanLineBytes(ScanFormatFw, 1), 136);
    EXPECT_EQ(ScanFixedDataOffset(ScanFormatFw, 2), 165);
    EXPECT_EQ(ScanFixedDataOffset(ScanFormatFwHex, 2), 162);
    EXPECT_EQ(ScanFixedDataOffset(ScanFormatFw, 1), 161);
    EXPECT_EQ(ScanFixedDataOffset(ScanFormatFwDebug, 2), 0);
    EXPECT_EQ(ScanLineBytes(ScanFormatNone, 2), 0);
}

TEST(ScanFormatTest, DataLinesScanAsFormattedInput) {
    const struct {
        const char* legend;
        int kind;
        const char* line;
        int matched;
        // Four analog values, then the digital value. The leading counter is not stored. For fw
        // the first digit weighs 1 and the fourth 8, so 1,0,0,1 gives 9; for hex the digits after
        // 0x are read as decimal, so 0x0A stops at A and gives 0.
        int32_t row[SCAN_COLUMNS];
    } cases[] = {
        {"fw digits 1,0,0,1 give 9", ScanFormatFw,
         "0000000007        -1       100   8388607  -8388608  1  0  0  1  rest ignored\n", 1,
         {-1, 100, 8388607, -8388608, 9}},
        {"fw analog field wider than nine characters is cut", ScanFormatFw,
         "0000000000  1234567890  1 2 3  0 0 0 0\n", 1, {123456789, 0, 1, 2, 3}},
        {"fw fields after a mismatch read 0", ScanFormatFw, "0000000000  5  6  x  7  1  1  1  1\n", 0,
         {5, 6, 0, 0, 0}},
        {"fw missing digital digits", ScanFormatFw, "0000000000  1  2  3  4  1  1\n", 0, {1, 2, 3, 4, 3}},
        {"hex word 0x15 gives 15", ScanFormatFwHex,
         "0000000001  0x00FFFFFF  0xFFFFFFFF  0x00000000  0x12345678  0x15\n", 1,
         {0x00FFFFFF, -1, 0, 0x12345678, 15}},
        {"hex word 0x0A gives 0", ScanFormatFwHex, "0000000001  0x1  0xa  0xB  0xc  0x0A\n", 1,
         {1, 10, 11, 12, 0}},
        {"hex without its 0x", ScanFormatFwHex, "0000000001  0x1  2  0x3  0x4  0x5\n", 0, {1, 0, 0, 0, 0}},
        {"debug lines scan as hex", ScanFormatFwDebug, "0000000001  0x1  0x2  0x3  0x4  0x07 dbg\n", 1,
         {1, 2, 3, 4, 7}},
        {"empty line", ScanFormatFw, "\n", 0, {0, 0, 0, 0, 0}},
        {"unknown kind", ScanFormatNone, "0000000001  1  2  3  4  0  0  0  0\n", 0, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The filler shows that every column gets written, even on a failed match: fields read
        // before the mismatch keep their values and the rest become 0.
        int32_t row[SCAN_COLUMNS] = {-7, -7, -7, -7, -7};
        EXPECT_EQ(ScanDataLine(c.kind, c.line, row), c.matched) << c.legend;
        for (int column = 0; column < SCAN_COLUMNS; ++column)
            EXPECT_EQ(row[column], c.row[column]) << c.legend << ", column " << column;
    }
}

}  // namespace
