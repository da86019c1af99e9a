// The program's INI profile with wx strings: the platform's INI profile store
// (platform/ini_profile.h), whose rules hold here.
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

// The number that the value starts with (0 when it starts with none); the
// default when the key is missing.
int UiProfileGetInt(const wxString& section, const wxString& key, int defaultValue);
wxString UiProfileGetString(const wxString& section, const wxString& key, const wxString& defaultValue);
// 1 when written to the file, else 0.
int UiProfileWriteInt(const wxString& section, const wxString& key, int value);
int UiProfileWriteString(const wxString& section, const wxString& key, const wxString& value);
