// Bands, baselines, clip limits, font limits, trace points and the window texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utilities/View/viewer/view_layout.h"
#include "Utilities/View/viewer/view_texts.h"
#include "tests/viewer/viewer_fixture.h"

namespace {

// Checks how the viewer turns window sizes, settings and samples into pixel positions and texts. A
// generated scan is opened first; the layout step then fixes bands, baselines and the plot area,
// and the later steps for clip limits, trace points and pointer texts read those results. The
// tests share the state and the layout through the fixture, so a layout has to be computed before
// points are. Settings changed after that keep the old bands until the next layout.
class ViewLayoutTest : public OpenViewerTest {
protected:
    void SetUp() override {
        OpenScan(1920, 2000);  // 1792 points per buffer
        SetFontLimits(layout, 96);
    }
    // The layout of a 600 x 1000 plot area with names 40 pixels wide.
    int Layout(int height = 600, int width = 1000) {
        // The callback stands in for creating a font: it notes the height asked for and supplies
        // the name width, which the layout needs to place the left edge of the plot. The 0 is the
        // height taken off for a scroll bar.
        return ComputeLayout(app, layout, height, width, 0, [this](int requested) {
            fontRequests.push_back(requested);
            layout.NameWidth = 40;
        });
    }

    ViewLayout layout{};
    std::vector<int> fontRequests;
};

TEST_F(ViewLayoutTest, BandsBaselinesAndClipLimits) {
    ASSERT_EQ(Layout(), 1);
    // 600 pixels less 30 leave 570 for 8 traces, and 570 / 8 rounds down to 71.
    EXPECT_EQ(layout.TraceSpacing, 71);
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(layout.Baseline[slot], 51 + 71 * slot) << "slot " << slot;
    EXPECT_EQ(layout.Baseline[7], 548);
    EXPECT_EQ(layout.TopRulerY, 5);
    EXPECT_EQ(layout.BottomRulerY, 595);
    EXPECT_EQ(layout.PlotLeft, 60);
    EXPECT_EQ(layout.PlotRight, 990);
    EXPECT_EQ(layout.PlotWidth, 930);
    // Without clipping a trace may use the full height, rows 0 to 599.
    EXPECT_EQ(layout.ClipTop[0], 0);
    EXPECT_EQ(layout.ClipBottom[0], 599);
    EXPECT_EQ(app.FullRedraw, 1);
    // Flat baselines where the first draw will erase.
    EXPECT_EQ(layout.NewPoints[0].y, 51);
    // Points lie slot after slot, with PlotWidth entries each at this stage. Entry 930 + 5 is
    // point 5 of slot 1, so x is 60 + 5 and y is 51 + 71.
    EXPECT_EQ(layout.NewPoints[930 + 5].y, 122);
    EXPECT_EQ(layout.NewPoints[930 + 5].x, 65);

    app.Clipping = 1;
    // Changing the Clipping setting alone doesn't move the limits; they must be set again. Half a
    // band is 71 / 2 = 35, which gives 51 - 35 = 16 and 51 + 35 = 86 for slot 0.
    SetClipLimits(app, layout, 600, layout.TraceSpacing / 2);
    EXPECT_EQ(layout.ClipTop[0], 16);
    EXPECT_EQ(layout.ClipBottom[0], 86);
    // The scroll bar's height, when it is not in use, comes off the bands.
    ComputeLayout(app, layout, 600, 1000, 16, nullptr);
    EXPECT_EQ(layout.TraceSpacing, (600 - 16 - 30) / 8);
}

TEST_F(ViewLayoutTest, FontHeightLimits) {
    EXPECT_EQ(layout.MinFontHeight, 2);
    EXPECT_EQ(layout.MaxFontHeight, 26);
    Layout();
    ASSERT_EQ(fontRequests.size(), 1u);
    // The height asked for is half the band, 71 / 2 = 35, before any limit is applied.
    // ClampFontHeight brings it down to 26.
    EXPECT_EQ(fontRequests[0], 35);
    EXPECT_EQ(ClampFontHeight(layout, 35), 26);
    EXPECT_EQ(ClampFontHeight(layout, 1), 2);
    EXPECT_EQ(ClampFontHeight(layout, 12), 12);
}

TEST_F(ViewLayoutTest, NarrowWindowsAndOutOfRangeSettingsAreHeldInRange) {
    ASSERT_EQ(Layout(600, 50), 1);
    // With names 40 wide the plot would start at 60, beyond the window's 50 pixels. The width is
    // held at 1 so that later steps still have a column to work with.
    EXPECT_EQ(layout.PlotWidth, 1) << "names wider than the window";

    // The last three columns are the settings as the layout writes them back to app. Three traces
    // out of 8 can start at 5 at the latest, so a first trace of 7 becomes 5; a first sample of
    // 5000 becomes 1792 - 930 - 1 = 861.
    const struct {
        const char* legend;
        int tracesShown;
        int firstTrace;
        int firstSample;
        int shown;
        int first;
        int sample;
    } cases[] = {
        {"no traces shown", 0, 0, 0, 1, 0, 0},
        {"more than there are", 20, 0, 0, 8, 0, 0},
        {"first trace past the last page", 3, 7, 0, 3, 5, 0},
        {"negative first trace", 3, -3, 0, 3, 0, 0},
        {"first sample past the last screen", 8, 0, 5000, 8, 0, 1792 - 930 - 1},
        {"negative first sample", 8, 0, -4, 8, 0, 0},
    };
    for (const auto& c : cases) {
        app.TracesShown = c.tracesShown;
        app.FirstTrace = c.firstTrace;
        app.FirstSample = c.firstSample;
        ASSERT_EQ(Layout(), 1) << c.legend;
        EXPECT_EQ(app.TracesShown, c.shown) << c.legend;
        EXPECT_EQ(app.FirstTrace, c.first) << c.legend;
        EXPECT_EQ(app.FirstSample, c.sample) << c.legend;
        EXPECT_GT(layout.TraceSpacing, 0) << c.legend;
    }
    // Settings changed behind the layout's back do not reach past the tables.
    app.TracesShown = 13;
    app.FirstTrace = 12;
    // The two helpers hold the values in range for a draw that comes before the next layout: 13
    // traces count as 8, and with all 8 shown the first can only be 0.
    EXPECT_EQ(ShownTraceCount(app), 8);
    EXPECT_EQ(ShownFirstTrace(app), 0);
    // The call is the check here: it has to get through with 13 and 12 in the settings.
    ComputeTracePoints(app, layout, SamplesToDraw(app, layout));
}

TEST_F(ViewLayoutTest, AnalogPointsRoundTowardTheBaseline) {
    Layout();
    // This is 2^23, the middle of the 24-bit range.
    const int dc = 8388608;
    app.DcOffset[0] = dc;
    // With the default shift of 8, one pixel stands for 256 sample units. 255 units on either side
    // give 0, so the division drops the remainder toward zero; a plain right shift would turn -255
    // into -1. The last two are 1000 pixels away and stop at the clip limit of 35.
    const int samples[] = {dc + 256, dc + 255, dc - 255, dc - 256, dc + 256 * 1000, dc - 256 * 1000};
    const int expected[] = {-1, 0, 0, 1, -35, 35};  // pixels from the baseline
    for (int k = 0; k < 6; ++k) app.TraceSamples[k] = samples[k];
    app.Clipping = 1;
    SetClipLimits(app, layout, 600, layout.TraceSpacing / 2);
    ComputeTracePoints(app, layout, 6);
    for (int k = 0; k < 6; ++k) {
        // y grows downward, so a sample above the DC offset gives a negative difference.
        EXPECT_EQ(layout.NewPoints[k].y - layout.Baseline[0], expected[k]) << "sample " << k;
        EXPECT_EQ(layout.NewPoints[k].x, layout.PlotLeft + k) << "sample " << k;
    }
    // Without clipping a point stays inside the plot area.
    app.Clipping = 0;
    SetClipLimits(app, layout, 600, layout.TraceSpacing / 2);
    // The largest 24-bit value with no offset and no shift lies far above the window, and its
    // point is held on row 0.
    app.TraceSamples[0] = 16777215;
    app.DcOffset[0] = 0;
    app.ShiftBy = 0;
    ComputeTracePoints(app, layout, 1);
    EXPECT_EQ(layout.NewPoints[0].y, 0);
}

TEST_F(ViewLayoutTest, DigitalPointsHaveVerticalEdges) {
    Layout();
    const int points = app.PointsPerBuffer;
    app.TracesShown = 1;
    app.FirstTrace = 4;  // DIG0 in slot 0
    const int x = layout.PlotLeft;
    const int b = layout.Baseline[0];
    // A high bit is drawn half a band above the baseline: 71 / 2 = 35 pixels.
    const int h = b - layout.TraceSpacing / 2;
    const struct {
        const char* legend;
        int run[5];
        ViewPoint points[5];
    } cases[] = {
        // A rise moves the point before it to its own column; a fall takes the column before.
        {"0 1 1 0 0: high spans exactly the columns of the ones", {0, 1, 1, 0, 0},
         {{x + 1, b}, {x + 1, h}, {x + 2, h}, {x + 2, b}, {x + 4, b}}},
        {"a single one is a vertical stroke", {0, 0, 1, 0, 0}, {{x, b}, {x + 2, b}, {x + 2, h}, {x + 2, b}, {x + 4, b}}},
        {"high from the first sample", {1, 1, 0, 0, 0}, {{x, h}, {x + 1, h}, {x + 1, b}, {x + 3, b}, {x + 4, b}}},
    };
    for (const auto& c : cases) {
        // Samples are stored trace after trace with PointsPerBuffer entries each, so trace 4
        // starts at 4 * points.
        for (int k = 0; k < 5; ++k) app.TraceSamples[4 * points + k] = c.run[k];
        ComputeTracePoints(app, layout, 5);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(layout.NewPoints[k].x, c.points[k].x) << c.legend << ", point " << k;
            EXPECT_EQ(layout.NewPoints[k].y, c.points[k].y) << c.legend << ", point " << k;
        }
    }
}

TEST_F(ViewLayoutTest, OldPointsKeepThePreviousDraw) {
    Layout();
    app.TracesShown = 2;
    app.FirstTrace = 0;
    const int n = 10;
    ComputeTracePoints(app, layout, n);
    // Copied because the second call overwrites NewPoints; the copy is what OldPoints must hold
    // afterwards. Two slots of n points each are in use.
    const std::vector<ViewPoint> first(layout.NewPoints.begin(), layout.NewPoints.begin() + 2 * n);
    app.DcOffset[1] += 1 << 12;
    ComputeTracePoints(app, layout, n);
    for (int i = 0; i < 2 * n; ++i) {
        EXPECT_EQ(layout.OldPoints[i].x, first[i].x) << "point " << i;
        EXPECT_EQ(layout.OldPoints[i].y, first[i].y) << "point " << i;
    }
    // Entry n is the first point of slot 1. Raising the offset by 4096 lowers the trace by 4096 /
    // 256 = 16 pixels.
    EXPECT_EQ(layout.NewPoints[n].y, first[n].y + 16) << "slot 1 moved down by 2^12 >> 8";
}

TEST_F(ViewLayoutTest, TitleAndStatusTexts) {
    // 24 sample bits less the default shift of 8 leave 16.
    EXPECT_EQ(FormatTitle(app), "Plotwin - Showing 16 bits - Single file name");
    app.ShiftBy = 0;
    EXPECT_EQ(FormatTitle(app), "Plotwin - Showing 24 bits - Single file name");

    const struct {
        const char* legend;
        int autoDc;
        int clipping;
        std::string file;
        int64_t start;
        std::string text;
    } cases[] = {
        {"auto DC and a file", 1, 0, "a.asc", 128, "  AutoDC  a.asc  Pt 128 to 1919"},
        {"clipping, no file yet", 1, 1, "", 0, "  AutoDC  Clip"},
        {"nothing", 0, 0, "", 0, ""},
        {"a start past 32 bits", 0, 1, "b.asc", 40000000000, "  Clip  b.asc  Pt 40000000000 to 40000001791"},
    };
    for (const auto& c : cases) {
        app.AutoDcOffset = c.autoDc;
        app.Clipping = c.clipping;
        app.ShownFileName = c.file;
        app.StartPoint = c.start;
        EXPECT_EQ(std::string(FormatViewInfo(app)), c.text) << c.legend;
    }
    // A name of 255 bytes is cut at the end of Scratch.
    app.ShownFileName = std::string(255, 'n');
    const std::string cut = FormatViewInfo(app);
    EXPECT_EQ(cut.size(), sizeof app.Scratch - 1);
    // Clipping is still on and auto DC off from the last row above, which is why the cut text
    // starts with Clip.
    EXPECT_EQ(cut.substr(0, 8), "  Clip  ");

    // The layout is made while 8 traces are shown, so the bands stay 71 pixels apart when the
    // settings change below.
    Layout();
    app.FirstTrace = 3;
    app.TracesShown = 5;
    // The fields are the column within the plot, the distance from the nearest baseline with its
    // side, and the trace. Slot 2 with first trace 3 is trace 5, and 20 pixels below its baseline
    // gives "020 <". Columns outside the plot are held at 0 and 930.
    EXPECT_EQ(FormatPointerInfo(app, layout, layout.PlotLeft + 17, layout.Baseline[2] + 20), "( 0017, 020 < 5  )");
    EXPECT_EQ(FormatPointerInfo(app, layout, 0, layout.Baseline[1] - 3), "( 0000, 003 > 4  )");
    EXPECT_EQ(FormatPointerInfo(app, layout, 5000, 0), "( 0930, 051 > 3  )") << "above the first band: slot 0";
}

}  // namespace
