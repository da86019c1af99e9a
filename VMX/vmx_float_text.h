// Number text for keyword files, output rows and status lines, never in the process locale.
#pragma once

// Writes value as "%lg" does in the C locale (six significant digits), except
// that a mantissa without a point gets ".0" ("1e-06" becomes "1.0e-06"): the
// keyword tokenizer reads an exponent only after a decimal point. Returns 1, or
// 0 for a value that is not finite or a text of fewer than 16 characters (an
// empty text is left where size allows).
int VmxFormatFloat(double value, char* text, int size);

// Writes value as "%*.*f" does in the C locale ("%+*.*f" with showSign): digits
// decimals (0 to 20), right-aligned in width, cut to fit size. Returns 1, or 0
// with an empty text when the number has more characters than 400.
int VmxFormatFixed(double value, int width, int digits, int showSign, char* text, int size);
