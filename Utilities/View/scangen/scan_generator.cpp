// Scan file generator.
#include "Utilities/View/scangen/scan_generator.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Lowest signed 24-bit value, -2^23. Together with kHighest it bounds what Wave returns, so a
// value takes at most 8 characters in the 9-wide fw columns.
constexpr int32_t kLowest = -8388608;
constexpr int32_t kHighest = 8388607;

// Indexed by ScanFormatKind, so the rows must stay in the order of that enum. Row 0 only fills the
// place of ScanFormatNone, which ScanGenWrite refuses.
const char* const kFormatLines[SCAN_FORMAT_KINDS] = {"", "# format=fw", "# format=fw_hex", "# format=fw_debug"};

// A number in fixed notation with the given decimals, right-aligned in width (no locale).
std::string FixedText(double value, int decimals, int width) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // A value that does not fit into the buffer gives an empty number, which then becomes width
    // blanks. A number longer than width is kept whole, and width 0 means no padding.
    std::string number(text, result.ec == std::errc() ? result.ptr : text);
    if (static_cast<int>(number.size()) < width) number.insert(0, static_cast<size_t>(width) - number.size(), ' ');
    return number;
}

std::string LineEnd(const ScanGenOptions& options) { return options.lineEndBytes == 1 ? "\n" : "\r\n"; }

// A "#" line of exactly bytes bytes (its end included), text cut or padded with blanks.
std::string CommentLine(const std::string& text, int bytes, const std::string& end) {
    // At least one character is kept so that line[0] below exists. A size too small for that gives
    // a line longer than asked, which ScanGenWrite rules out for the caller's header lines.
    const size_t width = static_cast<size_t>(std::max<int>(1, bytes - static_cast<int>(end.size())));
    std::string line = text.substr(0, width);
    line.resize(width, ' ');
    // Overwrites the first character whatever the text was, because the debug header scan takes
    // the first line without "#" as data.
    line[0] = '#';
    return line + end;
}

int32_t Wave(const ScanGenOptions& options, int64_t point, int channel) {
    const double period = options.period > 0 ? options.period : 1.0;
    // Phase is the position within the cycle, 0 up to but not including 1 for points from 0 on.
    // With period 500, channel 1 at point 0 has phase 125 / 500 = 0.25, so a sine starts there at
    // offset + amplitude.
    const double phase = std::fmod(static_cast<double>(point) + channel * period / 4.0, period) / period;
    double value = options.offset;
    switch (options.wave) {
        case ScanGenSine: value += options.amplitude * std::sin(2 * kPi * phase); break;
        case ScanGenSquare: value += phase < 0.5 ? options.amplitude : -options.amplitude; break;
        case ScanGenRamp: value += options.amplitude * (2 * phase - 1); break;
        default: break;
    }
    // Rounds to the nearest count before limiting. The bounds are cast to long because std::clamp
    // needs one common type and lround returns long.
    return static_cast<int32_t>(std::clamp(std::lround(value), long{kLowest}, long{kHighest}));
}

// Writes the whole text at an absolute offset without using the file position, which lets WriteRun
// start beyond the end of the file. Returns 1, or 0 with *error.
int WriteAll(int fd, const std::string& text, int64_t offset, std::string* error) {
    size_t done = 0;
    while (done < text.size()) {
        // pwrite may take fewer bytes than given, so the text pointer and the file offset both
        // move on by done.
        const ssize_t written = pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(offset + done));
        if (written < 0) {
            // An interrupted call wrote nothing, so the same piece is tried again.
            if (errno == EINTR) continue;
            *error = std::strerror(errno);
            return 0;
        }
        done += static_cast<size_t>(written);
    }
    return 1;
}

// Writes points 0 .. count - 1 at the byte offset, numbered from firstNumber.
int WriteRun(int fd, const ScanGenOptions& options, int64_t offset, int64_t firstNumber, std::string* error) {
    std::string chunk;
    const size_t chunkBytes = 1 << 20;
    for (int64_t point = 0; point < options.points; ++point) {
        // The number printed and the point that shapes the waveform are separate: a second run
        // carries on the file's numbering but starts the waveform again at point 0.
        chunk += ScanGenLine(options, firstNumber + point, point);
        // Lines are gathered to about 1 MiB to save system calls, and the last point flushes what
        // remains. With no points the loop does not run and nothing is written.
        if (chunk.size() >= chunkBytes || point + 1 == options.points) {
            if (!WriteAll(fd, chunk, offset, error)) return 0;
            offset += static_cast<int64_t>(chunk.size());
            chunk.clear();
        }
    }
    return 1;
}

}  // namespace

void ScanGenValues(const ScanGenOptions& options, int64_t point, int32_t values[4], int* digital) {
    for (int channel = 0; channel < 4; ++channel) values[channel] = Wave(options, point, channel);
    // Points per digital step: 125 for a period of 500. The minimum of 1 keeps the divisions below
    // valid when a period under 2 rounds to 0.
    const int64_t step = std::max<int64_t>(1, std::llround(options.period / 4));
    switch (options.digital) {
        // With step 125, point 250 gives 2, and the counter returns to 0 at point 2000, after 16
        // steps.
        case ScanGenDigitalCount: *digital = static_cast<int>((point / step) & 15); break;
        // With step 125, point 375 gives 1 << 3 = 8, and point 500 starts again at 1.
        case ScanGenDigitalWalk: *digital = 1 << ((point / step) % 4); break;
        default: *digital = options.digitalValue & 15; break;
    }
}

std::string ScanGenLine(const ScanGenOptions& options, int64_t pointNumber, int64_t point) {
    int32_t values[4];
    int digital = 0;
    ScanGenValues(options, point, values, &digital);
    char text[256];
    int length;
    if (options.format == ScanFormatFw) {
        // The digits go out lowest bit first, the order in which ScanDataLine puts D0..D3 together
        // again: word 6 is written as 0 1 1 0.
        length = std::snprintf(text, sizeof text, "%010" PRId64 "  %9d   %9d   %9d   %9d  %1d  %1d  %1d  %1d",
                               pointNumber, values[0], values[1], values[2], values[3], digital & 1, (digital >> 1) & 1,
                               (digital >> 2) & 1, (digital >> 3) & 1);
    } else {
        // Negative values appear as 32-bit two's complement, so -1 becomes 0xFFFFFFFF and still
        // fits eight digits. The digital word is decimal in spite of its 0x prefix: 15 is written
        // as 0x15.
        length = std::snprintf(text, sizeof text, "%010" PRId64 "  0x%08X  0x%08X  0x%08X  0x%08X  0x%02d", pointNumber,
                               static_cast<uint32_t>(values[0]), static_cast<uint32_t>(values[1]),
                               static_cast<uint32_t>(values[2]), static_cast<uint32_t>(values[3]), digital);
    }
    // Width of the text without its line end, 135 for fw (137 - 2). Blanks fill the line up to it,
    // since a reader finds a point by multiplying by the line length and one line of another
    // length would shift all after it.
    const size_t width = static_cast<size_t>(ScanLineBytes(options.format, 2) - 2);
    const double seconds = options.rate > 0 ? static_cast<double>(pointNumber) / options.rate : 0.0;
    std::string line = std::string(text, static_cast<size_t>(length)) + "  " + FixedText(seconds, 6, 17);
    line.resize(width, ' ');
    return line + LineEnd(options);
}

std::string ScanGenHeader(const ScanGenOptions& options) {
    const std::string end = LineEnd(options);
    const std::string formatLine = std::string(kFormatLines[options.format]) + end;
    if (options.format == ScanFormatFwDebug) {
        std::string header;
        for (size_t index = 0; index < options.headerLines.size(); ++index) {
            header += CommentLine("# scan file header line " + std::to_string(index + 1), options.headerLines[index], end);
            // The format line follows the first "#" line because the format is read from the
            // second header line.
            if (index == 0) header += formatLine;
        }
        return options.headerLines.empty() ? formatLine : header;
    }
    // Bytes left for the three other lines. For fw with CR LF that is 165 - 13 = 152, shared out
    // as 50, 50 and 52; the last line takes the remainder of the division so that the sum is
    // exact.
    const int rest = static_cast<int>(ScanFixedDataOffset(options.format, options.lineEndBytes)) -
                     static_cast<int>(formatLine.size());
    const std::string rateLine = "# rate " + FixedText(options.rate, 3, 0) + " samples per second";
    return CommentLine("# scan file", rest / 3, end) + formatLine + CommentLine(rateLine, rest / 3, end) +
           CommentLine("#      point        CH00        CH01        CH02        CH03  D0 D1 D2 D3", rest - 2 * (rest / 3),
                       end);
}

int ScanGenWrite(const char* path, const ScanGenOptions& options, std::string* error) {
    // Must come before ScanGenHeader, which uses the format as an index into kFormatLines. All
    // option checks come before open, so a refused call leaves an existing file untouched.
    if (options.format <= ScanFormatNone || options.format >= SCAN_FORMAT_KINDS) {
        *error = "unknown format";
        return 0;
    }
    for (int bytes : options.headerLines)
        if (bytes < options.lineEndBytes + 1) {
            *error = "a header line needs at least one character and its line end";
            return 0;
        }
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = std::string(path) + ": " + std::strerror(errno);
        return 0;
    }
    const std::string header = ScanGenHeader(options);
    // Taken from the header as built, which also serves fw_debug, where ScanFixedDataOffset gives
    // 0.
    const int64_t dataOffset = static_cast<int64_t>(header.size());
    const int64_t lineBytes = ScanLineBytes(options.format, options.lineEndBytes);
    int ok = WriteAll(fd, header, 0, error) && WriteRun(fd, options, dataOffset, 0, error);
    // The second run starts where point alsoAt belongs, for example 1000 * 137 bytes after the
    // data offset for fw with CR LF. If alsoAt is less than points, it overwrites the tail of the
    // first run.
    if (ok && options.alsoAt >= 0) ok = WriteRun(fd, options, dataOffset + options.alsoAt * lineBytes, options.alsoAt, error);
    // close runs even after a failed write, and its own error is reported only if nothing failed
    // earlier, so the first cause is kept. A file written in part stays on disk.
    if (close(fd) != 0 && ok) {
        *error = std::strerror(errno);
        ok = 0;
    }
    return ok;
}
