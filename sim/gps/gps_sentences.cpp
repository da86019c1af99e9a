/*
 * Supplies the text the sensor sends, the rates behind baud codes and the escaped form used in
 * logs. A sentence is known by its index, which the name table, the sample bodies and the model's
 * enable flags share, so their orders must agree. Periodic lines get their "$", checksum and line
 * end from GpsWithChecksum, and replies do so when a checksum is asked for.
 */
#include "sim/gps/gps_sentences.h"

#include <cstdio>

const char* const kGpsSentenceNames[kGpsSentenceCount] = {
    "GPGGA", "GPGSA", "GPGSV", "GPRMC", "GPVTG", "LCGLL", "LCVTG",
    "PVDRB", "PVDRE", "PVDRF", "PVDRT", "PVDRV", "PVDRM", "GPGLL",
};

namespace {

// Sample bodies (without "$" and checksum), in the order of the names.
// GPGSV's message number is filled in per line.
const char* const kSampleBodies[kGpsSentenceCount] = {
    "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
    "GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1",
    "GPGSV,3,%d,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00",
    "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",
    "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K",
    "LCGLL,4728.31,N,12254.25,W,091342,A",
    "LCVTG,054.7,T,034.4,M,005.5,N,010.2,K",
    "PVDRB,1,2,3",
    "PVDRE,0.0,0.0,0.0",
    "PVDRF,12,34",
    "PVDRT,123519,230394",
    "PVDRV,1.02",
    "PVDRM,0,0",
    "GPGLL,4916.45,N,12311.12,W,225444,A",
};

// Must match GPGSV's place in both tables, because its body alone holds a %d and is used as a
// format.
constexpr int kGsvIndex = 2;

}  // namespace

int GpsSentenceIndex(const std::string& name) {
    for (int i = 0; i < kGpsSentenceCount; ++i) {
        if (name == kGpsSentenceNames[i]) return i;
    }
    return -1;
}

std::string GpsWithChecksum(const std::string& body) {
    unsigned sum = 0;
    // XOR over the characters between "$" and "*": "AB" gives 0x41 ^ 0x42 = 0x03, sent as "*03".
    for (unsigned char c : body) sum ^= c;
    char tail[8];
    snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
    return "$" + body + tail;
}

std::vector<std::string> GpsPeriodicLines(int index) {
    if (index < 0 || index >= kGpsSentenceCount) return {};
    if (index != kGsvIndex) return {GpsWithChecksum(kSampleBodies[index])};
    std::vector<std::string> lines;
    for (int message = 1; message <= 3; ++message) {
        char body[128];
        snprintf(body, sizeof body, kSampleBodies[index], message);
        lines.push_back(GpsWithChecksum(body));
    }
    return lines;
}

std::string GpsReply(const std::string& head, const std::string& fields, bool checksum) {
    const std::string body = head + "," + fields;
    return checksum ? GpsWithChecksum(body) : "$" + body + "\r\n";
}

int GpsRateOfBaudCode(int code) {
    // Ordered by code from 1 and not by speed: code 4 gives 9600 and code 6 gives 300. The result
    // 0 means there is no such code.
    static const int kRates[] = {1200, 2400, 4800, 9600, 19200, 300, 600, 38400, 57600, 115200};
    return code >= 1 && code <= 10 ? kRates[code - 1] : 0;
}

std::string GpsEscaped(const std::string& text) {
    std::string out;
    // Unsigned, so that byte 0xFE prints as \xFE and is not sign-extended.
    for (unsigned char c : text) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
