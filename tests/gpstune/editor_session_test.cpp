// Gpstune as a user drives it, under openbox with xdotool, against gpssim:
// the base model, Comm Setup on the sensor's port, Connect (scan), Get
// Configuration, Power Save turned on in Sensor Configuration, Send
// Configuration, Save As and Exit; the next start reopens the file and puts
// the window where it was, and the sensor's log holds the uploaded lines.
// Sensor Configuration from the keyboard: a label's Alt+letter and OK's from
// an edit field. Sensor Configuration's Reset Unit against a sensor that
// drops its echoes, ended by Please Wait's Cancel (a real click) and by
// Escape; Escape ending Connect's scan after the main window was activated;
// a question kept above the clicked monitor (the window manager's stacking);
// Ctrl+N after Print Preview and after a connect. Switch to NMEA Mode: Please
// Wait drawn and the window repainted while its scan runs. Printing: the
// toolkit's set-up dialogs opened from Print and Print Setup, a Landscape
// choice in the printed file, Print and Print Preview placed over the main
// window, active and quiet, Print Preview covering the main window at the
// screen's edges, and Print Preview's print asking before replacing.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/gpstune/gpstune_session.h"
#include "tests/support/child_process.h"

namespace {

using namespace gpstune_session;

struct Geometry {
    std::string position;
    std::string size;
};

Geometry GeometryOf(const std::string& window) {
    std::istringstream lines(S::Capture({"xdotool", "getwindowgeometry", window}));
    Geometry geometry;
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        const std::string value = line.substr(colon + 2);
        if (line.find("Position") != std::string::npos) geometry.position = value.substr(0, value.find(' '));
        if (line.find("Geometry") != std::string::npos) geometry.size = value;
    }
    return geometry;
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool HasCentreOf(const Rect& other) const {
        const int cx = other.x + other.width / 2, cy = other.y + other.height / 2;
        return cx >= x && cx < x + width && cy >= y && cy < y + height;
    }
    bool Contains(const Rect& other) const {
        return other.x >= x && other.y >= y && other.x + other.width <= x + width &&
               other.y + other.height <= y + height;
    }
};

// The window's client area on the screen.
Rect ClientRect(const std::string& window) {
    std::istringstream info(S::Capture({"xwininfo", "-id", window}));
    Rect rect;
    for (std::string line; std::getline(info, line);) {
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        const int value = std::atoi(line.c_str() + colon + 2);
        if (line.find("Absolute upper-left X") != std::string::npos) rect.x = value;
        if (line.find("Absolute upper-left Y") != std::string::npos) rect.y = value;
        if (line.find("  Width") == 0) rect.width = value;
        if (line.find("  Height") == 0) rect.height = value;
    }
    return rect;
}

// The window's rectangle with the window manager's frame.
Rect FramedRect(const std::string& window) {
    const auto [x, y, width, height] = ClientRect(window);
    // _NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom
    const std::string extents = S::Capture({"xprop", "-id", window, "_NET_FRAME_EXTENTS"});
    int left = 0, right = 0, top = 0, bottom = 0;
    const size_t equals = extents.find("= ");
    if (equals != std::string::npos) std::sscanf(extents.c_str() + equals + 2, "%d, %d, %d, %d", &left, &right, &top, &bottom);
    return {x - left, y - top, width + left + right, height + top + bottom};
}

// The framed rectangle as the profile's "Rect" holds it: "left top right bottom".
std::string FrameRectOf(const std::string& window) {
    const Rect framed = FramedRect(window);
    std::ostringstream rect;
    rect << framed.x << ' ' << framed.y << ' ' << framed.x + framed.width << ' ' << framed.y + framed.height;
    return rect.str();
}

bool Maximised(const std::string& window) {
    return S::Capture({"xprop", "-id", window, "_NET_WM_STATE"}).find("_NET_WM_STATE_MAXIMIZED_HORZ") !=
           std::string::npos;
}

// Runs a link command that shows Please Wait and waits until it is gone;
// the boxes that ask first get the answers' keys in turn.
bool RunLinkCommand(const std::string& main, const std::string& key, const std::vector<std::string>& answers) {
    S::Keys(main, key);
    for (const std::string& answer : answers) {
        const std::string box = S::WaitForWindow(kQuestion, true);
        if (box.empty()) return false;
        S::Keys(box, answer);
        if (!S::WaitUntil([&] { return S::WaitForWindow(kQuestion, true, 100) != box; })) return false;
    }
    if (!S::WaitUntil([] { return Visible(kPleaseWait); })) return false;
    return S::WaitUntil([] { return !Visible(kPleaseWait); }, kLinkMs);
}

std::vector<std::string> Fields(const std::string& sentence) {
    std::vector<std::string> fields;
    std::istringstream text(sentence);
    for (std::string field; std::getline(text, field, ',');) fields.push_back(field);
    return fields;
}

TEST(GpstuneEditorSession, ConfigureSendSaveAndReopen) {
    const std::string folder = std::filesystem::current_path().string();
    setenv("KVRXTN_REGISTRY", (folder + "/registry").c_str(), 1);
    setenv("GPSTUNE_PROFILE", (folder + "/Gpstune.INI").c_str(), 1);
    setenv("KVRXTN_LOG_STDERR", "1", 1);
    std::filesystem::remove(folder + "/Gpstune.INI");
    std::filesystem::remove(folder + "/gpssim.log");
    const std::string saved = folder + "/session.cfg";
    std::filesystem::remove(saved);

    ChildProcess sensor(GPSSIM_PATH, {"--port", "COM5", "--log", "gpssim.log"});
    ASSERT_NE(sensor.ReadLine().find("COM5 is"), std::string::npos) << "gpssim did not publish COM5";

    std::string title;
    Geometry placed;
    {
        ChildProcess gpstune(GPSTUNE_PATH, {});
        const std::string main = StartUp();
        ASSERT_FALSE(main.empty()) << "no main window";
        S::Capture({"xdotool", "windowmove", "--sync", main, "140", "90"});
        placed = GeometryOf(main);

        {
            SCOPED_TRACE("Comm Setup: COM5 from the port list (COM2 by default), then OK");
            Menu(main, "alt+c", "s");
            const std::string setup = S::WaitForWindow("^Comm Setup$", true);
            ASSERT_FALSE(setup.empty());
            std::istringstream shell(S::Capture({"xdotool", "getwindowgeometry", "--shell", setup}));
            int width = 0, height = 0;
            for (std::string line; std::getline(shell, line);) {
                if (line.rfind("WIDTH=", 0) == 0) width = std::atoi(line.c_str() + 6);
                if (line.rfind("HEIGHT=", 0) == 0) height = std::atoi(line.c_str() + 7);
            }
            // The port list at (50..110, 7) of the 174 x 66 dialog units.
            S::Capture({"xdotool", "mousemove", "--sync", "--window", setup, std::to_string(width * 75 / 174),
                        std::to_string(height * 13 / 66), "click", "1"});
            ASSERT_FALSE(S::WaitForWindow(kPopup, true).empty()) << "the port list does not open";
            S::Capture({"xdotool", "key", "Down", "Down", "Down", "Return"});
            ASSERT_TRUE(S::WaitForNoWindow(kPopup, true)) << "the port list stays open";
            S::Keys(setup, "Return");
            ASSERT_TRUE(S::WaitUntil([] { return !Visible("^Comm Setup$"); }));
        }
        {
            SCOPED_TRACE("Connect finds the sensor at 4800 bps");
            Menu(main, "alt+c", "c");
            const std::string box = S::WaitForWindow("^Auto Baud Rate Detection$", true, kLinkMs);
            ASSERT_FALSE(box.empty());
            S::Keys(box, "Return");
            ASSERT_TRUE(S::WaitUntil([] { return !Visible("^Auto Baud Rate Detection$"); }));
        }
        // Get Configuration replaces the new document, never uploaded and
    // modified: Yes to go on, No to saving it.
    ASSERT_TRUE(RunLinkCommand(main, "F8", {"Return", "alt+n"})) << "Get Configuration did not finish";
        {
            SCOPED_TRACE("Sensor Configuration: Power Save on, OK");
            S::Keys(main, "F6");
            const std::string dialog = S::WaitForWindow("^Sensor Configuration$", true);
            ASSERT_FALSE(dialog.empty());
            // Latitude's "&S" shares the mnemonic: it only moves the focus,
            // to the first of the two, Power Save.
            // The dialog takes the keys in turn.
            S::Keys(dialog, "alt+s");
            S::Capture({"xdotool", "key", "space"});
            S::Keys(dialog, "Return");
            ASSERT_TRUE(S::WaitUntil([] { return !Visible("^Sensor Configuration$"); }));
        }
        const size_t before = Received("gpssim.log").size();
        S::Keys(main, "F9");
        {
            SCOPED_TRACE("the sensor received the configuration with Power Save on");
            std::vector<std::string> lines;
            std::string config1;  // the last line sent
            S::WaitUntil(
                [&] {
                    lines = Received("gpssim.log");
                    for (size_t i = before; i < lines.size(); ++i) {
                        if (lines[i].rfind("$PVDRC1,", 0) == 0) config1 = lines[i];
                    }
                    return !config1.empty() && !Visible(kPleaseWait);
                },
                kLinkMs);
            ASSERT_FALSE(config1.empty()) << "no $PVDRC1 line after Send Configuration";
            const std::vector<std::string> fields = Fields(config1);
            ASSERT_GT(fields.size(), 9u) << config1;
            EXPECT_EQ(fields[9], "P") << config1;
            bool sentConfig = false;
            for (size_t i = before; i < lines.size(); ++i) sentConfig |= lines[i].rfind("$PVDRC,", 0) == 0;
            EXPECT_TRUE(sentConfig) << "no $PVDRC line after Send Configuration";
        }
        {
            SCOPED_TRACE("Save As session.cfg");
            Menu(main, "alt+f", "a");
            const std::string dialog = S::WaitForWindow("^Save As$", true);
            ASSERT_FALSE(dialog.empty());
            S::Keys(dialog, "ctrl+a");
            S::Capture({"xdotool", "type", "--delay", "20", saved});
            S::Capture({"xdotool", "key", "Return"});
            ASSERT_TRUE(S::WaitUntil([&] { return S::WindowName(main).rfind("session", 0) == 0; }));
            EXPECT_TRUE(std::filesystem::exists(saved));
            title = S::WindowName(main);
        }
        Menu(main, "alt+f", "x");
        ASSERT_EQ(gpstune.Stop(0), 0) << "Gpstune did not exit";
    }

    const std::string profile = TextOf("Gpstune.INI");
    EXPECT_NE(profile.find("Port=5"), std::string::npos) << profile;
    EXPECT_NE(profile.find("File1=" + saved), std::string::npos) << profile;
    EXPECT_NE(profile.find("[Window size]"), std::string::npos) << profile;

    {
        SCOPED_TRACE("the next start: the recent file and the window's place");
        ChildProcess gpstune(GPSTUNE_PATH, {});
        const std::string main = StartUp();
        ASSERT_FALSE(main.empty()) << "no main window at the second start";
        EXPECT_TRUE(S::WaitForName(main, title)) << S::WindowName(main);
        // The window manager may show the window before the editor has placed it.
        Geometry again;
        S::WaitUntil([&] {
            again = GeometryOf(main);
            return again.position == placed.position && again.size == placed.size;
        });
        EXPECT_EQ(again.position, placed.position);
        EXPECT_EQ(again.size, placed.size);
        Menu(main, "alt+f", "x");
        EXPECT_EQ(gpstune.Stop(0), 0) << "Gpstune did not exit";
    }
    sensor.Command("quit");
    EXPECT_EQ(sensor.Stop(0), 0);
}

// Alt+D (the Diff Mode label) moves the focus from the first list to the
// Diff Mode list, where Down picks the second mode; Return in the dead reckon
// field after it is OK, and the saved file holds the mode. Alt+C from that
// field is Cancel.
TEST(GpstuneDialogKeys, LabelMnemonicFocusesItsListAndCancelWorksFromAField) {
    const std::string folder = std::filesystem::current_path().string();
    setenv("KVRXTN_REGISTRY", (folder + "/registry").c_str(), 1);
    setenv("GPSTUNE_PROFILE", (folder + "/Gpstune.INI").c_str(), 1);
    setenv("KVRXTN_LOG_STDERR", "1", 1);
    const std::string saved = folder + "/keys.cfg";

    ChildProcess gpstune(GPSTUNE_PATH, {});
    const std::string main = StartUp();
    ASSERT_FALSE(main.empty()) << "no main window";
    S::Keys(main, "F6");
    const std::string dialog = S::WaitForWindow("^Sensor Configuration$", true);
    ASSERT_FALSE(dialog.empty());
    S::Keys(dialog, "alt+d");
    S::Capture({"xdotool", "key", "--clearmodifiers", "Down", "Tab", "Return"});
    ASSERT_TRUE(S::WaitUntil([] { return !Visible("^Sensor Configuration$"); }));
    S::Keys(main, "F6");
    const std::string again = S::WaitForWindow("^Sensor Configuration$", true);
    ASSERT_FALSE(again.empty());
    S::Keys(again, "alt+d");
    S::Capture({"xdotool", "key", "--clearmodifiers", "Tab", "alt+c"});
    ASSERT_TRUE(S::WaitUntil([] { return !Visible("^Sensor Configuration$"); })) << "Alt+C did not cancel";

    Menu(main, "alt+f", "a");
    const std::string saveAs = S::WaitForWindow("^Save As$", true);
    ASSERT_FALSE(saveAs.empty());
    S::Keys(saveAs, "ctrl+a");
    S::Capture({"xdotool", "type", "--delay", "20", saved});
    S::Capture({"xdotool", "key", "Return"});
    ASSERT_TRUE(S::WaitUntil([&] { return S::WindowName(main).rfind("keys", 0) == 0; })) << S::WindowName(main);
    const std::string file = TextOf(saved);
    constexpr size_t kDiffModeOffset = 82;  // a 16-bit little-endian field of the .cfg file
    ASSERT_GT(file.size(), kDiffModeOffset + 1);
    EXPECT_EQ(static_cast<uint8_t>(file[kDiffModeOffset]) | static_cast<uint8_t>(file[kDiffModeOffset + 1]) << 8, 1)
        << "Diff Mode is not \"Differential exclusively\"";
    Menu(main, "alt+f", "x");
    EXPECT_EQ(gpstune.Stop(0), 0) << "Gpstune did not exit";
}

}  // namespace

namespace {

TEST(GpstuneEditorSession, AMaximisedStartRestoresToTheSavedRectangleThroughTheWindowManager) {
    const std::string folder = std::filesystem::current_path().string();
    setenv("KVRXTN_REGISTRY", (folder + "/registry").c_str(), 1);
    setenv("GPSTUNE_PROFILE", (folder + "/Maximised.INI").c_str(), 1);
    std::ofstream("Maximised.INI") << "[Window size]\nRect=0200 0150 0900 0650\nicon=0\nmax=1\ntool=1\nstatus=1\n";

    ChildProcess gpstune(GPSTUNE_PATH, {});
    const std::string main = StartUp();
    ASSERT_FALSE(main.empty()) << "no main window";
    ASSERT_TRUE(S::WaitUntil([&] { return Maximised(main); })) << "the window did not come up maximised";

    // Restored through the window manager, as its title bar's button does: a
    // request to openbox to drop the maximised state (a double click's two
    // clicks can fall too far apart on a busy machine).
    S::Capture({"wmctrl", "-i", "-r", main, "-b", "remove,maximized_vert,maximized_horz"});
    std::string rect;
    EXPECT_TRUE(S::WaitUntil([&] {
        rect = FrameRectOf(main);
        return !Maximised(main) && rect == "200 150 900 650";
    })) << rect;

    Menu(main, "alt+f", "x");
    ASSERT_EQ(gpstune.Stop(0), 0) << "Gpstune did not exit";
    const std::string profile = TextOf("Maximised.INI");
    EXPECT_NE(profile.find("Rect=0200 0150 0900 0650"), std::string::npos) << profile;
    EXPECT_NE(profile.find("max=0"), std::string::npos) << profile;
}

}  // namespace

namespace {

const char kResetFail[] = "^Reset fail$";
constexpr char kResetSentence[] = "$PVDRI,,,,,,,R\\r\\n";  // as gpssim's log spells it

bool Connect(const std::string& main) {
    Menu(main, "alt+c", "c");
    const std::string box = S::WaitForWindow("^Auto Baud Rate Detection$", true, kLinkMs);
    if (box.empty()) return false;
    S::Keys(box, "Return");
    return S::WaitUntil([] { return !Visible("^Auto Baud Rate Detection$"); });
}

// Changes the document: the first sentence of NMEA Sentence Selections turned over, then OK.
bool ChangeTheDocument(const std::string& main) {
    S::Keys(main, "F7");
    const std::string dialog = S::WaitForWindow("^NMEA Sentence Selections$", true);
    if (dialog.empty()) return false;
    S::Keys(dialog, "space");
    S::Keys(dialog, "Return");
    return S::WaitUntil([] { return !Visible("^NMEA Sentence Selections$"); });
}

// How many times the sensor received the reset command.
int ResetsReceived(const std::string& log) {
    int count = 0;
    for (const std::string& line : Received(log)) count += line == kResetSentence ? 1 : 0;
    return count;
}

// Reset Unit (14, 198, 60 x 14) of Sensor Configuration's 304 x 311 dialog units.
void ClickResetUnit(const std::string& dialog) { ClickAt(dialog, 44, 205, 304, 311); }
// Cancel (125, 43, 50 x 14) of Please Wait's 300 x 63.
void ClickCancel(const std::string& wait) { ClickAt(wait, 150, 50, 300, 63); }

// The client windows from the bottom of the stack to its top, as the window manager keeps them.
std::vector<std::string> Stacking() {
    const std::string text = S::Capture({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"});
    std::vector<std::string> windows;
    const size_t hash = text.find('#');
    if (hash == std::string::npos) return windows;
    std::istringstream ids(text.substr(hash + 1));
    for (std::string id; std::getline(ids, id, ',');) {
        windows.push_back(std::to_string(std::stoul(id, nullptr, 16)));
    }
    return windows;
}

// Where window is in the stack from the bottom, or -1.
int StackPlace(const std::string& window) {
    const std::vector<std::string> stack = Stacking();
    for (size_t i = 0; i < stack.size(); ++i) {
        if (stack[i] == window) return static_cast<int>(i);
    }
    return -1;
}

// Sensor Configuration's Reset Unit against a sensor that echoes nothing:
// Cancel clicked in Please Wait ends the attempts (the sensor's count of reset
// commands stops growing) with the button's failure box, and Sensor
// Configuration stays open; a second try in the same dialog cancels too, and
// Escape with Please Wait in front cancels without closing the dialog.
TEST(GpstuneSensorCommands, PleaseWaitsCancelEndsResetUnitAndEscapeLeavesTheDialogOpen) {
    UseQuickConnectProfile("Cancel.INI");
    std::filesystem::remove("cancel-gpssim.log");
    ChildProcess sensor(GPSSIM_PATH, {"--port", "COM5", "--log", "cancel-gpssim.log"});
    ASSERT_NE(sensor.ReadLine().find("COM5 is"), std::string::npos) << "gpssim did not publish COM5";

    ChildProcess gpstune(GPSTUNE_PATH, {});
    const std::string main = StartUp();
    ASSERT_FALSE(main.empty()) << "no main window";
    ASSERT_TRUE(Connect(main)) << "no connection";
    ASSERT_EQ(sensor.Command("drop-echoes 1000"), "ok");

    S::Keys(main, "F6");
    const std::string dialog = S::WaitForWindow(kSensorConfig, true);
    ASSERT_FALSE(dialog.empty());
    {
        SCOPED_TRACE("Cancel clicked in Please Wait");
        ClickResetUnit(dialog);
        const std::string wait = S::WaitForWindow(kPleaseWait, true);
        ASSERT_FALSE(wait.empty()) << "Reset Unit showed no Please Wait";
        // Two attempts: the command is well under way (an attempt waits 3 s for the echo).
        ASSERT_TRUE(S::WaitUntil([] { return ResetsReceived("cancel-gpssim.log") >= 2; }));
        ClickCancel(wait);
        const int atClick = ResetsReceived("cancel-gpssim.log");
        const std::string box = S::WaitForWindow(kResetFail, true);
        ASSERT_FALSE(box.empty()) << "Cancel did not end Reset Unit: " << ResetsReceived("cancel-gpssim.log")
                                  << " resets, " << atClick << " at the click";
        const int ended = ResetsReceived("cancel-gpssim.log");
        EXPECT_LE(ended, atClick + 1) << "attempts went on after the click";
        std::this_thread::sleep_for(std::chrono::seconds(4));  // longer than an attempt
        EXPECT_EQ(ResetsReceived("cancel-gpssim.log"), ended) << "attempts went on after the failure box";
        EXPECT_TRUE(Shown(kSensorConfig));
        S::Keys(box, "Return");
        ASSERT_TRUE(S::WaitUntil([] { return !Visible(kResetFail) && !Visible(kPleaseWait); }));
        EXPECT_TRUE(Shown(kSensorConfig));
    }
    {
        SCOPED_TRACE("Escape with Please Wait in front, in the same dialog");
        const int before = ResetsReceived("cancel-gpssim.log");
        ClickResetUnit(dialog);
        const std::string wait = S::WaitForWindow(kPleaseWait, true);
        ASSERT_FALSE(wait.empty()) << "Reset Unit showed no Please Wait the second time";
        ASSERT_TRUE(S::WaitUntil([&] { return ResetsReceived("cancel-gpssim.log") > before; }));
        S::Keys(wait, "Escape");
        const std::string box = S::WaitForWindow(kResetFail, true);
        ASSERT_FALSE(box.empty()) << "Escape did not end Reset Unit";
        EXPECT_TRUE(Shown(kSensorConfig)) << "Escape closed Sensor Configuration while its command ran";
        const int ended = ResetsReceived("cancel-gpssim.log");
        std::this_thread::sleep_for(std::chrono::seconds(4));
        EXPECT_EQ(ResetsReceived("cancel-gpssim.log"), ended) << "attempts went on after the failure box";
        S::Keys(box, "Return");
        ASSERT_TRUE(S::WaitUntil([] { return !Visible(kResetFail) && !Visible(kPleaseWait); }));
        EXPECT_TRUE(Shown(kSensorConfig)) << "Sensor Configuration closed with its command";
    }
    S::Keys(dialog, "Escape");
    EXPECT_TRUE(S::WaitUntil([] { return !Visible(kSensorConfig); })) << "Escape does not close the dialog afterwards";
    Menu(main, "alt+f", "x");
    EXPECT_EQ(gpstune.Stop(0), 0) << "Gpstune did not exit";
    sensor.Command("quit");
    EXPECT_EQ(sensor.Stop(0), 0);
}

// The main window activated while Connect's scan runs (a click on it, as the
// user makes; here the window manager's own activation, which can be waited
// for) hands the activation back to Please Wait, so that Escape still cancels.
TEST(GpstuneSensorCommands, TheMainWindowActivatedDuringAScanLeavesTheKeysWithPleaseWait) {
    const std::string folder = std::filesystem::current_path().string();
    setenv("KVRXTN_REGISTRY", (folder + "/registry").c_str(), 1);
    setenv("GPSTUNE_PROFILE", (folder + "/Scan.INI").c_str(), 1);
    std::ofstream("Scan.INI") << "[Communications]\r\nPort=5\r\n";  // automatic rate: the scan
    ChildProcess sensor(GPSSIM_PATH, {"--port", "COM5", "--log", "scan-gpssim.log", "--silent"});
    ASSERT_NE(sensor.ReadLine().find("COM5 is"), std::string::npos) << "gpssim did not publish COM5";

    ChildProcess gpstune(GPSTUNE_PATH, {});
    const std::string main = StartUp();
    ASSERT_FALSE(main.empty()) << "no main window";
    Menu(main, "alt+c", "c");
    const std::string wait = S::WaitForWindow(kPleaseWait, true);
    ASSERT_FALSE(wait.empty()) << "Connect showed no Please Wait";
    // --sync may miss the main window's moment when Please Wait takes over at once.
    S::Capture({"timeout", "5", "xdotool", "windowactivate", "--sync", main});
    ASSERT_TRUE(S::WaitUntil([&] { return S::ActiveWindow() == wait; }))
        << "the main window kept the activation during the scan";
    S::Capture({"xdotool", "key", "Escape"});
    EXPECT_TRUE(S::WaitUntil([] { return !Visible(kPleaseWait); })) << "Escape did not end the scan";
    Menu(main, "alt+f", "x");
    EXPECT_EQ(gpstune.Stop(0), 0) << "Gpstune did not exit";
    sensor.Command("quit");
    EXPECT_EQ(sensor.Stop(0), 0);
}

// With the monitor open, Get Configuration's question whether to go on
// without uploading stays above the monitor when the monitor is clicked; the
// frame's Ctrl+N (no menu item has it) works after the connect and the
// monitor.
TEST(GpstuneWindowStack, TheGetConfigurationQuestionStaysAboveTheClickedMonitor) {
    UseQuickConnectProfile("Stack.INI");
    ChildProcess sensor(GPSSIM_PATH, {"--port", "COM5", "--log", "-"});
    ASSERT_NE(sensor.ReadLine().find("COM5 is"), std::string::npos) << "gpssim did not publish COM5";

    ChildProcess gpstune(GPSTUNE_PATH, {});
    const std::string main = StartUp();
    ASSERT_FALSE(main.empty()) << "no main window";
    ASSERT_TRUE(Connect(main)) << "no connection";
    Menu(main, "alt+v", "Return");
    const std::string monitor = S::WaitForWindow(kMonitor, true);
    ASSERT_FALSE(monitor.empty()) << "the monitor did not open";
    ASSERT_TRUE(ChangeTheDocument(main));

    S::Keys(main, "F8");
    const std::string box = S::WaitForWindow(kQuestion, true);
    ASSERT_FALSE(box.empty()) << "Get Configuration did not ask";
    // A row of the monitor that the box, centred on the main window, leaves free.
    ClickAt(monitor, 10, 10, 327, 205);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the window manager's answer to the click
    EXPECT_GT(StackPlace(box), StackPlace(monitor)) << "the box went behind the monitor";
    EXPECT_GE(StackPlace(monitor), 0);
    S::Capture({"xdotool", "mousemove", "--sync", "--window", main, "20", "20", "click", "1"});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_GT(StackPlace(box), StackPlace(monitor)) << "the box went behind the monitor at a click on the main window";
    EXPECT_GT(StackPlace(box), StackPlace(main)) << "the box went behind the main window";
    S::Keys(box, "alt+n");
    ASSERT_TRUE(S::WaitUntil([] { return !Visible(kQuestion); }));

    S::Keys(main, "ctrl+n");
    const std::string again = S::WaitForWindow(kQuestion, true);
    EXPECT_FALSE(again.empty()) << "Ctrl+N did nothing after the connect with the monitor open";
    if (!again.empty()) S::Keys(again, "alt+n");
    gpstune.Stop(SIGTERM);
    sensor.Command("quit");
    EXPECT_EQ(sensor.Stop(0), 0);
}

// Ctrl+N, which only the frame's accelerator table has, works after Print
// Preview was closed (the preview disables the main window meanwhile).
TEST(GpstuneAccelerators, CtrlNWorksAfterPrintPreviewIsClosed) {
    UseQuickConnectProfile("Preview.INI");
    ChildProcess gpstune(GPSTUNE_PATH, {});
    const std::string main = StartUp();
    ASSERT_FALSE(main.empty()) << "no main window";
    ASSERT_TRUE(ChangeTheDocument(main));
    Menu(main, "alt+f", "v");
    const std::string preview = S::WaitForWindow("^Print Preview$", true);
    ASSERT_FALSE(preview.empty()) << "no Print Preview";
    S::Keys(preview, "alt+c");  // its Close button
    ASSERT_TRUE(S::WaitUntil([] { return !Visible("^Print Preview$"); })) << "Print Preview did not close";

    S::Keys(main, "ctrl+n");
    const std::string box = S::WaitForWindow(kQuestion, true);
    ASSERT_FALSE(box.empty()) << "Ctrl+N did nothing after Print Preview";
    S::Keys(box, "alt+n");
    ASSERT_TRUE(S::WaitUntil([] { return !Visible(kQuestion); }));
    S::Keys(main, "F7");  // the other keys still work
    const std::string dialog = S::WaitForWindow("^NMEA Sentence Selections$", true);
    ASSERT_FALSE(dialog.empty()) << "F7 did nothing";
    S::Keys(dialog, "Escape");
    gpstune.Stop(SIGTERM);
}

}  // namespace

namespace {

const char kInformation[] = "^Information$";

Rect Overlap(const Rect& a, const Rect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The rectangle part of an RGB image width pixels wide; "" when the image does not hold it.
std::string Crop(const std::string& rgb, int width, const Rect& part) {
    std::string cropped;
    for (int row = part.y; row < part.y + part.height; ++row) {
        const size_t from = (static_cast<size_t>(row) * width + part.x) * 3;
        if (from + static_cast<size_t>(part.width) * 3 > rgb.size()) return "";
        cropped.append(rgb, from, static_cast<size_t>(part.width) * 3);
    }
    return cropped;
}

// The pixels of window at part, a rectangle of the screen.
std::string PixelsAt(const std::string& window, const Rect& part) {
    const Rect client = ClientRect(window);
    return S::Pixels(window, part.x - client.x, part.y - client.y, part.width, part.height);
}

// Whether RGB rows width pixels wide hold something drawn centred on them,
// with a margin of their background (their first pixel) on either side.
bool CentredLine(const std::string& rgb, int width) {
    int left = width;
    int right = -1;
    for (size_t i = 1; i < rgb.size() / 3; ++i) {
        if (rgb.compare(i * 3, 3, rgb, 0, 3) == 0) continue;
        left = std::min(left, static_cast<int>(i % width));
        right = std::max(right, static_cast<int>(i % width));
    }
    constexpr int kSlack = 6;  // the glyphs' side bearings
    return right >= 0 && left >= width / 8 && std::abs(left + right + 1 - width) <= 2 * kSlack;
}

// Please Wait (300 x 63 dialog units) drawn: a line centred in its text row
// (5 to 21), its attempt row (22 to 38) empty.
bool PleaseWaitShowsItsText(const std::string& wait) {
    const auto [width, height] = S::WindowSize(wait);
    if (width == 0 || height == 0) return false;
    const std::string text = S::Pixels(wait, 0, height * 5 / 63, width, height * 16 / 63);
    const std::string attempt = S::Pixels(wait, 0, height * 23 / 63, width, height * 14 / 63);
    return CentredLine(text, width) && !attempt.empty() && !S::HoldsText(attempt) &&
           attempt.compare(0, 3, text, 0, 3) == 0;
}

// Switch to NMEA Mode (F10) against a sensor in the maker's binary mode:
// after OK on the first box the scan sends its probes for about 10 s, and
// meanwhile Please Wait shows its text and the main window no longer shows
// the closed box where it stood. The switch ends with "Attempt finished."
// and the sensor back in NMEA mode.
TEST(GpstuneSwitchToNmea, PleaseWaitIsDrawnAndTheWindowRepaintsDuringTheScan) {
    UseQuickConnectProfile("Nmea.INI");  // the switch scans whatever the manual rate
    ChildProcess sensor(GPSSIM_PATH, {"--port", "COM5", "--log", "-", "--binary"});
    ASSERT_NE(sensor.ReadLine().find("COM5 is"), std::string::npos) << "gpssim did not publish COM5";

    ChildProcess gpstune(GPSTUNE_PATH, {});
    const std::string main = StartUp();
    ASSERT_FALSE(main.empty()) << "no main window";
    const Rect mainRect = ClientRect(main);
    std::string before;  // the main window drawn: the same pixels twice running
    ASSERT_TRUE(S::WaitUntil([&] {
        const std::string now = S::Pixels(main);
        const bool settled = !now.empty() && now == before;
        before = now;
        return settled;
    }));

    S::Keys(main, "F10");
    const std::string box = S::WaitForWindow(kInformation, true);
    ASSERT_FALSE(box.empty()) << "F10 showed no box";
    const Rect boxPart = Overlap(ClientRect(box), mainRect);
    ASSERT_GT(boxPart.width * boxPart.height, 0) << "the box is not over the main window";
    const Rect inMain{boxPart.x - mainRect.x, boxPart.y - mainRect.y, boxPart.width, boxPart.height};
    std::string boxImage;
    ASSERT_TRUE(S::WaitUntil([&] {
        boxImage = PixelsAt(box, boxPart);
        return !boxImage.empty() && boxImage != Crop(before, mainRect.width, inMain);
    })) << "the box was never drawn";
    S::Keys(box, "Return");
    ASSERT_TRUE(S::WaitUntil([&] { return S::WaitForWindow(kInformation, true, 100) != box; }));

    bool textShown = false;
    bool boxGone = false;
    EXPECT_TRUE(S::WaitUntil([&] {
        const std::string wait = S::WaitForWindow(kPleaseWait, false, 100);  // made, if not shown
        if (wait.empty()) return false;
        textShown = textShown || PleaseWaitShowsItsText(wait);
        boxGone = boxGone || PixelsAt(main, boxPart) != boxImage;
        return textShown && boxGone;
    })) << "while the scan ran: Please Wait " << (textShown ? "showed" : "never showed") << " its text, the main window "
        << (boxGone ? "was repainted" : "still showed the closed box");

    const std::string finished = S::WaitForWindow(kInformation, true, kLinkMs);
    ASSERT_FALSE(finished.empty()) << "the switch did not end with its box";
    EXPECT_FALSE(Visible(kPleaseWait));
    S::Keys(finished, "Return");
    ASSERT_TRUE(S::WaitUntil([] { return !Visible(kInformation); }));
    const std::string state = sensor.Command("state");
    EXPECT_NE(state.find("mode=nmea "), std::string::npos) << state;
    gpstune.Stop(SIGTERM);
    sensor.Command("quit");
    EXPECT_EQ(sensor.Stop(0), 0);
}

}  // namespace

namespace {

const char kPrint[] = "^Print$";
const char kPrinterSetup[] = "^Print Setup$";  // the printer set-up of Print's Setup... and Page setup's Printer...
const char kPageSetup[] = "^Page setup$";      // File > Print Setup
const char kPreview[] = "^Print Preview$";
const char kPostScriptFile[] = "^PostScript file$";

// The pointer into window's corner: a GTK button clicked again takes the
// click only after the pointer has entered it anew.
void PointerToCorner(const std::string& window) {
    S::Capture({"xdotool", "mousemove", "--sync", "--window", window, "1", "1"});
}

// The toolkit's dialogs at the places of their controls, as fractions of the
// dialog's size: Print's Setup..., Page setup's Printer... and Landscape.
void ClickSetup(const std::string& print) {
    PointerToCorner(print);
    ClickAt(print, 283, 47, 341, 278);
}
void ClickPrinter(const std::string& page) { ClickAt(page, 427, 244, 492, 272); }
void ClickLandscape(const std::string& page) { ClickAt(page, 99, 109, 492, 272); }
// Print Preview's print button, the first of its bar.
void ClickPreviewPrint(const std::string& preview) {
    PointerToCorner(preview);
    S::Capture({"xdotool", "mousemove", "--sync", "--window", preview, "28", "33", "click", "1"});
}

// Answers the file dialog that OK of Print opens with path.
bool SaveAs(const std::string& path) {
    const std::string dialog = S::WaitForWindow(kPostScriptFile, true);
    if (dialog.empty()) return false;
    S::Keys(dialog, "ctrl+a");
    S::Capture({"xdotool", "type", "--delay", "20", path});
    S::Capture({"xdotool", "key", "Return"});
    return S::WaitForNoWindow(kPostScriptFile, true);
}

// Waits until the page is in the file at path and the printing has ended:
// its progress box (named after the printout) no longer exists, which the
// printing destroys after enabling the windows it disabled. (The box may
// never show: the window manager can map it after the page is written, so
// that a box not shown yet is not a printing that ended.) The file's text, or "".
std::string PrintedPage(const std::string& path) {
    std::string postscript;
    const bool printed = S::WaitUntil([&] {
        postscript = TextOf(path);
        return postscript.rfind("%!PS", 0) == 0 && postscript.find("\nshowpage") != std::string::npos;
    });
    return printed && S::WaitForNoWindow("^Configuration summary$") ? postscript : "";
}

// The launcher's setting (GSETTINGS_BACKEND=memory) for the starts of one test.
class MemorySettings {
public:
    MemorySettings() { setenv("GSETTINGS_BACKEND", "memory", 1); }
    ~MemorySettings() { unsetenv("GSETTINGS_BACKEND"); }
};

// Print's Setup... opens the printer set-up, whose Cancel and OK return to
// Print; Print Setup's Printer... opens it by a click and by Space; and
// Landscape chosen in Print Setup is the page printed afterwards. With the
// launcher's settings, under which Setup... crashed.
TEST(GpstunePrinting, SetUpDialogsOpenAndALandscapeChoiceReachesThePrintedFile) {
    MemorySettings settings;
    UseQuickConnectProfile("Printing.INI");
    const std::string printed = std::filesystem::current_path().string() + "/landscape.ps";
    ChildProcess gpstune(GPSTUNE_PATH, {});
    const std::string main = StartUp();
    ASSERT_FALSE(main.empty()) << "no main window";

    S::Keys(main, "ctrl+p");
    const std::string print = S::WaitForWindow(kPrint, true);
    ASSERT_FALSE(print.empty()) << "no Print dialog";
    for (const char* answer : {"Escape", "Return"}) {
        SCOPED_TRACE(std::string("Setup..., then ") + answer);
        ClickSetup(print);
        const std::string setup = S::WaitForWindow(kPrinterSetup, true);
        ASSERT_FALSE(setup.empty()) << "Setup... opened nothing";
        ASSERT_TRUE(ProcessRunning(gpstune.Pid()));
        S::Keys(setup, answer);
        ASSERT_TRUE(S::WaitForNoWindow(kPrinterSetup, true));
        EXPECT_TRUE(Shown(kPrint)) << "the printer set-up did not return to Print";
    }
    S::Keys(print, "Escape");
    ASSERT_TRUE(S::WaitForNoWindow(kPrint, true));

    Menu(main, "alt+f", "r");
    const std::string page = S::WaitForWindow(kPageSetup, true);
    ASSERT_FALSE(page.empty()) << "no Print Setup";
    ClickPrinter(page);
    std::string setup = S::WaitForWindow(kPrinterSetup, true);
    ASSERT_FALSE(setup.empty()) << "a click on Printer... opened nothing";
    S::Keys(setup, "Escape");
    ASSERT_TRUE(S::WaitForNoWindow(kPrinterSetup, true));
    S::Keys(page, "space");  // Printer... keeps the focus
    setup = S::WaitForWindow(kPrinterSetup, true);
    ASSERT_FALSE(setup.empty()) << "Space on Printer... opened nothing";
    S::Keys(setup, "Escape");
    ASSERT_TRUE(S::WaitForNoWindow(kPrinterSetup, true));
    ClickLandscape(page);
    S::Keys(page, "Return");
    ASSERT_TRUE(S::WaitForNoWindow(kPageSetup, true));

    S::Keys(main, "ctrl+p");
    const std::string again = S::WaitForWindow(kPrint, true);
    ASSERT_FALSE(again.empty());
    S::Keys(again, "Return");
    ASSERT_TRUE(SaveAs(printed)) << "OK of Print asked for no file";
    const std::string postscript = PrintedPage(printed);
    ASSERT_FALSE(postscript.empty()) << "nothing printed to " << printed;
    EXPECT_NE(postscript.find("%%Orientation: Landscape"), std::string::npos) << postscript.substr(0, 300);
    EXPECT_NE(postscript.find("%%DocumentPaperSizes: A4"), std::string::npos) << postscript.substr(0, 300);
    EXPECT_NE(postscript.find("\n90 rotate\n"), std::string::npos) << "the page is not turned";
    Menu(main, "alt+f", "x");
    EXPECT_EQ(gpstune.Stop(0), 0) << "Gpstune did not exit";
}

// After a connect, Print and Print Preview open five times each over the
// main window, the preview active at once (Escape, typed to no window in
// particular, closes it), and no opening makes GTK or pixman complain.
TEST(GpstunePrinting, PrintAndPreviewOpenOverTheMainWindowActiveAndQuiet) {
    UseQuickConnectProfile("Placing.INI");
    ChildProcess sensor(GPSSIM_PATH, {"--port", "COM5", "--log", "-"});
    ASSERT_NE(sensor.ReadLine().find("COM5 is"), std::string::npos) << "gpssim did not publish COM5";
    ChildProcess gpstune(GPSTUNE_PATH, {});
    const std::string main = StartUp();
    ASSERT_FALSE(main.empty()) << "no main window";
    ASSERT_TRUE(Connect(main)) << "no connection";
    const Rect frame = ClientRect(main);

    for (int opening = 1; opening <= 5; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        S::Keys(main, "ctrl+p");
        const std::string print = S::WaitForWindow(kPrint, true);
        ASSERT_FALSE(print.empty()) << "no Print dialog";
        EXPECT_TRUE(S::WaitUntil([&] { return frame.HasCentreOf(ClientRect(print)); }))
            << "Print at " << ClientRect(print).x << "," << ClientRect(print).y;
        S::Keys(print, "Escape");
        ASSERT_TRUE(S::WaitForNoWindow(kPrint, true));

        Menu(main, "alt+f", "v");
        const std::string preview = S::WaitForWindow(kPreview, true);
        ASSERT_FALSE(preview.empty()) << "no Print Preview";
        EXPECT_TRUE(S::WaitUntil([&] { return frame.HasCentreOf(ClientRect(preview)); }))
            << "Print Preview at " << ClientRect(preview).x << "," << ClientRect(preview).y;
        EXPECT_TRUE(S::WaitUntil([&] { return S::ActiveWindow() == preview; })) << "Print Preview is not active";
        S::Capture({"xdotool", "key", "Escape"});
        ASSERT_TRUE(S::WaitForNoWindow(kPreview, true)) << "Escape did not close Print Preview";
        EXPECT_EQ(GtkComplaints(gpstune.Errors()), "");
    }
    gpstune.Stop(SIGTERM);
    sensor.Command("quit");
    EXPECT_EQ(sensor.Stop(0), 0);
}

// Print Preview covers the main window wherever that is, also where the
// screen's edge stops it from being centred on it (it is the larger window).
TEST(GpstunePrinting, PrintPreviewCoversTheMainWindowAlsoAtTheScreensEdges) {
    UseQuickConnectProfile("Covering.INI");
    ChildProcess gpstune(GPSTUNE_PATH, {});
    const std::string main = StartUp();
    ASSERT_FALSE(main.empty()) << "no main window";
    int screenWidth = 0, screenHeight = 0;
    std::istringstream(S::Capture({"xdotool", "getdisplaygeometry"})) >> screenWidth >> screenHeight;
    const Rect screen{0, 0, screenWidth, screenHeight};
    const Rect first = FramedRect(main);

    // Near the screen's top left corner, where the centred preview would
    // leave the screen above and to the left; lower down; and in the bottom
    // right corner.
    for (const auto& [x, y] : {std::pair{1, 20}, std::pair{101, 20}, std::pair{1, 220}, std::pair{51, 320},
                               std::pair{screenWidth - first.width, screenHeight - first.height}}) {
        SCOPED_TRACE("the main window at " + std::to_string(x) + "," + std::to_string(y));
        S::Capture({"xdotool", "windowmove", "--sync", main, std::to_string(x), std::to_string(y)});
        Rect frame;
        ASSERT_TRUE(S::WaitUntil([&] {
            frame = FramedRect(main);
            return std::abs(frame.x - x) <= 2 && std::abs(frame.y - y) <= 30;
        })) << "the main window is at " << frame.x << "," << frame.y;
        Menu(main, "alt+f", "v");
        const std::string preview = S::WaitForWindow(kPreview, true);
        ASSERT_FALSE(preview.empty()) << "no Print Preview";
        Rect placed;
        EXPECT_TRUE(S::WaitUntil([&] {
            placed = FramedRect(preview);
            return placed.Contains(frame) && screen.Contains(placed);
        })) << "Print Preview at " << placed.x << "," << placed.y << " (" << placed.width << " x " << placed.height
            << ") over the main window at " << frame.x << "," << frame.y << " (" << frame.width << " x "
            << frame.height << ")";
        S::Keys(preview, "Escape");
        ASSERT_TRUE(S::WaitForNoWindow(kPreview, true)) << "Escape did not close Print Preview";
    }
    Menu(main, "alt+f", "x");
    EXPECT_EQ(gpstune.Stop(0), 0) << "Gpstune did not exit";
}

// Print Preview's print button opens the program's Print dialog: OK asks for
// the file, an existing one only after its question, and the page is written
// once the question is answered Replace.
TEST(GpstunePrinting, PrintFromThePreviewAsksForTheFileAndBeforeReplacingIt) {
    UseQuickConnectProfile("Replace.INI");
    const std::string file = std::filesystem::current_path().string() + "/gpstune.ps";
    std::ofstream(file) << "kept\n";
    ChildProcess gpstune(GPSTUNE_PATH, {});
    const std::string main = StartUp();
    ASSERT_FALSE(main.empty()) << "no main window";
    Menu(main, "alt+f", "v");
    const std::string preview = S::WaitForWindow(kPreview, true);
    ASSERT_FALSE(preview.empty()) << "no Print Preview";

    for (const char* answer : {"Escape", "Return"}) {  // Cancel, then Replace
        SCOPED_TRACE(std::string("the question answered with ") + answer);
        ClickPreviewPrint(preview);
        const std::string print = S::WaitForWindow(kPrint, true);
        ASSERT_FALSE(print.empty()) << "the print button opened no Print dialog";
        S::Keys(print, "Return");
        const std::string files = S::WaitForWindow(kPostScriptFile, true);
        ASSERT_FALSE(files.empty()) << "OK asked for no file";
        S::Keys(files, "Return");  // gpstune.ps, as offered
        std::string question;
        ASSERT_TRUE(S::WaitUntil([&] {
            question = S::ActiveWindow();
            return question != files && S::WindowName(question).empty();
        })) << "no question before replacing gpstune.ps";
        EXPECT_EQ(TextOf(file), "kept\n") << "replaced before the answer";
        S::Keys(question, answer);
        if (std::string(answer) == "Escape") {
            S::Keys(files, "Escape");
            ASSERT_TRUE(S::WaitForNoWindow(kPostScriptFile, true));
            S::Keys(print, "Escape");
            ASSERT_TRUE(S::WaitForNoWindow(kPrint, true));
            EXPECT_EQ(TextOf(file), "kept\n");
        } else {
            EXPECT_FALSE(PrintedPage(file).empty()) << "gpstune.ps not written";
        }
    }
    ASSERT_TRUE(S::WaitForNoWindow(kPrint, true));
    S::Keys(preview, "Escape");
    EXPECT_TRUE(S::WaitForNoWindow(kPreview, true));
    gpstune.Stop(SIGTERM);
}

}  // namespace
