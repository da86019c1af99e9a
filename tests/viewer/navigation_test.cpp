// Moves through a file, padding of short buffers, amplitude keys and the scroll arithmetic.
#include <gtest/gtest.h>

#include "Utilities/View/viewer/view_navigation.h"
#include "tests/viewer/viewer_fixture.h"

namespace {

// Checks the moves through a scan and the arithmetic behind keys and scroll bars. A move sets a
// new start point and calls the refresh function to read the data; if that returns 0, the move
// puts the old start back and returns 0 as well. The fixture's refresh reads into the same state
// the tests inspect, and the recorder catches the messages of failed reads. Scroll and amplitude
// functions change settings without reading and return 1 when a value really changed.
class ViewNavigationTest : public OpenViewerTest {
protected:
    ViewRefresh refresh = [this] { return RefreshScanData(app); };
};

TEST_F(ViewNavigationTest, NextThroughAThousandPointsStopsAtTheEnd) {
    OpenScan(1280, 1000);  // 1152 points per buffer
    ASSERT_EQ(app.PointsPerBuffer, 1152);
    // The first read is made by hand, because opening the scan leaves the shown file name and rows
    // to the refresh.
    ASSERT_EQ(RefreshScanData(app), 1);
    EXPECT_EQ(app.ShownFileName, "scan.asc");
    // Steps are 128 points, so seven moves lead to 896, the last multiple of 128 below 1000.
    for (int64_t expected = 128; expected <= 896; expected += 128) {
        EXPECT_EQ(MoveForward(app, app.StepPoints, refresh), 1) << "to " << expected;
        EXPECT_EQ(app.StartPoint, expected);
    }
    EXPECT_TRUE(recorder.Messages().empty());
    // Rows 0..103 hold points 896..999; every later row repeats point 999.
    EXPECT_EQ(app.RawRows[0], GeneratedChannel0(896));
    EXPECT_EQ(app.RawRows[103 * SCAN_COLUMNS], GeneratedChannel0(999));
    for (int row = 104; row < app.PointsPerBuffer; ++row)
        ASSERT_EQ(app.RawRows[row * SCAN_COLUMNS], GeneratedChannel0(999)) << "row " << row;

    // The next start would be 1024, past the last point 999, so there is no point to fill the
    // buffer from and the read fails.
    EXPECT_EQ(MoveForward(app, app.StepPoints, refresh), 0);
    EXPECT_EQ(app.StartPoint, 896) << "the old start comes back";
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Undated(recorder.Messages()[0]),
              "Could not read data for point 1024 from " + app.DataFilePath + ".\n\n");
}

TEST_F(ViewNavigationTest, BackMovesStopAtZeroQuietly) {
    OpenScan(1920, 1000);  // 1792 points per buffer
    // A step back from 0 is held at 0 and still refreshes, hence the result 1 without a move.
    EXPECT_EQ(MoveBack(app, app.StepPoints, refresh), 1);
    EXPECT_EQ(app.StartPoint, 0) << "Previous at the start reads point 0 again";
    app.StartPoint = 896;
    // 896 - 1792 is negative and is held at 0, so no message appears.
    EXPECT_EQ(MoveBack(app, app.PointsPerBuffer, refresh), 1);
    EXPECT_EQ(app.StartPoint, 0) << "Ctrl+Left at 896";
    EXPECT_TRUE(recorder.Messages().empty());

    // Go To before the data: the seek failure, and the start comes back.
    app.StartPoint = 256;
    // -1 rounds down to -128. MoveTo doesn't hold a negative start at 0 as MoveBack does, so the
    // seek to it fails and reports.
    EXPECT_EQ(MoveTo(app, RoundDownToStep(-1, app.StepPoints), refresh), 0);
    EXPECT_EQ(app.StartPoint, 256);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Undated(recorder.Messages()[0]),
              "Could not seek to end of hdr from " + app.DataFilePath + ".\nUnknown cause 9\n");
}

TEST_F(ViewNavigationTest, RefreshWithoutAFileReadsNothing) {
    InitViewer(app, 1920, 1080);
    app.StartPoint = 128;
    // With no file open the refresh counts as done, so the start point moves on from 128 to 256
    // without data.
    EXPECT_EQ(MoveForward(app, 128, refresh), 1);
    EXPECT_EQ(app.StartPoint, 256);
    EXPECT_EQ(app.ShownFileName, "");
    EXPECT_TRUE(recorder.Messages().empty());
}

TEST_F(ViewNavigationTest, GoToRoundsDownToWholeSteps) {
    // Rounding goes toward minus infinity: -1 becomes -128, where a plain integer division would
    // give 0, and -130 becomes -256. A step of 0 leaves the value as it is, which avoids a
    // division by zero.
    const struct {
        int64_t value;
        int step;
        int64_t rounded;
    } cases[] = {{130, 128, 128}, {128, 128, 128}, {127, 128, 0},      {-1, 128, -128},
                 {-128, 128, -128}, {-130, 128, -256}, {130, 0, 130}, {999999999, 128, 999999872}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundDownToStep(c.value, c.step), c.rounded) << c.value << " in steps of " << c.step;
}

TEST_F(ViewNavigationTest, AmplitudeKeysStayWithinTheSampleBits) {
    InitViewer(app, 1920, 1080);
    app.ShiftBy = 0;
    // ShiftUp lowers ShiftBy, which makes the trace taller, and ShiftDown raises it. The range is
    // 0 to 23 for 24-bit samples, and a key pressed at its end changes nothing and returns 0.
    EXPECT_EQ(ShiftUp(app, 1), 0);
    EXPECT_EQ(app.ShiftBy, 0);
    EXPECT_EQ(ShiftDown(app, 3), 1) << "a held key repeats";
    EXPECT_EQ(app.ShiftBy, 3);
    app.ShiftBy = 23;
    EXPECT_EQ(ShiftDown(app, 1), 0);
    EXPECT_EQ(app.ShiftBy, 23);
    EXPECT_EQ(ShiftUp(app, 3), 1);
    EXPECT_EQ(app.ShiftBy, 20);
}

TEST_F(ViewNavigationTest, HorizontalScrollArithmetic) {
    InitViewer(app, 1920, 1080);  // 1792 points per buffer
    ViewLayout layout{};
    // The last position is the buffer less the plot less one: 1792 - 1000 - 1 = 791, and 91 for a
    // plot 1700 wide. The line step shrinks with that range, from 39 to 5. When the plot is as
    // wide as the buffer or wider, the end would be negative and the position stays 0.
    const struct {
        const char* legend;
        int plotWidth;
        int start;
        int code;
        int thumb;
        int position;
    } cases[] = {
        {"line right", 1000, 0, ViewScrollLineForward, 0, 39},
        {"line left stops at 0", 1000, 10, ViewScrollLineBack, 0, 0},
        {"page right stops at the end", 1000, 0, ViewScrollPageForward, 0, 791},
        {"page left", 1000, 791, ViewScrollPageBack, 0, 0},
        {"right end", 1000, 0, ViewScrollEnd, 0, 791},
        {"left end", 1000, 500, ViewScrollStart, 0, 0},
        {"thumb released", 1000, 0, ViewScrollThumbRelease, 300, 300},
        {"thumb tracking keeps", 1000, 20, ViewScrollThumbTrack, 300, 20},
        {"end of scrolling keeps", 1000, 20, ViewScrollEndScroll, 300, 20},
        {"small range: step 5", 1700, 0, ViewScrollLineForward, 0, 5},
        {"small range: end 91", 1700, 0, ViewScrollEnd, 0, 91},
        {"bar not in use", 1792, 0, ViewScrollEnd, 0, 0},
        {"wider than the buffer", 2500, 0, ViewScrollLineForward, 0, 0},
    };
    for (const auto& c : cases) {
        layout.PlotWidth = c.plotWidth;
        app.FirstSample = c.start;
        // The result tells the caller whether a redraw is needed, so it has to be 0 when the
        // position ends where it began. The thumb value counts on release and is ignored while
        // tracking.
        EXPECT_EQ(ApplyHorizontalScroll(app, layout, c.code, c.thumb), c.position != c.start ? 1 : 0) << c.legend;
        EXPECT_EQ(app.FirstSample, c.position) << c.legend;
    }
    layout.PlotWidth = 1000;
    EXPECT_EQ(HorizontalLineStep(app, layout), 39);
    EXPECT_EQ(HorizontalScrollEnd(app, layout), 791);
    EXPECT_EQ(HorizontalBarInUse(app, layout), 1);
    layout.PlotWidth = 1792;
    EXPECT_EQ(HorizontalBarInUse(app, layout), 0);
}

TEST_F(ViewNavigationTest, VerticalScrollArithmetic) {
    InitViewer(app, 1920, 1080);  // 8 traces
    // The last first trace is 8 less the number shown, so 3 shown end at 5. A page is the number
    // shown: 1 + 3 = 4, and 4 + 3 = 7 is held at 5. Zero shown counts as one, which gives 8 - 1 =
    // 7.
    const struct {
        const char* legend;
        int shown;
        int start;
        int code;
        int position;
    } cases[] = {
        {"all shown: line down keeps 0", 8, 0, ViewScrollLineForward, 0},
        {"all shown: bottom keeps 0", 8, 0, ViewScrollEnd, 0},
        {"line down", 3, 0, ViewScrollLineForward, 1},
        {"page down", 3, 1, ViewScrollPageForward, 4},
        {"page down stops at the last page", 3, 4, ViewScrollPageForward, 5},
        {"bottom", 3, 0, ViewScrollEnd, 5},
        {"page up", 3, 2, ViewScrollPageBack, 0},
        {"top", 3, 5, ViewScrollStart, 0},
        {"none shown counts as one", 0, 0, ViewScrollEnd, 7},
    };
    for (const auto& c : cases) {
        app.TracesShown = c.shown;
        app.FirstTrace = c.start;
        // Cleared for each row, because InitViewer leaves it set and a change must be seen to set
        // it again.
        app.FullRedraw = 0;
        const int changed = ApplyVerticalScroll(app, c.code, 0);
        EXPECT_EQ(changed, c.position != c.start ? 1 : 0) << c.legend;
        EXPECT_EQ(app.FirstTrace, c.position) << c.legend;
        EXPECT_EQ(app.FullRedraw, changed) << c.legend;
    }
}

}  // namespace
