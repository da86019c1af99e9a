// The engine's small helpers: line trimming, 64-bit words, the A/D register
// table and the Keypress trigger.
#include <gtest/gtest.h>

#include <string>

#include "VMX/vmx_engine.h"

namespace {

// Blanks are removed only where they stand directly before a final newline, and the newline itself
// stays. Text without one is left as it is, and null gives an empty string.
TEST(Helpers, TrimLineDropsBlanksBeforeAFinalNewline) {
    // Longer than the limit, so that the cut shows: 255 of the 300 characters remain.
    const std::string overLong(300, 'x');
    struct Case {
        const char* legend;
        const char* text;
        std::string trimmed;
    };
    const Case cases[] = {
        {"blanks before the newline", "value   \n", "value\n"},
        {"blanks only", "   \n", "\n"},
        {"no newline keeps its blanks", "value   ", "value   "},
        {"blanks inside stay", "a  b \n", "a  b\n"},
        {"empty", "", ""},
        {"null", nullptr, ""},
        {"cut to 255 characters", overLong.c_str(), overLong.substr(0, 255)},
    };
    for (const Case& c : cases) EXPECT_EQ(VmxTrimLine(c.text), c.trimmed) << c.legend;
}

// The high word comes first: (1, 2) gives 1 * 4294967296 + 2. Both words must be taken as
// unsigned, or a set top bit would turn 2^63 into a negative number.
TEST(Helpers, DoubleFromUnsignedWords) {
    EXPECT_EQ(VmxDoubleFromWords(0, 0xFFFFFFFFu), 4294967295.0);
    EXPECT_EQ(VmxDoubleFromWords(1, 2), 4294967298.0);
    EXPECT_EQ(VmxDoubleFromWords(0x80000000u, 0), 9223372036854775808.0);
}

// The byte block is ordered by register, then channel, while AdcRegs is indexed by channel, then
// register. Byte k = 4 * register + channel, so register 5 of channel 3 is byte 23 with the value
// 0x10 + 23 = 0x27.
TEST(Helpers, RegistersMoveRegisterMajor) {
    VmxSettingsDefault();
    uint8_t bytes[VMX_ADC_REGS * 4];
    for (int k = 0; k < VMX_ADC_REGS * 4; ++k) bytes[k] = static_cast<uint8_t>(0x10 + k);
    ASSERT_EQ(VmxRegsPut(bytes), 1);
    EXPECT_EQ(gVmxState.AdcRegs[1][0], 0x11) << "register 0 of channel 1";
    EXPECT_EQ(gVmxState.AdcRegs[0][1], 0x14) << "register 1 of channel 0";
    EXPECT_EQ(gVmxState.AdcRegs[3][5], 0x27);
    uint8_t back[VMX_ADC_REGS * 4] = {};
    ASSERT_EQ(VmxRegsGet(back), 1);
    EXPECT_EQ(std::string(back, back + sizeof back), std::string(bytes, bytes + sizeof bytes));

    testing::internal::CaptureStdout();
    VmxRegsPrint();
    // OFC joins registers 2, 1 and 0, highest first, and FSC registers 5, 4 and 3. For channel 0
    // that gives 0x18, 0x14, 0x10 and 0x24, 0x20, 0x1C.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "              ch0  ch1  ch2  ch3\n"
              "Register  0 = 0x10 0x11 0x12 0x13 \n"
              "Register  1 = 0x14 0x15 0x16 0x17 \n"
              "Register  2 = 0x18 0x19 0x1A 0x1B \n"
              "Register  3 = 0x1C 0x1D 0x1E 0x1F \n"
              "Register  4 = 0x20 0x21 0x22 0x23 \n"
              "Register  5 = 0x24 0x25 0x26 0x27 \n"
              "\n"
              "Chan 0:  OFC = 0x181410, FSC = 0x24201C\n"
              "Chan 1:  OFC = 0x191511, FSC = 0x25211D\n"
              "Chan 2:  OFC = 0x1A1612, FSC = 0x26221E\n"
              "Chan 3:  OFC = 0x1B1713, FSC = 0x27231F\n");
    ASSERT_EQ(VmxRegsClear(), 1);
    EXPECT_EQ(gVmxState.AdcRegs[3][5], 0);
}

// In Keypress mode one key press allows one trigger: the check that sees the flag also clears it,
// so the next check returns 0 until another key is seen.
TEST(Helpers, KeypressTriggerLatch) {
    VmxSettingsDefault();
    EXPECT_EQ(VmxTriggerCheck(), 1) << "continuous";
    gVmxSettings.TriggerType = VmxTriggerKeypress;
    EXPECT_EQ(VmxTriggerCheck(), 0) << "no key yet";
    gVmxState.KeypressSeen = 1;
    EXPECT_EQ(VmxTriggerCheck(), 1);
    EXPECT_EQ(gVmxState.KeypressSeen, 0);
    EXPECT_EQ(VmxTriggerCheck(), 0);
    // This type returns 1 here although the key flag is already used up, so the latch matters to
    // Keypress alone.
    gVmxSettings.TriggerType = VmxTriggerAmplitude;
    EXPECT_EQ(VmxTriggerCheck(), 1);
}

}  // namespace
