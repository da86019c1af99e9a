// NMEA sentences as the simulated GPS receiver sends them, and the equipment
// record the board inserts after the first sentence name following a PPS edge.
//
// Written apart from the acquisition library's decoders: own formatting, own
// checksum. Numbers are formatted without the process locale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/civil_time.h"

// What one second of receiver output describes.
struct SimFix {
    PlatformCivilTime utc;   // the whole UTC second of the PPS edge
    double latitude;         // degrees, negative south
    double longitude;        // degrees, negative west
    double altitude;         // metres
    int satellites;          // 0..12
    bool valid;              // the receiver has a fix
};

// XOR of the characters of a sentence body (between "$" and "*").
uint8_t SimNmeaChecksum(const std::string& body);
// "$" body "*" two hexadecimal digits CR LF.
std::string SimNmeaFrame(const std::string& body, bool lowerCaseChecksum = false);

// Bodies (without "$", "*", checksum) of the sentences a receiver sends.
std::string SimNmeaBody(const std::string& name, const SimFix& fix);
// The sentence names one second of a GPS model carries, in order.
std::vector<std::string> SimNmeaNames(int gpsModel);

// "^", the eight record bytes, "^" put behind the five-character name of a framed sentence.
std::string SimInsertEquipment(const std::string& sentence, const std::vector<uint8_t>& record);
