// Readings: the filter over a read's samples, rounding of counts, and the text
// of a reading by units kind.
#include <cstring>

#include "VMX/vmx_readings.h"
#include "acq/qndat_packet.h"
#include "tests/vmx/vmx_fixture.h"

namespace {

// The readings live in the global gVmxState, so each test would otherwise start from what the
// previous one left. FirstRead and SampleNumber are set after both resets, which puts every test
// at the start of a run.
class Readings : public ::testing::Test {
protected:
    void SetUp() override {
        VmxSettingsDefault();
        VmxValuesReset();
        gVmxState.FirstRead = 1;
        gVmxState.SampleNumber = 0;
    }
    // Record r of the read: the given values in channels 0 to 3.
    static void SetSample(int r, int32_t c0, int32_t c1 = 0, int32_t c2 = 0, int32_t c3 = 0) {
        // The record is initialised first and the channels copied second; the other way round, the
        // init could overwrite the values.
        QnDatUsbAnalogInit(&gVmxState.Samples[r]);
        const int32_t values[4] = {c0, c1, c2, c3};
        std::memcpy(gVmxState.Samples[r].Chan, values, sizeof values);
    }
};

TEST_F(Readings, TheReadingIsTheLastSampleOfTheRead) {
    gVmxSettings.Channel[0].ChannelSlope = 0.5;
    gVmxSettings.Channel[0].ChannelOffset = -1.0;
    SetSample(0, 10);
    SetSample(1, 20);
    SetSample(2, 30);
    // With the weights left by SetUp, the filtered value equals the sample, so the last record
    // gives 30 counts and PrevFiltered holds the sample before it, 20. The scaled value is 30 *
    // 0.5 - 1.0 = 14.
    VmxValuesUpdate(3);
    EXPECT_EQ(gVmxState.LastCounts[0], 30);
    EXPECT_EQ(gVmxState.PrevFiltered[0], 20.0);
    EXPECT_EQ(gVmxState.LastValues[0], 14.0f);
    EXPECT_EQ(gVmxState.SampleNumber, 1);
    EXPECT_EQ(gVmxState.FirstRead, 0);

    // This snapshot shows that a zero or negative count changes neither the filter nor the
    // reading, and does not advance SampleNumber.
    const VmxState before = gVmxState;
    VmxValuesUpdate(0);
    VmxValuesUpdate(-3);
    EXPECT_EQ(gVmxState.SampleNumber, 1) << "reads without samples count nothing";
    EXPECT_EQ(gVmxState.LastCounts[0], before.LastCounts[0]);
    EXPECT_EQ(gVmxState.Filtered[0], before.Filtered[0]);

    // Record 691 is the last one, so a count of 100000 has to be limited before it is used as an
    // index. SampleNumber goes from 1 to 2 because it counts reads, not samples.
    SetSample(691, -7);
    VmxValuesUpdate(100000);
    EXPECT_EQ(gVmxState.LastCounts[0], -7) << "a count beyond the records stops at the last one";
    EXPECT_EQ(gVmxState.SampleNumber, 2);
}

TEST_F(Readings, CountsRoundHalfAwayFromZero) {
    // With a weight of 0.1 for the new sample and none for the old, a sample of 25 filters to 2.5.
    gVmxState.NewWeight = 0.1;
    gVmxState.OldWeight = 0.0;
    for (int c = 0; c < 4; ++c) gVmxSettings.Channel[c].ChannelSlope = 1.0;
    // Record 0 is all zero, so it adds nothing to the filtered value whatever weight it gets.
    SetSample(0, 0);
    // The filter gives 2.5, -2.5, -0.4 and -0.5. These values tell the rounding rules apart:
    // adding 0.5 and truncating would turn -2.5 into -2, and rounding half to even would turn 2.5
    // into 2.
    SetSample(1, 25, -25, -4, -5);
    VmxValuesUpdate(2);
    const struct {
        const char* legend;
        int count;
        float value;
    } expected[] = {
        {"2.5 rounds up", 3, 2.5f},
        {"-2.5 rounds down", -3, -2.5f},
        {"-0.4 rounds to zero", 0, -0.4f},
        {"-0.5 rounds away from zero", -1, -0.5f},
    };
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(gVmxState.LastCounts[c], expected[c].count) << expected[c].legend;
        EXPECT_EQ(gVmxState.LastValues[c], expected[c].value) << expected[c].legend << ": scaled before rounding";
    }
}

TEST_F(Readings, TextByUnitsKind) {
    // Kinds 0 and 1 print the counts and the other kinds print the value, so each case fills in
    // the one that matters and leaves the other at 0.
    struct Case {
        const char* legend;
        int kind, places, digits;
        int counts;
        float value;
        const char* text;
    };
    // The volts cases fit a limit of 10 to the power (places - digits - 1), but never below 1: 7
    // and 5 give 10, 10 and 6 give 1000, 3 and 5 give 1. A value equal to the limit is still
    // printed. Places is the minimum width, so -3.25 is padded to 7 characters while +0.50000 runs
    // to 8.
    const Case cases[] = {
        {"hex of -1 is the 24-bit pattern", 0, 7, 5, -1, 0, "0xFFFFFF"},
        {"hex of a small count", 0, 7, 5, 0x123, 0, "0x000123"},
        {"counts right-aligned in 8", 1, 7, 5, 123, 0, "     123"},
        {"most negative count", 1, 7, 5, -8388608, 0, "-8388608"},
        {"volts within the limit", 2, 7, 5, 0, 0.5f, "+0.50000"},
        {"volts at the limit", 2, 7, 5, 0, 10.0f, "+10.00000"},
        {"volts at the negative limit", 2, 7, 5, 0, -10.0f, "-10.00000"},
        {"volts above the limit", 2, 7, 5, 0, 12.0f, "# too big"},
        {"volts below the limit", 2, 7, 5, 0, -12.0f, "# too tiny"},
        {"negative zero keeps its sign", 2, 7, 5, 0, -0.0f, "-0.00000"},
        {"places 3 digits 5: limit 1", 2, 3, 5, 0, 0.5f, "+0.50000"},
        {"places 3 digits 5: above 1", 2, 3, 5, 0, 1.5f, "# too big"},
        {"places 10 digits 6: the longest text", 2, 10, 6, 0, 1000.0f, "+1000.000000"},
        {"places 1 digits 0", 2, 1, 0, 0, 0.4f, "+0"},
        {"any other kind is volts", 5, 7, 2, 0, -3.25f, "  -3.25"},
    };
    for (const Case& c : cases) {
        VmxChannel& channel = gVmxSettings.Channel[1];
        channel.UnitsKind = c.kind;
        channel.ChannelPlaces = c.places;
        channel.ChannelDigits = c.digits;
        gVmxState.LastCounts[1] = c.counts;
        gVmxState.LastValues[1] = c.value;
        char text[VMX_TEXT_SIZE] = "junk";
        EXPECT_EQ(VmxValueFormat(1, text, sizeof text), 1) << c.legend;
        EXPECT_STREQ(text, c.text) << c.legend;
    }
}

TEST_F(Readings, TextStaysWithinItsBufferAndBadCallsWriteNothing) {
    VmxChannel& channel = gVmxSettings.Channel[0];
    channel.ChannelPlaces = 10;
    channel.ChannelDigits = 6;
    gVmxState.LastValues[0] = -999.5f;
    // The full text would be -999.500000, 11 characters. The size given leaves room for 9 and the
    // terminator, and the four extra bytes show that nothing is written past that size.
    char text[VMX_VALUE_TEXT_MIN + 4];
    memset(text, '#', sizeof text);
    ASSERT_EQ(VmxValueFormat(0, text, VMX_VALUE_TEXT_MIN), 1);
    EXPECT_STREQ(text, "-999.5000") << "cut to the size given";
    EXPECT_EQ(std::string(text + VMX_VALUE_TEXT_MIN, 4), "####");

    struct Case {
        const char* legend;
        int channel;
        int size;
        bool nullText;
    };
    const Case refused[] = {
        {"channel 4 with four in use", 4, 256, false},
        {"channel -1", -1, 256, false},
        {"size 9", 0, 9, false},
        {"null text", 0, 256, true},
    };
    // In the null case the buffer is not passed at all, so there only the returned 0 says
    // anything.
    for (const Case& c : refused) {
        char untouched[16] = "untouched";
        EXPECT_EQ(VmxValueFormat(c.channel, c.nullText ? nullptr : untouched, c.size), 0) << c.legend;
        EXPECT_STREQ(untouched, "untouched") << c.legend;
    }
}

}  // namespace
