// What the whole-program tests of Gpstune share: the names of its windows,
// its start, its menus by their mnemonics, clicks at a place of a dialog
// given in dialog units, and the lines gpssim received.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/voltwin/program_session.h"

namespace gpstune_session {

using S = ProgramSession;

inline constexpr char kBaseModel[] = "^Set Base Model to\\.\\.\\.$";
inline constexpr char kMain[] = " - VELDOR Dravik Sensor Configuration Software$";
inline constexpr char kPleaseWait[] = "^Please Wait$";
inline constexpr char kQuestion[] = "^VELDOR Sensor Configuration Software$";
inline constexpr char kPopup[] = "^Gpstune$";  // an open menu or drop-down list: GTK names it after the program
inline constexpr char kSensorConfig[] = "^Sensor Configuration$";
inline constexpr char kMonitor[] = "^NMEA Transmitted Sentences$";
inline constexpr int kLinkMs = 90000;  // the scan from 115200 bps down, or a download with detection

// Answers the base model box with its default and returns the main window.
inline std::string StartUp() {
    const std::string box = S::WaitForWindow(kBaseModel, true, 30000);
    if (box.empty()) return box;
    S::Keys(box, "Return");
    return S::WaitForWindow(kMain, true, 30000);
}

// Opens a menu with its mnemonic ("alt+c") and presses the keys of an item
// in it ("s", or "s Return" where two items share the mnemonic).
inline void Menu(const std::string& main, const std::string& menu, const std::string& item) {
    S::Keys(main, menu);
    S::WaitForWindow(kPopup, true);
    std::vector<std::string> argv{"xdotool", "key", "--clearmodifiers"};
    std::istringstream keys(item);
    for (std::string key; keys >> key;) argv.push_back(key);
    S::Capture(argv);
}

// Whether a window shows now (one look, for polls and for what must be gone).
inline bool Visible(const char* pattern) { return !S::WaitForWindow(pattern, true, 100).empty(); }
// Whether a window shows, waiting for it: for what must (still) be there, which
// one look can miss on a loaded machine.
inline bool Shown(const char* pattern) { return !S::WaitForWindow(pattern, true).empty(); }

// A real click at a place of a dialog given in its dialog units.
inline void ClickAt(const std::string& window, int x, int y, int unitsWide, int unitsHigh) {
    const auto [width, height] = S::WindowSize(window);
    S::Capture({"xdotool", "mousemove", "--sync", "--window", window, std::to_string(width * x / unitsWide),
                std::to_string(height * y / unitsHigh), "click", "1"});
}

// The lines gpssim received, as its log shows them.
inline std::vector<std::string> Received(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream text(TextOf(log));
    for (std::string line; std::getline(text, line);) {
        if (line.rfind("rx ", 0) == 0) lines.push_back(line.substr(3));
    }
    return lines;
}

// Gpstune in the test's folder with a profile of its own that connects at
// 4800 bps at once (manual rate) to a sensor on COM5.
inline void UseQuickConnectProfile(const std::string& name) {
    const std::string folder = std::filesystem::current_path().string();
    setenv("KVRXTN_REGISTRY", (folder + "/registry").c_str(), 1);
    setenv("GPSTUNE_PROFILE", (folder + "/" + name).c_str(), 1);
    setenv("KVRXTN_LOG_STDERR", "1", 1);
    std::ofstream(name) << "[Communications]\r\nPort=5\r\nManualBaudSelect=1\r\nManualBaudRate=3\r\n";
}

}  // namespace gpstune_session
