// The voltmeter engine: start-up from the settings, the board's open, start,
// read, stop and close, the status lines and the PC time of each read.
//
// A host calls VmxInit (again only while stopped), then per run VmxAtodOpen,
// VmxAtodStart, a wait of about TimerIntervalMs before each VmxAtodRead, and
// VmxAtodStop and VmxAtodClose. Everything works on gVmxSettings and gVmxState.
#pragma once

#include <cstdint>

#include "VMX/vmx_state.h"

constexpr double VMX_RATE_WANTED = 651.0;  // the table rate nearest to it is used
constexpr int VMX_TIMER_INTERVAL_MS = 1000;

// Settings chosen and read, state reset: 1, else 0 after the messages or reports.
// A null message function keeps the one installed; a null path writes and uses the
// default settings file; a null program name gives "Vmx".
int VmxInit(VmxMessageFunction messageFunction, const char* iniPath, const char* programName);

// 1 with the board open, else 0 after an error message.
int VmxAtodOpen();
// 1 when acquisition started (LEDs on), else 0.
int VmxAtodStart();
// 1 with the number of records in Samples; -1 when the read brought none (count 0);
// 0 when the board status could not be read (count not written).
int VmxAtodRead(int* sampleCount);
// 1 when acquisition stopped (LEDs off), else 0 with Running left at 1.
int VmxAtodStop();
// Stops first while running; BoardHandle is -1 afterwards. Always 1.
int VmxAtodClose();
int VmxIsRunning();

// Status line 0 (output file) and 1 (power and temperature unknown / from the last read); both return 2.
int VmxStatusReset();
int VmxStatusUpdate();
// PC clock in UTC into the Pc* fields; 1.
int VmxPcTimeGet();

// Engine helpers that the hosts may use.
// Copy of the text (255 characters at most) in a static buffer, blanks before a final newline removed.
const char* VmxTrimLine(const char* text);
// high * 2^32 + low, both taken as unsigned 32-bit words.
double VmxDoubleFromWords(uint32_t high, uint32_t low);
// AdcRegs cleared, or moved from and to register-major bytes (register j of channel i at j * ChannelCount + i).
int VmxRegsClear();
int VmxRegsPut(const uint8_t* bytes);
int VmxRegsGet(uint8_t* bytes);
// Prints AdcRegs of four channels on standard output.
void VmxRegsPrint();
// Keypress trigger: 1 (latch cleared) once a key was seen, else 0; other triggers 1.
int VmxTriggerCheck();
