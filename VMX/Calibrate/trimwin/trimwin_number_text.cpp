/*
 * Turns field text into numbers and back. NumberText trims the text, Parse requires from_chars to
 * use up the whole rest, and the result is stored only on success, so a caller's old number
 * survives bad input.
 */
#include "VMX/Calibrate/trimwin/trimwin_number_text.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "VMX/vmx_float_text.h"

namespace {

constexpr int kValueDecimals = 6;
// The largest double has 309 digits before the point; with sign, point, six decimals and
// terminator that makes 318 bytes.
constexpr int kValueTextSize = 512;

// The field's text without blanks around it, and without a leading '+'
// (which from_chars does not take) when a digit or point follows.
std::string NumberText(const wxString& text) {
    std::string number = text.utf8_string();
    const size_t first = number.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    number = number.substr(first, number.find_last_not_of(" \t") - first + 1);
    // "+7" becomes "7", while "+-7" and "++7" keep their plus, so that from_chars refuses them.
    if (number.size() > 1 && number[0] == '+' && number[1] != '-' && number[1] != '+') number.erase(0, 1);
    return number;
}

template <typename T>
bool Parse(const wxString& text, T* value) {
    const std::string number = NumberText(text);
    if (number.empty()) return false;
    T parsed{};
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (error != std::errc() || end != number.data() + number.size()) return false;
    *value = parsed;
    return true;
}

}  // namespace

bool TrimwinParseInt(const wxString& text, int* value) { return Parse(text, value); }

bool TrimwinParseValue(const wxString& text, double* value) {
    double parsed = 0.0;
    // from_chars accepts "inf" and "nan" as doubles, hence the extra test.
    if (!Parse(text, &parsed) || !std::isfinite(parsed)) return false;
    *value = parsed;
    return true;
}

wxString TrimwinValueText(double value) {
    char text[kValueTextSize];
    VmxFormatFixed(value, 0, kValueDecimals, 0, text, sizeof text);
    return wxString::FromUTF8(text);
}
