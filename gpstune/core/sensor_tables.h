// The editor's fixed tables: sentence names, base models, baud-rate codes,
// earth datums, and the letters the configuration sentences carry for each
// value set. Every look-up takes any value: one outside its table gives the
// stated fallback, never an out-of-bounds read.
#pragma once

#include <cstdint>

#include "gpstune/core/sensor_config.h"

// Sentence names in the order of SentenceEnabled; 5 and 6 are the Loran ones.
extern const char* const SentenceNames[SENTENCE_COUNT];
enum SentenceIndex {
    SENTENCE_GPGGA = 0,
    SENTENCE_GPGSA = 1,
    SENTENCE_GPGSV = 2,
    SENTENCE_GPRMC = 3,
    SENTENCE_GPVTG = 4,
    SENTENCE_LCGLL = 5,
    SENTENCE_LCVTG = 6,
    SENTENCE_PVDRB = 7,
    SENTENCE_PVDRE = 8,
    SENTENCE_PVDRF = 9,
    SENTENCE_PVDRT = 10,
    SENTENCE_PVDRV = 11,
    SENTENCE_PVDRM = 12,
    SENTENCE_GPGLL = 13,
};
// Index of a five-character sentence name (exact, case-sensitive), else -1.
int SentenceNameIndex(const char* name);

constexpr int BASE_MODEL_COUNT = 4;
// "GPS 73r", "GPS 75r", "GPS 79r-1Hz", "GPS 79r-5Hz"; "Unknown" for any other value.
const char* BaseModelName(int model);

constexpr int BAUD_CODE_COUNT = 10;  // codes 1..10
// Bits per second of codes 1..10; BaudRates[code - 1].
extern const int BaudRates[BAUD_CODE_COUNT];

constexpr int DATUM_COUNT = 111;
// Datum name of an index 0..110; "Unknown" for any other value.
const char* DatumName(int index);

// Letters of the value sets; a value outside its set gives the letter of the
// field's factory default (shown in brackets).
char FixModeLetter(int value);        // 0 'A', 1 '2', 2 '3'  ['A']
char DiffModeLetter(int value);       // 0 'A', 1 'D'  ['A']
char DgpsModeLetter(int value);       // 0 'N', 1 'W', 2 'R', 3 'A'  ['W']
char PowerSaveLetter(int value);      // 0 'N', 1 'P'  ['N']
char LatHemisphereLetter(int value);  // 0 'N', 1 'S'  ['N']
char LonHemisphereLetter(int value);  // 0 'E', 1 'W'  ['E']
