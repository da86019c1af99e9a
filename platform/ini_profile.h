// A program's INI profile: "[section]" lines, each followed by "key=value"
// lines, in one file, read and written as the platform's profile functions
// do. Section and key names compare without regard to case, and blanks around
// them and around values do not count; values are kept as written
// (backslashes included). Lines may end in LF or CR LF. A missing file,
// section or key gives the default; an integer read takes the number the
// value starts with and 0 when it starts with none. Every write reaches the
// file at once (written to a new file that then replaces the old one); the
// other lines stay as they are, and the file keeps its CR LF line ends.
#pragma once

#include <string>

// The usual place of a program's profile: "<config folder>/kvrxtn/<name>.INI",
// the config folder being $XDG_CONFIG_HOME, else ~/.config.
std::string IniProfileDefaultPath(const std::string& programName);

// Makes path (created at the first write, with its folder) the profile.
// Returns 1, or 0 for an empty path.
int IniProfileOpen(const std::string& path);
// Forgets the profile; reads then give the defaults and writes fail.
void IniProfileClose();

int IniProfileGetInt(const std::string& section, const std::string& key, int defaultValue);
std::string IniProfileGetString(const std::string& section, const std::string& key, const std::string& defaultValue);
// 1 when written to the file, else 0 (also for a section, key or value that
// holds a line end).
int IniProfileWriteInt(const std::string& section, const std::string& key, int value);
int IniProfileWriteString(const std::string& section, const std::string& key, const std::string& value);
