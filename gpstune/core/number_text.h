// Numbers as the sentences print and read them, without the process locale.
#pragma once

#include <cstdint>
#include <string>

// value with precision decimals ("%.Nf"), zero-padded after the sign to width
// characters ("%0W.Nf").
std::string FormatFixed(double value, int precision, int width = 0);
// value zero-padded after the sign to width digits ("%0Wd").
std::string FormatInt(long long value, int width = 0);

// Like atoi: leading blanks, sign, digits, the rest ignored; 0 without digits.
// Saturates at the int range instead of overflowing.
int TextToInt(const char* text);
// Like atof (leading blanks, sign, decimal or exponent form, "inf"/"nan"), the
// rest ignored; 0 without a number. Beyond the double range: +-infinity.
double TextToDouble(const char* text);

// value saturated into a 16-bit field.
int16_t SaturateInt16(long long value);
// value as float, or fallback when it is non-finite or beyond single precision.
float FiniteFloatOr(double value, float fallback);
// value, or fallback when it is non-finite.
double FiniteOr(double value, double fallback);
