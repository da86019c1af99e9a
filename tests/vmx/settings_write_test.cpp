/*
 * Checks the text that the settings writer produces, from single groups of lines up to the whole
 * default file. The writer takes its values from the global gVmxSettings, so tests fill that
 * record first and then call it. Exact expected text pins the layout, and round trips through
 * VmxIniRead show that the reader gets the same settings back. Numbers are written to six
 * significant digits, so expected values are rounded in the same way before they are compared.
 * Other tests cover arguments, numbers and paths that must be refused with nothing written.
 */
#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "VMX/vmx_float_text.h"
#include "tests/support/file_kinds.h"
#include "tests/vmx/vmx_fixture.h"

namespace {

// Everything written to a scratch stream by the call.
std::string WrittenBy(const std::function<int(FILE*)>& write, int* result) {
    FILE* file = tmpfile();
    *result = write(file);
    // The stream starts empty, so its position after the write is the number of bytes written. The
    // rewind is also what allows the same stream to be read after writing.
    std::string text(static_cast<size_t>(ftell(file)), '\0');
    rewind(file);
    // Cut to what was really read, so that a short read gives a shorter text and not one padded
    // with NULs.
    text.resize(fread(text.data(), 1, text.size(), file));
    fclose(file);
    return text;
}

TEST(SettingsWrite, DefaultFileIsWrittenByteForByteAndReadsBack) {
    VmxRecorder recorder;
    snprintf(gVmxSettings.IniFile, VMX_TEXT_SIZE, "VmxSetupDefault.ini");
    ASSERT_EQ(VmxIniWriteDefault("VmxSetupDefault.ini"), 1);
    EXPECT_EQ(ReadWholeFile("VmxSetupDefault.ini"), ReadWholeFile(TestDataPath("vmx/golden/VmxSetupDefault.ini")));

    // DefaultSettings resets the global record as well, so the read below starts from the
    // defaults, and only the comment and the slopes are expected to differ from them.
    VmxSettings expected = DefaultSettings();
    snprintf(expected.OutputFileComment, VMX_TEXT_SIZE, "Output from default VMX ini file");
    // The default slope 9.536743732496722e-07 is written as 9.53674e-07, and that shorter number
    // is what comes back.
    for (VmxChannel& c : expected.Channel) c.ChannelSlope = 9.53674e-07;
    ASSERT_EQ(VmxIniRead("VmxSetupDefault.ini"), 1);
    ExpectSettingsEqual(gVmxSettings, expected, "default file read back");
    EXPECT_TRUE(IniReports().empty());
    EXPECT_TRUE(VmxMessages().empty());
}

// The prefix goes in front of every line of the group, while the texts before and after it are
// written once for the whole group. In the second call "<" therefore stands only before the first
// line and ">" only after the last line end.
TEST(SettingsWrite, LinesWithAPrefix) {
    VmxSettingsDefault();
    gVmxSettings.OutputFileNaming = VmxNamingNone;
    gVmxSettings.OutputFileFormat = VmxFormatCsv;
    gVmxSettings.OutputFileShowHeader = 0;
    gVmxSettings.TriggerType = VmxTriggerAmplitude;
    // Plain "%lg" would give 1e-06 and -2e+06 for these two, so they show that the writer puts
    // ".0" before the exponent.
    gVmxSettings.Channel[2].ChannelSlope = 1e-06;
    gVmxSettings.Channel[2].ChannelOffset = -2e+06;
    int result = 0;
    EXPECT_EQ(WrittenBy([](FILE* f) { return VmxSettingsWrite(f, 0, 0, nullptr, "# ", nullptr); }, &result),
              "# AtodDriverName       = QnKvrXtn0\n"
              "# AtodModelName        = KVR4TN\n"
              "# OutputFileNaming     = None\n"
              "# OutputFileComment    = \"Data acquired with KVRxTN VMX\"\n"
              "# OutputFileFormat     = csv\n"
              "# OutputFileShowHeader = Off\n"
              "# TriggerType          = Amplitude\n"
              "# EditorName           = \"notepad.exe\"\n");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(WrittenBy([](FILE* f) { return VmxSettingsWrite(f, 1, 2, "<", "# ", ">"); }, &result),
              "<# ChannelTitle  2      = \"Channel  2\"\n"
              "# ChannelUnits  2      = \"Volts\"\n"
              "# ChannelPlaces 2      = 7\n"
              "# ChannelDigits 2      = 5\n"
              "# ChannelSlope  2      = 1.0e-06\n"
              "# ChannelOffset 2      = -2.0e+06\n>");
    EXPECT_EQ(result, 1);
}

// A refused group returns 0 and leaves the stream as it was, without even the text that goes
// before the group.
TEST(SettingsWrite, RefusedGroupsWriteNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* legend;
        int part;
        int channel;
        double slope;
        double offset;
    };
    // Each case has one bad value and is otherwise valid, so the refusal can have no other cause.
    // The parts and channels tried lie just outside the accepted ranges.
    const Case cases[] = {
        {"part 2", 2, 0, 1.0, 0.0},      {"part -1", -1, 0, 1.0, 0.0},
        {"channel 8", 1, 8, 1.0, 0.0},   {"channel -1", 1, -1, 1.0, 0.0},
        {"NaN slope", 1, 0, nan, 0.0},   {"infinite offset", 1, 0, 1.0, -inf},
    };
    for (const Case& c : cases) {
        // Back to the defaults for each case, so that a bad number from the case before cannot
        // cause the refusal.
        VmxSettingsDefault();
        gVmxSettings.Channel[0].ChannelSlope = c.slope;
        gVmxSettings.Channel[0].ChannelOffset = c.offset;
        int result = -1;
        const std::string text =
            WrittenBy([&](FILE* f) { return VmxSettingsWrite(f, c.part, c.channel, "before", nullptr, "after"); },
                      &result);
        EXPECT_EQ(result, 0) << c.legend;
        // The offset is the last line of a channel group, so an infinite offset shows that the
        // numbers are checked before the first byte goes out, not as each line is reached.
        EXPECT_EQ(text, "") << c.legend;
    }
    EXPECT_EQ(VmxSettingsWrite(nullptr, 0, 0, nullptr, nullptr, nullptr), 0);
}

TEST(SettingsWrite, DefaultFileThatCannotBeWritten) {
    // The first path fails because its folder does not exist, the second because it names a
    // device. Both end in the same message.
    for (const char* path : {"no-such-folder/VmxSetupDefault.ini", "/dev/full"}) {
        // A new recorder for each path empties the message list, so the comparison below can
        // demand exactly one message.
        VmxRecorder recorder;
        EXPECT_EQ(VmxIniWriteDefault(path), 0) << path;
        EXPECT_EQ(VmxMessages(), (std::vector<VmxSentMessage>{
                                     {2, 1, "Could not open ini file " + std::string(path) + " to write settings"}}))
            << path;
    }
}

// Only a regular file is written; a named pipe (whose open would wait for a reader),
// a directory and a device are refused at once and stay what they were.
TEST(SettingsWrite, DefaultFileThatIsNotARegularFile) {
    for (const FileKind& kind : MakeFileKinds("default", "old\n")) {
        SCOPED_TRACE(kind.legend);
        VmxRecorder recorder;
        // Starts at a value that is neither success nor failure, so a call that never finished
        // cannot pass for either.
        int result = -1;
        EXPECT_TRUE(EndsWithoutWaiting([&] { result = VmxIniWriteDefault(kind.path.c_str()); }, {"default.pipe"}));
        if (kind.regular) {
            EXPECT_EQ(result, 1);
            // A search backwards from position 0 can match only at the very start, so this demands
            // that the new text begins the file and the old content does not stand before it.
            EXPECT_EQ(ReadWholeFile(kind.path).rfind("; *** This file is generated automatically", 0), 0u);
            continue;
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(VmxMessages(), (std::vector<VmxSentMessage>{
                                     {2, 1, "Could not open ini file " + kind.path + " to write settings"}}));
    }
    // lstat looks at the name itself and does not follow links. A writer that put a new file in
    // place of the pipe or the link would leave a regular file here, and stat on the link would
    // report its target.
    struct stat status {};
    EXPECT_TRUE(lstat("default.pipe", &status) == 0 && S_ISFIFO(status.st_mode));
    EXPECT_TRUE(lstat("default.device", &status) == 0 && S_ISLNK(status.st_mode));
}

// A text with an exponent but no point gets ".0" in front of the "e". A text that already has a
// point, or has no exponent, stays as it is, so 123456 and 0 gain nothing.
TEST(SettingsWrite, FloatTextAlwaysHasAPointBeforeItsExponent) {
    struct Case {
        const char* legend;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"small power of ten", 1e-06, "1.0e-06"},
        {"large power of ten", 2e+06, "2.0e+06"},
        {"negative", -1e-06, "-1.0e-06"},
        {"three-digit exponent", 1e+100, "1.0e+100"},
        {"default slope", 9.536743732496722e-07, "9.53674e-07"},
        {"rounded to six digits", 1234567.0, "1.23457e+06"},
        {"six digits without exponent", 123456.0, "123456"},
        {"zero", 0.0, "0"},
        {"negative zero", -0.0, "-0"},
        {"plain decimal", 1.5, "1.5"},
        {"smallest subnormal", 5e-324, "4.94066e-324"},
    };
    for (const Case& c : cases) {
        // Old content in the buffer shows that the call replaces it, and below that a refused
        // number leaves an empty string.
        char text[32] = "junk";
        EXPECT_EQ(VmxFormatFloat(c.value, text, sizeof text), 1) << c.legend;
        EXPECT_STREQ(text, c.text) << c.legend;
    }
    char text[32] = "junk";
    EXPECT_EQ(VmxFormatFloat(std::numeric_limits<double>::infinity(), text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(VmxFormatFloat(std::nan(""), text, sizeof text), 0);
    // The size is judged by the longest possible number and not by the value given. "1" would fit
    // in 8 bytes, but -1.23457e+100 takes 13 characters and a NUL.
    EXPECT_EQ(VmxFormatFloat(1.0, text, 8), 0) << "a text too small for the longest number";
}

// Random settings that the writer can represent: driver names are words, texts hold no quote.
class RandomSettings {
public:
    // The same seed gives the same settings on the same library, so a failing seed can be run
    // again. The draws come from one sequence, so adding or reordering calls in Fill changes what
    // every seed produces.
    explicit RandomSettings(unsigned seed) : random_(seed) {}

    // Fields not set here keep their old values, so the caller sets the defaults first.
    void Fill(VmxSettings& s) {
        Word(s.AtodDriverName);
        // The file holds the model name but not its id, so both must come from one row for the
        // reader to arrive at the same id.
        Row(VmxAtodModelTable, s.AtodModelName, &s.AtodModelId);
        s.OutputFileNaming = Row(VmxNamingTable, nullptr, nullptr);
        // There is no line for this in the file. The reader has to derive it from the naming, as
        // is done here: off for value 0, on for the rest.
        s.OutputEnabled = s.OutputFileNaming != 0;
        Text(s.OutputFileComment);
        s.OutputFileFormat = Below(2);
        s.OutputFileShowHeader = Below(2);
        s.TriggerType = Below(3);
        Text(s.EditorName);
        for (VmxChannel& c : s.Channel) {
            Text(c.ChannelTitle);
            c.UnitsKind = Row(VmxUnitsTable, c.ChannelUnits, nullptr);
            // Below(n) gives 0 to n - 1, so places run from 1 to 10 and digits from 0 to 6.
            c.ChannelPlaces = 1 + Below(10);
            c.ChannelDigits = Below(7);
            c.ChannelSlope = Number();
            c.ChannelOffset = Number();
        }
    }

private:
    // n must be at least 1, as the distribution needs a range that is not empty.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // One of the table's rows: its name into name, its value into id and the result.
    int Row(const IniMatchEntry* table, char* name, int* id) {
        // A null name ends the table. The table needs at least one row before it, or Below would
        // be asked for a number out of none.
        int rows = 0;
        while (table[rows].name != nullptr) ++rows;
        const IniMatchEntry& row = table[Below(rows)];
        if (name != nullptr) snprintf(name, VMX_TEXT_SIZE, "%s", row.name);
        if (id != nullptr) *id = row.value;
        return row.value;
    }

    void Word(char* out) {
        static const char first[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_/";
        static const char rest[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_/0123456789";
        // One word in four has 255 characters, which with the NUL takes 256 bytes of the field.
        // The rest have 1 to 20, so a word is never empty.
        const int length = Below(4) == 0 ? 255 : 1 + Below(20);
        // The size of the array counts its NUL, hence the - 1. A word never begins with a digit,
        // though digits may follow.
        out[0] = first[Below(sizeof first - 1)];
        for (int i = 1; i < length; ++i) out[i] = rest[Below(sizeof rest - 1)];
        out[length] = '\0';
    }

    // Any byte but NUL, the line end and the double quote; 255 characters now and then.
    void Text(char* out) {
        // Unlike a word, a text may be empty: the shorter lengths run from 0 to 39.
        const int length = Below(4) == 0 ? 255 : Below(40);
        for (int i = 0; i < length; ++i) {
            int c;
            // These texts are written between quotes on one line. A quote would end the value
            // early and a line end would split it, so both are drawn again.
            do c = 1 + Below(255);
            while (c == '"' || c == '\n');
            out[i] = static_cast<char>(c);
        }
        out[length] = '\0';
    }

    // Powers of ten now and then (the texts "1e-06" and "2e+06" of plain "%lg"), else any finite double.
    double Number() {
        const int kind = Below(4);
        const int sign = Below(2) ? -1 : 1;
        // One digit from 1 to 9 times a power of ten from -20 to 19.
        if (kind == 0) return sign * (1 + Below(9)) * std::pow(10.0, Below(40) - 20);
        // A fraction from 0.5 up to 1 scaled by 2 to the power -1000 to 999 covers very small and
        // very large sizes and still stays finite.
        if (kind == 1) return sign * std::ldexp(std::uniform_real_distribution<double>(0.5, 1.0)(random_), Below(2000) - 1000);
        // Whole numbers up to 999999 have at most six digits, so they are written without rounding
        // or exponent. The product is an int, so zero never becomes negative zero.
        if (kind == 2) return sign * Below(1000000);
        return std::uniform_real_distribution<double>(-10.0, 10.0)(random_);
    }

    std::mt19937 random_;
};

TEST(SettingsWrite, RandomSettingsReadBackAsWritten) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        VmxRecorder recorder;
        const std::string legend = "seed " + std::to_string(seed);
        VmxSettingsDefault();
        snprintf(gVmxSettings.IniFile, VMX_TEXT_SIZE, "random.ini");
        RandomSettings(seed).Fill(gVmxSettings);
        // Copied before the read, which puts its own results into the global record.
        VmxSettings expected = gVmxSettings;
        for (VmxChannel& c : expected.Channel) {
            c.ChannelSlope = AsWritten(c.ChannelSlope);
            c.ChannelOffset = AsWritten(c.ChannelOffset);
        }
        // Set in the expected record only, after the copy, so the comparison shows that the read
        // itself fills in this name.
        snprintf(expected.IniFileName, VMX_TEXT_SIZE, "random.ini");

        FILE* file = fopen("random.ini", "w");
        ASSERT_NE(file, nullptr);
        int written = VmxSettingsWrite(file, 0, 0, "; random\n", nullptr, "\n");
        // The call stands before the "&&", so every channel is written even after one has failed,
        // and written ends as 1 only if all of them succeeded.
        for (int channel = 0; channel < VMX_CHANNELS; ++channel)
            written = VmxSettingsWrite(file, 1, channel, nullptr, nullptr, "\n") && written;
        // Closing flushes the buffered text, so it has to come before the read. A write error that
        // shows only at the flush is caught here too.
        ASSERT_EQ(fclose(file), 0);
        ASSERT_EQ(written, 1) << legend;

        ASSERT_EQ(VmxIniRead("random.ini"), 1) << legend << ": " << (IniReports().empty() ? "" : IniReports()[0]);
        ExpectSettingsEqual(gVmxSettings, expected, legend);
        // Stops at the first seed that fails, which leaves its text in random.ini to look at.
        if (testing::Test::HasFailure()) break;
    }
}

}  // namespace
