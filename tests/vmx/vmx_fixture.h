// Test helpers for the voltmeter settings: a recording message function and a
// field-by-field comparison of settings records.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "VMX/vmx_float_text.h"
#include "VMX/vmx_settings.h"
#include "VMX/vmx_state.h"
#include "tests/iniparse/ini_recorder.h"

// One call of the message function. The defaulted comparison lets tests compare whole lists of
// messages at once.
struct VmxSentMessage {
    int kind;
    int quit;
    std::string text;
    bool operator==(const VmxSentMessage&) const = default;
};

// Lets a failed comparison print the fields of the message in readable form.
inline std::ostream& operator<<(std::ostream& out, const VmxSentMessage& m) {
    return out << "{" << m.kind << ", " << m.quit << ", \"" << m.text << "\"}";
}

// The static inside an inline function gives one list for the whole test program, whichever file
// calls it.
inline std::vector<VmxSentMessage>& VmxMessages() {
    static std::vector<VmxSentMessage> messages;
    return messages;
}

// The text is copied into a string, so the engine may reuse its buffer afterwards. It must not be
// null.
inline void RecordVmxMessage(int kind, int quit, const char* text) {
    VmxMessages().push_back({kind, quit, text});
}

// Records parser reports and engine messages for the life of the object.
class VmxRecorder : public IniReportRecorder {
public:
    // Messages of earlier tests are dropped here. The destructor leaves the list alone, so it can
    // still be read after the recorder is gone.
    VmxRecorder() {
        VmxMessages().clear();
        gVmxState.MessageFunction = RecordVmxMessage;
    }
    // Sets null and not the previous function, so recorders must not overlap: the end of an inner
    // one would silence the outer one.
    ~VmxRecorder() { gVmxState.MessageFunction = nullptr; }
};

// The defaults as VmxSettingsDefault sets them.
inline VmxSettings DefaultSettings() {
    // Also resets the global record, so a caller loses whatever it had set there.
    VmxSettingsDefault();
    return gVmxSettings;
}

// Numbers are compared exactly, so an expected slope or offset that went through a file must first
// be rounded with AsWritten.
inline void ExpectChannelEqual(const VmxChannel& a, const VmxChannel& b, const std::string& legend) {
    EXPECT_STREQ(a.ChannelTitle, b.ChannelTitle) << legend;
    EXPECT_STREQ(a.ChannelUnits, b.ChannelUnits) << legend;
    EXPECT_EQ(a.UnitsKind, b.UnitsKind) << legend;
    EXPECT_EQ(a.ChannelPlaces, b.ChannelPlaces) << legend;
    EXPECT_EQ(a.ChannelDigits, b.ChannelDigits) << legend;
    EXPECT_EQ(a.ChannelSlope, b.ChannelSlope) << legend;
    EXPECT_EQ(a.ChannelOffset, b.ChannelOffset) << legend;
}

// Checks go on after a mismatch, so one run lists all fields that differ. A field added to the
// record must be added here too, or a difference in it goes unseen.
inline void ExpectSettingsEqual(const VmxSettings& a, const VmxSettings& b, const std::string& legend) {
    EXPECT_EQ(a.ProgramName, b.ProgramName) << legend;
    EXPECT_STREQ(a.IniFile, b.IniFile) << legend;
    EXPECT_STREQ(a.IniFileName, b.IniFileName) << legend;
    EXPECT_EQ(a.OutputEnabled, b.OutputEnabled) << legend;
    EXPECT_EQ(a.OutputFileNaming, b.OutputFileNaming) << legend;
    EXPECT_STREQ(a.OutputFile, b.OutputFile) << legend;
    EXPECT_STREQ(a.OutputFileBase, b.OutputFileBase) << legend;
    EXPECT_STREQ(a.OutputFileComment, b.OutputFileComment) << legend;
    EXPECT_EQ(a.OutputFileFormat, b.OutputFileFormat) << legend;
    EXPECT_EQ(a.OutputFileShowHeader, b.OutputFileShowHeader) << legend;
    EXPECT_STREQ(a.EditorName, b.EditorName) << legend;
    EXPECT_STREQ(a.AtodDriverName, b.AtodDriverName) << legend;
    EXPECT_STREQ(a.AtodModelName, b.AtodModelName) << legend;
    EXPECT_EQ(a.AtodModelId, b.AtodModelId) << legend;
    EXPECT_EQ(a.ChannelCount, b.ChannelCount) << legend;
    for (int i = 0; i < VMX_CHANNELS; ++i)
        ExpectChannelEqual(a.Channel[i], b.Channel[i], legend + ", channel " + std::to_string(i));
    EXPECT_EQ(a.TriggerType, b.TriggerType) << legend;
    EXPECT_EQ(a.GpsModelId, b.GpsModelId) << legend;
    EXPECT_STREQ(a.GpsModelName, b.GpsModelName) << legend;
}

// What reading a written number gives back: the value to six significant digits.
inline double AsWritten(double value) {
    // 1234567 becomes "1.23457e+06" and comes back as 1234570.
    char text[32];
    EXPECT_EQ(VmxFormatFloat(value, text, sizeof text), 1);
    double back = 0;
    std::from_chars(text, text + std::strlen(text), back);
    return back;
}
