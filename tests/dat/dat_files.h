// Helpers of the .DAT tests: the data-file log and byte-level views of files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/test_files.h"

// Everything QnDatLogError wrote to "QNDAT.ERR" in the current folder so far.
inline std::string DatLog() {
    FILE* file = std::fopen("QNDAT.ERR", "rb");
    if (file == nullptr) return "";
    std::fclose(file);
    return ReadWholeFile("QNDAT.ERR");
}

inline void ClearDatLog() { std::remove("QNDAT.ERR"); }

// Number of lines logged (texts with line ends of their own count once per line end too).
inline int DatLogLines() {
    const std::string log = DatLog();
    int lines = 0;
    for (size_t at = log.find("] : "); at != std::string::npos; at = log.find("] : ", at + 1)) ++lines;
    return lines;
}

// Little-endian int and double at a byte offset of a byte string.
inline int32_t IntAt(const std::string& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

inline double RealAt(const std::string& bytes, size_t offset) {
    double value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Zero-terminated text at a byte offset (at most size bytes).
inline std::string TextAt(const std::string& bytes, size_t offset, size_t size) {
    return std::string(bytes.data() + offset, strnlen(bytes.data() + offset, size));
}
