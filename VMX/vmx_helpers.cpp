// Small engine helpers for the hosts: line trimming, 64-bit words, the A/D
// calibration registers and the Keypress trigger.
#include <cstdio>
#include <cstring>

#include "VMX/vmx_engine.h"
#include "VMX/vmx_readings.h"
#include "support/helper/qnkit.h"

const char* VmxTrimLine(const char* text) {
    // The next call overwrites this buffer, so a caller must use or copy the result first.
    static char line[VMX_TEXT_SIZE];
    QnStringCopy(line, text != nullptr ? text : "", sizeof line);
    size_t end = strlen(line);
    // Text without a final newline keeps its blanks, as does text whose newline was cut off by the
    // copy. "ab  \n" has end 5; blanks falls from 4 to 2 and the result is "ab\n".
    if (end == 0 || line[end - 1] != '\n') return line;
    size_t blanks = end - 1;
    while (blanks > 0 && line[blanks - 1] == ' ') --blanks;
    line[blanks] = '\n';
    line[blanks + 1] = '\0';
    return line;
}

double VmxDoubleFromWords(uint32_t high, uint32_t low) {
    // High 1 and low 5 give 4294967301. A double holds whole numbers exactly up to 2^53; larger
    // results may be rounded.
    return static_cast<double>(high) * 4294967296.0 + static_cast<double>(low);
}

int VmxRegsClear() {
    memset(gVmxState.AdcRegs, 0, sizeof gVmxState.AdcRegs);
    return 1;
}

int VmxRegsPut(const uint8_t* bytes) {
    // The channel count is the stride, so bytes must be laid out for the count now in use: with 4
    // channels, register 2 of channel 1 is byte 2 * 4 + 1 = 9.
    const int channels = VmxChannelsInUse();
    for (int i = 0; i < channels; ++i)
        for (int j = 0; j < VMX_ADC_REGS; ++j) gVmxState.AdcRegs[i][j] = bytes[j * channels + i];
    return 1;
}

int VmxRegsGet(uint8_t* bytes) {
    const int channels = VmxChannelsInUse();
    for (int i = 0; i < channels; ++i)
        for (int j = 0; j < VMX_ADC_REGS; ++j) bytes[j * channels + i] = gVmxState.AdcRegs[i][j];
    return 1;
}

// A 24-bit register from its three bytes, least significant first.
static unsigned long Register24(const uint8_t* bytes) {
    // Bytes 01 02 03 give 0x030201.
    return static_cast<unsigned long>(bytes[2]) * 65536ul + bytes[1] * 256ul + bytes[0];
}

void VmxRegsPrint() {
    constexpr int kChannels = 4;
    printf("            ");
    for (int c = 0; c < kChannels; ++c) printf("  ch%d", c);
    printf("\n");
    for (int r = 0; r < VMX_ADC_REGS; ++r) {
        printf("Register %2d = ", r);
        for (int c = 0; c < kChannels; ++c) printf("0x%02X ", gVmxState.AdcRegs[c][r]);
        printf("\n");
    }
    printf("\n");
    // OFC is built from registers 0 to 2 and FSC from registers 3 to 5.
    for (int c = 0; c < kChannels; ++c)
        printf("Chan %d:  OFC = 0x%06lX, FSC = 0x%06lX\n", c, Register24(gVmxState.AdcRegs[c]),
               Register24(gVmxState.AdcRegs[c] + 3));
}

int VmxTriggerCheck() {
    if (gVmxSettings.TriggerType != VmxTriggerKeypress) return 1;
    if (gVmxState.KeypressSeen != 1) return 0;
    // Clearing the latch makes one keypress pass one check only.
    gVmxState.KeypressSeen = 0;
    return 1;
}
