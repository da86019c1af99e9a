/*
 * Names the sections and keys of the editor's profile and wraps the INI calls made with them. The
 * path is settled from the environment or the platform default and handed to the INI layer on
 * opening; the port helpers then name only a section and a key, not a file.
 */
#include "gpstune/core/gpstune_profile.h"

#include <cstdlib>

#include "platform/ini_profile.h"

const char* const PROFILE_COMMUNICATIONS = "Communications";
const char* const PROFILE_PORT = "Port";
const char* const PROFILE_MANUAL_BAUD_SELECT = "ManualBaudSelect";
const char* const PROFILE_MANUAL_BAUD_RATE = "ManualBaudRate";
const char* const PROFILE_AUTO_BAUD_RATE = "AutoBaudRate";
const char* const PROFILE_DISPLAY_ATTEMPTS = "DisplayNumberAttempts";
const char* const PROFILE_RECENT_FILES = "Recent File List";
const char* const PROFILE_WINDOW_SIZE = "Window size";
const char* const PROFILE_WINDOW_RECT = "Rect";
const char* const PROFILE_WINDOW_ICON = "icon";
const char* const PROFILE_WINDOW_MAX = "max";
const char* const PROFILE_WINDOW_TOOL = "tool";
const char* const PROFILE_WINDOW_STATUS = "status";
const char* const PROFILE_SETTINGS = "Settings";
const char* const PROFILE_PREVIEW_PAGES = "PreviewPages";

std::string GpstuneProfilePath() {
    const char* path = getenv("GPSTUNE_PROFILE");
    // A variable set to empty text counts as unset; the null test has to come before the
    // dereference.
    return path && *path ? std::string(path) : IniProfileDefaultPath("Gpstune");
}

int OpenGpstuneProfile() { return IniProfileOpen(GpstuneProfilePath()); }

int ReadProfilePort() {
    const int port = IniProfileGetInt(PROFILE_COMMUNICATIONS, PROFILE_PORT, PROFILE_PORT_DEFAULT);
    // Checked on reading, so a stored 0 or 300 comes back as 2.
    return port >= PROFILE_PORT_MIN && port <= PROFILE_PORT_MAX ? port : PROFILE_PORT_DEFAULT;
}

int WriteProfilePort(int port) { return IniProfileWriteInt(PROFILE_COMMUNICATIONS, PROFILE_PORT, port); }

std::string RecentFileKey(int n) { return "File" + std::to_string(n); }
