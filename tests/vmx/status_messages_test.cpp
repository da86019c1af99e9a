// The status lines and the message text that hosts show.
#include "VMX/vmx_engine.h"
#include "tests/support/fake_clock.h"
#include "tests/vmx/vmx_fixture.h"

namespace {

TEST(StatusLines, PowerAndTemperatureOfTheLastRead) {
    VmxSettingsDefault();
    snprintf(gVmxSettings.OutputFile, VMX_TEXT_SIZE, "VmxData/2010-08-30-at-14-05-09.asc");
    struct Case {
        const char* legend;
        int power;
        int temperature;
        const char* line;
    };
    // Bit 0x02 alone decides the power word. The raw temperature counts 1/256 degree Celsius:
    // 0x1980 is 6528, and 6528 / 256 = 25.5. The value 0xFFFF is not converted but shown as 999.0
    // on both scales.
    const Case cases[] = {
        {"power-good bit set", 0x02, 0x1980, "Power is Good         Temp = 25.5C  (78.0F)"},
        {"only the adequate bit", 0x01, 0x1980, "Power is BAD         Temp = 25.5C  (78.0F)"},
        {"temperature unknown", 0x03, 0xFFFF, "Power is Good         Temp = 999.0C  (999.0F)"},
        {"freezing", 0x00, 0x0000, "Power is BAD         Temp = 0.0C  (32.0F)"},
    };
    for (const Case& c : cases) {
        gVmxState.BoardStatus = c.power;
        gVmxState.TempRaw = c.temperature;
        // Cleared for each case, so the count of 2 comes from this update and not from the one
        // before.
        gVmxState.StatusLineCount = 0;
        EXPECT_EQ(VmxStatusUpdate(), 2) << c.legend;
        EXPECT_STREQ(gVmxState.StatusLine[0], "Output file = ./VmxData/2010-08-30-at-14-05-09.asc") << c.legend;
        EXPECT_STREQ(gVmxState.StatusLine[1], c.line) << c.legend;
        EXPECT_EQ(gVmxState.StatusLineCount, 2) << c.legend;
    }
    gVmxSettings.OutputFileNaming = VmxNamingNone;
    snprintf(gVmxSettings.OutputFile, VMX_TEXT_SIZE, "None");
    // The state still holds the power and temperature of the last case. A reset must not show
    // them, and the name None gets no "./" in front.
    EXPECT_EQ(VmxStatusReset(), 2);
    EXPECT_STREQ(gVmxState.StatusLine[0], "Output file = None");
    EXPECT_STREQ(gVmxState.StatusLine[1], "Power and Temperature unknown until running");
}

TEST(Messages, KindDateTimeAndText) {
    // On this date the zone keeps daylight time, four hours behind UTC. A message in UTC would
    // show 12:05:09, and one with the winter offset 07:05:09.
    ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    FakeClock clock(1283169909);  // 2010-08-30 12:05:09 UTC, 08:05:09 local
    struct Case {
        const char* legend;
        int kind;
        const char* text;
        std::string message;
    };
    const Case cases[] = {
        {"message", 0, "hello", "Message occurred on 08/30/10 at 08:05:09\n\nhello\n"},
        {"warning", 1, "hello", "Warning occurred on 08/30/10 at 08:05:09\n\nhello\n"},
        {"error", 2, "hello", "Error occurred on 08/30/10 at 08:05:09\n\nhello\n"},
        {"kind 3 is a note", 3, "hello", "Note occurred on 08/30/10 at 08:05:09\n\nhello\n"},
        {"any other kind is a note", -1, "x", "Note occurred on 08/30/10 at 08:05:09\n\nx\n"},
        {"no text ends after the blank line", 2, nullptr, "Error occurred on 08/30/10 at 08:05:09\n\n"},
    };
    for (const Case& c : cases) {
        VmxFormatMessage(c.kind, c.text);
        EXPECT_EQ(gVmxState.MessageText, c.message) << c.legend;
    }
    const std::string longText(400, 'z');
    VmxFormatMessage(0, longText.c_str());
    // The message is cut to 255 characters. The heading with its blank line takes 42, so 213 of
    // the 400 letters fit and the closing line end is lost.
    EXPECT_EQ(std::string(gVmxState.MessageText),
              ("Message occurred on 08/30/10 at 08:05:09\n\n" + longText).substr(0, 255));
}

}  // namespace
