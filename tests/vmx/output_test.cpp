// Output files: names by naming and their collisions, the fixed-width and CSV
// headers and rows against golden files, header off, and failures to make the
// folder, create, write or close the file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "VMX/vmx_engine.h"
#include "VMX/vmx_output.h"
#include "VMX/vmx_readings.h"
#include "tests/support/fake_clock.h"
#include "tests/support/file_kinds.h"
#include "tests/vmx/file_size_limit.h"
#include "tests/vmx/vmx_fixture.h"

namespace {

// Central European summer time: 12:05:09 UTC is 14:05:09 local.
constexpr int64_t kRunStart = 1283169909;  // 2010-08-30 12:05:09 UTC

// Fixes everything that a file name or a row depends on: time zone, clock, settings and readings.
// Names and golden files then come out the same on any machine. Tests choose a naming, create the
// file with VmxOutputCreate, set a read and write its row.
class Output : public ::testing::Test {
protected:
    // The zone rule is one hour ahead of UTC, two in summer from the last Sunday of March to the
    // last Sunday of October.
    Output() : zone("CET-1CEST,M3.5.0,M10.5.0/3"), clock(kRunStart, 250) {}
    void SetUp() override {
        // Settings and state are global and outlive a test, so the defaults are restored before
        // the program name is set.
        VmxSettingsDefault();
        gVmxSettings.ProgramName = "Voltwin";
        VmxValuesReset();
    }
    static void SetNaming(int naming) {
        gVmxSettings.OutputFileNaming = naming;
        // Naming and the enabled flag belong together, and only None turns the output off. Tests
        // that switch the naming go through here so that the two cannot disagree.
        gVmxSettings.OutputEnabled = naming != VmxNamingNone;
    }
    static bool Exists(const char* path) {
        struct stat status {};
        return stat(path, &status) == 0;
    }
    // Status and PC time of one read, set as the engine leaves them.
    void SetRead(int sampleNumber, int64_t utc, int milliseconds, int digital, int power, int temperature) {
        // The clock is set first because VmxPcTimeGet takes the PC time from it. In the other
        // order the row would carry the time of the previous read.
        clock.Set(utc, milliseconds);
        VmxPcTimeGet();
        VmxState& v = gVmxState;
        v.SampleNumber = sampleNumber;
        v.DigitalInputs = digital;
        v.BoardStatus = power;
        v.TempRaw = temperature;
    }
    std::string RunOfThreeRows(int format);

    ScopedTimeZone zone;
    FakeClock clock;
    VmxRecorder recorder;
};

// Before a run the name is a pattern, and VmxOutputCreate replaces it with the local start time.
// Only the time-stamped naming uses the VmxData folder. The base is the same name without its
// folder.
TEST_F(Output, NamesAndPlaceholdersByNaming) {
    struct Case {
        const char* legend;
        int naming, format;
        int64_t start;  // UTC second of the run
        const char* placeholder;
        const char* placeholderBase;
        const char* file;  // after VmxOutputCreate
        const char* base;
        const char* statusLine;
    };
    const Case cases[] = {
        {"None", VmxNamingNone, 0, kRunStart, "None", "None", "None", "None", "Output file = None"},
        {"Single", VmxNamingSingle, 0, kRunStart, "VmxOutput.asc", "VmxOutput.asc", "VmxOutput.asc", "VmxOutput.asc",
         "Output file = ./VmxOutput.asc"},
        {"YmdHms with the local time", VmxNamingYmdHms, 0, kRunStart, "VmxData/YYYY-MM-DD-at-hh-mm-ss.asc",
         "YYYY-MM-DD-at-hh-mm-ss.asc", "VmxData/2010-08-30-at-14-05-09.asc", "2010-08-30-at-14-05-09.asc",
         "Output file = ./VmxData/2010-08-30-at-14-05-09.asc"},
        {"YmdHms csv", VmxNamingYmdHms, 1, kRunStart + 1, "VmxData/YYYY-MM-DD-at-hh-mm-ss.csv", "YYYY-MM-DD-at-hh-mm-ss.csv",
         "VmxData/2010-08-30-at-14-05-10.csv", "2010-08-30-at-14-05-10.csv",
         "Output file = ./VmxData/2010-08-30-at-14-05-10.csv"},
    };
    for (const Case& c : cases) {
        SetNaming(c.naming);
        gVmxSettings.OutputFileFormat = c.format;
        clock.Set(c.start, 0);
        // Called for each row because the create of the previous row has left a finished name in
        // the settings.
        VmxOutputNamePlaceholder();
        EXPECT_STREQ(gVmxSettings.OutputFile, c.placeholder) << c.legend;
        EXPECT_STREQ(gVmxSettings.OutputFileBase, c.placeholderBase) << c.legend;
        ASSERT_EQ(VmxOutputCreate(), 1) << c.legend;
        EXPECT_STREQ(gVmxSettings.OutputFile, c.file) << c.legend;
        EXPECT_STREQ(gVmxSettings.OutputFileBase, c.base) << c.legend;
        // The status line is built from the current file name, so it has to be reset after the
        // create to show the final name.
        VmxStatusReset();
        EXPECT_STREQ(gVmxState.StatusLine[0], c.statusLine) << c.legend;
        EXPECT_EQ(Exists(c.file), c.naming != VmxNamingNone) << c.legend;
        // With naming None the create and the write both report success but touch no file, so a
        // run without output needs no special handling by the caller.
        EXPECT_EQ(VmxOutputWriteRow(), 1) << c.legend;
    }
    EXPECT_FALSE(Exists("None"));
    EXPECT_TRUE(VmxMessages().empty());
}

TEST_F(Output, ARunNeverWritesIntoAnExistingFile) {
    struct Case {
        const char* legend;
        int naming;
        int64_t secondStart;  // UTC second of the second run
        int secondResult;
        const char* message;
    };
    const Case cases[] = {
        {"Single: the second run finds the first one's file", VmxNamingSingle, kRunStart + 60, 0,
         "Output file VmxOutput.asc already exists.  Please delete before running again."},
        {"YmdHms: two runs in the same second collide", VmxNamingYmdHms, kRunStart, 0,
         "Output file VmxData/2010-08-30-at-14-05-09.asc already exists.  Please delete before running again."},
        {"YmdHms: a second later is a new file", VmxNamingYmdHms, kRunStart + 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        // The row's index names a folder of its own, case0, case1 and so on. Without it the files
        // of one row would collide with those of the next.
        const std::string folder = "case" + std::to_string(&c - cases);
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        VmxMessages().clear();
        SetNaming(c.naming);
        clock.Set(kRunStart, 0);
        ASSERT_EQ(VmxOutputCreate(), 1) << c.legend;
        // Copied, because a second create that succeeds puts its own name into OutputFile.
        const std::string first = gVmxSettings.OutputFile;
        ASSERT_EQ(VmxOutputWriteRow(), 1) << c.legend;
        const std::string written = ReadWholeFile(first);
        // Single has no time in its name, so it collides even 60 seconds later. Time-stamped names
        // collide only within the same second.
        clock.Set(c.secondStart, 0);
        EXPECT_EQ(VmxOutputCreate(), c.secondResult) << c.legend;
        if (c.message != nullptr)
            EXPECT_EQ(VmxMessages(), (std::vector<VmxSentMessage>{{2, 1, c.message}})) << c.legend;
        else
            EXPECT_TRUE(VmxMessages().empty()) << c.legend;
        // A refused create must not empty the file on its way to failing, and a successful one
        // must not touch it either.
        EXPECT_EQ(ReadWholeFile(first), written) << c.legend << ": the first file is untouched";
        ASSERT_EQ(chdir(".."), 0);
    }
}

// Four channels of every kind: volts, hexadecimal counts, counts, and volts out of range.
void SetChannels() {
    // Channel 0 keeps its default scaling and units and only gets a title. For channels 1 and 2
    // the units text and UnitsKind are both set, as no ini file is read here to fill them in.
    VmxSettings& s = gVmxSettings;
    snprintf(s.Channel[0].ChannelTitle, VMX_TEXT_SIZE, "Pressure");
    snprintf(s.Channel[1].ChannelUnits, VMX_TEXT_SIZE, "HexCounts");
    s.Channel[1].UnitsKind = VmxUnitsHexCounts;
    // Longer than a column of ten characters, to show in the golden files how such a title is
    // treated.
    snprintf(s.Channel[2].ChannelTitle, VMX_TEXT_SIZE, "A title longer than ten");
    snprintf(s.Channel[2].ChannelUnits, VMX_TEXT_SIZE, "counts");
    s.Channel[2].UnitsKind = VmxUnitsCounts;
    s.Channel[3].ChannelPlaces = 5;
    s.Channel[3].ChannelDigits = 3;
    s.Channel[3].ChannelSlope = 1.0e-06;
    s.Channel[3].ChannelOffset = -0.25;
}

void SetReadings(float v0, int c1, int c2, float v3) {
    // Channels 0 and 3 are shown in volts and get values, while channels 1 and 2 are shown as
    // counts and get raw integers. This has to match the kinds chosen in SetChannels.
    gVmxState.LastValues[0] = v0;
    gVmxState.LastCounts[1] = c1;
    gVmxState.LastCounts[2] = c2;
    gVmxState.LastValues[3] = v3;
}

// A run of three rows in the given format, naming Single.
std::string Output::RunOfThreeRows(int format) {
    // Channels, naming and format are set before the create, which fixes the file name and writes
    // the header.
    SetChannels();
    gVmxSettings.OutputFileNaming = VmxNamingSingle;
    gVmxSettings.OutputFileFormat = format;
    EXPECT_EQ(VmxOutputCreate(), 1);
    // Count -1 goes to the hexadecimal channel to show how a negative number is written there.
    SetReadings(1.23456f, -1, 123, 0.5f);
    SetRead(1, kRunStart, 250, 0x0, 0x03, 0x1980);
    EXPECT_EQ(VmxOutputWriteRow(), 1);
    // The two ends of a signed 24-bit range: 0x7FFFFF is 8388607 and the other end is -8388608.
    SetReadings(-7.5f, 0x7FFFFF, -8388608, 12.0f);
    // Digital 0x5 sets inputs 0 and 2 only, so a swapped bit order changes the row. The
    // temperature 0xFFFF is the raw value that the status line shows as 999.0.
    SetRead(2, kRunStart + 1, 251, 0x5, 0x01, 0xFFFF);
    EXPECT_EQ(VmxOutputWriteRow(), 1);
    SetReadings(10.0f, 0, 0, -12.0f);
    // All four inputs on, a raw temperature of zero and 999 ms, the last millisecond before the
    // next second.
    SetRead(3, kRunStart + 2, 999, 0xF, 0x02, 0x0000);
    EXPECT_EQ(VmxOutputWriteRow(), 1);
    return ReadWholeFile(gVmxSettings.OutputFile);
}

// The whole text is compared, header included, so any change in a column, a blank or a rounding
// shows up here and needs a new golden file.
TEST_F(Output, FixedWidthHeaderAndRows) {
    EXPECT_EQ(RunOfThreeRows(VmxFormatFw), ReadWholeFile(TestDataPath("vmx/golden/output_fw.asc")));
}

TEST_F(Output, CsvHeaderAndRows) {
    const std::string text = RunOfThreeRows(VmxFormatCsv);
    EXPECT_EQ(text, ReadWholeFile(TestDataPath("vmx/golden/output_csv.csv")));
    // 4 + 12 fields a row.
    const std::string firstRow = text.substr(text.find('\n') + 1, text.find('\n', text.find('\n') + 1) - text.find('\n'));
    // Sixteen fields need fifteen separators. This also catches a comma too many that was copied
    // into the golden file.
    EXPECT_EQ(std::count(firstRow.begin(), firstRow.end(), ','), 15) << firstRow;
}

TEST_F(Output, HeaderOffLeavesTheFileEmptyUntilTheFirstRow) {
    // Each format has its own folder. The settings changed here stay in force for the rest of the
    // test.
    for (int format : {VmxFormatFw, VmxFormatCsv}) {
        const std::string folder = "format" + std::to_string(format);
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        gVmxSettings.OutputFileShowHeader = 0;
        gVmxSettings.OutputFileFormat = format;
        ASSERT_EQ(VmxOutputCreate(), 1);
        // The file exists already after the create, but holds nothing, so a name collision is
        // still found before the first row.
        EXPECT_EQ(ReadWholeFile(gVmxSettings.OutputFile), "") << format;
        SetRead(1, kRunStart, 0, 0, 3, 0x1980);
        ASSERT_EQ(VmxOutputWriteRow(), 1);
        const std::string text = ReadWholeFile(gVmxSettings.OutputFile);
        // The first row starts with sample number 1, padded to ten digits in the fixed-width
        // format and plain before a comma in csv.
        EXPECT_EQ(text.substr(0, format == VmxFormatFw ? 10 : 2), format == VmxFormatFw ? "0000000001" : "1,")
            << format;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << format;
        ASSERT_EQ(chdir(".."), 0);
    }
}

TEST_F(Output, AFolderThatCannotBeMade) {
    // A working folder that was removed: nothing can be made in it.
    const std::string gone = "gone";
    ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
    ASSERT_EQ(chdir(gone.c_str()), 0);
    // The folder is removed while it is the working folder. The process stays in it, but nothing
    // new can be created there, so making VmxData fails whatever the user's rights.
    ASSERT_EQ(rmdir(("../" + gone).c_str()), 0);
    EXPECT_EQ(VmxOutputNameMake("VmxData", "asc"), 0);
    EXPECT_EQ(VmxOutputCreate(), 0);
    // The two failed calls together leave a single message.
    EXPECT_EQ(VmxMessages(),
              (std::vector<VmxSentMessage>{{2, 1, "Could not create directory VmxData for output data files."}}));
    ASSERT_EQ(chdir(".."), 0);
    // A null folder or a null extension is refused with 0.
    EXPECT_EQ(VmxOutputNameMake(nullptr, "asc"), 0);
    EXPECT_EQ(VmxOutputNameMake("VmxData", nullptr), 0);
}

TEST_F(Output, WriteAndCloseFailuresAreReported) {
    SetNaming(VmxNamingSingle);
    {
        // A header is longer than 100 bytes, so writing it runs into the limit. The block ends the
        // limit at once, so that later writes work normally again.
        FileSizeLimit limit(100);
        EXPECT_EQ(VmxOutputCreate(), 0) << "a header that does not fit";
    }
    // A header that cannot be written gets the same text as a file that cannot be opened.
    EXPECT_EQ(VmxMessages(),
              (std::vector<VmxSentMessage>{{2, 1, "Could not open out file VmxOutput.asc to write header."}}));

    struct Case {
        const char* legend;
        const char* file;
    };
    const Case cases[] = {
        {"a full disk", "/dev/full"},
        {"a folder that is missing", "missing/VmxOutput.asc"},
    };
    for (const Case& c : cases) {
        VmxMessages().clear();
        // The name is set directly, without a create, so that the row meets a place where it
        // cannot be written. The write uses whatever OutputFile holds at that moment.
        snprintf(gVmxSettings.OutputFile, VMX_TEXT_SIZE, "%s", c.file);
        // Each failed row is reported with the file's name, and the caller gets 0.
        EXPECT_EQ(VmxOutputWriteRow(), 0) << c.legend;
        EXPECT_EQ(VmxMessages(), (std::vector<VmxSentMessage>{
                                     {2, 1, "Could not open out file " + std::string(c.file) + " to write data."}}))
            << c.legend;
        EXPECT_EQ(VmxOutputWriteRowOk(), 1) << c.legend;
    }
}

// A row is appended only to a regular file: a named pipe (whose open would wait for a
// reader), a directory and a device in the output file's place are refused at once.
TEST_F(Output, ARowGoesOnlyToARegularFile) {
    SetNaming(VmxNamingSingle);
    // One pass for each kind of file at the output's path. Only the regular one may take a row.
    for (const FileKind& kind : MakeFileKinds("out")) {
        SCOPED_TRACE(kind.legend);
        VmxMessages().clear();
        snprintf(gVmxSettings.OutputFile, VMX_TEXT_SIZE, "%s", kind.path.c_str());
        // Neither 0 nor 1, so a write that never finished cannot pass for a result.
        int result = -1;
        // The write runs under a guard, since opening a pipe for writing without a reader would
        // block and hang the whole test. The lambda hands its result out by reference.
        EXPECT_TRUE(EndsWithoutWaiting([&] { result = VmxOutputWriteRow(); }, {"out.pipe"}));
        if (kind.regular) {
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(VmxMessages().empty());
            EXPECT_NE(ReadWholeFile(kind.path), "");
            continue;
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(VmxMessages(), (std::vector<VmxSentMessage>{
                                     {2, 1, "Could not open out file " + kind.path + " to write data."}}));
    }
}

}  // namespace
