// The sentences the editor sends to a sensor: pure functions of the
// configuration (and, for the position sentence, of the time given).
// Every sentence is plain text ending in CR LF, without checksum. Numbers are
// printed without the process locale. A field value outside its value set is
// sent as its factory default (sensor_tables.h); DatumIndex outside 0..110 is
// sent as 100, BaudCode outside 1..10 as 3, a non-finite float as its factory
// default, and DeadReckonTime is clamped to 0.2..30 before it is printed.
#pragma once

#include <string>
#include <vector>

#include "gpstune/core/sensor_config.h"
#include "platform/civil_time.h"

// Fixed commands.
extern const char* const PROBE_SENTENCE;          // "$PVDRO,,\r\n": echoed in NMEA mode
extern const char* const TO_BINARY_SENTENCE;      // "$PVDRO,,G\r\n": no echo awaited
extern const char* const NONVOLATILE_RESET_SENTENCE;  // "$PVDRO,,E\r\n"
extern const char* const TEST_MODE_SENTENCE;      // "$PVDRO,,T\r\n"
extern const char* const RESET_SENTENCE;          // "$PVDRI,,,,,,,R\r\n"
extern const char* const AUTOLOCATE_SENTENCE;     // "$PVDRI,,,,,,,A\r\n"
// Binary packet that switches a sensor back to NMEA mode: DLE, id 0x0A, size 2,
// data 0x26 0x00, checksum 0xCE, DLE, ETX.
constexpr int TO_NMEA_PACKET_SIZE = 8;
extern const unsigned char TO_NMEA_PACKET[TO_NMEA_PACKET_SIZE];

// Queries and the length of the reply prefix each awaits.
extern const char* const POSITION_QUERY;  // "$PVDRIX\r\n"
extern const char* const CONFIG_QUERY;    // "$PVDRCX\r\n"
extern const char* const CONFIG1_QUERY;   // "$PVDRC1X\r\n"
constexpr int POSITION_REPLY_PREFIX = 6;
constexpr int CONFIG_REPLY_PREFIX = 6;
constexpr int CONFIG1_REPLY_PREFIX = 7;

// "$PVDRO,<name>,<1 when enableValue is exactly 1, else 0>\r\n".
std::string BuildSentenceEnable(const char* name, int enableValue);
// "$PVDRI,..." with the initial position and the UTC time given.
std::string BuildPositionSentence(const SensorConfig& config, const PlatformCivilTime& utc);
// "$PVDRC,..." in the variant chosen by DatumIndex 96 (datum fields filled or
// empty) and BaseModel 3 (DeadReckonTime with one decimal, else truncated to
// an integer).
std::string BuildConfigSentence(const SensorConfig& config);
// "$PVDRC1,...".
std::string BuildConfig1Sentence(const SensorConfig& config);

constexpr int UPLOAD_SENTENCE_COUNT = SENTENCE_COUNT + 3;
// The 17 sentences of an upload in sending order: the 14 enables in table
// order, position and time, configuration, configuration-1.
std::vector<std::string> BuildUploadSentences(const SensorConfig& config, const PlatformCivilTime& utc);
