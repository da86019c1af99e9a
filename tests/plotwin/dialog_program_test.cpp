// Plotwin's dialogs in the whole program under openbox, driven with xdotool:
// an out-of-range Shift by followed by a click on OK, at once and slowly,
// shows the message, keeps the dialog open and leaves the plot's bits (the
// title) unchanged, and a valid value then applies; the Alt keys of labels
// and buttons in Display Settings and Go To Point; Enter and Escape in Help
// Contents.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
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
const char kGoTo[] = "^Go To Point$";
const char kContents[] = "^Help Contents$";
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
    // How many windows with a name are visible now.
    static int VisibleCount(const std::string& namePattern) {
        const std::string ids = S::Capture({"xdotool", "search", "--onlyvisible", "--name", namePattern});
        return static_cast<int>(std::count(ids.begin(), ids.end(), '\n'));
    }
    // The topic window of a Help button opens over dialog and Escape closes it.
    static void ExpectHelpTopic(const std::string& dialog, const std::string& keys, const std::string& topic) {
        S::Keys(dialog, keys);
        const std::string window = S::WaitForWindow(topic, true);
        ASSERT_FALSE(window.empty()) << keys << " opened no " << topic;
        S::Keys(window, "Escape");
        EXPECT_TRUE(S::WaitForNoWindow(topic, true));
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

// Alt+S from the Display field moves the focus back to Shift by, where 10
// then applies; Alt+H from the digits-only Shift by opens the help topic.
TEST_F(DialogProgram, DisplaySettingsLabelAndButtonMnemonics) {
    ChildProcess plotwin(PLOTWIN_PATH, {"scan.asc"});
    const std::string main = S::WaitForWindow(kMain, true);
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(S::WaitForName(main, kShowing16)) << S::WindowName(main);

    S::Keys(main, "ctrl+d");
    std::string dialog = S::WaitForWindow(kSettings, true);
    ASSERT_FALSE(dialog.empty());
    S::Keys(dialog, "Tab");  // from Shift by to Display
    S::Capture({"xdotool", "key", "--clearmodifiers", "alt+s", "ctrl+a", "1", "0", "Return"});
    EXPECT_TRUE(S::WaitForName(main, "Plotwin - Showing 14 bits - Single file name")) << S::WindowName(main);
    EXPECT_TRUE(S::WaitForNoWindow(kSettings, true));

    S::Keys(main, "ctrl+d");
    dialog = S::WaitForWindow(kSettings, true);
    ASSERT_FALSE(dialog.empty());
    ExpectHelpTopic(dialog, "alt+h", "^Options, Display$");
    S::Keys(dialog, "Escape");
    EXPECT_TRUE(S::WaitForNoWindow(kSettings, true));
    S::Keys(main, "ctrl+q");
    EXPECT_EQ(plotwin.Stop(0), 0);
}

// Alt+P from the OK button moves the focus back to the point, whose
// out-of-range value then gets the range box; Alt+H opens the help topic.
TEST_F(DialogProgram, GoToPointLabelAndButtonMnemonics) {
    ChildProcess plotwin(PLOTWIN_PATH, {"scan.asc"});
    const std::string main = S::WaitForWindow(kMain, true);
    ASSERT_FALSE(main.empty());

    S::Keys(main, "ctrl+g");
    const std::string dialog = S::WaitForWindow(kGoTo, true);
    ASSERT_FALSE(dialog.empty());
    S::Keys(dialog, "Tab");  // from the point to OK
    S::Capture({"xdotool", "key", "--clearmodifiers", "alt+p", "ctrl+a", "9", "9", "9", "9", "9", "9", "9", "9", "9",
                "9", "9", "Return"});
    const std::string box = S::WaitForWindow(kBox, true);
    ASSERT_FALSE(box.empty()) << "Return reached OK, not the point";
    S::Keys(box, "Return");
    EXPECT_TRUE(S::WaitForNoWindow(kBox, true));
    ExpectHelpTopic(dialog, "alt+h", "^View, Go To Point$");
    S::Keys(dialog, "Escape");
    EXPECT_TRUE(S::WaitForNoWindow(kGoTo, true));
    S::Keys(main, "ctrl+q");
    EXPECT_EQ(plotwin.Stop(0), 0);
}

// One Return in the list opens one topic window; Escape, or Return in the
// topic, closes it and leaves the list alone on the screen.
TEST_F(DialogProgram, ReturnInHelpContentsOpensOneTopic) {
    const char kTopic[] = "^Plotwin Overview$";
    ChildProcess plotwin(PLOTWIN_PATH, {"scan.asc"});
    const std::string main = S::WaitForWindow(kMain, true);
    ASSERT_FALSE(main.empty());
    S::Keys(main, "F1");
    const std::string contents = S::WaitForWindow(kContents, true);
    ASSERT_FALSE(contents.empty());
    for (const char* close : {"Escape", "Return"}) {
        SCOPED_TRACE(std::string("the topic closed with ") + close);
        S::Keys(contents, "Return");
        const std::string topic = S::WaitForWindow(kTopic, true);
        ASSERT_FALSE(topic.empty());
        EXPECT_FALSE(S::WaitUntil([&] { return VisibleCount(kTopic) > 1; }, 1000)) << "a second topic window";
        S::Keys(topic, close);
        EXPECT_TRUE(S::WaitForNoWindow(kTopic, true));
        EXPECT_FALSE(S::WaitUntil([&] { return VisibleCount(kTopic) > 0; }, 1000)) << "another topic window";
        EXPECT_EQ(VisibleCount(kContents), 1);
    }
    S::Keys(contents, "Escape");
    EXPECT_TRUE(S::WaitForNoWindow(kContents, true));
    S::Keys(main, "ctrl+q");
    EXPECT_EQ(plotwin.Stop(0), 0);
}

}  // namespace
