// The aligned settings lines: the general keys, or the six keys of one channel.
#include "VMX/vmx_float_text.h"
#include "VMX/vmx_settings.h"

// Name of the row holding value; the last row's name for any other value.
static const char* NameOf(const IniMatchEntry* table, int value) {
    // The scan stops one row before the null name, so the result can go straight to %s; the table
    // needs at least one named row. Values are compared, not used as an index: in VmxNamingTable 6
    // finds row 2, "YmdHms", and so does an unknown 9.
    int row = 0;
    while (table[row].value != value && table[row + 1].name != nullptr) ++row;
    return table[row].name;
}

static int WriteGeneral(FILE* file, const char* p) {
    const VmxSettings& s = gVmxSettings;
    // The prefix comes before each of the lines, so "# " turns the whole group into comments in an
    // output file header. A new line needs its prefix and its value added to the arguments in the
    // same order.
    return fprintf(file,
                   "%sAtodDriverName       = %s\n"
                   "%sAtodModelName        = %s\n"
                   "%sOutputFileNaming     = %s\n"
                   "%sOutputFileComment    = \"%s\"\n"
                   "%sOutputFileFormat     = %s\n"
                   "%sOutputFileShowHeader = %s\n"
                   "%sTriggerType          = %s\n"
                   "%sEditorName           = \"%s\"\n",
                   p, s.AtodDriverName, p, s.AtodModelName, p, NameOf(VmxNamingTable, s.OutputFileNaming), p,
                   s.OutputFileComment, p, NameOf(VmxFormatTable, s.OutputFileFormat), p,
                   s.OutputFileShowHeader == 1 ? "On" : "Off", p, NameOf(VmxTriggerTable, s.TriggerType), p,
                   s.EditorName) >= 0;
}

// Slope and offset arrive as finished text, because their conversion can fail and has to be
// settled before any output.
static int WriteChannel(FILE* file, const char* p, int c, const char* slope, const char* offset) {
    const VmxChannel& channel = gVmxSettings.Channel[c];
    return fprintf(file,
                   "%sChannelTitle  %d      = \"%s\"\n"
                   "%sChannelUnits  %d      = \"%s\"\n"
                   "%sChannelPlaces %d      = %d\n"
                   "%sChannelDigits %d      = %d\n"
                   "%sChannelSlope  %d      = %s\n"
                   "%sChannelOffset %d      = %s\n",
                   p, c, channel.ChannelTitle, p, c, channel.ChannelUnits, p, c, channel.ChannelPlaces, p, c,
                   channel.ChannelDigits, p, c, slope, p, c, offset) >= 0;
}

int VmxSettingsWrite(FILE* file, int part, int channel, const char* before, const char* prefix,
                     const char* after) {
    // The channel number matters only for part 1; part 0 accepts any value there.
    const bool channelPart = part == 1 && channel >= 0 && channel < VMX_CHANNELS;
    if (file == nullptr || (part != 0 && !channelPart)) return 0;
    char slope[32] = "";
    char offset[32] = "";
    if (channelPart) {
        const VmxChannel& c = gVmxSettings.Channel[channel];
        // Both numbers are converted before the first fprintf, so a refused channel leaves the
        // stream without half a group.
        if (!VmxFormatFloat(c.ChannelSlope, slope, sizeof slope) ||
            !VmxFormatFloat(c.ChannelOffset, offset, sizeof offset))
            return 0;
    }
    const char* p = prefix != nullptr ? prefix : "";
    int ok = before == nullptr || fprintf(file, "%s", before) >= 0;
    // The group is written even if the text before it failed; the failure stays in ok.
    ok = (channelPart ? WriteChannel(file, p, channel, slope, offset) : WriteGeneral(file, p)) && ok;
    ok = (after == nullptr || fprintf(file, "%s", after) >= 0) && ok;
    // The error flag is sticky, so an error left on the stream by an earlier write makes this call
    // return 0 too.
    return ok && !ferror(file);
}
