// Sentences for tests, framed here rather than by the code under test.
#pragma once

#include <cstdio>
#include <string>

// "$" body "*" checksum CR LF, with the checksum computed here.
inline std::string Frame(const std::string& body) {
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", sum);
    return "$" + body + "*" + digits + "\r\n";
}
