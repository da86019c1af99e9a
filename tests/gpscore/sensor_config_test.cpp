/*
 * Pins down what a fresh sensor configuration holds, how the model and sentence presets overwrite
 * it, and how baud codes map to rates and back. Fields are usually given other values before a
 * setter runs, because a new object already holds good defaults and would hide a setter that did
 * nothing. The last test leaves the configuration and probes the name and letter tables at their
 * edges, where a bad index has to end in a fallback.
 */
#include <gtest/gtest.h>

#include <string>

#include "gpstune/core/sensor_config.h"
#include "gpstune/core/sensor_tables.h"

namespace {

// The enables as a string of 14 digits in table order.
std::string Enables(const SensorConfig& config) {
    std::string text;
    for (int16_t enabled : config.SentenceEnabled) text += std::to_string(enabled);
    return text;
}

TEST(SensorConfig, ConstructionGivesPort1AndTheDefaultsOfModel0) {
    const SensorConfig config;
    EXPECT_EQ(config.ComPort, 1);
    EXPECT_EQ(config.BaseModel, 0);
    // Read by index, 0 to 3 are GGA, GSA, GSV and RMC, 10 is PVDRT, and 13, the last, is GPGLL.
    EXPECT_EQ(Enables(config), "11110000001000") << "GGA, GSA, GSV, RMC and PVDRT";
    EXPECT_EQ(config.LatDegrees, 0);
    EXPECT_EQ(config.LatMinutes, 0.0f);
    EXPECT_EQ(config.LatHemisphere, 0);
    EXPECT_EQ(config.LonDegrees, 0);
    EXPECT_EQ(config.LonMinutes, 0.0f);
    EXPECT_EQ(config.LonHemisphere, 0);
    EXPECT_EQ(config.Altitude, 300.0f);
    EXPECT_EQ(config.DatumDA, 6378137.0);
    EXPECT_EQ(config.DatumDF, 298.257223563);
    EXPECT_EQ(config.DatumDX, 0.0f);
    EXPECT_EQ(config.DatumDY, 0.0f);
    EXPECT_EQ(config.DatumDZ, 0.0f);
    EXPECT_EQ(config.DiffMode, 0);
    EXPECT_EQ(config.DatumIndex, 100);
    EXPECT_EQ(config.CfgField11, 1);
    EXPECT_EQ(config.FixMode, 0);
    EXPECT_EQ(config.PowerSaveMode, 0);
    EXPECT_EQ(config.DgpsMode, 1);
    EXPECT_EQ(config.Cfg1Field3, 0);
    EXPECT_EQ(config.Nmea230Mode, 0);
    EXPECT_EQ(config.BeaconFrequency, 0.0f);
    EXPECT_EQ(config.BeaconBitRate, 0);
    EXPECT_EQ(config.Cfg1Field6, 0);
    EXPECT_EQ(config.Cfg1Field10, 0);
    EXPECT_EQ(config.Cfg1Field11, 0);
    EXPECT_EQ(config.Cfg1Field12, 0);
    EXPECT_EQ(config.PpsAutoOff, 0);
}

// The seven are BaudCode, DeadReckonTime, Cfg1Field14, PpsMode, PpsLengthCode, NmeaOutputTime and
// PhaseOutput. Between models 0 and 3 just the first three vary, which is why those alone have a
// column in the table. ComPort survives SetModelDefaults for each of these models.
TEST(SensorConfig, ModelDefaultsDifferOnlyInTheSevenModelFields) {
    struct Row {
        unsigned model;
        int16_t baud;
        float deadReckon;
        int16_t field14;
    };
    const Row rows[] = {{0, 3, 30.0f, 1}, {1, 3, 30.0f, 1}, {2, 3, 30.0f, 1}, {3, 5, 0.2f, 0}};
    for (const Row& row : rows) {
        SensorConfig config;
        config.ComPort = 9;
        config.SetLoranSentencePreset();
        // The Loran preset yields the same enables as the model defaults, so this extra sentence
        // is what proves that SetModelDefaults clears enables.
        config.SentenceEnabled[SENTENCE_PVDRM] = 1;
        config.Altitude = 5.0f;
        config.DgpsMode = 3;
        config.PhaseOutput = 1;
        config.SetModelDefaults(row.model);
        EXPECT_EQ(config.BaseModel, static_cast<int>(row.model));
        EXPECT_EQ(config.ComPort, 9) << "model " << row.model << ": the port is not touched";
        EXPECT_EQ(Enables(config), "11110000001000") << "model " << row.model;
        EXPECT_EQ(config.BaudCode, row.baud) << "model " << row.model;
        EXPECT_EQ(config.DeadReckonTime, row.deadReckon) << "model " << row.model;
        EXPECT_EQ(config.Cfg1Field14, row.field14) << "model " << row.model;
        EXPECT_EQ(config.PpsMode, 1) << "model " << row.model;
        EXPECT_EQ(config.PpsLengthCode, 4) << "model " << row.model;
        EXPECT_EQ(config.NmeaOutputTime, 1) << "model " << row.model;
        EXPECT_EQ(config.PhaseOutput, 0) << "model " << row.model;
        EXPECT_EQ(config.Altitude, 300.0f) << "model " << row.model;
        EXPECT_EQ(config.DgpsMode, 1) << "model " << row.model;
    }
    SensorConfig beyond;
    // Model 3 goes first because its baud code 5 and 0.2 s differ from the 3 and 30 s of the lower
    // models; if 7 fell back to one of those, the checks below would notice.
    beyond.SetModelDefaults(3);
    beyond.PhaseOutput = 1;
    beyond.SetModelDefaults(7);
    EXPECT_EQ(beyond.BaseModel, 7);
    EXPECT_EQ(beyond.BaudCode, 5) << "a model above 3 keeps the model fields";
    EXPECT_EQ(beyond.DeadReckonTime, 0.2f);
    EXPECT_EQ(beyond.PhaseOutput, 1);
    EXPECT_EQ(beyond.Altitude, 300.0f);
}

TEST(SensorConfig, SentencePresets) {
    struct Row {
        const char* legend;
        void (*apply)(SensorConfig&);
        const char* enables;
    };
    const Row rows[] = {
        {"GPS, model 0", [](SensorConfig& c) { c.SetGpsSentencePreset(0); }, "11110000001000"},
        {"GPS, model 2", [](SensorConfig& c) { c.SetGpsSentencePreset(2); }, "11110000001000"},
        {"GPS, model 3: VTG on, GSV off", [](SensorConfig& c) { c.SetGpsSentencePreset(3); }, "11011000001000"},
        {"Loran, any model: no Loran sentence", [](SensorConfig& c) { c.SetLoranSentencePreset(); },
         "11110000001000"},
    };
    for (const Row& row : rows) {
        SensorConfig config;
        // With all sentences enabled at the start, a preset has to clear entries as well as set
        // them. Compared with model 0, model 3 has index 2, GSV, off and index 4, VTG, on.
        for (int16_t& enabled : config.SentenceEnabled) enabled = 1;
        row.apply(config);
        EXPECT_EQ(Enables(config), row.enables) << row.legend;
    }
}

TEST(SensorConfig, BaudConversionsOverEveryCodeAndRate) {
    // Indexed by baud code. The order is not ascending: codes 6 and 7 are 300 and 600, so a higher
    // code need not mean a faster rate.
    const int rates[] = {0, 1200, 2400, 4800, 9600, 19200, 300, 600, 38400, 57600, 115200, 0};
    for (int code = -1; code <= 12; ++code) {
        const int rate = code >= 1 && code <= 10 ? rates[code] : 0;
        SensorConfig config;
        config.BaudCode = static_cast<int16_t>(code);
        EXPECT_EQ(config.BaudCodeToRate(), rate) << "code " << code;
        EXPECT_EQ(SensorConfig::BaudCodeToText(code), std::to_string(rate)) << "code " << code;
        if (rate != 0) {
            // Overwrites the code set above, which would satisfy the check even if BaudRateToCode
            // did nothing.
            config.BaudCode = 0;
            config.BaudRateToCode(rate);
            EXPECT_EQ(config.BaudCode, code) << "rate " << rate;
            EXPECT_EQ(SensorConfig::BaudTextToCode(std::to_string(rate)), code) << "rate " << rate;
        }
    }
    for (int rate : {0, 28800, -4800}) {
        SensorConfig config;
        // Starting at 8 shows that an unlisted rate writes code 3, which is 4800, and does not
        // keep the old code.
        config.BaudCode = 8;
        config.BaudRateToCode(rate);
        EXPECT_EQ(config.BaudCode, 3) << "rate " << rate;
    }
    for (const char* text : {"4800 ", " 9600", "", "38400x", "0"}) {
        // The whole text has to match: skipping the blank in " 9600" would give 4, and dropping
        // the x of "38400x" would give 8. "0", the text of an unknown code, reads back as 3.
        EXPECT_EQ(SensorConfig::BaudTextToCode(text), 3) << '"' << text << '"';
    }
}

TEST(SensorTables, NamesAndLettersNeverReadOutsideTheirTables) {
    EXPECT_STREQ(DatumName(0), "Adindan");
    EXPECT_STREQ(DatumName(7), "Astro Beacon \"E\"");
    EXPECT_STREQ(DatumName(96), "User Defined");
    EXPECT_STREQ(DatumName(100), "WGS 84");
    EXPECT_STREQ(DatumName(110), "Croatia");
    EXPECT_STREQ(DatumName(111), "Unknown");
    EXPECT_STREQ(DatumName(-1), "Unknown");
    EXPECT_STREQ(BaseModelName(0), "GPS 73r");
    EXPECT_STREQ(BaseModelName(3), "GPS 79r-5Hz");
    EXPECT_STREQ(BaseModelName(4), "Unknown");
    EXPECT_STREQ(SentenceNames[SENTENCE_GPGLL], "GPGLL");
    EXPECT_EQ(SentenceNameIndex("LCVTG"), SENTENCE_LCVTG);
    EXPECT_EQ(SentenceNameIndex("gpgga"), -1);

    struct Row {
        const char* legend;
        char (*letter)(int);
        const char* letters;  // for 0, 1, ...
        // Not necessarily the letter of value 0: DGPS falls back to 'W', the letter of 1, which is
        // also the default mode.
        char fallback;
    };
    const Row rows[] = {
        {"fix", FixModeLetter, "A23", 'A'},        {"differential", DiffModeLetter, "AD", 'A'},
        {"DGPS", DgpsModeLetter, "NWRA", 'W'},     {"power", PowerSaveLetter, "NP", 'N'},
        {"latitude", LatHemisphereLetter, "NS", 'N'}, {"longitude", LonHemisphereLetter, "EW", 'E'},
    };
    for (const Row& row : rows) {
        const int count = static_cast<int>(std::string(row.letters).size());
        for (int value = 0; value < count; ++value) EXPECT_EQ(row.letter(value), row.letters[value]) << row.legend;
        for (int value : {-1, count, 32767, -32768}) {
            EXPECT_EQ(row.letter(value), row.fallback) << row.legend << " " << value;
        }
    }
}

}  // namespace
