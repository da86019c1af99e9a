// The voltmeter engine's run-time record and its message path to the host.
//
// Only the fields that the settings code needs are here so far; the
// acquisition cycle adds the rest.
#pragma once

#include "acq/qnkvrxtn_error.h"

enum VmxMessageKind {
    VmxKindMessage = 0,
    VmxKindWarning = 1,
    VmxKindError = 2,
    VmxKindNote = 3,  // and any other value
};

// The host's message function: kind (VmxMessageKind), quit (1: end the program once shown), bare text.
typedef void (*VmxMessageFunction)(int kind, int quit, const char* text);

struct VmxState {
    int KeypressSeen;  // latch of the Keypress trigger
    char MessageText[QN_MESSAGE_SIZE];
    VmxMessageFunction MessageFunction;
};

extern VmxState gVmxState;

// Formats the text into MessageScratch (cut to 255 characters) and passes it
// to MessageFunction when one is installed.
void VmxMessageSend(int kind, int quit, const char* format, ...) __attribute__((format(printf, 3, 4)));
