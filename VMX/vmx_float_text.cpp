/*
 * Turns numbers into text with std::to_chars, which ignores the locale, so the decimal sign is a
 * point whatever the host has set. Both functions convert into a local buffer and then copy with
 * snprintf, which keeps within size and adds the NUL. A null text or a size below 1 returns 0 with
 * nothing written.
 */
#include "VMX/vmx_float_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

constexpr int kLongestFloatText = 16;  // "-1.23457e-308" and its NUL, with room

int VmxFormatFloat(double value, char* text, int size) {
    if (text == nullptr || size < 1) return 0;
    text[0] = '\0';
    if (!std::isfinite(value) || size < kLongestFloatText) return 0;
    char digits[kLongestFloatText];
    // One byte is held back because to_chars writes no NUL.
    const std::to_chars_result result =
        std::to_chars(digits, digits + sizeof digits - 1, value, std::chars_format::general, 6);
    if (result.ec != std::errc()) return 0;
    *result.ptr = '\0';
    const char* exponent = strchr(digits, 'e');
    if (exponent == nullptr || strchr(digits, '.') != nullptr) {
        snprintf(text, size, "%s", digits);
    } else {
        // For "2e+20" the part before the 'e' is one character long, giving "2" + ".0" + "e+20".
        snprintf(text, size, "%.*s.0%s", static_cast<int>(exponent - digits), digits, exponent);
    }
    return 1;
}

int VmxFormatFixed(double value, int width, int digits, int showSign, char* text, int size) {
    if (text == nullptr || size < 1) return 0;
    text[0] = '\0';
    char number[401];
    char* const first = number + 1;  // room for the '+'
    const int precision = digits < 0 ? 0 : digits > 20 ? 20 : digits;
    const std::to_chars_result result =
        std::to_chars(first, number + sizeof number - 1, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc()) return 0;
    *result.ptr = '\0';
    const char* start = first;
    if (showSign && *first != '-') {
        number[0] = '+';
        start = number;
    }
    snprintf(text, size, "%*s", width, start);
    return 1;
}
