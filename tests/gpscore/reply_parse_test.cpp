/*
 * Tests the path of text from the sensor: parsing the three replies into a SensorConfig, choosing
 * the parser, detecting which sentences are sent and finding the monitor line for each. The tables
 * of malformed replies fix what an empty, oversized or unreadable field becomes. A randomised
 * round trip then ties the parsers to BuildUploadSentences: what is built from one configuration
 * must read back as the same one, apart from the changes listed in AfterRoundTrip.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gpstune/core/reply_parse.h"
#include "gpstune/core/sensor_tables.h"
#include "gpstune/core/sentence_build.h"
#include "tests/gpscore/config_image.h"

namespace {

TEST(ReplyParse, PositionReply) {
    SensorConfig config;
    // Degrees and minutes share one number: 5231.250 splits into 52 and 31.25, and 01304.500 into
    // 13 and 4.5. The hemisphere is 0 for N and E and 1 for S and W.
    ParsePositionReply("$PVDRI,5231.250,S,01304.500,W,070326,090502*3A\r\n", config);
    EXPECT_EQ(config.LatDegrees, 52);
    EXPECT_EQ(config.LatMinutes, 31.25f);
    EXPECT_EQ(config.LatHemisphere, 1);
    EXPECT_EQ(config.LonDegrees, 13);
    EXPECT_EQ(config.LonMinutes, 4.5f);
    EXPECT_EQ(config.LonHemisphere, 1);
    ParsePositionReply("$PVDRI,0100.5,N,17959.999,E\r\n", config);
    EXPECT_EQ(config.LatDegrees, 1);
    EXPECT_EQ(config.LatMinutes, 0.5f);
    EXPECT_EQ(config.LatHemisphere, 0);
    EXPECT_EQ(config.LonDegrees, 179);
    EXPECT_EQ(config.LonMinutes, 59.999f);
    EXPECT_EQ(config.LonHemisphere, 0);
    // The configuration still holds the values of the reply before, so the zeros show that absent
    // fields are overwritten and not skipped.
    ParsePositionReply("$PVDRI", config);
    EXPECT_EQ(config.LatDegrees, 0) << "missing numbers become 0";
    EXPECT_EQ(config.LatHemisphere, 1) << "a missing hemisphere takes the else value";
}

TEST(ReplyParse, ConfigurationReplyFields) {
    struct Row {
        const char* legend;
        const char* reply;
        int16_t fix, datum, baud, field11, pps, ppsLength;
        float altitude, deadReckon;
    };
    // The fix mode is stored one lower than received, with A as 0: 3 becomes 2, and an empty field
    // becomes -1. The oversized 99999999999 ends at 32767 and not 32766, so the 1 is taken off
    // before the value is limited to 16 bits. PPS is 0 for a received 1 and 1 otherwise. Empty or
    // unreadable text gives 0, whereas NaN, infinity or a number too large for a float gives the
    // default: 300 for the altitude, 0.2 for the time.
    const Row rows[] = {
        {"every field", "$PVDRC,3,123.5,27,,,,,,D,4,0,2,9,12*5A\r\n", 2, 27, 4, 0, 1, 9, 123.5f, 12.0f},
        {"automatic fix, PPS 1 is off", "$PVDRC,A,-5.5,100,,,,,,A,5,1,1,4,0.2\r\n", 0, 100, 5, 1, 0, 4, -5.5f, 0.2f},
        {"fix out of the set is kept", "$PVDRC,9,0,0,,,,,,A,1,1,2,0,30\r\n", 8, 0, 1, 1, 1, 0, 0.0f, 30.0f},
        {"empty fields", "$PVDRC,,,,,,,,,,,,,,\r\n", -1, 0, 0, 0, 1, 0, 0.0f, 0.0f},
        {"abc everywhere", "$PVDRC,abc,abc,abc,,,,,,abc,abc,abc,abc,abc,abc\r\n", -1, 0, 0, 0, 1, 0, 0.0f, 0.0f},
        {"numbers past the int range saturate",
         "$PVDRC,99999999999,1,99999999999,,,,,,A,-99999999999,99999999999,2,40000,1\r\n", 32767, 32767, -32768,
         32767, 1, 32767, 1.0f, 1.0f},
        {"1e30 is a float and kept (the builder clamps the time)", "$PVDRC,A,1e30,100,,,,,,A,3,1,2,4,1e30\r\n", 0,
         100, 3, 1, 1, 4, 1e30f, 1e30f},
        {"beyond single precision: the defaults", "$PVDRC,A,-1e39,100,,,,,,A,3,1,2,4,1e300\r\n", 0, 100, 3, 1, 1, 4,
         300.0f, 0.2f},
        {"nan altitude, infinite time", "$PVDRC,A,nan,100,,,,,,A,3,1,2,4,-inf*00\r\n", 0, 100, 3, 1, 1, 4, 300.0f,
         0.2f},
        {"two signs are no number", "$PVDRC,A,+-5,-+7,,,,,,A,3,1,2,4,--3\r\n", 0, 0, 3, 1, 1, 4, 0.0f, 0.0f},
        {"leading blanks and trailing text", "$PVDRC,  2x, +7.25m,  96 ,,,,,,A, 8 ,2,2,3, 2.5 *1F\r\n", 1, 96, 8, 2,
         1, 3, 7.25f, 2.5f},
    };
    for (const Row& row : rows) {
        // A fresh record for each row, so no value can be left over from the row before.
        SensorConfig config;
        ParseConfigReply(row.reply, config);
        EXPECT_EQ(config.FixMode, row.fix) << row.legend;
        EXPECT_EQ(config.Altitude, row.altitude) << row.legend;
        EXPECT_EQ(config.DatumIndex, row.datum) << row.legend;
        EXPECT_EQ(config.BaudCode, row.baud) << row.legend;
        EXPECT_EQ(config.CfgField11, row.field11) << row.legend;
        EXPECT_EQ(config.PpsMode, row.pps) << row.legend;
        EXPECT_EQ(config.PpsLengthCode, row.ppsLength) << row.legend;
        EXPECT_EQ(config.DeadReckonTime, row.deadReckon) << row.legend;
    }
}

TEST(ReplyParse, ConfigurationReplyDatum) {
    struct Row {
        const char* legend;
        const char* reply;
        double da, df;
        float dx, dy, dz;
    };
    // For a datum other than 96 the received shape is ignored, and one shift beyond 5000 or not
    // finite clears all three; -5000 itself is kept. Datum 96 has no such limit, and there an
    // unusable number is replaced alone: in the last row the 5 stands although both shifts before
    // it become 0.
    const Row rows[] = {
        {"datum 5, a shift of 6000: all three 0, WGS 84 shape", "$PVDRC,A,0,5,1.0,2.0,6000,7,8,A,3,1,2,4,30\r\n",
         6378137.0, 298.257223563, 0, 0, 0},
        {"datum 5, shifts within 5000 kept", "$PVDRC,A,0,5,1.0,2.0,100,-200,-5000,A,3,1,2,4,30\r\n", 6378137.0,
         298.257223563, 100, -200, -5000},
        {"datum 5, a shift of 1e30", "$PVDRC,A,0,5,,,1,2,1e30,A,3,1,2,4,30\r\n", 6378137.0, 298.257223563, 0, 0, 0},
        {"datum 5, a NaN shift", "$PVDRC,A,0,5,,,1,nan,3,A,3,1,2,4,30\r\n", 6378137.0, 298.257223563, 0, 0, 0},
        {"datum 96 keeps what it received", "$PVDRC,A,0,96,6378388.000,297.000000000,6000,-87.5,3,A,3,1,2,4,30\r\n",
         6378388.0, 297.0, 6000, -87.5f, 3},
        {"datum 96, unusable numbers take defaults", "$PVDRC,A,0,96,nan,inf,1e39,nan,5,A,3,1,2,4,30\r\n", 6378137.0,
         298.257223563, 0, 0, 5},
    };
    for (const Row& row : rows) {
        SensorConfig config;
        ParseConfigReply(row.reply, config);
        EXPECT_EQ(config.DatumDA, row.da) << row.legend;
        EXPECT_EQ(config.DatumDF, row.df) << row.legend;
        EXPECT_EQ(config.DatumDX, row.dx) << row.legend;
        EXPECT_EQ(config.DatumDY, row.dy) << row.legend;
        EXPECT_EQ(config.DatumDZ, row.dz) << row.legend;
    }
}

TEST(ReplyParse, Configuration1ReplyCutShortKeepsTheFieldsItLacks) {
    struct Row {
        const char* legend;
        const char* reply;
        int16_t dgps, power, field10, field11, field12, autoOff, field14;
    };
    // Every row starts from 7 in the fields a short reply may leave alone.
    const Row rows[] = {
        {"all 14 fields", "$PVDRC1,5,2,2,300.5,200,2,2,R,P,2,1,2,2,1*3C\r\n", 2, 1, 1, 0, 1, 1, 0},
        {"cut after 8: the DGPS field is not taken", "$PVDRC1,5,2,2,300.5,200,2,2,R*1C\r\n", 7, 7, 7, 7, 7, 7, 7},
        {"cut after 9", "$PVDRC1,5,2,2,300.5,200,2,2,R,P*1C\r\n", 2, 1, 7, 7, 7, 7, 7},
        {"cut after 12", "$PVDRC1,5,2,2,300.5,200,2,2,W,N,2,1,2\r\n", 1, 0, 1, 0, 1, 7, 7},
        {"cut after 13", "$PVDRC1,5,2,2,300.5,200,2,2,X,N,1,1,1,2*44\r\n", 3, 0, 0, 0, 0, 1, 7},
        {"a checksum after field 14 does not disturb it", "$PVDRC1,5,2,2,300.5,200,2,2,N,P,1,1,1,1,2*0F\r\n", 0, 1,
         0, 0, 0, 0, 1},
    };
    for (const Row& row : rows) {
        SensorConfig config;
        // 7 is a value that no reply in the table produces, so finding it afterwards means that
        // the field was not written.
        config.DgpsMode = config.PowerSaveMode = config.Cfg1Field10 = config.Cfg1Field11 = 7;
        config.Cfg1Field12 = config.PpsAutoOff = config.Cfg1Field14 = 7;
        ParseConfig1Reply(row.reply, config);
        // These seven fields come before the first possible cut and are the same in each row, so
        // they are compared with literals.
        EXPECT_EQ(config.NmeaOutputTime, 5) << row.legend;
        EXPECT_EQ(config.PhaseOutput, 1) << row.legend;
        EXPECT_EQ(config.Cfg1Field3, 1) << row.legend;
        EXPECT_EQ(config.BeaconFrequency, 300.5f) << row.legend;
        EXPECT_EQ(config.BeaconBitRate, 200) << row.legend;
        EXPECT_EQ(config.Cfg1Field6, 1) << row.legend;
        EXPECT_EQ(config.Nmea230Mode, 1) << row.legend;
        EXPECT_EQ(config.DgpsMode, row.dgps) << row.legend;
        EXPECT_EQ(config.PowerSaveMode, row.power) << row.legend;
        EXPECT_EQ(config.Cfg1Field10, row.field10) << row.legend;
        EXPECT_EQ(config.Cfg1Field11, row.field11) << row.legend;
        EXPECT_EQ(config.Cfg1Field12, row.field12) << row.legend;
        EXPECT_EQ(config.PpsAutoOff, row.autoOff) << row.legend;
        EXPECT_EQ(config.Cfg1Field14, row.field14) << row.legend;
    }
    SensorConfig config;
    // An oversized output time is limited to 32767, while a beacon frequency too large for a float
    // and a bit rate that is no number both become 0.
    ParseConfig1Reply("$PVDRC1,99999999999,1,1,1e39,abc,1,1,N,N,1,1,1,1,1\r\n", config);
    EXPECT_EQ(config.NmeaOutputTime, 32767);
    EXPECT_EQ(config.BeaconFrequency, 0.0f);
    EXPECT_EQ(config.BeaconBitRate, 0);
}

TEST(ReplyParse, RepliesGoToTheirParsers) {
    struct Row {
        const char* legend;
        const char* line;
        ReplyKind kind;
    };
    // PVDRC is also the beginning of PVDRC1, so the two must be told apart by what follows. Bytes
    // before the dollar sign are skipped, but without a dollar sign there is no reply.
    const Row rows[] = {
        {"position", "$PVDRI,0000.000,N,00000.000,E,010101,000000\r\n", REPLY_POSITION},
        {"configuration after noise", "\x01x$PVDRC,A,1,100,,,,,,A,3,1,2,4,30\r\n", REPLY_CONFIG},
        {"configuration-1", "$PVDRC1,1,1,1,0.0,0,1,1,W,N,1,1,1,1,2\r\n", REPLY_CONFIG1},
        {"other sentence", "$GPGGA,1\r\n", REPLY_NONE},
        {"short", "$PVDR", REPLY_NONE},
        {"no dollar", "PVDRC,A\r\n", REPLY_NONE},
    };
    for (const Row& row : rows) {
        SensorConfig config;
        EXPECT_EQ(ParseReply(row.line, config), row.kind) << row.legend;
    }
}

// A random configuration whose values lie in their sets and ranges.
SensorConfig RandomConfig(std::mt19937& random) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    SensorConfig config;
    // Comes before the picks, which then replace the model's values field by field.
    config.SetModelDefaults(static_cast<unsigned>(pick(0, 3)));
    config.LatDegrees = static_cast<int16_t>(pick(0, 89));
    // Whole thousandths divided by 1000 give at most 59.999, so the minutes do not reach 60.
    config.LatMinutes = static_cast<float>(pick(0, 59999)) / 1000.0f;
    config.LatHemisphere = static_cast<int16_t>(pick(0, 1));
    config.LonDegrees = static_cast<int16_t>(pick(0, 180));
    config.LonMinutes = static_cast<float>(pick(0, 59999)) / 1000.0f;
    config.LonHemisphere = static_cast<int16_t>(pick(0, 1));
    config.Altitude = static_cast<float>(pick(-5000, 90000)) / 10.0f;
    // About a quarter of the rounds get datum 96, the one whose shape and shifts are expected
    // back. An even pick from 0 to 110 would rarely hit it.
    config.DatumIndex = static_cast<int16_t>(pick(0, 3) == 0 ? 96 : pick(0, 110));
    config.DatumDA = pick(6370000, 6380000) + pick(0, 999) / 1000.0;
    // The nine decimals are put together as an integer and divided once, which gives the double
    // nearest to that decimal number. The product reaches 300000000000, too much for 32 bits,
    // hence long long.
    config.DatumDF = (static_cast<long long>(pick(290, 300)) * 1000000000LL + pick(0, 999999999)) / 1e9;
    // Shifts go up to 6000 either way, beyond the 5000 that the parser accepts for the other
    // datums, so datum 96 is tested without that limit.
    config.DatumDX = static_cast<float>(pick(-60000, 60000)) / 10.0f;
    config.DatumDY = static_cast<float>(pick(-60000, 60000)) / 10.0f;
    config.DatumDZ = static_cast<float>(pick(-60000, 60000)) / 10.0f;
    config.FixMode = static_cast<int16_t>(pick(0, 2));
    config.DiffMode = static_cast<int16_t>(pick(0, 1));
    config.BaudCode = static_cast<int16_t>(pick(1, 10));
    config.CfgField11 = static_cast<int16_t>(pick(0, 255));
    config.PpsMode = static_cast<int16_t>(pick(0, 3));
    config.PpsLengthCode = static_cast<int16_t>(pick(0, 49));
    // Tenths from 0.2 to 30.0, the range that the configuration file also keeps to.
    config.DeadReckonTime = static_cast<float>(pick(2, 300)) / 10.0f;
    config.NmeaOutputTime = static_cast<int16_t>(pick(1, 900));
    config.PhaseOutput = static_cast<int16_t>(pick(0, 2));
    config.Cfg1Field3 = static_cast<int16_t>(pick(0, 2));
    config.BeaconFrequency = pick(0, 1) ? static_cast<float>(pick(2835, 3250)) / 10.0f : 0.0f;
    const int16_t bitRates[] = {0, 25, 50, 100, 200};
    config.BeaconBitRate = bitRates[pick(0, 4)];
    config.Cfg1Field6 = static_cast<int16_t>(pick(0, 2));
    config.Nmea230Mode = static_cast<int16_t>(pick(0, 2));
    config.DgpsMode = static_cast<int16_t>(pick(0, 3));
    config.PowerSaveMode = static_cast<int16_t>(pick(0, 1));
    config.Cfg1Field10 = static_cast<int16_t>(pick(0, 2));
    config.Cfg1Field11 = static_cast<int16_t>(pick(0, 2));
    config.Cfg1Field12 = static_cast<int16_t>(pick(0, 2));
    config.PpsAutoOff = static_cast<int16_t>(pick(0, 2));
    config.Cfg1Field14 = static_cast<int16_t>(pick(0, 2));
    return config;
}

// What a sensor that took the upload gives back: switches as 0/1, the WGS 84
// shape and no shift for a datum other than 96, whole seconds of dead
// reckoning except on base model 3.
SensorConfig AfterRoundTrip(SensorConfig config) {
    // The picks for these fields go up to 2 or 3, but the sentence carries just on or off, so a
    // sent 2 is expected back as 1.
    for (int16_t* flag : {&config.PpsMode, &config.PhaseOutput, &config.Cfg1Field3, &config.Cfg1Field6,
                          &config.Nmea230Mode, &config.Cfg1Field10, &config.Cfg1Field11, &config.Cfg1Field12,
                          &config.PpsAutoOff, &config.Cfg1Field14}) {
        *flag = *flag != 0 ? 1 : 0;
    }
    if (config.DatumIndex != 96) {
        config.DatumDA = 6378137.0;
        config.DatumDF = 298.257223563;
        config.DatumDX = config.DatumDY = config.DatumDZ = 0.0f;
    }
    // The cast cuts and does not round: 12.7 comes back as 12, and 0.2 as 0.
    if (config.BaseModel != 3) config.DeadReckonTime = static_cast<float>(static_cast<int>(config.DeadReckonTime));
    return config;
}

TEST(ReplyParse, AnUploadReadBackThroughTheParsersGivesTheSameConfiguration) {
    // The fixed seed makes a failing round come up again in the next run with the same standard
    // library.
    std::mt19937 random(20261217);
    for (int round = 0; round < 2000; ++round) {
        const SensorConfig sent = RandomConfig(random);
        const std::vector<std::string> upload = BuildUploadSentences(sent, {2026, 12, 17, 15, 0, 0});
        SensorConfig received;
        // SameConfig compares the base model too and the replies do not bring it, so it is set
        // here. The enables are copied for the same reason, since the loop skips the sentences
        // that carry them.
        received.SetModelDefaults(static_cast<unsigned>(sent.BaseModel));
        for (int i = 0; i < SENTENCE_COUNT; ++i) received.SentenceEnabled[i] = sent.SentenceEnabled[i];
        for (int i = SENTENCE_COUNT; i < UPLOAD_SENTENCE_COUNT; ++i) {
            // The upload sentences for position and configuration have the form of the replies, so
            // the parsers can read them directly. ASSERT stops at a sentence that was not
            // recognised, before a record filled in part is compared.
            ASSERT_NE(ParseReply(upload[i].c_str(), received), REPLY_NONE) << upload[i];
        }
        ASSERT_TRUE(SameConfig(received, AfterRoundTrip(sent)))
            << "round " << round << ":\n" << upload[14] << upload[15] << upload[16];
    }
}

TEST(SentenceDetection, DetectionEndsAtTheFirstRepeat) {
    const std::vector<std::string> second = {"$GPGGA,1*00\r\n", "$GPGSA,1\r\n", "$GPGSV,3,1,12\r\n",
                                             "$GPGSV,3,2,12\r\n", "$GPGSV,3,3,12\r\n", "$GPRMC,1\r\n"};
    // GSV stands three times in one round because it is sent in several parts, so its repeats must
    // not end the detection at once.
    SentenceDetection detection;
    StartSentenceDetection(detection);
    int lines = 0;
    for (int repeat = 0; repeat < 3 && detection.Detecting; ++repeat) {
        for (size_t i = 0; i < second.size() && detection.Detecting; ++i, ++lines) DetectSentence(detection, second[i].c_str());
    }
    // Six lines make up the first round, and the seventh is the first sentence to come again.
    EXPECT_EQ(lines, 7) << "the second GGA ends it";
    EXPECT_EQ(detection.GsvCount, 3);
    const int16_t expected[SENTENCE_COUNT] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(expected, expected + SENTENCE_COUNT, detection.Seen));

    StartSentenceDetection(detection);
    // The limit of 10 keeps the loop finite if detection does not end. The line is the same each
    // time, so it is the number of GSV lines that counts and not the part number inside them.
    for (lines = 0; detection.Detecting && lines < 10; ++lines) DetectSentence(detection, "$GPGSV,3,1,12\r\n");
    EXPECT_EQ(lines, 4) << "only GSV: the fourth GSV line ends it";

    StartSentenceDetection(detection);
    // Unknown and short lines give -1 and do not count as repeats, so detection is still running
    // when the known sentences below arrive.
    EXPECT_EQ(DetectSentence(detection, "$GPZDA,1\r\n"), -1);
    EXPECT_EQ(DetectSentence(detection, "$GPG"), -1);
    EXPECT_EQ(DetectSentence(detection, "$"), -1);
    EXPECT_EQ(DetectSentence(detection, ""), -1);
    EXPECT_EQ(DetectSentence(detection, "noise$PVDRM,1\r\n"), SENTENCE_PVDRM);
    EXPECT_EQ(DetectSentence(detection, "$LCGLL"), SENTENCE_LCGLL);
    EXPECT_EQ(detection.Detecting, 1);
    // The second PVDRM ends the detection, although the LCGLL came between the two and the first
    // had noise in front of it.
    EXPECT_EQ(DetectSentence(detection, "$PVDRM,2\r\n"), SENTENCE_PVDRM);
    EXPECT_EQ(detection.Detecting, 0);
}

TEST(MonitorLines, EachSentenceHasItsLineAndShortLinesNone) {
    struct Row {
        const char* line;
        int control;
    };
    // A GSV line is placed by its part number: 1, 2 and 3 go to 1003, 1012 and 1013, and another
    // number such as 9 goes to 1003. If the line ends before that digit it has no place and gives
    // 0. PVDRO and PVDRC also give 0, since they have no line in the monitor.
    const Row rows[] = {
        {"$GPGGA,1\r\n", 1001},     {"$GPGSA,1\r\n", 1002},     {"$GPGSV,3,1,12\r\n", 1003},
        {"$GPGSV,3,2,12\r\n", 1012}, {"$GPGSV,3,3,12\r\n", 1013}, {"$GPGSV,3,9,12\r\n", 1003},
        {"$GPRMC,1\r\n", 1004},     {"$GPVTG,1\r\n", 1005},     {"$GPGLL", 1075},
        {"$LCGLL,1\r\n", 1006},     {"$LCVTG,1\r\n", 1007},     {"$PVDRE,1\r\n", 1008},
        {"$PVDRF,1\r\n", 1010},     {"$PVDRV,1\r\n", 1011},     {"$PVDRT,1\r\n", 1009},
        {"$PVDRB,1\r\n", 1014},     {"$PVDRM,1\r\n", 1017},     {"$PVDRO,GPGGA,1\r\n", 0},
        {"$PVDRC,A,300.0\r\n", 0},  {"$GPGSV,3,2", 1012},       {"$GPGSV,3,", 0},
        {"$GPGSV", 0},              {"$GPGG", 0},               {"", 0},
    };
    for (const Row& row : rows) EXPECT_EQ(MonitorControlForLine(row.line), row.control) << row.line;
    // Compared as a sequence, so the order is fixed as well as the contents; it does not follow
    // the numbers, as 1012 and 1013 stand directly after 1003.
    const std::vector<int> controls(MonitorControls, MonitorControls + MONITOR_LINE_COUNT);
    EXPECT_EQ(controls, (std::vector<int>{1001, 1002, 1003, 1012, 1013, 1004, 1005, 1006, 1007, 1014, 1008, 1010,
                                          1009, 1011, 1017, 1075}));
    EXPECT_STREQ(MONITOR_CLEAR_TEXT, "---");
}

}  // namespace
