// Writes scan files of each format for tests, benchmarks and demonstrations:
// a header of the format, then data lines of the exact width, with waveforms on
// the four analog columns and a pattern on the digital inputs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Utilities/View/scan/scan_format.h"

enum ScanGenWave {
    ScanGenSine,
    ScanGenSquare,
    ScanGenRamp,
    ScanGenConstant,
};

enum ScanGenDigital {
    ScanGenDigitalCount,  // a 4-bit counter stepping every period / 4 points
    ScanGenDigitalWalk,   // one bit high at a time, moving every period / 4 points
    ScanGenDigitalFixed,  // always digitalValue
};

struct ScanGenOptions {
    int format = ScanFormatFw;
    int64_t points = 1000;
    double rate = 500.0;        // samples per second, for the time column
    int wave = ScanGenSine;
    double period = 500.0;      // points per cycle; channel c lags c quarters of it
    double amplitude = 8000;    // counts: about 31 pixels at the viewer's default shift of 8
    double offset = 0;          // counts
    int digital = ScanGenDigitalCount;
    int digitalValue = 0;       // ScanGenDigitalFixed: 0..15
    int lineEndBytes = 2;       // 2: CR LF, 1: LF
    std::vector<int> headerLines;  // fw_debug: bytes of the "#" lines besides the format line; the first comes before it
    int64_t alsoAt = -1;           // when >= 0: the same points again from this point on, the gap left as a hole
};

// The analog values (signed 24-bit counts) and the digital word of a point.
void ScanGenValues(const ScanGenOptions& options, int64_t point, int32_t values[4], int* digital);
// One data line of the format for a point, with its line end, exactly ScanLineBytes long.
std::string ScanGenLine(const ScanGenOptions& options, int64_t pointNumber, int64_t point);
// The header: for fw and fw_hex four lines of exactly the fixed data offset, for fw_debug
// the given "#" lines around the format line.
std::string ScanGenHeader(const ScanGenOptions& options);
// Writes the file: 1, or 0 with *error.
int ScanGenWrite(const char* path, const ScanGenOptions& options, std::string* error);
