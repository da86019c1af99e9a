// NMEA sentences: parsing, checksum, field readers, selection, rounding, "$GPZDA".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acq/qndat_nmea.h"
#include "acq/qnkvrxtn_error.h"
#include "tests/acq/nmea_frame.h"
#include "tests/support/fake_clock.h"

namespace {

// Sentence slots as the library keeps them.
struct Slots {
    // The arrays lie back to back in one block, which is what lets Data() present them as rows of
    // QN_NMEA_TEXT_SIZE characters.
    std::vector<std::array<char, QN_NMEA_TEXT_SIZE>> text;
    explicit Slots(const std::vector<std::string>& sentences) : text(sentences.size()) {
        // snprintf ends the text with a zero and cuts a sentence too long for its slot, so test
        // sentences must stay below QN_NMEA_TEXT_SIZE to arrive whole.
        for (size_t i = 0; i < sentences.size(); ++i) std::snprintf(text[i].data(), QN_NMEA_TEXT_SIZE, "%s", sentences[i].c_str());
    }
    // The pointer looks into this object's vector, so the Slots must outlive the call that reads
    // it.
    const char (*Data() const)[QN_NMEA_TEXT_SIZE] {
        return reinterpret_cast<const char (*)[QN_NMEA_TEXT_SIZE]>(text.data());
    }
    int Count() const { return static_cast<int>(text.size()); }
};

class NmeaTest : public ::testing::Test {
protected:
    // GpsModel is a global that the library reads. Tests here change it, directly or through
    // QnDatNmeaSetGpsModel, so it is set before each test and put back to 0 afterwards to keep one
    // test's model out of the next.
    void SetUp() override { GpsModel = QN_GPS_VELDOR; }
    void TearDown() override { GpsModel = 0; }
};

TEST_F(NmeaTest, ZdaExampleSplitsIntoEightFields) {
    // The name, the time, day, month, year and two empty fields make seven; the checksum field is
    // the eighth. Empty fields count, so Field[6] is present and reads as an empty string.
    std::string zda = Frame("GPZDA,123519.250000,04,07,2024,,");
    QnDatNmeaFields f;
    ASSERT_EQ(QnDatNmeaParse(zda.c_str(), &f), 1) << QnKvrXtnLastMsg;
    EXPECT_EQ(f.FieldCount, 8);
    EXPECT_STREQ(f.Field[0], "GPZDA");
    EXPECT_STREQ(f.Field[6], "");
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, us = 0;
    ASSERT_EQ(QnDatNmeaReadDate(&f, 3, 2, &y, &mo, &d), 1);
    ASSERT_EQ(QnDatNmeaReadTime(&f, 1, &h, &mi, &s, &us), 1);
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, s, us}), std::vector<int>({2024, 7, 4, 12, 35, 19, 250000}));
}

TEST_F(NmeaTest, ParseFailuresGiveTheirTexts) {
    // The name and nineteen ",1" give 20 fields, and the checksum field makes 21, the largest
    // count accepted. One more ",1" reaches 22 and is refused.
    std::string fields21 = "GPGSV";
    for (int i = 0; i < 19; ++i) fields21 += ",1";
    // The message is compared for successes too. Since successes follow failures in the table, a
    // good parse must leave QnKvrXtnLastMsg empty rather than keep the previous text. The checksum
    // used in the literal sentences, 0x4B, is the exclusive-or of the characters of "GPGGA,1",
    // without "$" and "*".
    struct Case {
        const char* legend;
        std::string text;
        const char* message;  // empty: the parse succeeds
    } cases[] = {
        {"21 fields with the checksum field", Frame(fields21), ""},
        {"22 fields", Frame(fields21 + ",1"), "Too many fields in NMEA string (22 >= 22)."},
        {"a 13-character field", Frame("GPGGA,1234567890123"), ""},
        {"a 14-character field", Frame("GPGGA,12345678901234"), "Too many characters in NMEA field 1 (14 >= 14)."},
        {"no leading $", "GPGGA,1*00\r\n", "NMEA string must start with $."},
        {"a second $", "$GPGGA,$1*00\r\n", "Found extra $ in NMEA string."},
        {"wrong checksum", "$GPGGA,1*00\r\n", "Invalid checksum in NMEA string (computed 0x4B, read 0x0)."},
        {"checksum not ended by CR", "$GPGGA,1*4B", "Missing checksum in NMEA string."},
        {"no * at all", "$GPGGA,1\r\n", "Missing checksum in NMEA string."},
        {"a field after the checksum", "$GPGGA,1*4B,\r\n", "Missing checksum in NMEA string."},
        {"checksum digits not hexadecimal", "$GPGGA,1*5Z\r\n", "Invalid checksum digits in NMEA string (5Z)."},
        {"lower-case digits", "$GPGGA,1*4b\r\n", ""},
    };
    for (const Case& c : cases) {
        QnDatNmeaFields f;
        int result = QnDatNmeaParse(c.text.c_str(), &f);
        EXPECT_EQ(result, c.message[0] == '\0' ? 1 : 0) << c.legend;
        EXPECT_STREQ(QnKvrXtnLastMsg, c.message) << c.legend;
    }
    QnDatNmeaFields f;
    // A null sentence is reported as a failure with its own text.
    EXPECT_EQ(QnDatNmeaParse(nullptr, &f), 0);
    EXPECT_STREQ(QnKvrXtnLastMsg, "No input NMEA string given.");
}

// The checksum call returns 1 and delivers the sum even where it cannot write the digits; the
// missing room shows only in the unchanged text.
TEST_F(NmeaTest, ChecksumWritesTwoDigitsOnlyWhenBothPositionsExist) {
    struct Case {
        const char* legend;
        const char* text;
        const char* expected;
    } cases[] = {
        {"two placeholders", "$GPGGA,1*hh\r\n", "$GPGGA,1*4B\r\n"},
        {"star at the end", "$GPGGA,1*", "$GPGGA,1*"},
        {"one position after the star", "$GPGGA,1*h", "$GPGGA,1*h"},
        {"exactly two positions", "$GPGGA,1*hh", "$GPGGA,1*4B"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        // The '#' filling marks the bytes behind the copied terminator. With "$GPGGA,1*" two
        // digits would overwrite the terminator and the byte after it, and the loop below would
        // find the change.
        std::memset(buffer, '#', sizeof buffer);
        std::memcpy(buffer, c.text, std::strlen(c.text) + 1);
        int sum = -1;
        EXPECT_EQ(QnDatNmeaChecksum(buffer, &sum), 1) << c.legend;
        EXPECT_EQ(sum, 0x4B) << c.legend;
        EXPECT_STREQ(buffer, c.expected) << c.legend;
        for (size_t i = std::strlen(c.text) + 1; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#') << c.legend;
    }
    // Without a leading "$" the call fails.
    char noDollar[] = "GPGGA*hh";
    EXPECT_EQ(QnDatNmeaChecksum(noDollar, nullptr), 0);
}

TEST_F(NmeaTest, FieldReadersRejectWhatTheyCannotRead) {
    // For kinds 0 to 3, ok is the reader's return value; for kind 4 it is the number of
    // satellites. The GSA rows have twelve satellite places, fields 3 to 14, and empty places
    // between filled ones are skipped: 04, 05, 09, 12 and 24 give five.
    struct Case {
        const char* legend;
        std::string body;
        int kind;  // 0 date form 1 at field 1, 1 time at 1, 2 position at 1, 3 altitude at 1, 4 GSA satellites at 3
        int ok;
    } cases[] = {
        {"ddmmyy date", "GPRMC,040724", 0, 1},
        {"month 13", "GPRMC,041324", 0, 0},
        {"empty date", "GPRMC,", 0, 0},
        {"time with fraction", "GPRMC,123519.25", 1, 1},
        {"hour 25", "GPRMC,253519", 1, 0},
        {"letters for the time", "GPRMC,abc", 1, 0},
        {"north and west", "GPGLL,4916.45,N,12311.12,W", 2, 1},
        {"hemisphere X", "GPGLL,4916.45,X,12311.12,W", 2, 0},
        {"missing longitude", "GPGLL,4916.45,N,,W", 2, 0},
        {"altitude in metres", "GPGGA,545.4,M", 3, 1},
        {"altitude in feet", "GPGGA,545.4,F", 3, 0},
        {"five satellites", "GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1", 4, 5},
        {"no satellites", "GPGSA,A,1,,,,,,,,,,,,,2.5,1.3,2.1", 4, 0},
    };
    for (const Case& c : cases) {
        QnDatNmeaFields f;
        // The sentence itself must parse, so that a 0 further down comes from the field reader and
        // not from the framing.
        ASSERT_EQ(QnDatNmeaParse(Frame(c.body).c_str(), &f), 1) << c.legend;
        int a = 0, b = 0, d = 0, e = 0, sats = 0;
        double lat = 0, lon = 0, alt = 0;
        int result = 0;
        switch (c.kind) {
        case 0: result = QnDatNmeaReadDate(&f, 1, 1, &a, &b, &d); break;
        case 1: result = QnDatNmeaReadTime(&f, 1, &a, &b, &d, &e); break;
        case 2: result = QnDatNmeaReadLatLon(&f, 1, &lat, &lon); break;
        case 3: result = QnDatNmeaReadAltitude(&f, 1, 1, &alt); break;
        // A refusal and a count of zero both come out as 0 here.
        default: result = QnDatNmeaReadSatellites(&f, QN_NMEA_GPGSA, 3, &sats) ? sats : 0; break;
        }
        EXPECT_EQ(result, c.ok) << c.legend;
    }
    QnDatNmeaFields f;
    double lat = 0, lon = 0;
    // South and west turn the sign negative. The number stays in the degrees-and-minutes form of
    // the sentence: 4916.45 comes back as -4916.45, not as decimal degrees.
    ASSERT_EQ(QnDatNmeaParse(Frame("GPGLL,4916.45,S,12311.12,W").c_str(), &f), 1);
    ASSERT_EQ(QnDatNmeaReadLatLon(&f, 1, &lat, &lon), 1);
    EXPECT_DOUBLE_EQ(lat, -4916.45);
    EXPECT_DOUBLE_EQ(lon, -12311.12);
}

TEST_F(NmeaTest, SelectionPrefersValidSourcesAndKeepsTheirFlags) {
    // RMC says "V" (no fix) but GGA has quality 1: time from GGA, date only from the invalid RMC.
    Slots second({Frame("GPRMC,120000.00,V,4807.038,N,01131.000,E,0.0,0.0,230324,,"),
                  Frame("GPGGA,120001.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")});
    // The flags start at values the checks do not expect, dvalid at -1 and tvalid at 0, so a flag
    // the call never wrote would show up.
    int y = 0, mo = 0, d = 0, dsrc = 0, dvalid = -1, h = 0, mi = 0, s = 0, us = 0, tsrc = 0, tvalid = 0;
    // Outputs the caller does not want are passed as null; here these are position, altitude and
    // satellites.
    ASSERT_EQ(QnDatRequestNmeaInfo2(second.Data(), second.Count(), &y, &mo, &d, &dsrc, &dvalid, &h, &mi, &s, &us,
                                    &tsrc, &tvalid, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(std::vector<int>({h, mi, s, tsrc, tvalid}), std::vector<int>({12, 0, 1, QN_NMEA_GPGGA, 1}));
    // The date 230324 is still delivered as 2024-03-23, but with valid flag 0, because its only
    // source says "V".
    EXPECT_EQ(std::vector<int>({y, mo, d, dsrc, dvalid}), std::vector<int>({2024, 3, 23, QN_NMEA_GPRMC, 0}));

    // A GGA with a bad hemisphere gives no position; the RMC (priority 2) supplies it.
    Slots badHemisphere({Frame("GPGGA,120001.00,4807.038,X,01131.000,E,2,08,0.9,545.4,M,46.9,M,,"),
                         Frame("GPRMC,120000.00,A,4807.038,S,01131.000,E,0.0,0.0,230394,,")});
    double lat = 0, lon = 0;
    int psrc = 0, pvalid = 0, sats = 0, ssrc = 0, svalid = 0;
    ASSERT_EQ(QnDatRequestNmeaInfo2(badHemisphere.Data(), badHemisphere.Count(), nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &lat,
                                    &lon, &psrc, &pvalid, nullptr, nullptr, nullptr, &sats, &ssrc, &svalid),
              1);
    EXPECT_EQ(psrc, QN_NMEA_GPRMC);
    EXPECT_DOUBLE_EQ(lat, -4807.038);
    // Sources are chosen for each quantity separately: the GGA that lost the position to the RMC
    // still supplies the 8 satellites, marked valid.
    EXPECT_EQ(std::vector<int>({sats, ssrc, svalid}), std::vector<int>({8, QN_NMEA_GPGGA, 1}));
    // With a count of 0 there is nothing to select from and the result is 0, though the slots
    // pointer is good.
    EXPECT_EQ(QnDatRequestNmeaInfo2(badHemisphere.Data(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              0);
}

TEST_F(NmeaTest, RoundingToAWholeSecond) {
    // Both arrays run year, month, day, hour, minute, second, microsecond. Only more than 500000
    // microseconds rounds up, and the microseconds end at 0 either way.
    struct Case {
        const char* legend;
        int in[7];
        int out[7];
    } cases[] = {
        {"exactly half stays", {2024, 7, 4, 12, 0, 59, 500000}, {2024, 7, 4, 12, 0, 59, 0}},
        {"just above half carries the minute", {2024, 7, 4, 12, 0, 59, 500001}, {2024, 7, 4, 12, 1, 0, 0}},
        {"carries the hour", {2024, 7, 4, 12, 59, 59, 900000}, {2024, 7, 4, 13, 0, 0, 0}},
        {"across midnight and the year", {2023, 12, 31, 23, 59, 59, 600000}, {2024, 1, 1, 0, 0, 0, 0}},
        {"into a leap day", {2024, 2, 28, 23, 59, 59, 700000}, {2024, 2, 29, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        int v[7];
        std::memcpy(v, c.in, sizeof v);
        // Rounding works in place, so the input is copied first and the table row stays intact for
        // comparison.
        EXPECT_EQ(QnDatNmeaRoundSecond(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 1) << c.legend;
        EXPECT_EQ(std::vector<int>(v, v + 7), std::vector<int>(c.out, c.out + 7)) << c.legend;
    }
    // The carry may run up to the year, so the call is refused when the date and microsecond
    // pointers are missing.
    int h = 1, m = 2, s = 3;
    EXPECT_EQ(QnDatNmeaRoundSecond(nullptr, nullptr, nullptr, &h, &m, &s, nullptr), 0);
}

TEST_F(NmeaTest, SummaryOfAValidSecond) {
    // At 23:59:59.60 on 31 December 2023 the rounding must carry through to the year before
    // Seconds is computed; the model set in SetUp is one that rounds.
    Slots second({Frame("GPRMC,235959.60,A,4807.038,N,01131.000,E,0.0,0.0,311223,,"),
                  Frame("GPGGA,235959.60,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")});
    QnDatNmeaInfo info;
    QnDatNmeaInfoInit(&info);
    ASSERT_EQ(ExtractNmeaInfo(second.Data(), second.Count(), &info), 1) << QnKvrXtnLastMsg;
    EXPECT_DOUBLE_EQ(info.Seconds, 1704067200.0);  // 2024-01-01 00:00:00 after rounding
    EXPECT_EQ(info.Sat, 8);
    EXPECT_DOUBLE_EQ(info.Altitude, 545.4);

    // A GGA has a time but no date. The same info goes in again without a fresh init, and the
    // message must still show a zero date, not the one from the successful call above.
    Slots noDate({Frame("GPGGA,120000.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")});
    EXPECT_EQ(ExtractNmeaInfo(noDate.Data(), noDate.Count(), &info), 0);
    EXPECT_STREQ(QnKvrXtnLastMsg, "Time/date not valid or output... 0000/00/00 12:00:00.000000 \n");
    EXPECT_EQ(ExtractNmeaInfo(nullptr, 1, &info), 0);
    EXPECT_STREQ(QnKvrXtnLastMsg, "ExtractNmeaInfo had invalid inputs\n");
}

TEST_F(NmeaTest, ZdaOfEveryMillisecondReadsBackExactly) {
    GpsModel = QN_GPS_PCTIME;  // microseconds are kept, not rounded
    // Going through all thousand values catches a fraction that comes back one microsecond off, as
    // can happen when decimals pass through floating point.
    for (int ms = 0; ms < 1000; ++ms) {
        FakeClock clock(1720096519, ms);  // 2024-07-04 12:35:19
        char zda[QN_NMEA_ZDA_SIZE];
        ASSERT_EQ(QnDatNmeaMakeZda(zda, sizeof zda), 1);
        // "$GPZDA," is 7 characters, the time with six decimals 13, ",04,07,2024,," 13, and "*",
        // two digits, CR and LF 5, together 38.
        ASSERT_EQ(std::strlen(zda), 38u) << zda;
        Slots second({zda});
        QnDatNmeaInfo info;
        QnDatNmeaInfoInit(&info);
        // The return value is left aside; TimeOk and the fields below are what this test judges.
        ExtractNmeaInfo(second.Data(), 1, &info);
        ASSERT_EQ(info.TimeOk, 1) << zda;
        ASSERT_EQ(info.Usec, ms * 1000) << zda;
        ASSERT_EQ(std::vector<int>({info.Year, info.Month, info.Day, info.Hour, info.Minute, info.Second}),
                  std::vector<int>({2024, 7, 4, 12, 35, 19}))
            << zda;
    }
    // 38 bytes hold the characters but not the terminating zero. The call must refuse and leave
    // the buffer untouched instead of writing a shortened sentence.
    char small[38];
    std::memset(small, '#', sizeof small);
    EXPECT_EQ(QnDatNmeaMakeZda(small, sizeof small), 0);
    EXPECT_EQ(small[0], '#');
}

TEST_F(NmeaTest, ExpectedListPerModel) {
    // The position depends on the model as well as the name: GPRMC is at 6 for model 1 and at 0
    // for model 0. The answer -2 stands for a name without a place in that model's list.
    struct Case {
        int model;
        const char* name;
        int index;
    } cases[] = {{1, "GPRMC", 6}, {2, "GPZDA", 6}, {3, "GPZDA", 0}, {3, "GPRMC", -2},
                 {5, "GPGGA", -2}, {4, "GPVTG", 5}, {0, "GPRMC", 0}, {4, "GPZDA", -2}};
    for (const Case& c : cases) {
        QnDatNmeaSetGpsModel(c.model);
        EXPECT_EQ(QnDatNmeaExpectedIndex(c.name), c.index) << "model " << c.model << " " << c.name;
    }
}

}  // namespace
