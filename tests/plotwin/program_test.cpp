// Plotwin as a whole program under openbox, driven with xdotool: a generated
// file moved through with Space up to its end (where the read-failure box
// comes), the amplitude key in the title, Ctrl+Q; refused Opens that leave the
// view on the old file; "/?" and a rejected file end after their boxes without
// a main window. (The status panes cannot be read from outside as text; the
// in-process tests check them, the refused Open compares the window's pixels.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Utilities/View/scangen/scan_generator.h"
#include "tests/plotwin/plotwin_fixture.h"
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

// The window's pixels once two captures in a row agree (a paint has settled).
std::string SettledPixels(const std::string& window) {
    std::string last;
    std::string pixels;
    S::WaitUntil([&] {
        last.swap(pixels);
        pixels = S::Pixels(window);
        return !pixels.empty() && pixels == last;
    });
    return pixels;
}

// After a refused Open (random bytes, then a header without data) the window shows
// the old file as before, and a move changes traces and status as the same move did
// on the old file.
TEST_F(PlotwinProgram, RefusedOpenLeavesTheViewOnTheOldFile) {
    ScanGenOptions options;
    options.points = 5000;
    std::string error;
    ASSERT_EQ(ScanGenWrite("scan.asc", options, &error), 1) << error;
    WriteRefusedScanFiles();
    S::Capture({"xdotool", "mousemove", "0", "0"});  // the pointer off the plot: its pane stays
    ChildProcess plotwin(PLOTWIN_PATH, {"scan.asc"});
    const std::string window = S::WaitForWindow(kMain, true);
    ASSERT_FALSE(window.empty());
    const std::string at0 = SettledPixels(window);
    S::Keys(window, "space");
    ASSERT_TRUE(S::WaitUntil([&] { return S::Pixels(window) != at0; }));
    const std::string at128 = SettledPixels(window);

    for (const char* refused : {"noise.asc", "header.asc"}) {
        SCOPED_TRACE(refused);
        S::Keys(window, "shift+space");
        ASSERT_TRUE(S::WaitUntil([&] { return S::Pixels(window) != at128; }));
        S::Keys(window, "ctrl+o");
        const std::string dialog = S::WaitForWindow("^Open Data File$", true);
        ASSERT_FALSE(dialog.empty());
        S::Keys(dialog, "ctrl+l");
        S::Capture({"xdotool", "type", "--delay", "20", std::filesystem::absolute(refused).string()});
        S::Capture({"xdotool", "key", "Return"});
        const std::string box = S::WaitForWindow(kBox, true);
        ASSERT_FALSE(box.empty());
        S::Keys(box, "Return");
        ASSERT_TRUE(S::WaitUntil([] { return S::WaitForWindow(kBox, true, 100).empty(); }));
        EXPECT_TRUE(S::WaitUntil([&] { return S::Pixels(window) == at0; })) << "not the old file at point 0";
        S::Keys(window, "space");
        EXPECT_TRUE(S::WaitUntil([&] { return S::Pixels(window) == at128; })) << "the move did not read the old file";
    }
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
