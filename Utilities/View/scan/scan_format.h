// The fixed-width ASCII scan files: the format named by the second header
// line, where data lines start and how long they are, and the scanners of one
// data line.
//
// A "# format=fw" line: "%010d  %9ld   %9ld   %9ld   %9ld  %1d  %1d  %1d  %1d"
// (point number, four signed decimal analog values, four digital digits).
// A "# format=fw_hex" or "# format=fw_debug" line:
// "%010d  0x%08lX  0x%08lX  0x%08lX  0x%08lX  0x%02d" (point number, four analog
// values of up to eight hexadecimal digits, the digital word of up to two decimal digits).
// Blanks of a pattern match any run of white space, widths are the most characters
// taken, text after the last field is ignored. Point P of a file starts at byte
// DataOffset + P * LineBytes.
#pragma once

#include <cstdint>

#include "Utilities/View/scan/scan_file.h"

enum ScanFormatKind {
    ScanFormatNone = 0,
    ScanFormatFw = 1,
    ScanFormatFwHex = 2,
    ScanFormatFwDebug = 3,
};
constexpr int SCAN_FORMAT_KINDS = 4;  // table rows, row 0 standing for no format

constexpr int SCAN_COLUMNS = 5;       // four analog values and the digital word
constexpr int SCAN_FIXED_HEADER_LINES = 4;

// The format named by a second header line as read (with its "\n"): its last
// character is removed and the rest compared exactly; ScanFormatNone when it names none.
int ScanFormatOfLine(const char* line);

// Bytes of one data line of the kind in a file whose lines end in lineEndBytes (2 for
// CR LF, 1 for LF): 137, 130 and 163 with CR LF; 0 for an unknown kind.
int ScanLineBytes(int kind, int lineEndBytes);
// Byte of the first data line of a fixed-header kind (165 for fw, 162 for fw_hex with
// CR LF); 0 for fw_debug, whose header is scanned (ScanDebugHeaderEnd).
int64_t ScanFixedDataOffset(int kind, int lineEndBytes);

// Scans one data line of the kind into row[0..4]: the four analog values as read,
// then the digital word (for fw the digits D0..D3 as D0 + 2 D1 + 4 D2 + 8 D3).
// The row is zeroed first, so fields after a mismatch read 0. Returns 1 when the
// whole pattern matched, 0 otherwise.
int ScanDataLine(int kind, const char* line, int32_t* row);

// Bytes the fw_debug header scan reads at most: its "#" lines must end within them.
constexpr int64_t SCAN_DEBUG_HEADER_LIMIT = int64_t{1} << 20;

// The fw_debug header scan of an open file from its start: the byte where the first
// line not beginning with "#" starts, or the file's length when every line does.
// Lines are read in pieces of at most SCAN_LINE_CHARS characters; the pieces after the
// first of a longer "#" line continue it and start no line. 1 with *offset; 0 when the
// "#" lines run past SCAN_DEBUG_HEADER_LIMIT bytes, -1 on a read failure with *cause;
// *linesRead: the whole lines read (before the failing one).
int ScanDebugHeaderEnd(ScanFile* file, int64_t* offset, int* linesRead, int* cause);
