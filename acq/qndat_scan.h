// Number readers of the NMEA layer, independent of the process locale.
//
// They read like the C conversions "%d", "%lf" and "%X" at the start of a
// text: leading white space is skipped, trailing characters are ignored.
// Each returns 1 and stores the value, or 0 (value untouched) when no number
// starts the text, it does not fit, or (for doubles) it is not finite.
#pragma once

int QnDatScanInt(const char* text, int* value);
int QnDatScanDouble(const char* text, double* value);
int QnDatScanHex(const char* text, int* value);
