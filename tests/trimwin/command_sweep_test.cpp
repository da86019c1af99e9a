// Trimwin swept as a whole program: the channel list and every button of the
// dialog and of its boxes, the start-up box and Exit's questions included,
// pressed once with the keys a user presses, with the program alive and its
// standard error quiet after each press. The editor is a stand-in that shows
// no window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/press_sweep.h"
#include "tests/support/test_files.h"
#include "tests/trimwin/program_views.h"
#include "tests/voltwin/program_session.h"

namespace {

using S = ProgramSession;

const char kBox[] = "^Trimwin$";  // the caption of the program's message boxes
const char kDialog[] = "^KVRxTN Calibration$";

class CommandSweep : public testing::Test {
protected:
    CommandSweep() : session({"--inputs", "200000"}) {}

    // Types keys into the dialog.
    void Press(const std::vector<std::string>& keys) const {
        S::Keys(window, keys[0]);
        std::vector<std::string> argv{"xdotool", "key", "--clearmodifiers"};
        argv.insert(argv.end(), keys.begin() + 1, keys.end());
        if (argv.size() > 3) S::Capture(argv);
    }
    // Picks a channel from the list's drop-down (the list shows 0 to 3, the
    // current one chosen); the Title field then shows that channel's title.
    void PickChannel(int steps) const {
        const std::string title = TitlePixels();
        std::vector<std::string> keys{"alt+c", "alt+Down"};
        keys.insert(keys.end(), static_cast<size_t>(std::abs(steps)), steps > 0 ? "Down" : "Up");
        keys.push_back("Return");
        Press(keys);
        ASSERT_TRUE(S::WaitUntil([&] { return TitlePixels() != title; })) << "the channel did not change";
    }
    // A key that measures, and the wait until the dialog takes input again (the
    // counts are computed only then).
    void Measure(const std::string& key) const {
        const int computed = TraceCount("TrmCompute Exit");
        Press({key});
        ASSERT_TRUE(S::WaitUntil([&] { return TraceCount("TrmCompute Exit") > computed; }));
    }
    // Exit, with each of the boxes that follow answered in turn.
    void Exit(const std::vector<std::string>& answers) const {
        Press({"alt+x"});
        for (const std::string& answer : answers) ASSERT_TRUE(S::Answer(kBox, answer)) << answer;
    }
    // The inside of the Title field (10, 78, 40 x 12 dialog units).
    std::string TitlePixels() const { return DialogPixels(window, 11, 79, 38, 10); }

    ProgramSession session;
    std::string window;
};

TEST_F(CommandSweep, EveryButtonOnceLeavesTheProgramAliveAndQuiet) {
    session.WithStandInEditor();
    const pid_t trimwin = session.StartProgram(TRIMWIN_PATH, "trimwin", {});  // no settings file: a start-up box
    const auto wroteTrmIni = [] { return !TextOf("Trm.ini").empty(); };

    const std::vector<SweepPress> presses = {
        {"start-up box: No ini file > OK",
         [&] {
             ASSERT_TRUE(S::Answer(kBox, "Return"));
             window = S::WaitForWindow(kDialog, true);
             ASSERT_FALSE(window.empty());
         }},
        {"Help, the editor fails > OK",
         [&] {
             WriteWholeFile("editor-fails", "");
             Press({"alt+h"});
             ASSERT_TRUE(S::Answer(kBox, "Return"));
         }},
        {"Help, the editor stays",
         [&] {
             std::remove("editor-fails");
             Press({"alt+h"});
             ASSERT_TRUE(S::WaitUntil([] { return S::StandInEditorStarts() == 2; }));
         }},
        {"Help again > OK",
         [&] {
             Press({"alt+h"});
             ASSERT_TRUE(S::Answer(kBox, "Return"));
         }},
        {"Exit while the help editor runs > No", [&] { Exit({"alt+n"}); }},
        {"Channel list > 1", [&] { PickChannel(1); }},
        {"Measure A", [&] { Measure("alt+a"); }},
        {"Measure B", [&] { Measure("alt+b"); }},
        {"Save",
         [&] {
             Press({"alt+s"});
             ASSERT_TRUE(S::WaitUntil(wroteTrmIni));
         }},
        {"Channel list > 2", [&] { PickChannel(1); }},
        {"Exit > Yes, the help editor runs > Cancel, values changed", [&] { Exit({"alt+y", "alt+c"}); }},
        {"Exit > Yes, the help editor runs > Yes, values changed: saved",
         [&] {
             std::remove("Trm.ini");
             Exit({"alt+y", "alt+y"});
             ASSERT_TRUE(S::WaitUntil(wroteTrmIni));
         }},
        {"Channel list > 0", [&] { PickChannel(-2); }},
    };
    PressEach(presses, [&] { return ProcessRunning(trimwin); }, [] { return S::Errors("trimwin"); });
    ASSERT_FALSE(HasFailure());

    Exit({"alt+y", "alt+n"});
    EXPECT_EQ(S::WaitExit(trimwin), 0);
    EXPECT_EQ(S::StandInEditorStarts(), 2);
}

}  // namespace
