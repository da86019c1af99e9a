/*
 * Turns the start of a text into an int or a double through one shared template over
 * std::from_chars, which ignores the locale. The template parses into a local and stores only on
 * success; the double reader adds a finiteness check before its own store.
 */
#include "acq/qndat_scan.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Skips the C locale's white space and, as the C conversions do, a leading '+'.
const char* SkipBlanksAndPlus(const char* text) {
    while (*text != '\0' && std::strchr(" \t\n\v\f\r", *text) != nullptr) ++text;
    // std::from_chars refuses a leading '+'. In "+-5" the plus stays, so the text is rejected
    // instead of read as -5.
    if (*text == '+' && text[1] != '-') ++text;
    return text;
}

template <typename T, typename... Base>
int ScanWith(const char* text, T* value, Base... base) {
    if (text == nullptr || value == nullptr) return 0;
    const char* begin = SkipBlanksAndPlus(text);
    T parsed{};
    auto [end, ec] = std::from_chars(begin, begin + std::strlen(begin), parsed, base...);
    if (ec != std::errc() || end == begin) return 0;
    *value = parsed;
    return 1;
}

}  // namespace

int QnDatScanInt(const char* text, int* value) { return ScanWith(text, value, 10); }

int QnDatScanHex(const char* text, int* value) { return ScanWith(text, value, 16); }

int QnDatScanDouble(const char* text, double* value) {
    double parsed = 0.0;
    if (value == nullptr || ScanWith(text, &parsed) == 0 || !std::isfinite(parsed)) return 0;
    *value = parsed;
    return 1;
}
