// The settings reader: keys tried in a fixed order against each token of the file.
#include <cstdio>

#include "VMX/vmx_settings.h"
#include "VMX/vmx_state.h"

namespace {

// One key of the file: its name, whether a channel number follows it, and the reader of its value.
struct VmxKey {
    const char* name;
    bool channelKey;
    int (*read)(int channel);  // 1 stored, 0 reported (or a failed token read)
};

VmxChannel& ChannelAt(int channel) {
    return gVmxSettings.Channel[channel];
}

int ReadText(char* field, bool wordAllowed, const char* errorText) {
    const IniTokenType type = GetToken();
    if (type != TokenString && !(wordAllowed && type == TokenWord)) return IniReportError(errorText);
    snprintf(field, VMX_TEXT_SIZE, "%s", GetTokenPtr());
    return 1;
}

// A word or quoted string looked up in a model table: stores the row's value and its spelling.
int ReadModel(const IniMatchEntry* table, int* id, char* name, const char* notListed, const char* badToken) {
    const IniTokenType type = GetToken();
    if (type != TokenWord && type != TokenString) return IniReportError(badToken);
    int row = 0;
    if (!MatchTable(table, id, &row)) return IniReportError(notListed);
    snprintf(name, VMX_TEXT_SIZE, "%s", table[row].name);
    return 1;
}

// One token of any kind compared with the names of a choice key.
int ReadChoice(const IniMatchEntry* table, int* field, const char* errorText) {
    if (GetToken() == TokenError) return 0;
    if (!MatchTable(table, field, nullptr)) return IniReportError(errorText);
    return 1;
}

// An integer within range; both a bad token and a bad number end in the range report.
int ReadRange(int* field, const char* errorText, const char* what, VmxRange range) {
    int value = 0;
    if (!GetInt(&value, errorText) || !range.Holds(value)) {
        snprintf(MessageScratch, sizeof MessageScratch, "channel %s must be %d to %d", what, range.low, range.high);
        return IniReportError(MessageScratch);
    }
    *field = value;
    return 1;
}

int ReadAtodDriverName(int) {
    return ReadText(gVmxSettings.AtodDriverName, true, "bad AtoD Driver Name string");
}

int ReadAtodModelName(int) {
    return ReadModel(VmxAtodModelTable, &gVmxSettings.AtodModelId, gVmxSettings.AtodModelName,
                     "AtodXtnModelName must = {KVR1TN,KVR4TN,KVR8TN,DEFAULT}", "bad AtodModelName string");
}

int ReadGpsModelName(int) {
    return ReadModel(VmxGpsModelTable, &gVmxSettings.GpsModelId, gVmxSettings.GpsModelName,
                     "GpsModelName must = {VELDOR,TRIMBLE,ONCORE,PCTIME,DEFAULT}", "bad GpsModelName string");
}

int ReadOutputFileNaming(int) {
    if (!ReadChoice(VmxNamingTable, &gVmxSettings.OutputFileNaming, "OutputFileNaming must = {None,Single,YmdHms}"))
        return 0;
    gVmxSettings.OutputEnabled = gVmxSettings.OutputFileNaming != VmxNamingNone;
    return 1;
}

int ReadOutputFileName(int) {
    return IniReportError("OutputFileName replaced by OutputFileNaming = {None,Single,YmdHms}");
}

int ReadOutputFileComment(int) {
    return ReadText(gVmxSettings.OutputFileComment, true, "bad comment string");
}

int ReadOutputFileFormat(int) {
    return ReadChoice(VmxFormatTable, &gVmxSettings.OutputFileFormat, "OutputFileFormat must = {fw, csv}");
}

int ReadOutputFileShowHeader(int) {
    return GetOnOff(&gVmxSettings.OutputFileShowHeader, "OutputFileShowHeader must be ON or OFF");
}

int ReadRetiredOption(int) {
    return IniReportError("Option is always ON and no longer available");
}

int ReadTriggerType(int) {
    return ReadChoice(VmxTriggerTable, &gVmxSettings.TriggerType, "TriggerType must = {Continuous, Keypress, Amplitude } ");
}

int ReadEditorName(int) {
    return ReadText(gVmxSettings.EditorName, true, "bad ini editor program name string");
}

int ReadChannelTitle(int channel) {
    return ReadText(ChannelAt(channel).ChannelTitle, false, "illegal CHANNEL title");
}

int ReadChannelUnits(int channel) {
    VmxChannel& c = ChannelAt(channel);
    if (!ReadText(c.ChannelUnits, false, "illegal CHANNEL units")) return 0;
    c.UnitsKind = VmxUnitsVolts;
    MatchTable(VmxUnitsTable, &c.UnitsKind, nullptr);
    return 1;
}

int ReadChannelPlaces(int channel) {
    return ReadRange(&ChannelAt(channel).ChannelPlaces, "illegal CHANNEL places", "places", VMX_PLACES_RANGE);
}

int ReadChannelDigits(int channel) {
    return ReadRange(&ChannelAt(channel).ChannelDigits, "illegal CHANNEL digits", "digits", VMX_DIGITS_RANGE);
}

int ReadChannelSlope(int channel) {
    return GetFloat(&ChannelAt(channel).ChannelSlope, "illegal CHANNEL slope");
}

int ReadChannelOffset(int channel) {
    return GetFloat(&ChannelAt(channel).ChannelOffset, "illegal CHANNEL offset");
}

// Keys whose value is one token, read and dropped.
int ReadIgnored(int) {
    return GetToken() != TokenError;
}

const VmxKey kKeys[] = {
    {"AtodDriverName", false, ReadAtodDriverName},
    {"AtodModelName", false, ReadAtodModelName},
    {"GpsModelName", false, ReadGpsModelName},
    {"OutputFileNaming", false, ReadOutputFileNaming},
    {"OutputFileName", false, ReadOutputFileName},
    {"OutputFileComment", false, ReadOutputFileComment},
    {"OutputFileFormat", false, ReadOutputFileFormat},
    {"OutputFileShowHeader", false, ReadOutputFileShowHeader},
    {"OutputFileShowIndex", false, ReadRetiredOption},
    {"OutputFileShowTimeSec", false, ReadRetiredOption},
    {"OutputFileShowTimeYmd", false, ReadRetiredOption},
    {"TriggerType", false, ReadTriggerType},
    {"EditorName", false, ReadEditorName},
    {"ChannelTitle", true, ReadChannelTitle},
    {"ChannelUnits", true, ReadChannelUnits},
    {"ChannelPlaces", true, ReadChannelPlaces},
    {"ChannelDigits", true, ReadChannelDigits},
    {"ChannelSlope", true, ReadChannelSlope},
    {"ChannelOffset", true, ReadChannelOffset},
    {"Title", false, ReadIgnored},
    {"AtodPortMode", false, ReadIgnored},
    {"DisplayColor", false, ReadIgnored},
};

// Tries the current token against every key in order; the first key found with
// its '=' (and channel number) wins. A key named without them has been reported:
// that marks the read failed, and the tests go on with the token after the key.
const VmxKey* FindKey(int* channel, int* keyFailed) {
    for (const VmxKey& key : kKeys) {
        const int named = Match(key.name);
        const int found =
            key.channelKey ? ChannelKeywordEquals(key.name, 0, VMX_CHANNELS - 1, channel) : KeywordEquals(key.name);
        if (found) return &key;
        if (named) *keyFailed = 1;
    }
    return nullptr;
}

int ReadKeys() {
    int keyFailed = 0;
    if (GetToken() == TokenError) return 0;
    for (;;) {
        int channel = 0;
        const VmxKey* key = FindKey(&channel, &keyFailed);
        if (key == nullptr) break;
        if (!key->read(channel)) return 0;
        if (GetToken() == TokenError) return 0;
    }
    if (GetTokenType() != TokenEnd) return IniReportError("unknown .ini syntax");
    return IniClose() && !keyFailed;
}

}  // namespace

int VmxIniRead(const char* path) {
    VmxSettingsDefault();
    if (!IniOpen(path)) {
        VmxMessageSend(VmxKindError, 0, "Can't open ini file %s!", path != nullptr ? path : "");
        return 0;
    }
    VmxFileNamePart(gVmxSettings.IniFile, gVmxSettings.IniFileName);
    if (ReadKeys()) return 1;
    if (GetFilePtr() != nullptr) IniClose();
    return 0;
}
