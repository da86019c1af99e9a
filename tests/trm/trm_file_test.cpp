// The calibration file: its 47 lines for four channels, read back by the
// voltmeter; replacement of an old file; failures to write it; random
// calibrations written and read back; the format examples.

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "VMX/Calibrate/trm_engine.h"
#include "VMX/vmx_engine.h"
#include "VMX/vmx_float_text.h"
#include "tests/support/file_kinds.h"
#include "tests/vmx/file_size_limit.h"
#include "tests/vmx/vmx_fixture.h"

namespace {

// Checks the calibration file by round trip. Points put in gTrmState become slopes and offsets in
// gVmxSettings through TrmCompute, TrmWrite writes those settings out, and VmxIniRead reads the
// file back into the same gVmxSettings. Reading therefore overwrites what was written, so a test
// that compares the two must copy the settings first. The fixture gives each of its tests freshly
// initialised settings and calibration state, while the format examples at the end need neither.
class TrmFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Values unlike one another, so that a setting lost or swapped on its way through the
        // calibration file shows up.
        WriteWholeFile("settings.ini",
                       "OutputFileNaming = Single\nOutputFileFormat = csv\nEditorName = \"gedit\"\n"
                       "ChannelTitle 0 = \"Pressure\"\nChannelUnits 0 = \"kPa\"\nChannelPlaces 0 = 8\n"
                       "ChannelDigits 0 = 3\nChannelUnits 3 = \"Counts\"\n");
        ASSERT_EQ(VmxInit(RecordVmxMessage, "settings.ini", "Trimwin"), 1);
        // TrmInit comes after VmxInit because it derives its preset points from the settings just
        // loaded.
        TrmInit();
    }
    // A line through (countsA, valueA) and (countsB, valueB) on the channel.
    static void SetPoints(int channel, int countsA, double valueA, int countsB, double valueB) {
        // The slope is the value difference over the count difference, and the offset is what
        // remains at zero counts. For (-1000000, -4.5) and (1000000, 5.5) the slope is 10 /
        // 2000000 = 5e-06 and the offset 5.5 - 5e-06 * 1000000 = 0.5.
        gTrmState.CountsA[channel] = countsA;
        gTrmState.ValueA[channel] = valueA;
        gTrmState.CountsB[channel] = countsB;
        gTrmState.ValueB[channel] = valueB;
    }
    // Capturing keeps TrmCompute's trace lines out of the test's own output. The result is 1 when
    // the two counts differ on the channels in use.
    static int Compute() {
        testing::internal::CaptureStdout();
        const int result = TrmCompute();
        testing::internal::GetCapturedStdout();
        return result;
    }

    // As a member it exists before SetUp hands RecordVmxMessage to VmxInit, and it lasts until the
    // test is over.
    VmxRecorder recorder;
};

TEST_F(TrmFile, FourChannelsIn47LinesThatTheVoltmeterReads) {
    SetPoints(0, 0, 0.0, 8000000, 10.0);        // 1.25e-06, 0
    SetPoints(1, 0, 0.0, 8000000, 8.0);         // 1e-06: "%lg" would write "1e-06"
    SetPoints(2, -1000000, -4.5, 1000000, 5.5);  // 5e-06, 0.5
    SetPoints(3, 0, 0.0, 1, 2.0e+06);           // 2e+06: "%lg" would write "2e+06"
    ASSERT_EQ(Compute(), 1);
    ASSERT_EQ(TrmWrite(), 1);
    const std::string text = ReadWholeFile("Trm.ini");
    EXPECT_EQ(text, ReadWholeFile(TestDataPath("trm/golden/Trm.ini")));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 47);

    // Copied now, because VmxIniRead below fills gVmxSettings anew.
    const VmxSettings written = gVmxSettings;
    ASSERT_EQ(VmxIniRead("Trm.ini"), 1) << (IniReports().empty() ? "" : IniReports()[0]);
    const double slopes[4] = {1.25e-06, 1.0e-06, 5.0e-06, 2.0e+06};
    const double offsets[4] = {0.0, 0.0, 0.5, 0.0};
    for (int c = 0; c < 4; ++c) {
        // Compared exactly: the decimal text in the file must give the very double that the
        // literal gives.
        EXPECT_EQ(gVmxSettings.Channel[c].ChannelSlope, slopes[c]) << "channel " << c;
        EXPECT_EQ(gVmxSettings.Channel[c].ChannelOffset, offsets[c]) << "channel " << c;
        EXPECT_STREQ(gVmxSettings.Channel[c].ChannelTitle, written.Channel[c].ChannelTitle);
    }
    // The units kind is not set by this test; it follows from the units text "Counts" of channel
    // 3.
    EXPECT_EQ(gVmxSettings.Channel[3].UnitsKind, VmxUnitsCounts);
    EXPECT_EQ(gVmxSettings.OutputFileFormat, VmxFormatCsv);
    EXPECT_TRUE(VmxMessages().empty());
}

TEST_F(TrmFile, AnOldFileIsReplacedWhole) {
    // One long run of semicolons: anything left of it in the new file would be found below as
    // ";;".
    WriteWholeFile("Trm.ini", std::string(5000, ';') + "\n");
    ASSERT_EQ(TrmWrite(), 1);
    const std::string text = ReadWholeFile("Trm.ini");
    // With a start position of 0, rfind can match only at the beginning, so this is a starts-with
    // check.
    EXPECT_EQ(text.rfind("; VMX Initialization Data Output by Trimwin or Trimcmd\n\n", 0), 0u);
    EXPECT_EQ(text.find(";;"), std::string::npos);
    EXPECT_EQ(text.find("; Parameters for Channel 4"), std::string::npos) << "as many blocks as ChannelCount";
    EXPECT_NE(text.find("; Parameters for Channel 3\n"), std::string::npos);
}

TEST_F(TrmFile, FailuresAreReportedAndNeverTakenForSuccess) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* legend;
        const char* saveName;
        double slope2, offset2;  // of channel 2
        rlim_t sizeLimit;        // 0: none
        const char* message;
    };
    const char* const cannot = "Could not open calibration output file";
    const Case cases[] = {
        {"a folder that is missing", "missing/Trm.ini", 1.0, 0.0, 0, cannot},
        {"a full disk", "/dev/full", 1.0, 0.0, 0, cannot},
        {"a file that may not grow", "Trm.ini", 1.0, 0.0, 100, cannot},
        {"a slope that is not a number", "Trm.ini", nan, 0.0, 0,
         "Could not open calibration output file\n\nChannel 2 has no finite slope and offset."},
        {"an infinite offset", "Trm.ini", 1.0, -inf, 0,
         "Could not open calibration output file\n\nChannel 2 has no finite slope and offset."},
    };
    for (const Case& c : cases) {
        // Written afresh for each case, so the check at the end of the round sees the effect of
        // that case alone.
        WriteWholeFile("Trm.ini", "; the last good calibration\n");
        VmxMessages().clear();
        snprintf(gTrmState.SaveName, VMX_TEXT_SIZE, "%s", c.saveName);
        // Both numbers are set every time, so a NaN or infinity from one case does not carry over
        // into the next.
        gVmxSettings.Channel[2].ChannelSlope = c.slope2;
        gVmxSettings.Channel[2].ChannelOffset = c.offset2;
        int result = -1;
        if (c.sizeLimit > 0) {
            // The limit is scoped to this block, so that it surrounds the TrmWrite call and
            // nothing else in the round.
            FileSizeLimit limit(c.sizeLimit);
            result = TrmWrite();
        } else {
            result = TrmWrite();
        }
        EXPECT_EQ(result, 0) << c.legend;
        // The whole list is compared, so a failure must give exactly one message.
        EXPECT_EQ(VmxMessages(), (std::vector<VmxSentMessage>{{2, 0, c.message}})) << c.legend;
        // The size limit strikes while the file is being written, so the old text is not expected
        // there. In the two cases with a bad number the target is this same file, which shows that
        // the numbers are checked before it is touched.
        if (c.sizeLimit == 0) {
            EXPECT_EQ(ReadWholeFile("Trm.ini"), "; the last good calibration\n") << c.legend << ": old file kept";
        }
    }
}

// Save writes only a regular file: a named pipe (whose open would wait for a reader),
// a directory and a device are refused at once with the box of a file that cannot be made.
TEST_F(TrmFile, ASaveOntoWhatIsNotARegularFileIsRefused) {
    for (const FileKind& kind : MakeFileKinds("Trm", "; the last good calibration\n")) {
        SCOPED_TRACE(kind.legend);
        VmxMessages().clear();
        snprintf(gTrmState.SaveName, VMX_TEXT_SIZE, "%s", kind.path.c_str());
        int result = -1;
        // The result is captured by reference and starts at -1, so a TrmWrite that never returned
        // cannot pass for a 0 or a 1.
        EXPECT_TRUE(EndsWithoutWaiting([&] { result = TrmWrite(); }, {"Trm.pipe"}));
        if (kind.regular) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(ReadWholeFile(kind.path).rfind("; VMX Initialization Data Output by Trimwin", 0), 0u);
            continue;
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(VmxMessages(), (std::vector<VmxSentMessage>{{2, 0, "Could not open calibration output file"}}));
    }
}

// Random calibrations of the four channels in use.
class RandomCalibration {
public:
    // The seed fixes the whole sequence of draws, so a failing seed named in a message can be run
    // again with the same build.
    explicit RandomCalibration(unsigned seed) : random_(seed) {}

    // Texts and formats go straight into gVmxSettings, but the lines go into gTrmState only as
    // points. TrmCompute must run afterwards to turn them into slopes and offsets.
    void Fill() {
        Text(gVmxSettings.OutputFileComment);
        for (int c = 0; c < 4; ++c) {
            VmxChannel& channel = gVmxSettings.Channel[c];
            Text(channel.ChannelTitle);
            Text(channel.ChannelUnits);
            // Places are 1 to 10 and digits 0 to 6, drawn independently. Pairs that
            // TrmFormatExample rejects, such as 2 and 1, can occur and must still be read back
            // unchanged.
            channel.ChannelPlaces = 1 + Below(10);
            channel.ChannelDigits = Below(7);
            // Counts A and B a power of ten apart, values a digit times a power of ten apart:
            // slopes such as 1e-06 and 2e+06, whose "%lg" text has no point.
            const int countsA = Below(2) ? 0 : Below(16777216) - 8388608;
            // The difference is 1 to 1000000 counts and never 0, so TrmCompute has no equal counts
            // to handle.
            const int countsB = countsA + static_cast<int>(std::pow(10.0, Below(7)));
            const double valueA = Below(2) ? 0.0 : std::uniform_real_distribution<double>(-100.0, 100.0)(random_);
            // The difference is 1 to 9 times 0.001 to 1000000, with either sign. From value 0, a
            // difference of 2 * 1000000 over 1 count gives 2e+06, and 1 over 1000000 counts gives
            // 1e-06.
            const double valueB = valueA + (Below(2) ? -1 : 1) * (1 + Below(9)) * std::pow(10.0, Below(10) - 3);
            gTrmState.CountsA[c] = countsA;
            gTrmState.CountsB[c] = countsB;
            gTrmState.ValueA[c] = valueA;
            gTrmState.ValueB[c] = valueB;
        }
    }

private:
    // Gives 0 to n - 1, as the distribution includes both its ends; n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // Any byte but NUL, the line end and the double quote; 255 characters now and then.
    void Text(char* out) {
        // One text in three has 255 characters and the others 0 to 39, so the empty text occurs
        // too. With its terminator the longest needs a buffer of 256.
        const int length = Below(3) == 0 ? 255 : Below(40);
        for (int i = 0; i < length; ++i) {
            int ch;
            // Draws again until the character is allowed: a quote would end the quoted text early
            // and a line end would cut the setting in two.
            do ch = 1 + Below(255);
            while (ch == '"' || ch == '\n');
            out[i] = static_cast<char>(ch);
        }
        out[length] = '\0';
    }

    std::mt19937 random_;
};

TEST_F(TrmFile, RandomCalibrationsReadBackAsWritten) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        const std::string legend = "seed " + std::to_string(seed);
        // Each round starts from the same settings, not from those the round before read out of
        // "Trm.ini".
        ASSERT_EQ(VmxIniRead("settings.ini"), 1);
        RandomCalibration(seed).Fill();
        Compute();
        // Taken after Compute, so that it holds the new slopes, and before the file is read back
        // over gVmxSettings.
        VmxSettings expected = gVmxSettings;
        for (VmxChannel& c : expected.Channel) {
            // The file holds the numbers as text, which may keep fewer digits than the double.
            // Passing the expected ones through AsWritten allows exact comparison below.
            c.ChannelSlope = AsWritten(c.ChannelSlope);
            c.ChannelOffset = AsWritten(c.ChannelOffset);
        }
        ASSERT_EQ(TrmWrite(), 1) << legend;
        // IniFile is kept in step with the file being read; the end of the round sets it back for
        // the next one.
        snprintf(gVmxSettings.IniFile, VMX_TEXT_SIZE, "Trm.ini");
        ASSERT_EQ(VmxIniRead("Trm.ini"), 1) << legend << ": " << (IniReports().empty() ? "" : IniReports()[0]);
        for (int c = 0; c < 4; ++c) {
            const VmxChannel& e = expected.Channel[c];
            const VmxChannel& r = gVmxSettings.Channel[c];
            const std::string where = legend + ", channel " + std::to_string(c);
            EXPECT_STREQ(r.ChannelTitle, e.ChannelTitle) << where;
            EXPECT_STREQ(r.ChannelUnits, e.ChannelUnits) << where;
            EXPECT_EQ(r.ChannelPlaces, e.ChannelPlaces) << where;
            EXPECT_EQ(r.ChannelDigits, e.ChannelDigits) << where;
            EXPECT_EQ(r.ChannelSlope, e.ChannelSlope) << where;
            EXPECT_EQ(r.ChannelOffset, e.ChannelOffset) << where;
        }
        EXPECT_STREQ(gVmxSettings.OutputFileComment, expected.OutputFileComment) << legend;
        snprintf(gVmxSettings.IniFile, VMX_TEXT_SIZE, "settings.ini");
        // The checks above do not end the test themselves, so this stops at the first failing seed
        // instead of repeating the failure for up to 200.
        if (testing::Test::HasFailure()) break;
    }
}

TEST(TrmFormat, Examples) {
    struct Case {
        const char* legend;
        int places, digits, size;
        int result;
        const char* text;
    };
    // Places count the whole text, point included: 8 places with 3 digits leave 4 before the
    // point. Without digits there is no point, so 7 places are 7 figures. 2 places with 1 digit
    // leave none before the point and are invalid. The size includes the terminator, so the 8
    // characters of "8765.123" need 9.
    const Case cases[] = {
        {"places 8 digits 3", 8, 3, 256, 1, "8765.123"},
        {"places 3 digits 1", 3, 1, 256, 1, "3.1"},
        {"places 10 digits 6", 10, 6, 256, 1, "098.123456"},
        {"places 1 digits 0", 1, 0, 256, 1, "1"},
        {"places 7 digits 0", 7, 0, 256, 1, "7654321"},
        {"places 7 digits 5", 7, 5, 256, 1, "7.12345"},
        {"exactly fits the size", 8, 3, 9, 1, "8765.123"},
        {"one character too many for the size", 8, 3, 8, 0, "Invalid"},
        {"places 2 digits 1 is invalid", 2, 1, 256, 0, "Invalid"},
        {"places 11 is invalid", 11, 0, 256, 0, "Invalid"},
        {"digits 7 is invalid", 9, 7, 256, 0, "Invalid"},
        {"invalid with a size of 6", 2, 1, 6, 0, "Bad"},
        {"invalid with a size of 4: left as it was", 2, 1, 4, 0, "old"},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so that a buffer left untouched can be told from one that was
        // written.
        char text[256] = "old";
        EXPECT_EQ(TrmFormatExample(c.places, c.digits, text, c.size), c.result) << c.legend;
        EXPECT_STREQ(text, c.text) << c.legend;
    }
    EXPECT_EQ(TrmFormatExample(8, 3, nullptr, 256), 0);
}

}  // namespace
