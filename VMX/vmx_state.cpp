#include "VMX/vmx_state.h"

#include <cstdarg>
#include <cstdio>

VmxState gVmxState;

void VmxMessageSend(int kind, int quit, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(MessageScratch, sizeof MessageScratch, format, args);
    va_end(args);
    if (gVmxState.MessageFunction != nullptr) gVmxState.MessageFunction(kind, quit, MessageScratch);
}
