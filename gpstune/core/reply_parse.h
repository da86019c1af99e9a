// Reading what a sensor sends: the three configuration replies, detection of
// the sentences it transmits, and the monitor line each sentence is shown on.
//
// A reply is read as a character stream: a field runs to the next comma
// (at most 79 characters kept). Numbers are read like atoi/atof without the
// process locale (leading blanks, sign, digits; empty or non-numeric gives 0;
// trailing text ignored) but with range checks: an integer saturates, then
// saturates again into its 16-bit field; a float that is non-finite or beyond
// single precision takes the field's factory default. A flag test looks at the
// field's first character only.
#pragma once

#include <cstdint>

#include "gpstune/core/sensor_config.h"

// The text from the first "$" on; the empty text at the end when there is none.
const char* SkipToDollar(const char* line);

// "$PVDRI,ddmm.mmm,N,dddmm.mmm,E,...": fills the initial position.
void ParsePositionReply(const char* reply, SensorConfig& config);
// "$PVDRC,A,alt,datum,DA,DF,DX,DY,DZ,A,baud,f11,pps,len,dr*cs": fills the
// configuration fields. Unless DatumIndex is 96 afterwards, DA and DF become
// the WGS 84 values and the three shifts 0 when any is beyond +-5000.
void ParseConfigReply(const char* reply, SensorConfig& config);
// "$PVDRC1,time,ph,f3,freq,rate,f6,230,dgps,pwr,f10,f11,f12,ppsoff,f14*cs".
// A reply that ends with its eighth field (the DGPS mode) stores nothing from
// that field on; later fields a shorter reply lacks keep their values.
void ParseConfig1Reply(const char* reply, SensorConfig& config);

enum ReplyKind { REPLY_NONE = 0, REPLY_POSITION = 1, REPLY_CONFIG = 2, REPLY_CONFIG1 = 3 };
// Dispatches an acknowledged line received in query mode (text before the
// first "$" dropped) to its parser; REPLY_NONE for any other line.
ReplyKind ParseReply(const char* line, SensorConfig& config);

// Index in the sentence name table of the name after the line's first "$",
// else -1 (also for a line too short to hold a name).
int DetectedSentenceIndex(const char* line);

// Detection of the sentences a sensor transmits. Seen follows the sentence
// name table and becomes the configuration's SentenceEnabled at the end.
struct SentenceDetection {
    int32_t Detecting;  // 1 while detecting; a step clears it when a sentence repeats
    int32_t GsvCount;   // GPGSV lines seen
    int16_t Seen[SENTENCE_COUNT];
};
// Detecting 1, no GSV line and nothing seen.
void StartSentenceDetection(SentenceDetection& detection);
// One received line: the first line of a sentence sets its seen flag; a
// further line of a sentence ends the detection, a further GPGSV line only
// at the fourth GSV line. Returns the sentence's index, or -1 for a line
// whose name is not in the table (ignored).
int DetectSentence(SentenceDetection& detection, const char* line);

// The monitor's 16 lines, top to bottom, by control number.
constexpr int MONITOR_LINE_COUNT = 16;
extern const int MonitorControls[MONITOR_LINE_COUNT];
extern const char* const MONITOR_CLEAR_TEXT;  // "---"
// Control that shows a line starting with "$" (the text before it already
// dropped), by its first six characters, GPGSV by its message number at index
// 9; 0 when the line is not shown (also a line too short to decide).
int MonitorControlForLine(const char* line);
