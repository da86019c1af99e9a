// The two status lines that hosts show: the output file, and the board's power and temperature.
#include <cstdio>

#include "VMX/vmx_engine.h"
#include "VMX/vmx_float_text.h"
#include "acq/qnkvrxtn_commands.h"

// Line 0: the output file as it is used, relative to the current folder.
static void OutputFileLine() {
    const VmxSettings& s = gVmxSettings;
    char* line = gVmxState.StatusLine[0];
    if (s.OutputFileNaming == VmxNamingNone)
        snprintf(line, VMX_TEXT_SIZE, "Output file = %s", s.OutputFile);
    else
        snprintf(line, VMX_TEXT_SIZE, "Output file = ./%s", s.OutputFile);
    gVmxState.StatusLineCount = VMX_STATUS_LINES;
}

int VmxStatusReset() {
    OutputFileLine();
    snprintf(gVmxState.StatusLine[1], VMX_TEXT_SIZE, "Power and Temperature unknown until running");
    return VMX_STATUS_LINES;
}

int VmxStatusUpdate() {
    OutputFileLine();
    double celsius = 0.0;
    double fahrenheit = 0.0;
    QnKvrXtnTempConvert(gVmxState.TempRaw, &celsius, &fahrenheit);
    char c[32];
    char f[32];
    VmxFormatFixed(celsius, 0, 1, 0, c, sizeof c);
    VmxFormatFixed(fahrenheit, 0, 1, 0, f, sizeof f);
    snprintf(gVmxState.StatusLine[1], VMX_TEXT_SIZE, "Power is %s         Temp = %sC  (%sF)",
             QnKvrXtnStatusBit(gVmxState.BoardStatus, 1) == 1 ? "Good" : "BAD", c, f);
    return VMX_STATUS_LINES;
}
