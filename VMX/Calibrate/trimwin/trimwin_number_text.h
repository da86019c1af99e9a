// Numbers in the dialog's fields, never in the process locale. A field
// converts when it holds one number and nothing else but blanks around it.
#pragma once

#include <wx/string.h>

// An int ("%d" text with an optional sign); false for other text or a number beyond an int.
bool TrimwinParseInt(const wxString& text, int* value);
// A finite decimal number ("1.5", "-2e-3", "+7"); false for other text,
// "inf", "nan" and numbers beyond a double (such as "1e999").
bool TrimwinParseValue(const wxString& text, double* value);
// A value as "%lf" shows it in the C locale: six decimals ("7.629395").
wxString TrimwinValueText(double value);
