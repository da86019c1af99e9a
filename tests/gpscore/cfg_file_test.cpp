/*
 * Exercises the loading, clamping, saving and refusing of configuration files, with fixtures of
 * seven format versions and with images built in memory. A load mostly goes over a record prepared
 * by Before(), so that a field the loader left alone can be told from one it took from the file or
 * set to a fixed value. Refusals are checked on several results together: the return value 0, the
 * error text and, through SameConfig, a record that has not changed. A save is compared byte for
 * byte with the version 403 fixture, and relative names such as saved.cfg land in the working
 * directory.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "gpstune/core/cfg_file.h"
#include "tests/gpscore/config_image.h"
#include "tests/support/file_kinds.h"
#include "tests/support/test_files.h"

namespace {

// The range constructor converts char by char to uint8_t, so a byte like 0x93, which is negative
// where char is signed, arrives as 147 and can be patched and passed on as a number.
std::vector<uint8_t> Fixture(const std::string& name) {
    const std::string text = ReadWholeFile(TestDataPath("gpscore/cfg/" + name));
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The configuration the fixtures are loaded over: base model 1, and values
// that differ from every value the fixtures hold.
SensorConfig Before() {
    SensorConfig config;
    // The model defaults go first, so that the three values below are set on top of them and stay
    // in place as markers.
    config.SetModelDefaults(1);
    config.ComPort = 7;
    config.PhaseOutput = 5;
    config.DgpsMode = 3;
    return config;
}

// Ordered from the oldest format to the newest. The truncation test walks this list, so a fixture
// for a further version has to be added here as well as to the rows of the first test.
const char* const FIXTURES[] = {"old-format.cfg",  "version-300.cfg", "version-301.cfg", "version-302.cfg",
                                "version-401.cfg", "version-402.cfg", "version-403.cfg"};

TEST(CfgFile, EveryVersionLoadsItsFieldsAndTheFixedValuesOfTheFieldsItLacks) {
    // Holds just the values that differ between versions; what the seven files have in common is
    // written as literals in the loop. A version below 401 counts as converted, hence 1 in the
    // first four rows and 0 in the last three.
    struct Row {
        const char* file;
        int converted;
        int16_t pvdrb, ppsLength;
        float deadReckon;
        int16_t outputTime, phase, field3;
        float beacon;
        int16_t bitRate, field6, nmea230, powerSave, dgps, fields10to12, autoOff;
    };
    // Fields a file lacks: below 300 the fixed values 4, 30 s, 1, 1; below 302
    // PVDRB off and the beacon block 0 with power and DGPS mode kept; below 401
    // fields 10..12 0; below 402 PPS auto off 0.
    const Row rows[] = {
        {"old-format.cfg", 1, 0, 4, 30.0f, 1, 1, 0, 0.0f, 0, 0, 0, 0, 3, 0, 0},
        {"version-300.cfg", 1, 0, 9, 12.0f, 5, 0, 0, 0.0f, 0, 0, 0, 0, 3, 0, 0},
        {"version-301.cfg", 1, 0, 9, 12.0f, 5, 0, 1, 0.0f, 0, 0, 0, 0, 3, 0, 0},
        {"version-302.cfg", 1, 1, 9, 12.0f, 5, 0, 1, 300.5f, 100, 1, 1, 1, 2, 0, 0},
        {"version-401.cfg", 0, 1, 9, 12.0f, 5, 0, 1, 300.5f, 100, 1, 1, 1, 2, 1, 0},
        {"version-402.cfg", 0, 1, 9, 12.0f, 5, 0, 1, 300.5f, 100, 1, 1, 1, 2, 1, 1},
        {"version-403.cfg", 0, 1, 9, 2.5f, 5, 0, 1, 300.5f, 100, 1, 1, 1, 2, 1, 1},
    };
    // Entry 7 is a filler: the loop compares that enable with row.pvdrb, because files below 302
    // do not hold it and must load it as 0. The other 13 enables are the same in all seven
    // fixtures.
    const int16_t enables[SENTENCE_COUNT] = {1, 0, 1, 1, 0, 1, 0, -1, 0, 1, 1, 0, 1, 1};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const std::vector<uint8_t> file = Fixture(row.file);
        SensorConfig config = Before();
        // Starts as neither 0 nor 1, so a load that did not report the conversion would fail the
        // comparison below.
        int converted = -1;
        char error[CFG_ERROR_SIZE] = "";
        ASSERT_EQ(CfgLoad(file.data(), file.size(), config, &converted, error), 1) << error;
        EXPECT_EQ(converted, row.converted);
        for (int i = 0; i < SENTENCE_COUNT; ++i) {
            EXPECT_EQ(config.SentenceEnabled[i], i == 7 ? row.pvdrb : enables[i]) << "enable " << i;
        }
        EXPECT_EQ(config.BaseModel, 1) << "the file's base model word is not taken";
        // 7 is the value from Before(): a load leaves the port as it was.
        EXPECT_EQ(config.ComPort, 7);
        EXPECT_EQ(config.LatDegrees, 52);
        // The fractions in these exact comparisons, such as 31.25, 24.5 and 123.5, are sums of
        // powers of two, so a float holds them without rounding.
        EXPECT_EQ(config.LatMinutes, 31.25f);
        EXPECT_EQ(config.LatHemisphere, 1);
        EXPECT_EQ(config.LonDegrees, 13);
        EXPECT_EQ(config.LonMinutes, 24.5f);
        EXPECT_EQ(config.LonHemisphere, 1);
        EXPECT_EQ(config.Altitude, 123.5f);
        EXPECT_EQ(config.DatumDA, 6378388.0);
        EXPECT_EQ(config.DatumDF, 297.0);
        EXPECT_EQ(config.DatumDX, -87.0f);
        EXPECT_EQ(config.DatumDY, -98.0f);
        EXPECT_EQ(config.DatumDZ, -121.0f);
        EXPECT_EQ(config.DiffMode, 1);
        EXPECT_EQ(config.BaudCode, 4);
        EXPECT_EQ(config.DatumIndex, 27);
        EXPECT_EQ(config.CfgField11, 0);
        EXPECT_EQ(config.FixMode, 2);
        EXPECT_EQ(config.PpsMode, 0);
        EXPECT_EQ(config.PpsLengthCode, row.ppsLength);
        // 12 seconds in the files from 300 to 402 and 2.5 in version 403, so just the last row
        // shows that a fraction survives the load.
        EXPECT_EQ(config.DeadReckonTime, row.deadReckon);
        EXPECT_EQ(config.NmeaOutputTime, row.outputTime);
        EXPECT_EQ(config.PhaseOutput, row.phase);
        EXPECT_EQ(config.Cfg1Field3, row.field3);
        EXPECT_EQ(config.BeaconFrequency, row.beacon);
        EXPECT_EQ(config.BeaconBitRate, row.bitRate);
        EXPECT_EQ(config.Cfg1Field6, row.field6);
        EXPECT_EQ(config.Nmea230Mode, row.nmea230);
        EXPECT_EQ(config.PowerSaveMode, row.powerSave);
        // The 3 in the first three rows is the value from Before() left standing, while the 2 in
        // the later rows comes from the file.
        EXPECT_EQ(config.DgpsMode, row.dgps);
        EXPECT_EQ(config.Cfg1Field10, row.fields10to12);
        EXPECT_EQ(config.Cfg1Field11, row.fields10to12);
        EXPECT_EQ(config.Cfg1Field12, row.fields10to12);
        EXPECT_EQ(config.PpsAutoOff, row.autoOff);
        EXPECT_EQ(config.Cfg1Field14, 0);
    }
}

TEST(CfgFile, AFirstWordOutsideTheVersionsIsTheOldFormatsFirstEnable) {
    // 299 and 404 are no enables, so such a file is refused, on that enable.
    for (uint16_t word : {299, 404}) {
        std::vector<uint8_t> file = Fixture("old-format.cfg");
        // The word is stored low byte first: 299 is 0x012B and becomes 0x2B, 0x01; 404 is 0x0194
        // and becomes 0x94, 0x01.
        file[0] = static_cast<uint8_t>(word);
        file[1] = static_cast<uint8_t>(word >> 8);
        SensorConfig config = Before();
        int converted = -1;
        char error[CFG_ERROR_SIZE] = "";
        ASSERT_EQ(CfgLoad(file.data(), file.size(), config, &converted, error), 0) << word;
        EXPECT_EQ(std::string(error), "it is no configuration: SentenceEnabled[0] is " + std::to_string(word) + ", outside 0..1");
        EXPECT_TRUE(SameConfig(config, Before())) << word;
        // A refusal has to write 0 over the -1, so that a caller cannot take a failed load for a
        // converted one.
        EXPECT_EQ(converted, 0) << word;
    }
}

TEST(CfgFile, AFileCutShortAnywhereIsRefusedAndTheConfigurationStaysWhole) {
    for (const char* name : FIXTURES) {
        const std::vector<uint8_t> file = Fixture(name);
        // Lengths run from 1 to one byte short of the whole. Zero has its own message and its own
        // test, and the full length would load.
        for (size_t length = 1; length < file.size(); ++length) {
            SensorConfig config = Before();
            int converted = -1;
            char error[CFG_ERROR_SIZE] = "";
            // ASSERT ends the test at the first bad length, which keeps a single cause from being
            // reported again for the hundreds of cuts that follow.
            ASSERT_EQ(CfgLoad(file.data(), length, config, &converted, error), 0) << name << " cut to " << length;
            ASSERT_TRUE(SameConfig(config, Before())) << name << " cut to " << length;
            ASSERT_EQ(converted, 0) << name << " cut to " << length;
            ASSERT_NE(error[0], '\0') << name << " cut to " << length;
        }
    }
    const std::vector<uint8_t> file = Fixture("version-403.cfg");
    SensorConfig config = Before();
    char error[CFG_ERROR_SIZE];
    // DatumDA starts at byte 54, so a cut at 60 leaves six bytes, 54 to 59, which do not make up
    // the field. The null pointer shows that a caller may leave out the converted flag.
    CfgLoad(file.data(), 60, config, nullptr, error);
    EXPECT_STREQ(error,
                 "the version 403 file of 60 bytes is too short: it ends before the end of DatumDA, which starts at "
                 "byte 54");
    const std::vector<uint8_t> old = Fixture("old-format.cfg");
    // Here the cut goes through the middle of a field: byte 88 is there, but the rest of
    // Cfg1Field14 is not, and a partly present field counts as absent.
    CfgLoad(old.data(), 89, config, nullptr, error);
    EXPECT_STREQ(error,
                 "the old-format file of 89 bytes is too short: it ends before the end of Cfg1Field14, which starts "
                 "at byte 88");
}

TEST(CfgFile, AnEmptyFileIsRefusedAndLeavesTheConfigurationUnchanged) {
    SensorConfig config = Before();
    int converted = -1;
    char error[CFG_ERROR_SIZE] = "";
    // The data pointer is null too, so the length has to be examined before a first byte is read.
    EXPECT_EQ(CfgLoad(nullptr, 0, config, &converted, error), 0);
    EXPECT_STREQ(error, "the file is empty");
    EXPECT_EQ(converted, 0);
    EXPECT_TRUE(SameConfig(config, Before()));
}

// Each row sets one field in a fresh record, sends it through CfgStore and CfgLoad and tests what
// comes back. A value out of range goes to one fixed value for its field, not to the nearer limit:
// 0.2 for the dead reckoning time, 1 for the output time, 0 for the three modes and 3 for the baud
// code.
TEST(CfgFile, TheSixClampedFieldsAreBroughtIntoRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* legend;
        // Plain function pointers, so the lambdas in the table cannot capture anything. That is
        // why the NaN is handed in through the float parameter, from stored; the other rows ignore
        // it.
        void (*set)(SensorConfig&, float);
        float stored;
        bool (*holds)(const SensorConfig&);
    };
    // The NaN row matters when a range check is rewritten: NaN compares false with both 0.2 and
    // 30, so a condition of the form "below or above" would let it through.
    const Row rows[] = {
        {"dead reckoning above 30: 0.2, not 30", [](SensorConfig& c, float) { c.DeadReckonTime = 45.0f; }, 0,
         [](const SensorConfig& c) { return c.DeadReckonTime == 0.2f; }},
        {"dead reckoning 30 kept", [](SensorConfig& c, float) { c.DeadReckonTime = 30.0f; }, 0,
         [](const SensorConfig& c) { return c.DeadReckonTime == 30.0f; }},
        {"dead reckoning below 0.2", [](SensorConfig& c, float) { c.DeadReckonTime = 0.1f; }, 0,
         [](const SensorConfig& c) { return c.DeadReckonTime == 0.2f; }},
        {"dead reckoning NaN", [](SensorConfig& c, float v) { c.DeadReckonTime = v; }, nan,
         [](const SensorConfig& c) { return c.DeadReckonTime == 0.2f; }},
        {"output time 0", [](SensorConfig& c, float) { c.NmeaOutputTime = 0; }, 0,
         [](const SensorConfig& c) { return c.NmeaOutputTime == 1; }},
        {"output time 901", [](SensorConfig& c, float) { c.NmeaOutputTime = 901; }, 0,
         [](const SensorConfig& c) { return c.NmeaOutputTime == 1; }},
        {"output time 900 kept", [](SensorConfig& c, float) { c.NmeaOutputTime = 900; }, 0,
         [](const SensorConfig& c) { return c.NmeaOutputTime == 900; }},
        {"DGPS mode -1", [](SensorConfig& c, float) { c.DgpsMode = -1; }, 0,
         [](const SensorConfig& c) { return c.DgpsMode == 0; }},
        {"DGPS mode 4", [](SensorConfig& c, float) { c.DgpsMode = 4; }, 0,
         [](const SensorConfig& c) { return c.DgpsMode == 0; }},
        {"differential mode 2", [](SensorConfig& c, float) { c.DiffMode = 2; }, 0,
         [](const SensorConfig& c) { return c.DiffMode == 0; }},
        {"fix mode -1", [](SensorConfig& c, float) { c.FixMode = -1; }, 0,
         [](const SensorConfig& c) { return c.FixMode == 0; }},
        {"fix mode 3", [](SensorConfig& c, float) { c.FixMode = 3; }, 0,
         [](const SensorConfig& c) { return c.FixMode == 0; }},
        {"baud code 10 (115200) reloads as 3", [](SensorConfig& c, float) { c.BaudCode = 10; }, 0,
         [](const SensorConfig& c) { return c.BaudCode == 3; }},
        {"baud code 9 (57600) reloads as 3", [](SensorConfig& c, float) { c.BaudCode = 9; }, 0,
         [](const SensorConfig& c) { return c.BaudCode == 3; }},
        {"baud code 8 kept", [](SensorConfig& c, float) { c.BaudCode = 8; }, 0,
         [](const SensorConfig& c) { return c.BaudCode == 8; }},
        {"baud code 0", [](SensorConfig& c, float) { c.BaudCode = 0; }, 0,
         [](const SensorConfig& c) { return c.BaudCode == 3; }},
    };
    for (const Row& row : rows) {
        SensorConfig stored;
        row.set(stored, row.stored);
        uint8_t image[CFG_FILE_SIZE];
        CfgStore(stored, image);
        SensorConfig loaded;
        ASSERT_EQ(CfgLoad(image, sizeof image, loaded, nullptr, nullptr), 1) << row.legend;
        EXPECT_TRUE(row.holds(loaded)) << row.legend;
    }
}

TEST(CfgFile, AVersion300DeadReckoningWordAbove30LoadsAs02) {
    std::vector<uint8_t> file = Fixture("version-300.cfg");
    // Patching the low byte is enough. The fixture holds 12 here, so the high byte at 95 is
    // already 0 and the word becomes 45.
    file[94] = 45;  // the uint16 of whole seconds after the PPS length (no PVDRB enable before 302)
    SensorConfig config = Before();
    ASSERT_EQ(CfgLoad(file.data(), file.size(), config, nullptr, nullptr), 1);
    EXPECT_EQ(config.DeadReckonTime, 0.2f);
}

TEST(CfgFile, ASaveIsTheVersion403GoldenImageAndFileFailuresAreReported) {
    const std::vector<uint8_t> golden = Fixture("version-403.cfg");
    SensorConfig config = Before();
    ASSERT_EQ(CfgLoad(golden.data(), golden.size(), config, nullptr, nullptr), 1);
    // The values just loaded all lie in range, so no clamp changes them and the saved file can be
    // expected to equal its source.
    ASSERT_EQ(CfgWriteFile("saved.cfg", config, nullptr), 1);
    const std::string saved = ReadWholeFile("saved.cfg");
    ASSERT_EQ(saved.size(), CFG_FILE_SIZE);
    // 403 is 0x0193, written low byte first. Checking these two bytes on their own tells a wrong
    // version word from another difference in the image.
    EXPECT_EQ(static_cast<uint8_t>(saved[0]), 0x93);
    EXPECT_EQ(static_cast<uint8_t>(saved[1]), 0x01);
    EXPECT_EQ(saved, ReadWholeFile(TestDataPath("gpscore/cfg/version-403.cfg")));

    char error[CFG_ERROR_SIZE];
    // The writer reports the absent folder and does not create it. The same error buffer serves
    // the next two calls, so each has to replace the text of the one before.
    EXPECT_EQ(CfgWriteFile("missing-folder/saved.cfg", config, error), 0);
    EXPECT_STREQ(error, "cannot be written: No such file or directory");
    SensorConfig unchanged = Before();
    EXPECT_EQ(CfgReadFile("missing.cfg", unchanged, nullptr, error), 0);
    EXPECT_STREQ(error, "cannot be opened for reading: No such file or directory");
    EXPECT_EQ(CfgReadFile(".", unchanged, nullptr, error), 0);
    EXPECT_STREQ(error, "is not a file");
    EXPECT_TRUE(SameConfig(unchanged, Before()));
}

// Open and Save of a named pipe (whose open would wait for the other end), a directory
// or a device end at once with "is not a file", and leave it what it was.
TEST(CfgFile, WhatIsNotARegularFileIsNeitherReadNorReplaced) {
    const std::vector<uint8_t> golden = Fixture("version-403.cfg");
    const std::vector<FileKind> kinds = MakeFileKinds("config", std::string(golden.begin(), golden.end()));
    for (const FileKind& kind : kinds) {
        SCOPED_TRACE(kind.legend);
        SensorConfig config = Before();
        // Preset so that a success has to clear the text and a refusal has to replace it.
        char readError[CFG_ERROR_SIZE] = "unset";
        char writeError[CFG_ERROR_SIZE] = "unset";
        int read = -1;
        int written = -1;
        EXPECT_TRUE(EndsWithoutWaiting(
            [&] {
                read = CfgReadFile(kind.path, config, nullptr, readError);
                // The save must follow the load: for a regular file it writes back the
                // configuration just read from it, which is why the contents can still be compared
                // with the fixture after the loop.
                written = CfgWriteFile(kind.path, config, writeError);
            },
            {kinds[0].path}));
        EXPECT_EQ(read, kind.regular ? 1 : 0);
        EXPECT_EQ(written, kind.regular ? 1 : 0);
        EXPECT_STREQ(readError, kind.regular ? "" : "is not a file");
        EXPECT_STREQ(writeError, kind.regular ? "" : "is not a file");
        // Holds after a refused save as well as after a successful one: no file with the added
        // ending may stay behind.
        EXPECT_FALSE(std::filesystem::exists(kind.path + ".new"));
    }
    EXPECT_EQ(ReadWholeFile(kinds[3].path), std::string(golden.begin(), golden.end()));
    struct stat status {};
    // lstat examines the entry itself and does not follow a link, so a save that put a plain file
    // in place of the pipe or the link would show here.
    EXPECT_TRUE(lstat(kinds[0].path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
    EXPECT_TRUE(lstat(kinds[2].path.c_str(), &status) == 0 && S_ISLNK(status.st_mode));
}

}  // namespace
