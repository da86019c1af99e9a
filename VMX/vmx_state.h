// The voltmeter engine's run-time record and its message path to the host.
#pragma once

#include <cstdint>

#include "VMX/vmx_settings.h"
#include "acq/qndat_records.h"
#include "acq/qnkvrxtn_error.h"

constexpr int VMX_PACKETS_PER_READ = 346;  // capacity of PacketBuffer
constexpr int VMX_SAMPLES_PER_READ = 692;  // capacity of Samples: two per data packet
constexpr int VMX_ADC_REGS = 6;            // OFC0, OFC1, OFC2, FSC0, FSC1, FSC2
constexpr int VMX_STATUS_LINES = 2;

enum VmxMessageKind {
    VmxKindMessage = 0,
    VmxKindWarning = 1,
    VmxKindError = 2,
    VmxKindNote = 3,  // and any other value
};

// The host's message function: kind (VmxMessageKind), quit (1: end the program once shown), bare text.
typedef void (*VmxMessageFunction)(int kind, int quit, const char* text);

struct VmxState {
    int BoardHandle;  // -1 while the board is closed
    double SampleRate;
    int LedState;       // last state sent to both LEDs
    int BoardStatus;    // status byte 1; bit 1 is the power-good bit ("PwrH")
    int TempRaw;        // temperature word: status byte 4 * 256 + byte 5
    int DigitalInputs;  // status byte 6: D0 to D3 in bits 0 to 3
    uint8_t AdcRegs[VMX_CHANNELS][VMX_ADC_REGS];
    int KeypressSeen;  // latch of the Keypress trigger
    int SamplesPerRead;
    int TimerIntervalMs;  // period of reads, used by the hosts
    int Running;
    int FirstRead;     // 1 until the first reading after start
    int SampleNumber;  // reads that brought samples since start
    int PcYear, PcMonth, PcDay, PcHour, PcMinute, PcSecond, PcUsec;  // PC clock in UTC at the last read
    double PcSeconds;                                                // the same instant since 1970
    QnDatUsbPacket PacketBuffer[VMX_PACKETS_PER_READ];               // kept packets first
    QnDatUsbAnalog Samples[VMX_SAMPLES_PER_READ];
    int LastCounts[VMX_CHANNELS];  // filtered count rounded half away from zero
    float LastValues[VMX_CHANNELS];  // slope * filtered count + offset
    double PrevFiltered[VMX_CHANNELS];
    double Filtered[VMX_CHANNELS];
    double OldWeight;
    double NewWeight;
    int LeftoverPackets;  // kept at the front of PacketBuffer for the next read
    int SanityState;
    char StatusLine[VMX_STATUS_LINES][VMX_TEXT_SIZE];  // 0: output file, 1: power and temperature
    int StatusLineCount;
    char MessageText[QN_MESSAGE_SIZE];
    VmxMessageFunction MessageFunction;
};

extern VmxState gVmxState;

// Formats the text into MessageScratch (cut to 255 characters) and passes it
// to MessageFunction when one is installed.
void VmxMessageSend(int kind, int quit, const char* format, ...) __attribute__((format(printf, 3, 4)));
// MessageText = "<kind name> occurred on <local date> at <local time>\n\n<text>\n" (no text: ends after the blank line).
void VmxFormatMessage(int kind, const char* text);
