// Number text for keyword files.
#pragma once

// Writes value as "%lg" does in the C locale (six significant digits), except
// that a mantissa without a point gets ".0" ("1e-06" becomes "1.0e-06"): the
// keyword tokenizer reads an exponent only after a decimal point. Returns 1, or
// 0 for a value that is not finite or a text of fewer than 16 characters (an
// empty text is left where size allows).
int VmxFormatFloat(double value, char* text, int size);
