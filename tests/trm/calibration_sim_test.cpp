// Calibration end to end through the device socket of the real simulator
// program: two known inputs per channel measured, "Trm.ini" written, loaded by
// the voltmeter's settings reader, and a third input read back in volts.
#include <cmath>

#include "VMX/Calibrate/trm_engine.h"
#include "VMX/vmx_engine.h"
#include "VMX/vmx_readings.h"
#include "platform/clock.h"
#include "tests/support/child_process.h"
#include "tests/vmx/vmx_fixture.h"

namespace {

struct Point {
    int counts;
    double value;
};

// Per channel: inputs A and B with their known values, and a third input with the value it must read.
struct ChannelCase {
    const char* legend;
    Point a, b, c;
};

const ChannelCase kChannels[4] = {
    {"0 and 8 volts over 0 to 8,000,000 counts: slope 1e-06", {0, 0.0}, {8000000, 8.0}, {4000000, 4.0}},
    {"0 and 10 volts over 0 to 8,000,000 counts", {0, 0.0}, {8000000, 10.0}, {-2000000, -2.5}},
    {"an offset of 0.5", {-1000000, -4.5}, {1000000, 5.5}, {250000, 1.75}},
    {"a slope of 5e-07 from inputs in the upper half", {1000000, 1.0}, {5000000, 3.0}, {3000000, 2.0}},
};

std::string Inputs(Point ChannelCase::*point) {
    std::string list;
    for (const ChannelCase& c : kChannels) list += (list.empty() ? "" : ",") + std::to_string((c.*point).counts);
    return list;
}

int Measure(int channel, int which) {
    testing::internal::CaptureStdout();
    const int result = TrmMeasure(channel, which);
    testing::internal::GetCapturedStdout();
    return result;
}

TEST(CalibrationSim, TwoInputsMeasuredWrittenAndReadBack) {
    VmxRecorder recorder;
    KvrsimProcess simulator({"--inputs", Inputs(&ChannelCase::a)});
    ASSERT_TRUE(simulator.Ready());
    WriteWholeFile("settings.ini", "");
    ASSERT_EQ(VmxInit(RecordVmxMessage, "settings.ini", "Trimwin"), 1);
    gVmxState.TimerIntervalMs = 250;  // reads after half a second
    TrmInit();

    for (int ch = 0; ch < 4; ++ch) {
        gTrmState.ValueA[ch] = kChannels[ch].a.value;
        gTrmState.ValueB[ch] = kChannels[ch].b.value;
        ASSERT_EQ(Measure(ch, TRM_INPUT_A), 1) << kChannels[ch].legend;
        EXPECT_EQ(gTrmState.CountsA[ch], kChannels[ch].a.counts) << kChannels[ch].legend;
    }
    ASSERT_EQ(simulator.Command("inputs " + Inputs(&ChannelCase::b)), "ok");
    for (int ch = 0; ch < 4; ++ch) {
        ASSERT_EQ(Measure(ch, TRM_INPUT_B), 1) << kChannels[ch].legend;
        EXPECT_EQ(gTrmState.CountsB[ch], kChannels[ch].b.counts) << kChannels[ch].legend;
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(TrmCompute(), 1);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(TrmWrite(), 1);
    EXPECT_NE(ReadWholeFile("Trm.ini").find("ChannelSlope  0      = 1.0e-06\n"), std::string::npos);

    // The voltmeter runs with the calibration file as its settings.
    ASSERT_EQ(VmxInit(nullptr, "Trm.ini", "Voltwin"), 1) << (IniReports().empty() ? "" : IniReports()[0]);
    ASSERT_EQ(simulator.Command("inputs " + Inputs(&ChannelCase::c)), "ok");
    ASSERT_EQ(VmxAtodOpen(), 1);
    ASSERT_EQ(VmxAtodStart(), 1);
    int count = 0;
    int read = -1;  // -1 while the board has no samples yet
    const int64_t deadline = PlatformMonotonicMs() + 10000;
    while (read == -1 && PlatformMonotonicMs() < deadline) {
        PlatformSleepMs(100);
        read = VmxAtodRead(&count);
    }
    ASSERT_EQ(read, 1);
    VmxValuesUpdate(count);
    VmxAtodClose();
    for (int ch = 0; ch < 4; ++ch) {
        const ChannelCase& c = kChannels[ch];
        EXPECT_EQ(gVmxState.LastCounts[ch], c.c.counts) << c.legend;
        const double slope = (c.b.value - c.a.value) / (c.b.counts - c.a.counts);
        EXPECT_NEAR(gVmxState.LastValues[ch], c.c.value, std::abs(slope)) << c.legend << ": within one count";
    }
    EXPECT_TRUE(VmxMessages().empty());
}

}  // namespace
