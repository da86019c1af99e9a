// The editor's profile "Gpstune.INI": $GPSTUNE_PROFILE when set, else in the
// user's configuration folder (platform/ini_profile.h). Every section and key
// the editor reads or writes, with its default.
#pragma once

#include <string>

extern const char* const PROFILE_COMMUNICATIONS;  // "Communications"
extern const char* const PROFILE_PORT;            // "Port": COM port number, ComPort of the configuration
extern const char* const PROFILE_MANUAL_BAUD_SELECT;  // "ManualBaudSelect": 1 manual rate, 0 automatic
extern const char* const PROFILE_MANUAL_BAUD_RATE;    // "ManualBaudRate": baud code 1..10
extern const char* const PROFILE_AUTO_BAUD_RATE;      // "AutoBaudRate": read instead of ManualBaudSelect when switching to NMEA
extern const char* const PROFILE_DISPLAY_ATTEMPTS;    // "DisplayNumberAttempts": non-zero shows the attempt counter
constexpr int PROFILE_PORT_DEFAULT = 2;
constexpr int PROFILE_PORT_MIN = 1;
constexpr int PROFILE_PORT_MAX = 255;
constexpr int PROFILE_MANUAL_BAUD_SELECT_DEFAULT = 0;
constexpr int PROFILE_MANUAL_BAUD_RATE_DEFAULT = 3;
constexpr int PROFILE_AUTO_BAUD_RATE_DEFAULT = 5;
constexpr int PROFILE_DISPLAY_ATTEMPTS_DEFAULT = 0;

extern const char* const PROFILE_RECENT_FILES;    // "Recent File List"
constexpr int PROFILE_RECENT_FILE_COUNT = 4;

extern const char* const PROFILE_WINDOW_SIZE;  // "Window size"
extern const char* const PROFILE_WINDOW_RECT;  // "Rect": "%04d %04d %04d %04d"; default empty
extern const char* const PROFILE_WINDOW_ICON;  // "icon"
extern const char* const PROFILE_WINDOW_MAX;   // "max"
extern const char* const PROFILE_WINDOW_TOOL;  // "tool"
extern const char* const PROFILE_WINDOW_STATUS;  // "status"
constexpr int PROFILE_WINDOW_ICON_DEFAULT = 0;
constexpr int PROFILE_WINDOW_MAX_DEFAULT = 0;
constexpr int PROFILE_WINDOW_TOOL_DEFAULT = 1;
constexpr int PROFILE_WINDOW_STATUS_DEFAULT = 1;

extern const char* const PROFILE_SETTINGS;       // "Settings"
extern const char* const PROFILE_PREVIEW_PAGES;  // "PreviewPages"
constexpr int PROFILE_PREVIEW_PAGES_DEFAULT = 0;

// $GPSTUNE_PROFILE, else "Gpstune.INI" in the user's configuration folder.
std::string GpstuneProfilePath();
// Opens that file as the profile; 1, or 0 when no path can be formed.
int OpenGpstuneProfile();

// "Port" of "Communications"; a value outside 1..255 gives the default 2.
int ReadProfilePort();
// 1 when written.
int WriteProfilePort(int port);
// Key "File<n>" of recent-file entry n (1..PROFILE_RECENT_FILE_COUNT); default empty.
std::string RecentFileKey(int n);
