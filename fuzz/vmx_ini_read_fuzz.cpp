// The voltmeter settings reader over arbitrary files; what it stores is then
// written back as settings lines.
#include <cstdio>

#include "VMX/vmx_settings.h"
#include "VMX/vmx_state.h"
#include "fuzz/fuzz_input_file.h"

// Runs the message formatting on the report text; its result is not used here.
static void FormatReport(const char* text) {
    PrepareFullMsg(text);
}

static void IgnoreMessage(int, int, const char*) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so it is opened once and shared by all inputs instead of using up a file handle on
    // each.
    static FILE* sink = fopen("/dev/null", "w");
    static const IniMsgFunction installed = SetErrorIniFunction(FormatReport);
    (void)installed;
    gVmxState.MessageFunction = IgnoreMessage;
    const char* path = FuzzInputFile(data, size);
    snprintf(gVmxSettings.IniFile, sizeof gVmxSettings.IniFile, "%s", path);
    VmxIniRead(path);
    // The reader must have let go of its file by the time it returns, whatever the contents were.
    if (GetFilePtr() != nullptr) abort();
    VmxSettingsWrite(sink, 0, 0, nullptr, "# ", nullptr);
    for (int channel = 0; channel < VMX_CHANNELS; ++channel)
        if (!VmxSettingsWrite(sink, 1, channel, nullptr, nullptr, "\n")) abort();
    return 0;
}
