// Display Settings in the whole program under openbox, driven with xdotool:
// an out-of-range Shift by followed by a click on OK, at once and slowly,
// shows the message, keeps the dialog open and leaves the plot's bits (the
// title) unchanged; a valid value then applies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Utilities/View/scangen/scan_generator.h"
#include "tests/support/child_process.h"
#include "tests/voltwin/program_session.h"

namespace {

using S = ProgramSession;

const char kBox[] = "^Plotwin$";
const char kMain[] = "^Plotwin - .*";
const char kSettings[] = "^Display Settings$";
const char kShowing16[] = "Plotwin - Showing 16 bits - Single file name";

// OK's centre in the template's dialog units (the client area is 241 x 138).
constexpr double kOkX = 55.0 / 241.0;
constexpr double kOkY = 125.0 / 138.0;

class DialogProgram : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KVRXTN_LOG_STDERR", "1", 1);
        ScanGenOptions options;
        options.points = 5000;
        std::string error;
        ASSERT_EQ(ScanGenWrite("scan.asc", options, &error), 1) << error;
    }

    // Opens Display Settings and types an out-of-range Shift by (the first field has the focus).
    static std::string OpenWithBadShift(const std::string& main) {
        S::Keys(main, "ctrl+d");
        const std::string dialog = S::WaitForWindow(kSettings, true);
        if (dialog.empty()) return dialog;
        S::Keys(dialog, "ctrl+a");
        S::Capture({"xdotool", "key", "--clearmodifiers", "9", "9"});
        return dialog;
    }
    // xdotool's arguments that move the pointer onto the dialog's OK button.
    static std::vector<std::string> MoveToOk(const std::string& dialog) {
        const auto [width, height] = S::WindowSize(dialog);
        return {"xdotool", "mousemove", "--sync", "--window", dialog, std::to_string(static_cast<int>(width * kOkX)),
                std::to_string(static_cast<int>(height * kOkY))};
    }
    // The box comes, the dialog stays; the box is answered.
    static void ExpectMessageAndDialogStays(const std::string& dialog) {
        const std::string box = S::WaitForWindow(kBox, true);
        ASSERT_FALSE(box.empty());
        EXPECT_EQ(S::WaitForWindow(kSettings, true), dialog);
        S::Keys(box, "Return");
        EXPECT_TRUE(S::WaitForNoWindow(kBox, true));
    }
};

TEST_F(DialogProgram, OutOfRangeValueThenOkShowsTheMessageAndKeepsThePlot) {
    ChildProcess plotwin(PLOTWIN_PATH, {"scan.asc"});
    const std::string main = S::WaitForWindow(kMain, true);
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(S::WaitForName(main, kShowing16)) << S::WindowName(main);

    {
        SCOPED_TRACE("a click at once");
        const std::string dialog = OpenWithBadShift(main);
        ASSERT_FALSE(dialog.empty());
        std::vector<std::string> moveAndClick = MoveToOk(dialog);
        moveAndClick.insert(moveAndClick.end(), {"click", "1"});
        S::Capture(moveAndClick);
        ExpectMessageAndDialogStays(dialog);
        S::Keys(dialog, "Escape");
        EXPECT_TRUE(S::WaitForNoWindow(kSettings, true));
        EXPECT_EQ(S::WindowName(main), kShowing16);
    }
    {
        SCOPED_TRACE("a slow click");
        const std::string dialog = OpenWithBadShift(main);
        ASSERT_FALSE(dialog.empty());
        S::Capture(MoveToOk(dialog));
        usleep(300000);
        S::Capture({"xdotool", "mousedown", "1"});
        usleep(300000);
        S::Capture({"xdotool", "mouseup", "1"});
        ExpectMessageAndDialogStays(dialog);
        EXPECT_EQ(S::WindowName(main), kShowing16);

        S::Keys(dialog, "ctrl+a");  // the field has the focus again
        S::Capture({"xdotool", "key", "--clearmodifiers", "1", "0", "Return"});
        EXPECT_TRUE(S::WaitForName(main, "Plotwin - Showing 14 bits - Single file name"));
        EXPECT_TRUE(S::WaitForNoWindow(kSettings, true));
    }
    S::Keys(main, "ctrl+q");
    EXPECT_EQ(plotwin.Stop(0), 0);
}

}  // namespace
