// Format recognition and the data-line scanners, with the semantics of
// formatted input but without the C library's locale or its overflow rules.
#include "Utilities/View/scan/scan_format.h"

#include <cstring>

namespace {

struct FormatRow {
    const char* line;  // second header line without its end
    int lineBytes;     // with CR LF
    int dataOffset;    // with CR LF; 0 when the header is scanned
};

constexpr FormatRow kFormats[SCAN_FORMAT_KINDS] = {
    {nullptr, 0, 0},
    {"# format=fw", 137, 165},
    {"# format=fw_hex", 130, 162},
    {"# format=fw_debug", 163, 0},
};

// Character classes of the scanners: blank (white space), or the digit's value, 36 for none.
struct CharTable {
    bool blank[256];
    uint8_t digit[256];
    constexpr CharTable() : blank(), digit() {
        for (int c = 0; c < 256; ++c) {
            blank[c] = c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
            digit[c] = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'z' ? c - 'a' + 10 : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : 36;
        }
    }
};
constexpr CharTable kChars;

const char* SkipBlanks(const char* text) {
    while (kChars.blank[static_cast<unsigned char>(*text)]) ++text;
    return text;
}

int DigitValue(char c, int base) {
    const int value = kChars.digit[static_cast<unsigned char>(c)];
    return value < base ? value : -1;
}

// One integer conversion of at most width characters after leading blanks, an
// optional sign counting in the width. The value wraps to 32 bits as the platform's
// long does. Returns the text after the field, or null when no digit was found.
const char* ScanInteger(const char* text, int width, int base, int32_t* value) {
    text = SkipBlanks(text);
    bool negative = false;
    int used = 0;
    if ((*text == '-' || *text == '+') && used < width) {
        negative = *text == '-';
        ++text;
        ++used;
    }
    uint32_t magnitude = 0;
    int digits = 0;
    for (; used < width; ++used, ++text) {
        const int digit = DigitValue(*text, base);
        if (digit < 0) break;
        magnitude = magnitude * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
        ++digits;
    }
    if (digits == 0) return nullptr;
    if (negative) magnitude = 0u - magnitude;
    *value = static_cast<int32_t>(magnitude);
    return text;
}

// A literal of the pattern after any blanks; null when it is not there.
const char* ScanLiteral(const char* text, const char* literal) {
    text = SkipBlanks(text);
    const size_t length = std::strlen(literal);
    return std::strncmp(text, literal, length) == 0 ? text + length : nullptr;
}

int ScanFwLine(const char* text, int32_t* row) {
    int32_t number = 0;
    if ((text = ScanInteger(text, 10, 10, &number)) == nullptr) return 0;
    for (int channel = 0; channel < 4; ++channel)
        if ((text = ScanInteger(text, 9, 10, &row[channel])) == nullptr) return 0;
    int32_t word = 0;
    for (int bit = 0; bit < 4; ++bit) {
        int32_t digit = 0;
        text = ScanInteger(text, 1, 10, &digit);
        word += digit << bit;
        row[4] = word;
        if (text == nullptr) return 0;
    }
    return 1;
}

int ScanHexLine(const char* text, int32_t* row) {
    int32_t number = 0;
    if ((text = ScanInteger(text, 10, 10, &number)) == nullptr) return 0;
    for (int channel = 0; channel < 4; ++channel) {
        if ((text = ScanLiteral(text, "0x")) == nullptr) return 0;
        if ((text = ScanInteger(text, 8, 16, &row[channel])) == nullptr) return 0;
    }
    if ((text = ScanLiteral(text, "0x")) == nullptr) return 0;
    return ScanInteger(text, 2, 10, &row[4]) != nullptr ? 1 : 0;
}

}  // namespace

int ScanFormatOfLine(const char* line) {
    const size_t length = std::strlen(line);
    if (length == 0) return ScanFormatNone;
    for (int kind = ScanFormatFw; kind < SCAN_FORMAT_KINDS; ++kind) {
        const char* name = kFormats[kind].line;
        if (std::strlen(name) == length - 1 && std::strncmp(line, name, length - 1) == 0) return kind;
    }
    return ScanFormatNone;
}

int ScanLineBytes(int kind, int lineEndBytes) {
    if (kind <= ScanFormatNone || kind >= SCAN_FORMAT_KINDS) return 0;
    return kFormats[kind].lineBytes - (2 - lineEndBytes);
}

int64_t ScanFixedDataOffset(int kind, int lineEndBytes) {
    if (kind <= ScanFormatNone || kind >= SCAN_FORMAT_KINDS || kFormats[kind].dataOffset == 0) return 0;
    return kFormats[kind].dataOffset - SCAN_FIXED_HEADER_LINES * (2 - lineEndBytes);
}

int ScanDataLine(int kind, const char* line, int32_t* row) {
    std::memset(row, 0, SCAN_COLUMNS * sizeof row[0]);
    if (kind == ScanFormatFw) return ScanFwLine(line, row);
    if (kind == ScanFormatFwHex || kind == ScanFormatFwDebug) return ScanHexLine(line, row);
    return 0;
}

int ScanDebugHeaderEnd(ScanFile* file, int64_t* offset, int* linesRead, int* cause) {
    char line[SCAN_LINE_SIZE];
    int lines = 0;
    int64_t lineStart = 0;
    bool atLineStart = true;  // else the next piece continues a cut "#" line
    for (;;) {
        if (atLineStart) lineStart = ScanFileTell(file);
        int ending = 0;
        const int got = ScanFileReadLine(file, line, &ending, cause);
        if (got < 0) {
            *linesRead = lines;
            return -1;
        }
        if (got == 0 || (atLineStart && line[0] != '#')) break;
        if (ScanFileTell(file) > SCAN_DEBUG_HEADER_LIMIT) {
            *linesRead = lines;
            return 0;
        }
        atLineStart = ending != SCAN_LINE_CUT;
        if (atLineStart) ++lines;
    }
    *offset = lineStart;
    *linesRead = lines;
    return 1;
}
