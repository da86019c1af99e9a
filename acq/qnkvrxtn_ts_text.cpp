// The text form of a time stamp: an optional header line, then one line of ten
// fields. Numbers are written and read without the process locale; reading
// takes the fields by white space, so every line TsPrint writes reads back.
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "acq/qnkvrxtn_ts.h"

namespace {

constexpr int kLineSize = 256;

const char kHeader[] =
    "  PpsCount     Sample       TotalTime          ExtraSec   ObcCount  Sat Ysrc Hsrc Pwr  Temp\n";

// "%lf" without the locale: fixed, six decimals.
void FormatFixed(double value, char* text, int size) {
    auto result = std::to_chars(text, text + size - 1, value, std::chars_format::fixed, 6);
    *(result.ec == std::errc() ? result.ptr : text) = '\0';
}

// Reads one line of at most kLineSize - 1 characters; false at end of file or for a longer line.
bool ReadLine(FILE* stream, char* line) {
    int n = 0;
    int c = 0;
    bool fits = true;
    while ((c = std::fgetc(stream)) != EOF && c != '\n') {
        if (n < kLineSize - 1)
            line[n++] = static_cast<char>(c);
        else
            fits = false;
    }
    line[n] = '\0';
    return fits && (n > 0 || c == '\n');
}

// Splits a line into white-space separated fields.
class Fields {
public:
    explicit Fields(const char* line) : at_(line) {}

    template <typename T>
    bool Number(T* value, int base = 10) {
        const char* begin = Next();
        auto [end, ec] = std::from_chars(begin, begin + length_, *value, base);
        return ec == std::errc() && end == begin + length_;
    }

    bool Real(double* value) {
        const char* begin = Next();
        auto [end, ec] = std::from_chars(begin, begin + length_, *value);
        return ec == std::errc() && end == begin + length_;
    }

    // "0x" and hexadecimal digits of a 32-bit word.
    bool Hex(int* value) {
        const char* begin = Next();
        uint32_t word = 0;
        if (length_ < 3 || begin[0] != '0' || (begin[1] != 'x' && begin[1] != 'X')) return false;
        auto [end, ec] = std::from_chars(begin + 2, begin + length_, word, 16);
        if (ec != std::errc() || end != begin + length_) return false;
        *value = static_cast<int>(word);
        return true;
    }

private:
    const char* Next() {
        at_ += std::strspn(at_, " \t\r");
        const char* begin = at_;
        length_ = std::strcspn(at_, " \t\r");
        at_ += length_;
        return begin;
    }

    const char* at_;
    size_t length_ = 0;
};

}  // namespace

int TsPrint(FILE* stream, const QnKvrXtnTs* ts, int header) {
    if (stream == nullptr || ts == nullptr) return 0;
    if (header != 0) std::fputs(kHeader, stream);
    char total[64], extra[64];
    FormatFixed(ts->TotalTime, total, sizeof total);
    FormatFixed(ts->ExtraSec, extra, sizeof extra);
    std::fprintf(stream, "%10d %10" PRId64 "   %17s  %12s  0x%08X  %2d  %2d  %2d    %1d  0x%04X\n", ts->PpsCount,
                 ts->Sample, total, extra, static_cast<unsigned>(ts->ObcCount), ts->Sat, ts->Ysrc, ts->Hsrc, ts->Pwr,
                 static_cast<unsigned>(ts->Temp));
    return 1;
}

int TsRead(FILE* stream, QnKvrXtnTs* ts, int header) {
    if (stream == nullptr || ts == nullptr) return 0;
    if (header != 0) TsSkipLine(stream);
    char line[kLineSize];
    if (!ReadLine(stream, line)) return 0;
    QnKvrXtnTs read = *ts;
    Fields f(line);
    bool all = f.Number(&read.PpsCount) && f.Number(&read.Sample) && f.Real(&read.TotalTime) &&
               f.Real(&read.ExtraSec) && f.Hex(&read.ObcCount) && f.Number(&read.Sat) && f.Number(&read.Ysrc) &&
               f.Number(&read.Hsrc) && f.Number(&read.Pwr) && f.Hex(&read.Temp);
    if (!all) return 0;
    *ts = read;
    return 1;
}

int TsSkipLine(FILE* stream) {
    if (stream == nullptr) return EOF;
    int c = 0;
    while ((c = std::fgetc(stream)) != EOF && c != '\n') {
    }
    return c;
}
