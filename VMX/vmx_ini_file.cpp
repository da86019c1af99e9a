// Choosing the settings file, and writing the default one.
#include <cstring>

#include "VMX/vmx_settings.h"
#include "VMX/vmx_state.h"
#include "platform/regular_file.h"
#include "support/helper/qnkit.h"

static const char kDefaultIniFile[] = "VmxSetupDefault.ini";

static int CannotWrite(const char* path) {
    // Quit 1 asks the host to end the program; the 0 returned serves as the caller's own failure
    // result.
    VmxMessageSend(VmxKindError, 1, "Could not open ini file %s to write settings", path != nullptr ? path : "");
    return 0;
}

// Settings written to an open file; 0 when the stream reports a write error.
static int WriteDefaults(FILE* file) {
    int ok = fputs("; *** This file is generated automatically and may be overwritten.\n"
                   "; *** Please copy to a new name before editing so edits won't be lost.\n\n",
                   file) >= 0;
    // Set before the settings are written, so that the file carries this comment.
    snprintf(gVmxSettings.OutputFileComment, VMX_TEXT_SIZE, "%s", "Output from default VMX ini file");
    // The write stands left of && so that it runs even after an earlier failure, while ok, once 0,
    // stays 0.
    ok = VmxSettingsWrite(file, 0, 0, "; VMX default ini settings output by Voltwin or Voltcmd\n\n", nullptr, "\n") &&
         ok;
    for (int channel = 0; channel < VMX_CHANNELS; ++channel) {
        char before[64];
        snprintf(before, sizeof before, "; Parameters for Channel %d\n\n", channel);
        ok = VmxSettingsWrite(file, 1, channel, before, nullptr, "\n") && ok;
    }
    return ok;
}

int VmxIniWriteDefault(const char* path) {
    // path may be gVmxSettings.IniFile itself, as VmxIniChoose passes it, so resetting the
    // settings must leave that field alone.
    VmxSettingsDefault();
    FILE* file = path != nullptr ? PlatformFopenRegular(path, "w") : nullptr;
    if (file == nullptr) return CannotWrite(path);
    const int written = WriteDefaults(file);
    // fclose comes first so that the file is closed even after a failed write; its result also
    // reveals errors in flushing the last buffered text.
    if (fclose(file) != 0 || !written) return CannotWrite(path);
    return 1;
}

int VmxIniChoose(const char* path) {
    VmxSettings& s = gVmxSettings;
    int result = 0;
    if (path == nullptr) {
        snprintf(s.IniFile, sizeof s.IniFile, "%s", kDefaultIniFile);
        VmxMessageSend(VmxKindWarning, 0, "%s\n\n%s\n%s\n", "No ini file       ",
                       "  ... saving settings to default ini file", "  ... running with defaults");
        VmxIniWriteDefault(s.IniFile);
        result = 2;
    } else if (strlen(path) >= sizeof s.IniFile) {
        // A path that does not fit with its NUL is refused, since a shortened one could name
        // another file.
        VmxMessageSend(VmxKindError, 1, "ini file path longer than %d characters     \n\n   Try again with a shorter path:\n%s",
                       VMX_TEXT_SIZE - 1, path);
    } else if (QnFileExist(path)) {
        snprintf(s.IniFile, sizeof s.IniFile, "%s", path);
        result = 1;
    } else {
        VmxMessageSend(VmxKindError, 1, "ini file %s does not exist     \n\n   Try again or run with no ini file", path);
    }
    // Runs on every outcome. After an error IniFile still holds its earlier path, and the name
    // part is taken from that.
    VmxFileNamePart(s.IniFile, s.IniFileName);
    return result;
}
