// The program's INI profile: "[section]" lines, each followed by "key=value"
// lines, in one file, read and written as the framework's profile functions
// do. Section and key names compare without regard to case and blanks around
// them and around values do not count; values are kept as written
// (backslashes included). Every write reaches the file at once (written to a
// new file that then replaces the old one); the other lines stay as they are.
#pragma once

#include <wx/string.h>

// The usual place of a program's profile: "<config folder>/kvrxtn/<name>.INI",
// the config folder being $XDG_CONFIG_HOME, else ~/.config.
wxString UiProfileDefaultPath(const wxString& programName);

// Makes path (created at the first write, with its folder) the profile.
// Returns 1, or 0 for an empty path.
int UiProfileOpen(const wxString& path);
// Forgets the profile; reads then give the defaults and writes fail.
void UiProfileClose();

// The number that the value starts with; the default when the key is missing
// or its value does not start with a number.
int UiProfileGetInt(const wxString& section, const wxString& key, int defaultValue);
wxString UiProfileGetString(const wxString& section, const wxString& key, const wxString& defaultValue);
// 1 when written to the file, else 0.
int UiProfileWriteInt(const wxString& section, const wxString& key, int value);
int UiProfileWriteString(const wxString& section, const wxString& key, const wxString& value);
