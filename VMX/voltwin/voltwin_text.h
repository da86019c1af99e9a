// Texts of the engine and the settings (bytes, normally UTF-8) as wx strings.
#pragma once

#include <wx/string.h>

// UTF-8 when the bytes are valid UTF-8, else each byte as one character, so
// that no text is ever shown empty.
inline wxString VoltwinText(const char* text) {
    if (text == nullptr) return wxString();
    const wxString utf8 = wxString::FromUTF8(text);
    return (utf8.empty() && text[0] != '\0') ? wxString::From8BitData(text) : utf8;
}
