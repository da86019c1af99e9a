// The format example of a places and digits pair, cut from a template of digits.
#include <cstdio>

#include "VMX/Calibrate/trm_engine.h"

namespace {

const char kTemplate[] = "01234567890123456789";
constexpr int kTemplateLength = sizeof kTemplate - 1;

// Places characters: digits counting down from template character places, the
// point, then 1, 2, 3... (with no decimals one more character counting down).
void Example(int places, int digits, char* text) {
    const int whole = places - digits - 1;
    int at = 0;
    for (int i = 0; i < whole; ++i) text[at++] = kTemplate[places - i];
    if (digits > 0) {
        text[at++] = '.';
        for (int i = 1; i <= digits; ++i) text[at++] = kTemplate[i];
    } else {
        text[at++] = kTemplate[places - whole];
    }
    text[at] = '\0';
}

}  // namespace

int TrmFormatExample(int places, int digits, char* text, int size) {
    if (text == nullptr) return 0;
    if (VmxPlacesDigitsValid(places, digits) && places <= kTemplateLength && places <= size - 1) {
        Example(places, digits, text);
        return 1;
    }
    if (size > 7)
        snprintf(text, size, "Invalid");
    else if (size > 4)
        snprintf(text, size, "Bad");
    return 0;
}
