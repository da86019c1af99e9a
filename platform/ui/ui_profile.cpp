/*
 * Converts wx strings to UTF-8 for the INI profile store and its text results back; no state is
 * kept here, so the open profile is the store's own and is shared with code that calls the store
 * directly.
 */
#include "platform/ui/ui_profile.h"

#include "platform/ini_profile.h"

wxString UiProfileDefaultPath(const wxString& programName) {
    return wxString::FromUTF8(IniProfileDefaultPath(programName.utf8_string()));
}

int UiProfileOpen(const wxString& path) { return IniProfileOpen(path.utf8_string()); }

void UiProfileClose() { IniProfileClose(); }

int UiProfileGetInt(const wxString& section, const wxString& key, int defaultValue) {
    return IniProfileGetInt(section.utf8_string(), key.utf8_string(), defaultValue);
}

wxString UiProfileGetString(const wxString& section, const wxString& key, const wxString& defaultValue) {
    // FromUTF8 yields an empty string for bytes that are not valid UTF-8, so such a result comes
    // out empty and not as defaultValue.
    return wxString::FromUTF8(
        IniProfileGetString(section.utf8_string(), key.utf8_string(), defaultValue.utf8_string()));
}

int UiProfileWriteInt(const wxString& section, const wxString& key, int value) {
    return IniProfileWriteInt(section.utf8_string(), key.utf8_string(), value);
}

int UiProfileWriteString(const wxString& section, const wxString& key, const wxString& value) {
    return IniProfileWriteString(section.utf8_string(), key.utf8_string(), value.utf8_string());
}
