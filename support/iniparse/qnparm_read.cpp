// Typed readers: keyword tests, keyword tables and conversions of the next token.
//
// Numbers are converted locale-free and whole: a lone sign, trailing characters
// or a value beyond the target's range is reported with the caller's error text.
#include <charconv>
#include <cstring>
#include <system_error>

#include "support/iniparse/qnparm_state.h"

static int FoldAscii(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// Compares the current token without consuming it, so a reader can try one keyword after another.
// The terminators are compared too, so token ON does not match ONE.
int QN_CALL Match(const char* word) {
    if (word == nullptr) return 0;
    const char* token = IniState.Token;
    for (int i = 0;; ++i) {
        if (FoldAscii(token[i]) != FoldAscii(word[i])) return 0;
        if (token[i] == '\0') return 1;
    }
}

// The first matching row wins. Without a match, value and index keep what they held; only a null
// table sets them to -1.
int QN_CALL MatchTable(const IniMatchEntry* table, int* value, int* index) {
    if (table == nullptr) {
        if (value != nullptr) *value = -1;
        if (index != nullptr) *index = -1;
        return 0;
    }
    for (int row = 0; table[row].name != nullptr; ++row) {
        if (!Match(table[row].name)) continue;
        if (value != nullptr) *value = table[row].value;
        if (index != nullptr) *index = row;
        return 1;
    }
    return 0;
}

// A result of 0 has two meanings: another keyword, with the token still current, or a missing
// equals sign, already reported and with the next token read.
int QN_CALL KeywordEquals(const char* keyword) {
    if (!Match(keyword)) return 0;
    if (GetToken() == TokenEquals) return 1;
    snprintf(IniState.KeywordMessage, sizeof IniState.KeywordMessage, "expected = sign after %s keyword", keyword);
    return IniReportError(IniState.KeywordMessage);
}

// Keyword and number must be separate tokens, since digits belong to a word: "Gain 3 =" fits the
// keyword Gain, "Gain3 =" does not.
int QN_CALL ChannelKeywordEquals(const char* keyword, int low, int high, int* channel) {
    if (!Match(keyword)) return 0;
    char* message = IniState.KeywordMessage;
    snprintf(message, INI_TEXT_SIZE, "expected channel number after %s keyword", keyword);
    int number = 0;
    if (!GetInt(&number, message)) return 0;
    if (number < low || number > high) {
        // The bounds are shown as exclusive: 0 to 15 is reported as above -1 and below 16. The
        // long long arithmetic keeps both from overflowing at the int limits.
        snprintf(message, INI_TEXT_SIZE, "channel number must be > %lld and < %lld", low - 1LL, high + 1LL);
        return IniReportError(message);
    }
    if (GetToken() != TokenEquals) {
        snprintf(message, INI_TEXT_SIZE, "expected = sign after %s # keyword", keyword);
        return IniReportError(message);
    }
    if (channel != nullptr) *channel = number;
    return 1;
}

int QN_CALL GetOnOff(int* value, const char* errorText) {
    // GetToken has already reported this failure, so it is not reported again with errorText.
    if (GetToken() == TokenError) return 0;
    int parsed = 0;
    if (Match("ON"))
        parsed = 1;
    else if (!Match("OFF"))
        return IniReportError(errorText);
    if (value != nullptr) *value = parsed;
    return 1;
}

// The whole text as a number of type T; a leading '+' is allowed.
template <typename T>
static int ParseWhole(const char* text, T* out, int base = 10) {
    const char* end = text + strlen(text);
    // from_chars takes a minus sign but no plus, and for unsigned types no minus either, so
    // GetUint refuses -1.
    if (*text == '+') ++text;
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>)
        result = std::from_chars(text, end, *out);
    else
        result = std::from_chars(text, end, *out, base);
    return result.ec == std::errc() && result.ptr == end;
}

// The end of every numeric reader: store the value when the token converted, else report.
template <typename T>
static int StoreOrReport(int converted, T parsed, T* value, const char* errorText) {
    // On failure the target keeps its old content, so a caller's default survives an error
    // function that returns.
    if (!converted) return IniReportError(errorText);
    if (value != nullptr) *value = parsed;
    return 1;
}

int QN_CALL GetInt(int* value, const char* errorText) {
    int parsed = 0;
    const int ok = GetToken() == TokenInteger && ParseWhole(IniState.Token, &parsed);
    return StoreOrReport(ok, parsed, value, errorText);
}

int QN_CALL GetUint(unsigned int* value, const char* errorText) {
    unsigned int parsed = 0;
    const int ok = GetToken() == TokenInteger && ParseWhole(IniState.Token, &parsed);
    return StoreOrReport(ok, parsed, value, errorText);
}

int QN_CALL GetUlong(unsigned long* value, const char* errorText) {
    unsigned long parsed = 0;
    const int ok = GetToken() == TokenInteger && ParseWhole(IniState.Token, &parsed);
    return StoreOrReport(ok, parsed, value, errorText);
}

int QN_CALL GetHex(unsigned int* value, const char* errorText) {
    unsigned int parsed = 0;
    // The token text has lost its prefix, so 0x1F converts from "1F" to 31; a plain 10 is an
    // integer token and is refused.
    const int ok = GetToken() == TokenHex && ParseWhole(IniState.Token, &parsed, 16);
    return StoreOrReport(ok, parsed, value, errorText);
}

int QN_CALL GetFloat(double* value, const char* errorText) {
    double parsed = 0.0;
    const IniTokenType type = GetToken();
    // Whole numbers are accepted too. An exponent without digits, as in 1.5e, passes this test but
    // fails in ParseWhole, which finds the e left over.
    const bool numeric = type == TokenInteger || type == TokenDecimal || type == TokenExponent;
    const int ok = numeric && ParseWhole(IniState.Token, &parsed);
    return StoreOrReport(ok, parsed, value, errorText);
}
