/*
 * Converts between numbers and text without the process locale, so the decimal separator is a
 * point everywhere. The readers strip blanks and the sign themselves and report bad text through
 * the returned value, not an error. TextToDouble can return an infinity or NaN; FiniteFloatOr and
 * FiniteOr turn those into a fallback.
 */
#include "gpstune/core/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

std::string FormatFixed(double value, int precision, int width) {
    char text[400];  // the longest double with nine decimals fits
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    std::string out(text, result.ptr);
    const size_t digitsAt = (!out.empty() && out[0] == '-') ? 1 : 0;
    // Zeros go between sign and digits: -1.5 with one decimal and width 6 becomes "-001.5".
    // Infinity and NaN have no digits to pad and stay as they are.
    if (static_cast<int>(out.size()) < width && std::isfinite(value)) {
        out.insert(digitsAt, static_cast<size_t>(width) - out.size(), '0');
    }
    return out;
}

std::string FormatInt(long long value, int width) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    std::string out(text, result.ptr);
    const size_t digitsAt = value < 0 ? 1 : 0;
    if (static_cast<int>(out.size()) < width) out.insert(digitsAt, static_cast<size_t>(width) - out.size(), '0');
    return out;
}

namespace {

// Past the blanks atoi and atof skip.
const char* SkipBlanks(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    return text;
}

// Whether a number beyond the double range, text up to end, is too small
// (a negative exponent, or no whole part) rather than too large.
bool Underflows(const char* text, const char* end) {
    for (const char* c = text; c < end; ++c) {
        // The sign after the letter decides: "1e-400" is too small, "1e400" too large.
        if (*c == 'e' || *c == 'E') return c[1] == '-';
    }
    for (const char* c = text; c < end && *c != '.'; ++c) {
        if (*c != '0') return false;
    }
    return true;
}

}  // namespace

int TextToInt(const char* text) {
    text = SkipBlanks(text);
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long long value = 0;
    constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Adding no digits once value reaches 2147483648 keeps it below about 2.2e10, far inside
        // long long, however long the text is.
        if (value < limit) value = value * 10 + (*text - '0');
    }
    if (value > limit) value = limit;
    if (negative) value = -value;
    // The limit is one above the largest int so that -2147483648 survives; without a minus it
    // drops to 2147483647.
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

double TextToDouble(const char* text) {
    text = SkipBlanks(text);
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    // from_chars takes a minus of its own, so "+-5" would otherwise read as -5.
    if (*text == '-' || *text == '+') return 0.0;  // one sign only
    const char* end = text;
    while (*end) ++end;
    double value = 0.0;
    const auto result = std::from_chars(text, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        value = Underflows(text, result.ptr) ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

int16_t SaturateInt16(long long value) {
    if (value > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (value < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(value);
}

float FiniteFloatOr(double value, float fallback) {
    // The range test precedes the cast, because converting a double beyond the float range is
    // undefined.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return fallback;
    return static_cast<float>(value);
}

double FiniteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }
