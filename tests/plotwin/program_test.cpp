// Plotwin as a whole program under openbox, driven with xdotool: a generated
// file moved through with Space up to its end (where the read-failure box
// comes), the amplitude key in the title, Ctrl+Q; "/?" and a rejected file
// end after their boxes without a main window. (The status panes cannot be
// read from outside; the in-process tests check them.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Utilities/View/scangen/scan_generator.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"
#include "tests/voltwin/program_session.h"

namespace {

using S = ProgramSession;

const char kBox[] = "^Plotwin$";  // the caption of the program's message boxes
const char kMain[] = "^Plotwin - .*";

class PlotwinProgram : public ::testing::Test {
protected:
    void SetUp() override { setenv("KVRXTN_LOG_STDERR", "1", 1); }

    // Presses key count times (xdotool takes one key per call here).
    static void Press(const std::string& window, const std::string& key, int count) {
        for (int i = 0; i < count; ++i) S::Keys(window, key);
    }
};

TEST_F(PlotwinProgram, SpaceMovesToTheEndOfTheFileAndCtrlQExits) {
    ScanGenOptions options;
    options.points = 1000;  // 1152 points per buffer on the 1280-pixel screen: 896 is the last start
    std::string error;
    ASSERT_EQ(ScanGenWrite("scan.asc", options, &error), 1) << error;
    ChildProcess plotwin(PLOTWIN_PATH, {"scan.asc"});
    const std::string window = S::WaitForWindow(kMain, true);
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(S::WaitForName(window, "Plotwin - Showing 16 bits - Single file name")) << S::WindowName(window);

    // The amplitude keys change the title once the Spaces before them are
    // handled; a box would have kept them from the window.
    Press(window, "space", 3);
    S::Keys(window, "Up");
    EXPECT_TRUE(S::WaitForName(window, "Plotwin - Showing 17 bits - Single file name"));
    EXPECT_EQ(S::Capture({"xdotool", "search", "--onlyvisible", "--name", kBox}), "");  // 384 read without a box

    Press(window, "space", 4);  // 896
    S::Keys(window, "Down");
    EXPECT_TRUE(S::WaitForName(window, "Plotwin - Showing 16 bits - Single file name"));
    EXPECT_EQ(S::Capture({"xdotool", "search", "--onlyvisible", "--name", kBox}), "");
    S::Keys(window, "space");  // 1024 lies past the data
    const std::string box = S::WaitForWindow(kBox, true);
    ASSERT_FALSE(box.empty());
    S::Keys(box, "Return");
    EXPECT_TRUE(S::WaitForNoWindow(kBox, true));

    S::Keys(window, "ctrl+q");
    EXPECT_EQ(plotwin.Stop(0), 0);
}

TEST_F(PlotwinProgram, UsageAndARejectedFileEndAfterTheirBoxes) {
    WriteWholeFile("text.asc", "line 1\nline 2\nline 3\nline 4\n");
    struct Row {
        const char* legend;
        const char* argument;
        int exitCode;
    };
    const Row rows[] = {{"usage", "/?", 0}, {"a rejected file", "text.asc", 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        ChildProcess plotwin(PLOTWIN_PATH, {row.argument});
        const std::string box = S::WaitForWindow(kBox, true);
        ASSERT_FALSE(box.empty());
        EXPECT_EQ(S::Capture({"xdotool", "search", "--name", kMain}), "") << "no main window behind the box";
        S::Keys(box, "Return");
        EXPECT_EQ(plotwin.Stop(0), row.exitCode);
    }
}

}  // namespace
