// The calibration file: the voltmeter's general settings and, per channel in
// use, its six keys, in the voltmeter's keyword syntax.
//
// The text is made in memory first, so that a value that cannot be written
// (not finite) leaves the old file alone; a failed write or close of the file
// is reported like a file that cannot be created.
#include <cstdio>
#include <cstdlib>

#include "VMX/Calibrate/trm_engine.h"
#include "VMX/vmx_readings.h"
#include "VMX/vmx_state.h"
#include "platform/regular_file.h"

namespace {

const char kCannotWrite[] = "Could not open calibration output file";

// The whole file as text into *text (malloc'd, *length bytes): true, else the channel that failed in *channel.
bool MakeText(char** text, size_t* length, int* channel) {
    FILE* memory = open_memstream(text, length);
    if (memory == nullptr) return false;
    bool ok = fputs("; VMX Initialization Data Output by Trimwin or Trimcmd\n\n", memory) >= 0 &&
              VmxSettingsWrite(memory, 0, 0, nullptr, nullptr, "\n");
    for (int c = 0; ok && c < VmxChannelsInUse(); ++c) {
        char before[64];
        snprintf(before, sizeof before, "; Parameters for Channel %d\n\n", c);
        ok = VmxSettingsWrite(memory, 1, c, before, nullptr, "\n");
        if (!ok) *channel = c;
    }
    return fclose(memory) == 0 && ok;
}

bool WriteFile(const char* path, const char* text, size_t length) {
    FILE* file = PlatformFopenRegular(path, "w");
    if (file == nullptr) return false;
    const bool written = fwrite(text, 1, length, file) == length && !ferror(file);
    return fclose(file) == 0 && written;
}

}  // namespace

int TrmWrite() {
    char* text = nullptr;
    size_t length = 0;
    int channel = -1;
    const bool made = MakeText(&text, &length, &channel);
    const bool written = made && WriteFile(gTrmState.SaveName, text, length);
    free(text);
    if (written) return 1;
    if (channel >= 0)
        VmxMessageSend(VmxKindError, 0, "%s\n\nChannel %d has no finite slope and offset.", kCannotWrite, channel);
    else
        VmxMessageSend(VmxKindError, 0, "%s", kCannotWrite);
    return 0;
}
