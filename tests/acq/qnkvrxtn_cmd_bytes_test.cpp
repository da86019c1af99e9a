// Command encodings, the sample-rate rule and the conversions: pure functions over bytes.
#include "acq/qnkvrxtn_cmd_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "acq/qnkvrxtn_commands.h"
#include "acq/qnkvrxtn_error.h"

namespace {

// Each request is checked three ways: the result and error, the row index, and that the returned
// rate and code come from that same row. A request beyond the top still fills the outputs with row
// 15 while returning 0, whereas one below the bottom settles on row 0 and counts as a success.
TEST(SpsLookup, NearestRateRule) {
    struct Case {
        const char* legend;
        double requested;
        int index;
        int result;
        int error;
    };
    // Rows 9 and 10 lie at about 651.04 and 1302.08, so their midpoint is 976.5625: 700 falls to
    // row 9, 1000 rises to row 10, and the midpoint itself goes up. NaN compares false with
    // everything, yet must still end in a definite row, which is row 0.
    const Case cases[] = {
        {"the voltmeter's rate", 651.0, 9, 1, 0},
        {"closer to the lower row", 700.0, 9, 1, 0},
        {"closer to the upper row", 1000.0, 10, 1, 0},
        {"exact half way takes the higher row", (651.0416666666666 + 1302.0833333333333) / 2, 10, 1, 0},
        {"top row exactly", 39062.5, 15, 1, 0},
        {"above the table", 40000.0, 15, 0, QNERR_SPS_OUT_OF_RANGE},
        {"infinity", std::numeric_limits<double>::infinity(), 15, 0, QNERR_SPS_OUT_OF_RANGE},
        {"zero", 0.0, 0, 1, 0},
        {"negative", -5.0, 0, 1, 0},
        {"bottom row exactly", 3.2552083333333335, 0, 1, 0},
        {"not comparable", std::numeric_limits<double>::quiet_NaN(), 0, 1, 0},
    };
    for (const Case& c : cases) {
        // The outputs start at -1, a value no case expects, so an output that the lookup leaves
        // unwritten fails the comparison.
        double actual = -1;
        int index = -1, code = -1, error = -1;
        EXPECT_EQ(QnKvrXtnSpsLookup(c.requested, &actual, &index, &code, &error), c.result) << c.legend;
        EXPECT_EQ(index, c.index) << c.legend;
        EXPECT_EQ(error, c.error) << c.legend;
        EXPECT_EQ(actual, QnKvrXtnSpsTable[c.index].Rate) << c.legend;
        EXPECT_EQ(code, QnKvrXtnSpsTable[c.index].Code) << c.legend;
    }
    double rate = 0;
    int code = 0;
    // Index and error are passed as null here, so callers may leave out the outputs they don't
    // need.
    ASSERT_EQ(QnKvrXtnSpsLookup(651.0, &rate, nullptr, &code, nullptr), 1);
    EXPECT_EQ(code, 0x92);
    EXPECT_NEAR(rate, 651.04167, 0.000005);
    // Feeding each row's rate back must find that row, and the rates must rise strictly. A
    // duplicate or misplaced row would leave the nearest-rate rule without a unique answer.
    for (int i = 0; i < QN_SPS_ROWS; ++i) {
        int index = -1;
        QnKvrXtnSpsLookup(QnKvrXtnSpsTable[i].Rate, nullptr, &index, nullptr, nullptr);
        EXPECT_EQ(index, i) << "a row's own rate gives that row";
        if (i > 0) {
            EXPECT_LT(QnKvrXtnSpsTable[i - 1].Rate, QnKvrXtnSpsTable[i].Rate) << "rows rise, row " << i;
        }
    }
    EXPECT_EQ(QnKvrXtnSpsTable[0].Rate, 10000000.0 / 3072000) << "rates are exact quotients";
}

TEST(SpsLookup, IndexLookup) {
    double rate = 0;
    int code = 0, error = -1;
    EXPECT_EQ(QnKvrXtnSpsIndexLookup(15, &rate, &code, &error), 1);
    EXPECT_EQ(rate, 39062.5);
    EXPECT_EQ(code, 0xF0);
    // These are the first values outside 0..15 on either side. Both fall back to row 0, unlike a
    // rate that is too high, which falls back to row 15. The rate still holds 39062.5 from the
    // call above, so a missing write would show.
    for (int bad : {-1, 16}) {
        EXPECT_EQ(QnKvrXtnSpsIndexToRate(bad, &rate, &error), 0) << bad;
        EXPECT_EQ(error, QNERR_SPS_OUT_OF_RANGE) << bad;
        EXPECT_EQ(rate, QnKvrXtnSpsTable[0].Rate) << "an index outside gives row 0";
    }
}

TEST(Conversions, TemperatureWordAndFlags) {
    struct Case {
        const char* legend;
        int high, low;
        double celsius, fahrenheit;
    };
    // The high byte is whole degrees and the low byte is 256ths: 0x19, 0x80 is 25 + 128/256 =
    // 25.5. Fahrenheit is rounded to a whole number: 25.5 * 1.8 + 32 = 77.9 gives 78. The word
    // 0xFFFF gives 999 on both scales.
    const Case cases[] = {
        {"25.5 degrees", 0x19, 0x80, 25.5, 78},
        {"unknown", 0xFF, 0xFF, 999, 999},
        {"zero", 0x00, 0x00, 0, 32},
        {"one degree rounds half up", 0x01, 0x00, 1, 34},
        {"high byte beyond 8 bits is masked", 0x119, 0x180, 25.5, 78},
    };
    for (const Case& c : cases) {
        int word = -1;
        QnKvrXtnMakeWord(c.high, c.low, &word);
        double celsius = 0, fahrenheit = 0;
        QnKvrXtnTempConvert(word, &celsius, &fahrenheit);
        EXPECT_EQ(celsius, c.celsius) << c.legend;
        EXPECT_EQ(fahrenheit, c.fahrenheit) << c.legend;
    }
    // 0x14 has bits 2 and 4 set and bit 3 clear. The outputs come in the order 2, 4, 3, and the
    // decimal sum keeps each one in its own digit, so a swap with bit 3 changes 110.
    int bit2 = 0, bit4 = 0, bit3 = 0;
    QnKvrXtnFlagsSplit(0x14, &bit2, &bit4, &bit3);
    EXPECT_EQ(bit2 * 100 + bit4 * 10 + bit3, 110);
    QnKvrXtnFlagsSplit(-1, &bit2, &bit4, &bit3);
    EXPECT_EQ(bit2 + bit4 + bit3, -3) << "unknown flags";
    EXPECT_EQ(QnKvrXtnStatusBit(0x02, 1), 1);
    EXPECT_EQ(QnKvrXtnStatusBit(0x02, 0), 0);

    // 0xAA has bits 1 and 3 set and 0xF5 has neither, so the old content must be replaced rather
    // than merged.
    uint8_t byte = 0xAA;
    EXPECT_EQ(QnKvrXtnUserConfigMake(1, 1, 1, 1, 1, 1, 1, &byte), 1);
    EXPECT_EQ(byte, 0xF5) << "bit 3 and the sixth flag set nothing";
    QnKvrXtnUserConfigMake(2, 0, 1, 0, 0, 0, 0, &byte);
    EXPECT_EQ(byte, 0x20) << "only a flag of exactly 1 counts";
}

// Models 3 and 5 set bit 3 of the user configuration and send a zero third byte; the others clear
// that bit and send 1. So 0x81 becomes 0x89 for model 5, and 0xFF becomes 0xF7 for model 4. The
// other configuration bits pass through.
TEST(CommandBytes, GpsSetUpPerModel) {
    struct Case {
        int userConfig, model;
        uint8_t bytes[6];
    };
    const Case cases[] = {
        {0x00, 0, {0x06, 0x00, 1, 'G', 'G', 'A'}}, {0x08, 1, {0x06, 0x00, 1, 'G', 'G', 'A'}},
        {0x00, 2, {0x06, 0x00, 1, 'G', 'G', 'A'}}, {0x00, 3, {0x06, 0x08, 0, 'Z', 'D', 'A'}},
        {0xFF, 4, {0x06, 0xF7, 1, 'R', 'M', 'C'}}, {0x81, 5, {0x06, 0x89, 0, 'Z', 'D', 'A'}},
    };
    for (const Case& c : cases) {
        uint8_t bytes[QN_GPS_CONFIG_BYTES];
        QnKvrXtnGpsConfigBytes(c.userConfig, c.model, bytes);
        for (int i = 0; i < QN_GPS_CONFIG_BYTES; ++i)
            EXPECT_EQ(bytes[i], c.bytes[i]) << "model " << c.model << " byte " << i;
    }
}

// Each sliced byte carries one bit position of four chips, with chip n in bit n. The first byte,
// 0x05, gives bit 7 to chips 0 and 2; the last, 0x06, gives bit 0 to chips 1 and 2.
TEST(CommandBytes, RegisterUnsliceTakesBitsMostSignificantFirst) {
    // chip 0 = 0x80, chip 1 = 0x01, chip 2 = 0xFF, chip 3 = 0x5A
    const uint8_t sliced[8] = {0x05, 0x0C, 0x04, 0x0C, 0x0C, 0x04, 0x0C, 0x06};
    uint8_t values[QN_ATOD_CHIPS] = {};
    QnKvrXtnRegUnslice(sliced, values);
    EXPECT_EQ(values[0], 0x80);
    EXPECT_EQ(values[1], 0x01);
    EXPECT_EQ(values[2], 0xFF);
    EXPECT_EQ(values[3], 0x5A);
}

TEST(CommandBytes, BoardMemoryRequestsFromTheBytesStillMissing) {
    struct Case {
        int missing;
        uint8_t packets, extra;
        int asked;
    };
    // A request is packets * 64 + extra bytes, and the packet count stops at 255 to fit its byte.
    // The largest request is therefore 255 * 64 + 64 = 16384, with the extra count reaching 64. Of
    // 20000 bytes, 3616 remain for the next request: 56 * 64 + 32.
    const Case cases[] = {
        {20000, 255, 64, 16384}, {3616, 56, 32, 3616}, {16384, 255, 64, 16384},
        {16383, 255, 63, 16383}, {128, 2, 0, 128},     {5, 0, 5, 5},
    };
    for (const Case& c : cases) {
        uint8_t bytes[3];
        EXPECT_EQ(QnKvrXtnDramRequestBytes(c.missing, bytes), c.asked) << c.missing;
        EXPECT_EQ(bytes[0], 0x1E);
        EXPECT_EQ(bytes[1], c.packets) << c.missing;
        EXPECT_EQ(bytes[2], c.extra) << c.missing;
    }
}

}  // namespace
