// The settings record, its tables and defaults, and the small checks on it.
#include "VMX/vmx_settings.h"

#include <bit>
#include <cstdint>

#include "VMX/vmx_state.h"

// Holds the settings record that the whole program shares, the tables that pair keywords with
// values, and the defaults. VmxSettingsDefault overwrites nearly the whole record, so it has to
// run before values from elsewhere are put in. The name helper derives the short names from full
// paths, and the places check keeps a number format printable.
VmxSettings gVmxSettings;

// The row with the null name ends the table, since no length is passed along; new rows go before
// it.
const IniMatchEntry VmxAtodModelTable[] = {
    {"KVR1TN", 17}, {"KVR4TN", 20}, {"KVR8TN", 24}, {"DEFAULT", 0}, {nullptr, 0},
};
const IniMatchEntry VmxGpsModelTable[] = {
    {"VELDOR", 4}, {"TRIMBLE", 1}, {"ONCORE", 2}, {"PCTIME", 3}, {"DEFAULT", -1}, {nullptr, 0},
};
const IniMatchEntry VmxUnitsTable[] = {
    {"HexCounts", VmxUnitsHexCounts}, {"Counts", VmxUnitsCounts}, {"Volts", VmxUnitsVolts}, {nullptr, 0},
};
const IniMatchEntry VmxNamingTable[] = {
    {"None", VmxNamingNone}, {"Single", VmxNamingSingle}, {"YmdHms", VmxNamingYmdHms}, {nullptr, 0},
};
const IniMatchEntry VmxFormatTable[] = {
    {"fw", VmxFormatFw}, {"csv", VmxFormatCsv}, {nullptr, 0},
};
const IniMatchEntry VmxTriggerTable[] = {
    {"Continuous", VmxTriggerContinuous}, {"Keypress", VmxTriggerKeypress}, {"Amplitude", VmxTriggerAmplitude},
    {nullptr, 0},
};

// Volts per count by default, given by its exact bits (just above 2^-20).
constexpr double kDefaultSlope = std::bit_cast<double>(UINT64_C(0x3EB0000010000010));

// The field must be an array of VMX_TEXT_SIZE characters, because the pointer no longer carries
// its size. Longer text is cut to 255 characters, and text must not overlap the field.
static void SetText(char* field, const char* text) {
    snprintf(field, VMX_TEXT_SIZE, "%s", text);
}

static void ChannelDefault(VmxChannel& channel, int index) {
    snprintf(channel.ChannelTitle, sizeof channel.ChannelTitle, "Channel %2d", index);
    SetText(channel.ChannelUnits, "Volts");
    channel.UnitsKind = VmxUnitsVolts;
    channel.ChannelPlaces = 7;
    channel.ChannelDigits = 5;
    channel.ChannelSlope = kDefaultSlope;
    channel.ChannelOffset = 0.0;
}

int VmxSettingsDefault() {
    VmxSettings& s = gVmxSettings;
    s.OutputEnabled = 1;
    s.OutputFileNaming = VmxNamingYmdHms;
    SetText(s.OutputFile, "YYYY-MM-DD-at-hh-mm-ss.asc");
    SetText(s.OutputFileComment, "Data acquired with KVRxTN VMX");
    s.OutputFileFormat = VmxFormatFw;
    s.OutputFileShowHeader = 1;
    SetText(s.EditorName, "notepad.exe");
    SetText(s.AtodDriverName, "QnKvrXtn0");
    SetText(s.AtodModelName, "KVR4TN");
    // Must agree with the row of VmxAtodModelTable for the name set above.
    s.AtodModelId = 20;
    s.ChannelCount = 4;
    // Covers all eight channels although four are in use, so a larger ChannelCount finds usable
    // settings.
    for (int i = 0; i < VMX_CHANNELS; ++i) ChannelDefault(s.Channel[i], i);
    s.TriggerType = VmxTriggerContinuous;
    s.GpsModelId = 3;
    SetText(s.GpsModelName, "PCTIME");
    gVmxState.KeypressSeen = 0;
    VmxFileNamePart(s.IniFile, s.IniFileName);
    // Derived from OutputFile, so it must follow the assignment above.
    VmxFileNamePart(s.OutputFile, s.OutputFileBase);
    return 1;
}

// The point takes a place only when there are decimals: 7 places allow 5 digits (5 <= 7 - 1 - 1)
// but not 6, while 1 place with 0 digits passes.
int VmxPlacesDigitsValid(int places, int digits) {
    if (!VMX_PLACES_RANGE.Holds(places) || !VMX_DIGITS_RANGE.Holds(digits)) return 0;
    // At least one character before the point besides the point itself.
    return digits <= places - 1 - (digits > 0 ? 1 : 0);
}

// Drive ("C:") and folders dropped; both '/' and '\' separate folders, as in
// the paths that settings files written on other systems carry.
int VmxFileNamePart(const char* path, char* text) {
    if (path == nullptr || text == nullptr) return 0;
    const char* name = path;
    // Setting bit 0x20 lowers an ASCII letter. An empty path gives a blank, so the test below
    // stops before it reads path[1].
    const char drive = static_cast<char>(path[0] | 0x20);
    if (drive >= 'a' && drive <= 'z' && path[1] == ':') name = path + 2;
    // The last separator wins: "C:\data\run.ini" gives "run.ini", and a path that ends in a
    // separator gives an empty name.
    for (const char* p = name; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    SetText(text, name);
    return 1;
}
