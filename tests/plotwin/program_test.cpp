// Plotwin as a whole program under openbox, driven with xdotool: a generated
// file moved through with Space up to its end (where the read-failure box
// comes), the amplitude key in the title, Ctrl+Q; refused Opens (a named pipe
// among them) that leave the view on the old file and the window answering; a
// click in the scroll bar's trough that pages; small window sizes without
// complaints on standard error; "/?" and rejected files (a named pipe among
// them) end after their boxes without a main window, a 16 GiB file of NUL
// bytes read only as far as its header. (The status panes cannot be read
// from outside as text; the in-process tests check them, the refused Open
// compares the window's pixels.)
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// After a refused Open (random bytes, a header without data, a named pipe) the window shows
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

    ASSERT_EQ(mkfifo("pipe.asc", 0644), 0);  // its open would wait for a writer
    for (const char* refused : {"noise.asc", "header.asc", "pipe.asc"}) {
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
    EXPECT_NE(plotwin.Errors().find("pipe.asc.\nAccess denied."), std::string::npos) << plotwin.Errors();
}

// Resizes the window and waits until it has the size.
bool ResizeTo(const std::string& window, int width, int height) {
    S::Capture({"xdotool", "windowsize", window, std::to_string(width), std::to_string(height)});
    return S::WaitUntil([&] { return S::WindowSize(window) == std::make_pair(width, height); });
}

// The horizontal scroll bar's thumb at the left of its trough, in a window's pixels:
// searched from the bottom (past the status bar's text), a row with the trough's
// colour at the left end, a run of at least 40 pixels of another colour starting
// within 10 pixels (an edge pixel or two blended between), and then the trough's
// colour again for at least as far. Of the adjacent rows found, the longest run (the
// middle of the rounded thumb) is taken.
struct Thumb {
    int row = -1;
    int left = 0;
    int right = 0;  // one past the thumb
    std::string colour;
};

// Bytes of one pixel in a capture of a window of that size (import writes 16-bit channels here).
size_t PixelBytes(const std::string& pixels, int width, int height) {
    return pixels.size() / (static_cast<size_t>(width) * height);
}

Thumb ThumbAtTheLeft(const std::string& pixels, int width, int height) {
    const size_t bytes = PixelBytes(pixels, width, height);
    const auto colourAt = [&](int x, int y) { return pixels.substr((static_cast<size_t>(y) * width + x) * bytes, bytes); };
    const auto runEnd = [&](int x, int y) {
        const std::string colour = colourAt(x, y);
        while (x < width && colourAt(x, y) == colour) ++x;
        return x;
    };
    Thumb best;
    for (int y = height - 1; y >= 0; --y) {
        const std::string trough = colourAt(0, y);
        int left = 0;
        while (left <= 10 && runEnd(left, y) - left < 40) left = runEnd(left, y);
        const int right = left <= 10 ? runEnd(left, y) : width;
        int after = right;
        while (after < width && after - right <= 2 && colourAt(after, y) != trough) ++after;
        const bool thumb = right < width && colourAt(left, y) != trough && colourAt(after, y) == trough &&
                           runEnd(after, y) - after >= right - left;
        if (!thumb && best.row >= 0) break;
        if (thumb && right - left > best.right - best.left) best = {y, left, right, colourAt(left, y)};
    }
    return best;
}

// Where the thumb's colour runs in a row: [left, right), or {-1, -1}.
std::pair<int, int> ThumbInRow(const std::string& pixels, int width, int height, const Thumb& thumb) {
    const size_t bytes = PixelBytes(pixels, width, height);
    int left = -1;
    int right = -1;
    for (int x = 0; x < width; ++x) {
        if (pixels.compare((static_cast<size_t>(thumb.row) * width + x) * bytes, bytes, thumb.colour) != 0) continue;
        if (left < 0) left = x;
        right = x + 1;
    }
    return {left, right};
}

// A left click in the trough right of the thumb pages: the thumb moves by its own
// length (the plot's width in samples), not to the click (which would move it by
// half its length and 10 pixels), and the plot follows.
TEST_F(PlotwinProgram, ATroughClickPagesByThePlotWidth) {
    ScanGenOptions options;
    options.points = 5000;
    std::string error;
    ASSERT_EQ(ScanGenWrite("scan.asc", options, &error), 1) << error;
    S::Capture({"xdotool", "mousemove", "0", "0"});
    ChildProcess plotwin(PLOTWIN_PATH, {"scan.asc"});
    const std::string window = S::WaitForWindow(kMain, true);
    ASSERT_FALSE(window.empty());
    // 1152 points per buffer, about 500 of them on screen: a page does not reach the end.
    constexpr int kWidth = 600;
    constexpr int kHeight = 400;
    ASSERT_TRUE(ResizeTo(window, kWidth, kHeight));
    Thumb thumb;
    std::string before;
    ASSERT_TRUE(S::WaitUntil([&] {
        before = SettledPixels(window);
        if (before.empty() || before.size() % (kWidth * kHeight) != 0) return false;
        thumb = ThumbAtTheLeft(before, kWidth, kHeight);
        return thumb.row >= 0;
    })) << "no scroll bar thumb at the left of the window";
    const int thumbWidth = thumb.right - thumb.left;

    // Just right of the thumb: a jump would centre the thumb on the click, half its width on.
    S::Capture({"xdotool", "mousemove", "--window", window, std::to_string(thumb.right + 10),
                std::to_string(thumb.row), "click", "1"});
    S::Capture({"xdotool", "mousemove", "0", "0"});  // off the thumb, which then has its plain colour again
    std::pair<int, int> moved{-1, -1};
    EXPECT_TRUE(S::WaitUntil([&] {
        const std::string after = SettledPixels(window);
        if (after.size() != before.size()) return false;
        moved = ThumbInRow(after, kWidth, kHeight, thumb);
        return moved.first > thumb.left && after != before;
    })) << "the thumb did not move";
    // The theme draws the thumb a few pixels short of the length it takes in the trough.
    EXPECT_NEAR(moved.first - thumb.left, thumbWidth, 10) << "the thumb moved from " << thumb.left << " to "
                                                          << moved.first << "; its width is " << thumbWidth;
    EXPECT_EQ(moved.second - moved.first, thumbWidth);
    S::Keys(window, "ctrl+q");
    EXPECT_EQ(plotwin.Stop(0), 0);
}

// The status panes and the scroll bars at sizes narrower than the panes' widths and
// lower than the bars' least heights: GTK and pixman complain about nothing, while
// each size gets a move and an amplitude key (which redraw the status panes).
TEST_F(PlotwinProgram, SmallWindowSizesDrawWithoutComplaints) {
    ScanGenOptions options;
    options.points = 5000;
    std::string error;
    ASSERT_EQ(ScanGenWrite("scan.asc", options, &error), 1) << error;
    ChildProcess plotwin(PLOTWIN_PATH, {"scan.asc"});
    const std::string window = S::WaitForWindow(kMain, true);
    ASSERT_FALSE(window.empty());
    const struct {
        int width;
        int height;
    } sizes[] = {{440, 300}, {300, 200}, {200, 90}, {200, 80}};
    int bits = 16;
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        ASSERT_TRUE(ResizeTo(window, size.width, size.height));
        S::Keys(window, "space");
        S::Capture({"xdotool", "mousemove", "--window", window, "30", "40"});
        bits += bits == 16 ? 1 : -1;
        S::Keys(window, bits == 17 ? "Up" : "Down");
        EXPECT_TRUE(S::WaitForName(window, "Plotwin - Showing " + std::to_string(bits) + " bits - Single file name"));
    }
    S::Keys(window, "ctrl+q");
    EXPECT_EQ(plotwin.Stop(0), 0);
    EXPECT_EQ(GtkComplaints(plotwin.Errors()), "");
}

// Bytes a process has read so far (rchar of /proc/<pid>/io: files, pipes and sockets), -1 when unknown.
int64_t BytesReadBy(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

// The usage box, and the refusal of a text file, of a named pipe (whose open would
// wait for a writer) and of a 16 GiB sparse file of NUL bytes, whose header is read
// as four lines of at most 254 characters: its box comes after the program has read
// far less than the file.
TEST_F(PlotwinProgram, UsageAndARejectedFileEndAfterTheirBoxes) {
    constexpr int64_t kMostBytesRead = int64_t{256} << 20;
    WriteWholeFile("text.asc", "line 1\nline 2\nline 3\nline 4\n");
    WriteWholeFile("zeros.asc", "");
    ASSERT_EQ(truncate("zeros.asc", int64_t{16} << 30), 0);
    ASSERT_EQ(mkfifo("pipe.asc", 0644), 0);
    struct Row {
        const char* legend;
        const char* argument;
        int exitCode;
        const char* says;  // part of the box's text, as on the standard error
    };
    const Row rows[] = {{"usage", "/?", 0, "Plotwin can be started with zero or one."},
                        {"a rejected file", "text.asc", 1, "Unsupported asc file format in "},
                        {"a named pipe", "pipe.asc", 1, "Could not open data file pipe.asc.\nAccess denied."},
                        {"16 GiB of NUL bytes", "zeros.asc", 1, "Unsupported asc file format in "}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        ChildProcess plotwin(PLOTWIN_PATH, {row.argument});
        const std::string box = S::WaitForWindow(kBox, true);
        ASSERT_FALSE(box.empty());
        EXPECT_EQ(S::Capture({"xdotool", "search", "--name", kMain}), "") << "no main window behind the box";
        const int64_t bytesRead = BytesReadBy(plotwin.Pid());
        EXPECT_GE(bytesRead, 0) << "no rchar in /proc/" << plotwin.Pid() << "/io";
        EXPECT_LT(bytesRead, kMostBytesRead);
        S::Keys(box, "Return");
        EXPECT_EQ(plotwin.Stop(0), row.exitCode);
        EXPECT_NE(plotwin.Errors().find(row.says), std::string::npos) << plotwin.Errors();
    }
}

}  // namespace
