// The calibration engine: the counts of two known inputs per channel, measured
// through the voltmeter engine, give each channel's slope and offset, which are
// written with the voltmeter's general settings into a calibration keyword file
// that the voltmeter reads as its settings.
//
// VmxInit must have succeeded before TrmInit. The engine reads ChannelCount,
// TimerIntervalMs and LastCounts and writes ChannelSlope and ChannelOffset.
#pragma once

#include "VMX/vmx_settings.h"

constexpr char TRM_SAVE_NAME[] = "Trm.ini";  // in the current folder
constexpr int TRM_PRESET_COUNTS = 8000000;   // count of the preset point B
constexpr int TRM_MEASURE_TRIES = 5;
constexpr int TRM_INPUT_A = 0;
constexpr int TRM_INPUT_B = 1;

struct TrmState {
    char SaveName[VMX_TEXT_SIZE];
    int CountsA[VMX_CHANNELS];  // measured (or preset) count of input A
    int CountsB[VMX_CHANNELS];
    double ValueA[VMX_CHANNELS];  // known value of input A, in the channel's units
    double ValueB[VMX_CHANNELS];
};

extern TrmState gTrmState;

// Presets on each channel's current line: (0, offset) and (8000000, 8000000 * slope + offset).
void TrmInit();
// Measures a channel in use with input A (0) or B (1): one open, start, reads until
// samples come (five tries, each after a sleep of two timer intervals), stop and close.
// 1 with the count stored; 0 with the counts unchanged.
int TrmMeasure(int channel, int which);
// Slope and offset of every channel in use through its two points: 1, or 0 when a
// channel's counts were equal (its CountsB is then raised by one).
int TrmCompute();
// Writes SaveName: 1, or 0 after the message "Could not open calibration output file"
// (file not created, not written or not closed, or a slope or offset not finite).
int TrmWrite();
// An example of a value with places and digits ("8765.123" for 8 and 3): 1, or 0
// with "Invalid" (size above 7), "Bad" (above 4) or the text unchanged.
int TrmFormatExample(int places, int digits, char* text, int size);
