// The plot's geometry without a window: bands, baselines, clip limits, font
// height limits, and the screen points of the shown traces.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Utilities/View/viewer/view_app.h"

struct ViewPoint {
    int32_t x;
    int32_t y;
};

// The window's geometry fields; y grows downward. Make one with ViewLayout{}.
struct ViewLayout {
    int PlotLeft;      // x of the first sample column
    int PlotRight;     // right end of rulers and baselines
    int PlotWidth;     // samples on screen, at least 1
    int TraceSpacing;  // distance of neighbouring baselines
    int TopRulerY;
    int BottomRulerY;
    int Baseline[VIEW_MAX_TRACES];  // per shown slot
    int ClipTop[VIEW_MAX_TRACES];
    int ClipBottom[VIEW_MAX_TRACES];
    int MinFontHeight;  // 2 * pixels per inch / 72
    int MaxFontHeight;  // 20 * pixels per inch / 72
    int LineHeight;     // measured by the window: character height plus external leading
    int NameWidth;      // measured by the window: widest trace name in pixels
    // Shown slot j occupies elements j * n .. j * n + n - 1 during a draw of n samples.
    std::vector<ViewPoint> NewPoints;
    std::vector<ViewPoint> OldPoints;
    int64_t PointsAllocated;  // elements of each, only grows
};

// Font height limits from the screen's vertical pixels per inch.
void SetFontLimits(ViewLayout& layout, int pixelsPerInchY);
// A requested font height within MinFontHeight .. MaxFontHeight.
int ClampFontHeight(const ViewLayout& layout, int height);

// TracesShown and FirstTrace as the layout uses them: 1 .. min(TraceCount, MaxTraces)
// traces, the first trace within 0 .. TraceCount - shown.
int ShownTraceCount(const ViewAppState& app);
int ShownFirstTrace(const ViewAppState& app);

// 1 when the horizontal scroll bar is in use: its page (PlotWidth) is below its range (PointsPerBuffer).
int HorizontalBarInUse(const ViewAppState& app, const ViewLayout& layout);

// The layout of a plot area of the given height and width. scrollReserve is 0 while
// the horizontal bar is in use, else the system's height of a horizontal scroll bar.
// setFontHeight (may be empty) gets TraceSpacing / 2 before the positions are made and
// is expected to update LineHeight and NameWidth. Clamps TracesShown, FirstTrace and
// FirstSample into range, sets FullRedraw, fills NewPoints with flat baselines.
// 1, or 0 when the point arrays cannot be had (shown with FatalError).
int ComputeLayout(ViewAppState& app, ViewLayout& layout, int plotHeight, int plotWidth, int scrollReserve,
                  const std::function<void(int height)>& setFontHeight);
// Clip limits of every slot: the band of +- half around the baseline with Clipping,
// else 0 .. plotHeight - 1.
void SetClipLimits(const ViewAppState& app, ViewLayout& layout, int plotHeight, int half);
// Grows the point arrays to TraceCount * PointsPerBuffer: 1, or 0 after FatalError
// with "Can not allocate plot buffers\n".
int AllocatePlotPoints(ViewAppState& app, ViewLayout& layout);

// Samples drawn per trace: min(PointsPerBuffer, FirstSample + PlotWidth) - FirstSample.
int SamplesToDraw(const ViewAppState& app, const ViewLayout& layout);
// Screen points of the first n samples (from FirstSample) of every shown trace into
// NewPoints, the previous points into OldPoints: analog shifted about the DC offset,
// digital with vertical edges, clipped to the slot's limits.
void ComputeTracePoints(const ViewAppState& app, ViewLayout& layout, int n);
