// The run-time record and the message path to the host.
#include "VMX/vmx_state.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "platform/clock.h"

// Holds the run-time record shared by the engine and the host, and passes messages to the host.
// The record starts zeroed except for the closed board handle, so messages go nowhere until a
// MessageFunction is installed.
VmxState gVmxState{QN_INVALID_HANDLE};

void VmxMessageSend(int kind, int quit, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // MessageScratch is shared and the next message overwrites it, so no argument may point into
    // it.
    vsnprintf(MessageScratch, sizeof MessageScratch, format, args);
    va_end(args);
    if (gVmxState.MessageFunction != nullptr) gVmxState.MessageFunction(kind, quit, MessageScratch);
}

static const char* KindName(int kind) {
    switch (kind) {
        case VmxKindMessage: return "Message";
        case VmxKindWarning: return "Warning";
        case VmxKindError: return "Error";
        default: return "Note";
    }
}

void VmxFormatMessage(int kind, const char* text) {
    struct tm local {};
    PlatformLocalTime(PlatformUtcNow().seconds, &local);
    char date[16];
    char time[16];
    snprintf(date, sizeof date, "%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday, local.tm_year % 100);
    snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    // A null text leaves just the heading and the blank line.
    snprintf(gVmxState.MessageText, sizeof gVmxState.MessageText, "%s occurred on %s at %s\n\n%s%s", KindName(kind),
             date, time, text != nullptr ? text : "", text != nullptr ? "\n" : "");
}
