// The backing image of the plot window, checked pixel by pixel against the
// layout: the colours of each scheme, a flat analog trace on its baseline
// after the DC offset, a digital trace high at half the spacing, the ruler
// ticks, incremental drawing against a full repaint, and a window too narrow
// for a polyline.
#include "tests/plotwin/plotwin_fixture.h"

namespace {

using Drawing = PlotwinTest;

// A flat analog value on every channel, DIG0 always high.
ScanGenOptions FlatScan() {
    ScanGenOptions options;
    options.points = 2000;
    options.wave = ScanGenConstant;
    options.offset = 123456;
    options.digital = ScanGenDigitalFixed;
    options.digitalValue = 1;
    return options;
}

// How many pixels of the image have the colour.
int CountColor(const PlotRaster& image, PlotColor color) {
    int count = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) count += image.Pixel(x, y) == color;
    return count;
}

TEST_F(Drawing, SchemesTracesAndRulers) {
    WriteScan("flat.asc", FlatScan());
    ASSERT_NE(Start({"flat.asc"}), nullptr);
    const char* const names[] = {"Monochrome", "Green", "Blue", "Brown"};
    for (int scheme = 0; scheme < 4; ++scheme) {
        SCOPED_TRACE(names[scheme]);
        App().ColorScheme = scheme;
        window->RecreatePens();
        window->MarkForRepaint();
        const PlotRaster& image = Image();
        const PlotScheme& colors = window->Scheme();
        const ViewLayout& l = Layout();
        const int x = l.PlotLeft + 50;
        const int half = l.TraceSpacing / 2;
        // Analog CH00: flat on its baseline after the DC offset.
        EXPECT_EQ(image.Pixel(x, l.Baseline[0]), colors.trace);
        EXPECT_EQ(image.Pixel(x, l.Baseline[0] - 1), colors.back);
        EXPECT_EQ(image.Pixel(x, l.Baseline[0] + 1), colors.back);
        // DIG0 (slot 4) high at half the spacing above its baseline, which shows in the grid colour.
        EXPECT_EQ(image.Pixel(x, l.Baseline[4] - half), colors.trace);
        EXPECT_EQ(image.Pixel(x, l.Baseline[4]), colors.grid);
        // DIG1 low, on its baseline.
        EXPECT_EQ(image.Pixel(x, l.Baseline[5]), colors.trace);
        EXPECT_EQ(image.Pixel(x, l.Baseline[5] - half), colors.back);
        // Baselines run to PlotRight, past the last sample drawn.
        EXPECT_EQ(image.Pixel(l.PlotRight, l.Baseline[0]), colors.grid);
        EXPECT_EQ(image.Pixel(l.PlotRight + 1, l.Baseline[0]), colors.back);
        // The names left of the plot in the text colour.
        int text = 0;
        for (int y = l.Baseline[0] - l.LineHeight / 2; y < l.Baseline[0] + l.LineHeight / 2; ++y)
            for (int column = 10; column < l.PlotLeft; ++column) text += image.Pixel(column, y) == colors.text;
        EXPECT_GT(text, 10);
        EXPECT_EQ(image.Pixel(5, l.Baseline[0]), colors.back);
    }
}

TEST_F(Drawing, RulerTicksEveryHundredPixels) {
    WriteScan("flat.asc", FlatScan());
    ASSERT_NE(Start({"flat.asc"}), nullptr);
    const PlotRaster& image = Image();
    const ViewLayout& l = Layout();
    const PlotColor grid = window->Scheme().grid;
    const PlotColor back = window->Scheme().back;
    int majors = 0;
    for (int x = l.PlotLeft; x < l.PlotRight + 1; x += 100, ++majors) {
        SCOPED_TRACE(x);
        for (int line = 0; line < 3; ++line) {
            EXPECT_EQ(image.Pixel(x + line, l.TopRulerY + 9), grid);
            EXPECT_EQ(image.Pixel(x + line, l.BottomRulerY - 9), grid);
        }
        EXPECT_EQ(image.Pixel(x + 3, l.TopRulerY + 1), back);
        EXPECT_EQ(image.Pixel(x, l.TopRulerY + 10), back);
        if (x + 80 >= image.Width()) continue;
        for (int minor = 20; minor <= 80; minor += 20) {
            EXPECT_EQ(image.Pixel(x + minor, l.TopRulerY + 4), grid);
            EXPECT_EQ(image.Pixel(x + minor, l.TopRulerY + 5), back);
            EXPECT_EQ(image.Pixel(x + minor + 2, l.BottomRulerY - 4), grid);
            EXPECT_EQ(image.Pixel(x + minor + 3, l.BottomRulerY - 4), back);
        }
    }
    EXPECT_EQ(majors, (l.PlotRight - l.PlotLeft) / 100 + 1);
    // The ruler lines themselves.
    EXPECT_EQ(image.Pixel(l.PlotLeft + 50, l.TopRulerY), grid);
    EXPECT_EQ(image.Pixel(l.PlotRight, l.BottomRulerY), grid);
    EXPECT_EQ(image.Pixel(l.PlotLeft - 1, l.TopRulerY), back);
}

TEST_F(Drawing, IncrementalDrawsMatchAFullRepaint) {
    ScanGenOptions options;
    options.points = 20000;
    options.amplitude = 5000;  // inside the bands at ShiftBy 7
    options.period = 300;
    WriteScan("sine.asc", options);
    ASSERT_NE(Start({"sine.asc"}), nullptr);
    Command(PlotwinCmdClipping);  // each trace inside its band: no crossings to repair
    Image();
    const PlotColor trace = window->Scheme().trace;
    for (int i = 0; i < 5; ++i) Command(PlotwinCmdNext);
    Key(PlotVkUp);
    Key(PlotVkRight, true);
    const PlotRaster incremental = window->Raster();
    EXPECT_GT(CountColor(incremental, trace), 1000);
    window->MarkForRepaint();
    const PlotRaster& full = Image();
    int differing = 0;
    for (int y = 0; y < full.Height(); ++y)
        for (int x = 0; x < full.Width(); ++x) differing += full.Pixel(x, y) != incremental.Pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(Drawing, PointsStayInsideThePlotAreaWithoutClipping) {
    ScanGenOptions options;
    options.points = 3000;
    options.amplitude = 8000000;
    options.wave = ScanGenSquare;
    WriteScan("big.asc", options);
    ASSERT_NE(Start({"big.asc"}), nullptr);
    Key(PlotVkUp, false, 8);  // ShiftBy 0: far beyond every band
    Command(PlotwinCmdNext);
    Image();
    const int height = window->GetPlotArea().y;
    const int n = SamplesToDraw(App(), Layout());
    int top = 0;
    int bottom = 0;
    for (int i = 0; i < App().TracesShown * n; ++i) {
        const ViewPoint p = Layout().NewPoints[i];
        ASSERT_GE(p.y, 0) << i;
        ASSERT_LE(p.y, height - 1) << i;
        top += p.y == 0;
        bottom += p.y == height - 1;
    }
    EXPECT_GT(top, 0);
    EXPECT_GT(bottom, 0);
}

TEST_F(Drawing, WindowTooNarrowForAPolyline) {
    WriteScan("flat.asc", FlatScan());
    ASSERT_NE(Start({"flat.asc"}), nullptr);
    window->SetClientSize(60, 400);
    UiTestPump();
    ASSERT_EQ(window->ComputeLayout(), 1);
    ASSERT_EQ(Layout().PlotWidth, 1);
    Command(PlotwinCmdNext);
    Key(PlotVkDown);
    const PlotRaster& image = Image();
    EXPECT_EQ(CountColor(image, window->Scheme().trace), 0);
    EXPECT_EQ(App().StartPoint, 128);
}

}  // namespace
