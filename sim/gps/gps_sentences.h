// The simulated sensor's own texts: NMEA checksums, the sample sentences it
// transmits, its replies to the three queries and its baud-rate codes.
// Written from the sentence protocol, apart from the editor's builders and
// parsers, so that a test through both cannot hide a shared fault.
#pragma once

#include <string>
#include <vector>

constexpr int kGpsSentenceCount = 14;
// Sentence names in the order the sensor's enable flags follow.
extern const char* const kGpsSentenceNames[kGpsSentenceCount];
// Index of a sentence name, or -1.
int GpsSentenceIndex(const std::string& name);

// "$" body "*hh" CR LF, hh the XOR of the body's bytes in upper-case hex.
std::string GpsWithChecksum(const std::string& body);

// The lines one output period carries for sentence index: one sample line,
// three for GPGSV (message numbers 1 to 3); each with checksum and CR LF.
std::vector<std::string> GpsPeriodicLines(int index);

// A reply: "$" head "," fields, then "*hh" when checksum is set, then CR LF.
std::string GpsReply(const std::string& head, const std::string& fields, bool checksum);

// Bits per second of baud code 1..10; 0 for any other code.
int GpsRateOfBaudCode(int code);

// A line as the log shows it: CR, LF, backslash and other control or
// non-ASCII bytes escaped (\r, \n, \\, \xHH).
std::string GpsEscaped(const std::string& text);
