// Voltwin swept as a whole program: every menu command and every button of
// every box and dialog, the start-up boxes and the file dialog included,
// pressed once through the menu and the keys as a user does, with the
// program alive and its standard error quiet after each press. Editors are a
// stand-in that shows no window; the manual's opener finds no program.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/press_sweep.h"
#include "tests/support/test_files.h"
#include "tests/voltwin/program_session.h"

namespace {

using S = ProgramSession;

const char kBox[] = "^KVRxTN Digital Volt Meter$";  // the caption of the program's message boxes
const char kFileDialog[] = "^Open$";
const char kStopped[] = "USB VMX VmxSetupDefault.ini - Stopped";
const char kRunning[] = "USB VMX VmxSetupDefault.ini - Running";

// Whether a Run now would name an output file that is not there yet: the
// names go by the second, and a Run that finds its file ends the program.
bool OutputNameIsFree() {
    const std::time_t now = std::time(nullptr);
    char name[64];
    std::strftime(name, sizeof name, "VmxData/%Y-%m-%d-at-%H-%M-%S.asc", std::localtime(&now));
    return !std::filesystem::exists(name);
}

class CommandSweep : public testing::Test {
protected:
    // Opens a menu of the main window by its key (alt+p) and types keys in it.
    void Menu(const std::string& menu, const std::vector<std::string>& keys) const {
        S::Keys(window, menu);
        std::vector<std::string> argv{"xdotool", "key", "--clearmodifiers"};
        argv.insert(argv.end(), keys.begin(), keys.end());
        S::Capture(argv);
    }
    // A menu command that opens a box, answered with keys.
    void MenuThenAnswer(const std::string& menu, const std::vector<std::string>& keys, const std::string& answer) const {
        Menu(menu, keys);
        ASSERT_TRUE(S::Answer(kBox, answer));
    }
    // A menu command that starts a stand-in editor that stays.
    void MenuStartingAnEditor(const std::string& menu, const std::vector<std::string>& keys) const {
        const int before = S::StandInEditorStarts();
        Menu(menu, keys);
        ASSERT_TRUE(S::WaitUntil([&] { return S::StandInEditorStarts() > before; }));
    }
    void WaitForTitle(const char* title) const { ASSERT_TRUE(S::WaitForName(window, title)) << S::WindowName(window); }

    ProgramSession session;
    std::string window;
};

TEST_F(CommandSweep, EveryCommandAndButtonOnceLeavesTheProgramAliveAndQuiet) {
    session.WithoutEditor();  // the manual's opener
    session.WithStandInEditor();
    const pid_t voltwin = session.StartVoltwin();  // no settings file, no reading font: two start-up boxes
    const std::string settings = std::filesystem::absolute("VmxSetupDefault.ini").string();

    const std::vector<SweepPress> presses = {
        {"start-up box: No ini file > OK", [&] { ASSERT_TRUE(S::Answer(kBox, "Return")); }},
        {"start-up box: reading font not found > OK",
         [&] {
             ASSERT_TRUE(S::Answer(kBox, "Return"));
             window = S::WaitForWindow("^" + std::string(kStopped) + "$", true);
             ASSERT_FALSE(window.empty());
         }},
        {"Program > Run",
         [&] {
             Menu("alt+p", {"r"});
             WaitForTitle(kRunning);
         }},
        {"Program > Stop",
         [&] {
             Menu("alt+p", {"s"});
             WaitForTitle(kStopped);
         }},
        {"Program > Run, for the question of Open",
         [&] {
             ASSERT_TRUE(S::WaitUntil(OutputNameIsFree));
             Menu("alt+p", {"r"});
             WaitForTitle(kRunning);
         }},
        {"Options > Open Ini file... while running > No",
         [&] {
             MenuThenAnswer("alt+o", {"o"}, "alt+n");
             WaitForTitle(kRunning);
         }},
        {"Options > Open Ini file... while running > Yes",
         [&] {
             MenuThenAnswer("alt+o", {"o"}, "alt+y");
             WaitForTitle(kStopped);
             ASSERT_FALSE(S::WaitForWindow(kFileDialog, true).empty());
         }},
        {"Open > Cancel", [&] { ASSERT_TRUE(S::Answer(kFileDialog, "alt+c")); }},
        {"Options > Open Ini file... > Open",
         [&] {
             Menu("alt+o", {"o"});
             const std::string dialog = S::WaitForWindow(kFileDialog, true);
             ASSERT_FALSE(dialog.empty());
             S::Keys(dialog, "ctrl+l");
             S::Capture({"xdotool", "type", "--delay", "20", settings});
             ASSERT_TRUE(S::Answer(kFileDialog, "alt+o"));
         }},
        {"Ini file ... is now active. > OK", [&] { ASSERT_TRUE(S::Answer(kBox, "Return")); }},
        {"Options > Refresh Ini file... > OK", [&] { MenuThenAnswer("alt+o", {"Down", "Down", "Return"}, "Return"); }},
        {"Options > Edit Ini file..., the editor fails > OK",
         [&] {
             WriteWholeFile("editor-fails", "");
             MenuThenAnswer("alt+o", {"e"}, "Return");
         }},
        {"Help > VMX Help..., the editor fails > OK", [&] { MenuThenAnswer("alt+h", {"h"}, "Return"); }},
        {"Help > Ini syntax help..., the editor fails > OK", [&] { MenuThenAnswer("alt+h", {"y"}, "Return"); }},
        {"Help > User Manual..., no program for it > OK", [&] { MenuThenAnswer("alt+h", {"u"}, "Return"); }},
        {"Help > About Vmx... > OK",
         [&] {
             Menu("alt+h", {"a"});
             ASSERT_TRUE(S::Answer("^About VMX$", "Return"));
         }},
        {"Options > Edit Ini file..., the editor stays",
         [&] {
             std::remove("editor-fails");
             MenuStartingAnEditor("alt+o", {"e"});
         }},
        {"Options > Edit Ini file... again > OK", [&] { MenuThenAnswer("alt+o", {"e"}, "Return"); }},
        {"Help > VMX Help..., the editor stays", [&] { MenuStartingAnEditor("alt+h", {"h"}); }},
        {"Program > Exit while editors run > No", [&] { MenuThenAnswer("alt+p", {"x"}, "alt+n"); }},
    };
    PressEach(presses, [&] { return ProcessRunning(voltwin); }, [] { return S::VoltwinErrors(); });
    ASSERT_FALSE(HasFailure());

    // Exit, answered Yes for the settings editor and for the help editor.
    Menu("alt+p", {"x"});
    EXPECT_TRUE(S::Answer(kBox, "alt+y"));
    EXPECT_TRUE(S::Answer(kBox, "alt+y"));
    EXPECT_EQ(S::WaitExit(voltwin), 0);
    EXPECT_EQ(S::StandInEditorStarts(), 5);
}

}  // namespace
