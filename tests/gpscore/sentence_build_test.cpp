/*
 * Compares the outgoing sentences with their exact text, from the dollar sign to the closing CR
 * LF. Configurations start from a model's defaults and change a few fields, so the rows show how
 * stored values become letters, numbers or empty fields, and what goes out when a value is outside
 * its set. The position and upload builders are handed the time, which keeps the results
 * independent of the clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gpstune/core/sentence_build.h"
#include "gpstune/core/sensor_tables.h"

namespace {

SensorConfig Model(unsigned model) {
    SensorConfig config;
    config.SetModelDefaults(model);
    return config;
}

// Index 96 is the user-defined datum, the one index in the rows below whose five datum values are
// written. The others send five empty fields, so that the later fields keep their places.
SensorConfig UserDatum(unsigned model) {
    SensorConfig config = Model(model);
    config.DatumIndex = 96;
    config.DatumDA = 6378388.0;
    config.DatumDF = 297.0;
    config.DatumDX = -87.0f;
    config.DatumDY = -98.5f;
    config.DatumDZ = -121.3f;
    return config;
}

TEST(SentenceBuild, ConfigurationSentenceInEveryVariant) {
    struct Row {
        const char* legend;
        SensorConfig config;
        const char* expected;
    };
    SensorConfig fields = Model(1);
    fields.FixMode = 1;
    fields.DiffMode = 1;
    fields.PpsMode = 0;
    fields.PpsLengthCode = 9;
    fields.CfgField11 = 0;
    fields.BaudCode = 4;
    fields.DatumIndex = 27;
    fields.Altitude = -12.3f;
    // Cut to 12, not rounded to 13.
    fields.DeadReckonTime = 12.7f;
    SensorConfig fix3 = Model(0);
    fix3.FixMode = 2;
    fix3.PpsMode = 5;
    SensorConfig outside = Model(0);
    outside.FixMode = 8;
    outside.DiffMode = -1;
    outside.DatumIndex = 300;
    outside.BaudCode = 0;
    // A float this large has no int value and casting it is undefined, so the builder must catch
    // it before converting; the expected field is 0.
    outside.DeadReckonTime = 1e30f;
    outside.Altitude = std::numeric_limits<float>::quiet_NaN();
    SensorConfig fastOutside = Model(3);
    fastOutside.DeadReckonTime = std::numeric_limits<float>::infinity();
    // Falls back to code 3 although model 3's own default is 5, whereas the infinite time becomes
    // model 3's 0.2.
    fastOutside.BaudCode = 11;
    const Row rows[] = {
        {"other datum, model 0: empty datum fields, integer 30", Model(0),
         "$PVDRC,A,300.0,100,,,,,,A,3,1,2,4,30\r\n"},
        {"other datum, model 3: 0.2 with one decimal", Model(3), "$PVDRC,A,300.0,100,,,,,,A,5,1,2,4,0.2\r\n"},
        {"user datum, model 0", UserDatum(0),
         "$PVDRC,A,300.0,96,6378388.000,297.000000000,-87.0,-98.5,-121.3,A,3,1,2,4,30\r\n"},
        {"user datum, model 3", UserDatum(3),
         "$PVDRC,A,300.0,96,6378388.000,297.000000000,-87.0,-98.5,-121.3,A,5,1,2,4,0.2\r\n"},
        {"2D, differential, PPS off, time truncated", fields, "$PVDRC,2,-12.3,27,,,,,,D,4,0,1,9,12\r\n"},
        {"3D, any non-zero PPS mode is 2", fix3, "$PVDRC,3,300.0,100,,,,,,A,3,1,2,4,30\r\n"},
        {"values outside their sets go as defaults, 1e30 s clamped", outside,
         "$PVDRC,A,300.0,100,,,,,,A,3,1,2,4,0\r\n"},
        {"model 3, infinite time and baud code 11", fastOutside, "$PVDRC,A,300.0,100,,,,,,A,3,1,2,4,0.2\r\n"},
    };
    for (const Row& row : rows) EXPECT_EQ(BuildConfigSentence(row.config), row.expected) << row.legend;
}

TEST(SentenceBuild, Configuration1Sentence) {
    // Flags go out as 1 for off and 2 for on, and any non-zero value counts as on: 5 and -1 below
    // both give 2. The final field is 1 here because model 3 clears Cfg1Field14.
    SensorConfig all = Model(3);
    all.NmeaOutputTime = 900;
    all.PhaseOutput = 1;
    all.Cfg1Field3 = 5;
    all.BeaconFrequency = 300.5f;
    all.BeaconBitRate = 200;
    all.Cfg1Field6 = 1;
    all.Nmea230Mode = 1;
    all.DgpsMode = 3;
    all.PowerSaveMode = 1;
    all.Cfg1Field10 = all.Cfg1Field11 = 1;
    all.Cfg1Field12 = -1;
    all.PpsAutoOff = 1;
    SensorConfig outside = Model(0);
    outside.DgpsMode = 9;
    outside.PowerSaveMode = 2;
    outside.BeaconFrequency = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(BuildConfig1Sentence(Model(0)), "$PVDRC1,1,1,1,0.0,0,1,1,W,N,1,1,1,1,2\r\n");
    EXPECT_EQ(BuildConfig1Sentence(all), "$PVDRC1,900,2,2,300.5,200,2,2,A,P,2,2,2,2,1\r\n");
    EXPECT_EQ(BuildConfig1Sentence(outside), "$PVDRC1,1,1,1,0.0,0,1,1,W,N,1,1,1,1,2\r\n");
    for (int dgps = 0; dgps < 4; ++dgps) {
        SensorConfig config = Model(0);
        config.DgpsMode = static_cast<int16_t>(dgps);
        // Offset 24 is the DGPS letter, after "$PVDRC1,", "1,1,1,", "0.0,", "0," and "1,1,". It
        // holds only while the fields before it have these widths.
        EXPECT_EQ(BuildConfig1Sentence(config).substr(24, 1), std::string(1, "NWRA"[dgps])) << dgps;
    }
}

TEST(SentenceBuild, PositionSentenceWithTheTimeGiven) {
    SensorConfig config = Model(0);
    config.LatDegrees = 52;
    config.LatMinutes = 31.25f;
    config.LatHemisphere = 1;
    config.LonDegrees = 13;
    config.LonMinutes = 4.5f;
    config.LonHemisphere = 1;
    // Degrees and minutes are joined with zero padding, 13 degrees and 4.5 minutes giving
    // 01304.500, and the date goes day first: 7 March 2026 is 070326.
    EXPECT_EQ(BuildPositionSentence(config, {2026, 3, 7, 9, 5, 2}), "$PVDRI,5231.250,S,01304.500,W,070326,090502\r\n");
    SensorConfig zero = Model(0);
    zero.LatHemisphere = 5;
    zero.LonHemisphere = -1;
    zero.LonMinutes = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(BuildPositionSentence(zero, {2000, 12, 31, 23, 59, 59}), "$PVDRI,0000.000,N,00000.000,E,311200,235959\r\n");
}

TEST(SentenceBuild, EnablesUploadOrderAndFixedCommands) {
    EXPECT_EQ(BuildSentenceEnable("GPGGA", 1), "$PVDRO,GPGGA,1\r\n");
    // Only 1 enables a sentence, unlike the flags of configuration 1. 257 would pass as 1 if it
    // were cut to its low byte.
    for (int value : {0, 2, -1, 257}) EXPECT_EQ(BuildSentenceEnable("PVDRM", value), "$PVDRO,PVDRM,0\r\n") << value;

    SensorConfig config = Model(0);
    config.SentenceEnabled[SENTENCE_GPGLL] = 1;
    config.SentenceEnabled[SENTENCE_GPGSV] = 2;
    const std::vector<std::string> upload = BuildUploadSentences(config, {2026, 1, 2, 3, 4, 5});
    // 14 enables, then position, configuration and configuration 1. The assertion stops the test
    // before a shorter vector is indexed.
    ASSERT_EQ(upload.size(), 17u);
    for (int i = 0; i < SENTENCE_COUNT; ++i) {
        EXPECT_EQ(upload[i], BuildSentenceEnable(SentenceNames[i], config.SentenceEnabled[i])) << i;
    }
    EXPECT_EQ(upload[2], "$PVDRO,GPGSV,0\r\n");
    EXPECT_EQ(upload[13], "$PVDRO,GPGLL,1\r\n");
    EXPECT_EQ(upload[14], "$PVDRI,0000.000,N,00000.000,E,020126,030405\r\n");
    EXPECT_EQ(upload[15], BuildConfigSentence(config));
    EXPECT_EQ(upload[16], BuildConfig1Sentence(config));

    EXPECT_STREQ(PROBE_SENTENCE, "$PVDRO,,\r\n");
    EXPECT_STREQ(TO_BINARY_SENTENCE, "$PVDRO,,G\r\n");
    EXPECT_STREQ(NONVOLATILE_RESET_SENTENCE, "$PVDRO,,E\r\n");
    EXPECT_STREQ(TEST_MODE_SENTENCE, "$PVDRO,,T\r\n");
    EXPECT_STREQ(RESET_SENTENCE, "$PVDRI,,,,,,,R\r\n");
    EXPECT_STREQ(AUTOLOCATE_SENTENCE, "$PVDRI,,,,,,,A\r\n");
    EXPECT_STREQ(POSITION_QUERY, "$PVDRIX\r\n");
    EXPECT_STREQ(CONFIG_QUERY, "$PVDRCX\r\n");
    EXPECT_STREQ(CONFIG1_QUERY, "$PVDRC1X\r\n");
    const std::vector<unsigned char> packet(TO_NMEA_PACKET, TO_NMEA_PACKET + TO_NMEA_PACKET_SIZE);
    EXPECT_EQ(packet, (std::vector<unsigned char>{0x10, 0x0A, 0x02, 0x26, 0x00, 0xCE, 0x10, 0x03}));
    // The framing bytes stay out of the sum: 0x0A + 0x02 + 0x26 is 0x32, and adding 0xCE gives
    // 0x100, whose low byte is 0.
    EXPECT_EQ((0x0A + 0x02 + 0x26 + 0x00 + TO_NMEA_PACKET[5]) & 0xFF, 0) << "the checksum completes the sum to 0";
}

}  // namespace
