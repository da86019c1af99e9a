// The voltmeter engine end to end through the device socket of the real
// simulator program: a run of ten reads at real pace with known inputs, open
// failures with their codes, and the simulator dying in the middle of a run.
#include <functional>
#include <sstream>

#include "VMX/vmx_engine.h"
#include "VMX/vmx_output.h"
#include "VMX/vmx_readings.h"
#include "tests/support/fake_clock.h"
#include "tests/support/child_process.h"
#include "tests/vmx/vmx_fixture.h"

namespace {

// Chip counts of 1, -2, 4 and 0.5 volts with the default slope (2^-20 volts and a little).
const char kInputs[] = "1048576,-2097152,4194304,524288";
// The values as a row prints them. 1048576 is 2^20, which gives 1 volt, and -2097152 is twice that
// below zero. The small excess of the slope vanishes in five decimals.
const char* const kVolts[] = {"+1.00000", "-2.00000", "+4.00000", "+0.50000"};

// Runs the engine inside the test process against a simulator in another process. Each test starts
// its KvrsimProcess before opening the board, because that constructor sets the environment
// variables for the registry and runtime folders.
class EngineSim : public ::testing::Test {
protected:
    void Init(const std::string& settings) {
        WriteWholeFile("test.ini", settings);
        ASSERT_EQ(VmxInit(RecordVmxMessage, "test.ini", "VmxSim"), 1);
    }
    // Reads as the voltmeter's timer does, each after a wait of the interval; stops at a failed read.
    static std::vector<int> Run(int reads, int intervalMs) {
        // Holds one result for each read made, so a run cut short by a failure is also seen as a
        // shorter vector.
        std::vector<int> results;
        for (int r = 0; r < reads; ++r) {
            PlatformSleepMs(intervalMs);
            int count = 0;
            results.push_back(VmxAtodRead(&count));
            if (results.back() == 0) break;
            // Only a read with samples updates the values and writes a row. A result of -1 is
            // recorded and the run goes on without a row.
            if (results.back() == 1) {
                VmxValuesUpdate(count);
                EXPECT_EQ(VmxOutputWriteRow(), 1);
            }
        }
        return results;
    }
    static std::vector<std::string> Lines(const std::string& path) {
        std::vector<std::string> lines;
        std::istringstream text(ReadWholeFile(path));
        // getline drops the newline, and a final newline adds no empty line, so the size equals
        // the number of lines written.
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

    VmxRecorder recorder;
};

TEST_F(EngineSim, TenReadsAtRealPaceShowTheInputsScaled) {
    KvrsimProcess simulator({"--inputs", kInputs});
    ASSERT_TRUE(simulator.Ready());
    Init("");
    // Whole seconds, rounded down, so no row can carry an earlier time. The end time is rounded
    // down as well and therefore gets one second added: a true end at 100.9 gives the bound 101.
    const double started = static_cast<double>(PlatformUtcNow().seconds);
    // The file is created before the open, so it is ready when the first row is written.
    ASSERT_EQ(VmxOutputCreate(), 1);
    ASSERT_EQ(VmxAtodOpen(), 1) << (VmxMessages().empty() ? "" : VmxMessages().back().text);
    ASSERT_EQ(VmxAtodStart(), 1);
    // Ten waits of the engine's own interval of 1000 ms: this test takes about ten seconds of real
    // time.
    const std::vector<int> results = Run(10, gVmxState.TimerIntervalMs);
    EXPECT_EQ(results, std::vector<int>(10, 1));
    EXPECT_EQ(VmxAtodClose(), 1);
    const double ended = static_cast<double>(PlatformUtcNow().seconds) + 1.0;

    const std::vector<std::string> lines = Lines(gVmxSettings.OutputFile);
    // The fixed-width header takes 38 lines, so row r is found at index 38 + r.
    ASSERT_EQ(lines.size(), 38u + 10u) << "header and ten rows";
    for (int r = 0; r < 10; ++r) {
        std::istringstream row(lines[38 + r]);
        std::string number, volts[4], d0, d1, d2, d3, power, celsius, fahrenheit;
        double seconds = 0;
        // Columns are separated by blanks: sample number, four voltages, four digital inputs,
        // power, two temperatures and the PC time. The columns in between are read only to reach
        // the time.
        row >> number >> volts[0] >> volts[1] >> volts[2] >> volts[3] >> d0 >> d1 >> d2 >> d3 >> power >> celsius >>
            fahrenheit >> seconds;
        char expected[16];
        // The sample number starts at 1 and is padded with zeros to ten digits, so r = 0 gives
        // 0000000001.
        snprintf(expected, sizeof expected, "%010d", r + 1);
        EXPECT_EQ(number, expected) << lines[38 + r];
        for (int c = 0; c < 4; ++c) EXPECT_EQ(volts[c], kVolts[c]) << lines[38 + r];
        EXPECT_EQ(power, "1") << lines[38 + r];
        EXPECT_GE(seconds, started) << lines[38 + r];
        EXPECT_LE(seconds, ended) << lines[38 + r];
    }
    // The last counts keep the raw chip value of the third input, before slope and offset.
    EXPECT_EQ(gVmxState.LastCounts[2], 4194304);
    EXPECT_TRUE(VmxMessages().empty());
}

TEST_F(EngineSim, OpenFailuresThroughTheSocket) {
    FakeClock clock(1283169909);  // the open's retry waits pass at once
    struct Case {
        const char* legend;
        std::vector<std::string> options;
        bool killed;  // the program is gone before the open
        int code;
    };
    // The simulator is a separate process that the fake clock cannot reach, so its own delays are
    // set to zero by options.
    const std::vector<std::string> quick{"--cycle-window-ms", "0", "--reappear-ms", "0"};
    auto with = [&quick](std::vector<std::string> options) {
        options.insert(options.end(), quick.begin(), quick.end());
        return options;
    };
    const Case cases[] = {
        {"the simulator is gone", with({}), true, 22},
        {"download always fails", with({"--download-fails", "always"}), false, 6},
        {"firmware does not start", with({"--firmware-stalls"}), false, 7},
        {"power too low", with({"--power", "0"}), false, 8},
        {"GPS set-up refused", with({"--refuse", "06"}), false, 19},
        {"A/D reset refused", with({"--refuse", "0E"}), false, 26},
        {"calibration never ends", with({"--busy-polls", "forever"}), false, 27},
    };
    Init("");
    for (const Case& c : cases) {
        // A new program for each row, in its own folder. It is ended when the row ends, so its
        // options affect no other row.
        KvrsimProcess simulator(c.options);
        ASSERT_TRUE(simulator.Ready()) << c.legend;
        // Killed only after it has reported that it serves. It gets no chance to clean up, and the
        // open meets what a crashed program leaves behind.
        if (c.killed) simulator.Kill();
        VmxMessages().clear();
        EXPECT_EQ(VmxAtodOpen(), 0) << c.legend;
        const std::string text = "QnKvrXtnOpen failed with error # " + std::to_string(c.code) + ": " +
                                 QnKvrXtnErrorText[c.code] + ".";
        EXPECT_EQ(VmxMessages(), (std::vector<VmxSentMessage>{{2, 0, text}})) << c.legend;
        // A close after a failed open is allowed and reports success.
        EXPECT_EQ(VmxAtodClose(), 1) << c.legend;
    }
}

TEST_F(EngineSim, TheSimulatorDyingMidRunEndsTheRun) {
    KvrsimProcess simulator({"--inputs", kInputs});
    ASSERT_TRUE(simulator.Ready());
    // One fixed file name, no header and csv, so that VmxOutput.csv holds nothing but rows and
    // each begins with its sample number and a comma.
    Init("OutputFileNaming = Single\nOutputFileShowHeader = Off\nOutputFileFormat = csv\n");
    ASSERT_EQ(VmxOutputCreate(), 1);
    ASSERT_EQ(VmxAtodOpen(), 1);
    ASSERT_EQ(VmxAtodStart(), 1);
    // At about 651 samples a second, a wait of 300 ms brings some 195, enough for each read to
    // give a row.
    EXPECT_EQ(Run(2, 300), std::vector<int>(2, 1));
    simulator.Kill();
    int count = 55;
    EXPECT_EQ(VmxAtodRead(&count), 0) << "the status read fails";
    EXPECT_EQ(count, 55);
    // The stop can no longer reach the simulator, yet the close succeeds and clears the handle.
    EXPECT_EQ(VmxAtodClose(), 1);
    EXPECT_EQ(gVmxState.BoardHandle, QN_INVALID_HANDLE);
    const std::vector<std::string> rows = Lines("VmxOutput.csv");
    // The two rows written before the crash are complete in the file, and the failed read added
    // none.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(0, 2), "1,");
    EXPECT_EQ(rows[1].substr(0, 2), "2,");
}

}  // namespace
