// Calibration measurements through the voltmeter engine on the in-process
// board, and the two-point line they feed.
#include <cstring>
#include <functional>
#include <regex>

#include "VMX/Calibrate/trm_engine.h"
#include "tests/vmx/vmx_board.h"

namespace {

// The board's firmware, except that status reads fail once acquisition has started.
class StatusFailsWhileRunning : public CommandHandler {
public:
    // The handler keeps a reference, so the firmware must outlive it.
    explicit StatusFailsWhileRunning(BoardCommands& firmware) : firmware_(firmware) {}
    int Handle(BoardModel& board, const uint8_t* bytes, uint32_t count, std::vector<uint8_t>& reply) override {
        // The flag is set before the check below, but the start command itself still reaches the
        // firmware and succeeds. Status reads made before it are answered normally as well.
        if (bytes[0] == 0x14) started_ = true;
        if (started_ && bytes[0] == 0x02) return 31;
        return firmware_.Handle(board, bytes, count, reply);
    }
    // This and the next two calls are passed on unchanged, so the board differs from the normal
    // one in nothing but the failing status read.
    bool ServedWhileHeld(uint8_t command) override { return firmware_.ServedWhileHeld(command); }
    bool FirmwareStarts(const uint8_t* memory) override { return firmware_.FirmwareStarts(memory); }
    void PoweredUp() override { firmware_.PoweredUp(); }

private:
    BoardCommands& firmware_;
    // Never cleared, not even by PoweredUp, so one object serves for a single start of
    // acquisition.
    bool started_ = false;
};

class TrmMeasureTest : public VmxBoardTest {
protected:
    // The order matters: the board is set up first, then the engine is initialised on it, and
    // TrmInit derives its presets from the engine's settings.
    void SetUp() override {
        VmxBoardTest::SetUp();
        Init();
        TrmInit();
    }
    // TrmMeasure with its standard output.
    int Measure(int channel, int which, std::string* traces) {
        // The traces are handed back even when the measurement fails, so that a test can check how
        // far it came.
        testing::internal::CaptureStdout();
        const int result = TrmMeasure(channel, which);
        *traces = testing::internal::GetCapturedStdout();
        return result;
    }
    void ExpectBoardClosed(const std::string& legend) {
        // Either model may be the attached one, so the handles of both are added up; a sum of 0
        // means that neither is still open.
        EXPECT_EQ(model.OpenHandles() + failingModel.OpenHandles(), 0) << legend;
        EXPECT_EQ(gVmxState.BoardHandle, QN_INVALID_HANDLE) << legend;
        EXPECT_EQ(gVmxState.Running, 0) << legend;
    }

    // Declared before failingModel, which is given its address, and so destroyed after it.
    StatusFailsWhileRunning failing{firmware};
    BoardModel failingModel{&source, &failing};
};

TEST_F(TrmMeasureTest, EmptyReadThenSamples) {
    // Every channel has a different input, so counts taken from the wrong channel would be
    // noticed.
    const int32_t inputs[8] = {111, -222, 4000000, 444};
    firmware.SetInputs(inputs);
    model.Faults().nextReadBytes = 0;  // the first read brings nothing
    std::string traces;
    ASSERT_EQ(Measure(2, TRM_INPUT_A, &traces), 1);
    EXPECT_EQ(gTrmState.CountsA[2], 4000000);
    EXPECT_EQ(gTrmState.CountsB[2], TRM_PRESET_COUNTS) << "input B untouched";
    EXPECT_EQ(gTrmState.CountsA[1], 0) << "other channels untouched";
    // The interval is 1000 ms, so each try sleeps 2 * 1000 = 2000 ms. The first try ends with the
    // empty read and the second brings the samples.
    EXPECT_EQ(clock.Sleeps(), (std::vector<int>{2000, 2000})) << "two tries, each after two timer intervals";
    // The whole output must match, so an extra or missing line fails. The sample count may be
    // anything from 600 to 699. Tries are numbered from 0, which is why success on the second one
    // reads "after 1 tries".
    EXPECT_TRUE(std::regex_match(traces, std::regex("TrmMeasure Enter with timer interval 1000\n"
                                                    "TrmMeasure read try 0 starting sleep\n"
                                                    "TrmMeasure read try 0 finished sleep\n"
                                                    "TrmMeasure VmxAtodRead result -1, nsamples 0\n"
                                                    "TrmMeasure read try 1 starting sleep\n"
                                                    "TrmMeasure read try 1 finished sleep\n"
                                                    "TrmMeasure VmxAtodRead result 1, nsamples 6[0-9][0-9]\n"
                                                    "TrmMeasure read result 1 after 1 tries\n"
                                                    "TrmMeasure Exit\n")))
        << traces;
    ExpectBoardClosed("after a measurement");
    // One stop for two tries: the second try goes on with the same acquisition and does not stop
    // and restart the board.
    EXPECT_EQ(firmware.Stops(), 1);

    // The entries not given are 0. The value for channel 1 is the lowest that 24 signed bits can
    // hold, so its sign must survive.
    const int32_t other[8] = {0, -8388608};
    firmware.SetInputs(other);
    ASSERT_EQ(Measure(1, TRM_INPUT_B, &traces), 1);
    EXPECT_EQ(gTrmState.CountsB[1], -8388608);
}

TEST_F(TrmMeasureTest, FailedMeasurementsKeepTheCounts) {
    struct Case {
        const char* legend;
        std::function<void()> fault;
        int channel, which;
        std::vector<int> sleeps;
        size_t messages;
    };
    // The sleeps show where each measurement gives up: after five tries without samples, after the
    // first sleep when the status read fails, and before any sleep when the board does not open or
    // an argument is refused. Channels 0 to 3 are in use, so 4 is the first one out of range.
    const Case cases[] = {
        {"five empty reads", [this] { source.Craft(); }, 0, TRM_INPUT_A,
         std::vector<int>(5, 2000), 0},
        {"a failing status read ends at once",
         [this] { PlatformDeviceAttach("KVRSIM0", &failingModel); }, 0, TRM_INPUT_B, {2000}, 0},
        {"the board cannot be opened", [this] { model.Faults().vanished = true; }, 1, TRM_INPUT_A,
         {}, 1},
        {"a channel not in use", [] {}, 4, TRM_INPUT_A, {}, 0},
        {"a channel below 0", [] {}, -1, TRM_INPUT_A, {}, 0},
        {"neither input A nor B", [] {}, 0, 2, {}, 0},
    };
    for (const Case& c : cases) {
        const TrmState before = gTrmState;
        // The clock's list grows through all the cases, so only the sleeps added after this mark
        // belong to the current one.
        const size_t sleptBefore = clock.Sleeps().size();
        VmxMessages().clear();
        // Applied after the state has been copied and the messages cleared, so whatever follows is
        // put down to this case.
        c.fault();
        std::string traces;
        EXPECT_EQ(Measure(c.channel, c.which, &traces), 0) << c.legend;
        EXPECT_EQ(memcmp(before.CountsA, gTrmState.CountsA, sizeof before.CountsA), 0) << c.legend;
        EXPECT_EQ(memcmp(before.CountsB, gTrmState.CountsB, sizeof before.CountsB), 0) << c.legend;
        EXPECT_EQ(std::vector<int>(clock.Sleeps().begin() + static_cast<long>(sleptBefore), clock.Sleeps().end()),
                  c.sleeps)
            << c.legend;
        EXPECT_EQ(VmxMessages().size(), c.messages) << c.legend;
        ExpectBoardClosed(c.legend);
        // The exit trace belongs to a successful measurement; a failed one must not print it.
        EXPECT_EQ(traces.find("TrmMeasure Exit"), std::string::npos) << c.legend;
        // Brings the normal board back under the same name, or the next case would fail for the
        // reason of this one.
        model.Faults().vanished = false;
        PlatformDeviceAttach("KVRSIM0", &model);
    }
}

TEST_F(TrmMeasureTest, TheTwoPointLine) {
    struct Case {
        const char* legend;
        int countsA, countsB;
        double valueA, valueB;
        double slope, offset;
        int countsBAfter;
        int result;
    };
    // For the second case the slope is (1 - 3) / (1000 + 1000) = -0.001 and the offset 1 + 0.001 *
    // 1000 = 2. With equal counts of 1000, B becomes 1001 to avoid a division by zero, so the
    // slope is (3 - 1) / 1 = 2 and the offset 3 - 2 * 1001 = -1999; the result 0 tells the caller
    // of the change.
    const Case cases[] = {
        {"0 and 10.0 over 0 to 8,000,000 counts", 0, 8000000, 0.0, 10.0, 1.25e-06, 0.0, 8000000, 1},
        {"a negative slope with an offset", -1000, 1000, 3.0, 1.0, -0.001, 2.0, 1000, 1},
        {"equal counts: B raised by one", 1000, 1000, 1.0, 3.0, 2.0, 3.0 - 2.0 * 1001, 1001, 0},
        {"counts at both ends of 24 bits", -8388608, 8388607, -8.0, 8.0, 16.0 / 16777215.0,
         8.0 - 16.0 / 16777215.0 * 8388607, 8388607, 1},
    };
    for (const Case& c : cases) {
        for (int ch = 0; ch < 4; ++ch) {
            gTrmState.CountsA[ch] = c.countsA;
            gTrmState.CountsB[ch] = c.countsB;
            gTrmState.ValueA[ch] = c.valueA;
            gTrmState.ValueB[ch] = c.valueB;
        }
        testing::internal::CaptureStdout();
        EXPECT_EQ(TrmCompute(), c.result) << c.legend;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "TrmCompute Enter\nTrmCompute Exit\n") << c.legend;
        // All four channels are checked even when the result is 0: equal counts on one channel do
        // not keep the others from being computed.
        for (int ch = 0; ch < 4; ++ch) {
            EXPECT_DOUBLE_EQ(gVmxSettings.Channel[ch].ChannelSlope, c.slope) << c.legend;
            // An absolute tolerance, since an expected offset of 0 would leave a relative one no
            // room.
            EXPECT_NEAR(gVmxSettings.Channel[ch].ChannelOffset, c.offset, 1e-12) << c.legend;
            EXPECT_EQ(gTrmState.CountsB[ch], c.countsBAfter) << c.legend;
        }
    }
}

TEST_F(TrmMeasureTest, PresetsGiveBackTheLinesInUse) {
    // Channel 2 has no offset and channel 3 no line at all, so these keep their defaults. Channel
    // 5 has a slope although only four channels are in use.
    WriteWholeFile("lines.ini",
                   "ChannelSlope 0 = 1.0e-06\nChannelOffset 0 = -0.5\n"
                   "ChannelSlope 1 = -3.5e-07\nChannelOffset 1 = 12.25\n"
                   "ChannelSlope 2 = 2.0e+06\n"
                   "ChannelSlope 5 = 7\n");
    ASSERT_EQ(VmxInit(nullptr, "lines.ini", nullptr), 1);
    // Copied before TrmCompute writes its own slopes and offsets over these.
    const VmxSettings before = gVmxSettings;
    TrmInit();
    EXPECT_STREQ(gTrmState.SaveName, "Trm.ini");
    // Point A lies at 0 counts, where the value is the offset itself. Point B lies at 8000000
    // counts, where channel 1 gives 12.25 - 3.5e-07 * 8000000 = 9.45. The line through both has
    // the slope (9.45 - 12.25) / 8000000 = -3.5e-07 again.
    EXPECT_EQ(gTrmState.CountsA[1], 0);
    EXPECT_EQ(gTrmState.ValueA[1], 12.25);
    EXPECT_EQ(gTrmState.CountsB[1], 8000000);
    testing::internal::CaptureStdout();
    EXPECT_EQ(TrmCompute(), 1);
    testing::internal::GetCapturedStdout();
    for (int ch = 0; ch < 4; ++ch) {
        const VmxChannel& was = before.Channel[ch];
        const VmxChannel& now = gVmxSettings.Channel[ch];
        // The tolerance scales with the slope, because the slopes here range from 1e-06 to 2e+06
        // and no single absolute one would suit both.
        EXPECT_NEAR(now.ChannelSlope, was.ChannelSlope, std::abs(was.ChannelSlope) * 1e-12) << "channel " << ch;
        EXPECT_NEAR(now.ChannelOffset, was.ChannelOffset, 1e-9) << "channel " << ch;
    }
    EXPECT_EQ(gVmxSettings.Channel[5].ChannelSlope, 7.0) << "channels beyond ChannelCount are left alone";
}

}  // namespace
