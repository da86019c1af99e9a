// Bands, baselines, clip limits and the screen points of the traces.
#include "Utilities/View/viewer/view_layout.h"

#include <algorithm>
#include <new>

#include "Utilities/View/viewer/view_messages.h"

// A point is 1/72 inch, so the limits are 2 and 20 points in pixels. Multiplying first keeps the
// precision: at 96 pixels per inch they are 192 / 72 = 2 and 1920 / 72 = 26.
void SetFontLimits(ViewLayout& layout, int pixelsPerInchY) {
    layout.MinFontHeight = 2 * pixelsPerInchY / 72;
    layout.MaxFontHeight = 20 * pixelsPerInchY / 72;
}

int ClampFontHeight(const ViewLayout& layout, int height) {
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined.
    return std::clamp(height, layout.MinFontHeight, std::max(layout.MinFontHeight, layout.MaxFontHeight));
}

int ShownTraceCount(const ViewAppState& app) {
    // At least 1 even for a TraceCount of 0, so the division by the shown count in ComputeLayout
    // cannot be by zero.
    const int most = std::clamp(std::min(app.TraceCount, app.MaxTraces), 1, VIEW_MAX_TRACES);
    return std::clamp(app.TracesShown, 1, most);
}

int ShownFirstTrace(const ViewAppState& app) {
    return std::clamp(app.FirstTrace, 0, std::max(0, app.TraceCount - ShownTraceCount(app)));
}

int HorizontalBarInUse(const ViewAppState& app, const ViewLayout& layout) {
    return layout.PlotWidth < app.PointsPerBuffer ? 1 : 0;
}

// The order of steps matters: the trace count gives the spacing, the spacing the font, the font
// NameWidth, and NameWidth the left edge of the plot. With height 600, no reserve and 8 traces,
// spacing is 570 / 8 = 71, the first baseline (570 - 568) / 2 + 35 + 15 = 51 and the last 51 + 7 *
// 71 = 548.
int ComputeLayout(ViewAppState& app, ViewLayout& layout, int plotHeight, int plotWidth, int scrollReserve,
                  const std::function<void(int height)>& setFontHeight) {
    app.TracesShown = ShownTraceCount(app);
    app.FirstTrace = ShownFirstTrace(app);
    const int shown = app.TracesShown;
    const int h = plotHeight;
    layout.TraceSpacing = static_cast<int>(static_cast<double>(h - scrollReserve - 30) / shown);
    if (setFontHeight) setFontHeight(layout.TraceSpacing / 2);

    layout.BottomRulerY = h - 5;
    layout.TopRulerY = 5;
    layout.PlotRight = plotWidth - 10;
    layout.PlotLeft = layout.NameWidth + 20;
    layout.PlotWidth = std::max(1, layout.PlotRight - layout.PlotLeft);

    const int spacing = layout.TraceSpacing;
    layout.Baseline[0] = (h - 30 - shown * spacing) / 2 + spacing / 2 + 15;
    // Fills the slots beyond the shown ones too, since SetClipLimits reads every baseline.
    for (int slot = 1; slot < VIEW_MAX_TRACES; ++slot) layout.Baseline[slot] = layout.Baseline[slot - 1] + spacing;
    SetClipLimits(app, layout, h, spacing / 2);
    if (!AllocatePlotPoints(app, layout)) return 0;

    // Needs the new PlotWidth and uses the same bound as HorizontalScrollEnd. It must precede
    // SamplesToDraw, which depends on FirstSample.
    app.FirstSample = std::clamp(app.FirstSample, 0, std::max(0, app.PointsPerBuffer - layout.PlotWidth - 1));
    app.FullRedraw = 1;
    // Flat baselines in the places of the first draw, which erases them.
    const int n = SamplesToDraw(app, layout);
    for (int slot = 0; slot < shown; ++slot)
        for (int k = 0; k < n; ++k)
            layout.NewPoints[static_cast<size_t>(slot) * n + k] = {layout.PlotLeft + k, layout.Baseline[slot]};
    return 1;
}

void SetClipLimits(const ViewAppState& app, ViewLayout& layout, int plotHeight, int half) {
    for (int slot = 0; slot < VIEW_MAX_TRACES; ++slot) {
        layout.ClipTop[slot] = app.Clipping ? layout.Baseline[slot] - half : 0;
        layout.ClipBottom[slot] = app.Clipping ? layout.Baseline[slot] + half : plotHeight - 1;
    }
}

int AllocatePlotPoints(ViewAppState& app, ViewLayout& layout) {
    // Widened before multiplying, so the product cannot overflow int.
    const int64_t wanted = int64_t{app.TraceCount} * app.PointsPerBuffer;
    if (layout.PointsAllocated < wanted) {
        // The old arrays are released before the new ones are requested, so both sizes are never
        // held at once. The zero count makes a later call try again if this one fails.
        layout.PointsAllocated = 0;
        std::vector<ViewPoint>().swap(layout.NewPoints);
        std::vector<ViewPoint>().swap(layout.OldPoints);
        try {
            layout.NewPoints.resize(static_cast<size_t>(wanted));
            layout.OldPoints.resize(static_cast<size_t>(wanted));
            layout.PointsAllocated = wanted;
        } catch (const std::bad_alloc&) {
            std::vector<ViewPoint>().swap(layout.NewPoints);
            std::vector<ViewPoint>().swap(layout.OldPoints);
            app.ErrorText = "Can not allocate plot buffers\n";
            FatalError(app);
            return 0;
        }
    }
    return !layout.NewPoints.empty() && !layout.OldPoints.empty() ? 1 : 0;
}

int SamplesToDraw(const ViewAppState& app, const ViewLayout& layout) {
    const int first = std::max(0, app.FirstSample);
    return std::max(0, std::min(app.PointsPerBuffer, first + layout.PlotWidth) - first);
}

void ComputeTracePoints(const ViewAppState& app, ViewLayout& layout, int n) {
    const int shown = ShownTraceCount(app);
    const int firstTrace = ShownFirstTrace(app);
    const int first = std::max(0, app.FirstSample);
    const int points = app.PointsPerBuffer;
    n = std::min(n, points - first);
    // Leaves the points untouched when the samples or the array are too small for the loops below,
    // which index without checks.
    if (n <= 0 || app.TraceSamples.size() < static_cast<size_t>(app.TraceCount) * points ||
        layout.NewPoints.size() < static_cast<size_t>(shown) * n)
        return;
    const int shift = std::clamp(app.ShiftBy, 0, 31);
    const int high = layout.TraceSpacing / 2;
    size_t i = 0;
    for (int slot = 0; slot < shown; ++slot) {
        const int t = firstTrace + slot;
        const int base = layout.Baseline[slot];
        const int32_t* samples = app.TraceSamples.data() + static_cast<size_t>(t) * points + first;
        const bool digital = app.TraceKind[t] == ViewKindDigital;
        bool wasHigh = false;
        for (int k = 0; k < n; ++k, ++i) {
            // Saved before the overwrite, so OldPoints keeps the previous draw. Slots lie n
            // elements apart, so old and new points match only while n stays the same.
            layout.OldPoints[i] = layout.NewPoints[i];
            int x = layout.PlotLeft + k;
            int64_t y;
            if (digital) {
                const bool isHigh = samples[k] != 0;
                y = isHigh ? base - high : base;
                // Both edges are made vertical by sharing a column. For samples 0, 1, 1, 0 from x
                // 100, the rise moves the first point to 101, and the fall puts the last at 102
                // instead of 103.
                if (wasHigh && !isHigh) x -= 1;
                if (!wasHigh && isHigh && k > 0) layout.NewPoints[i - 1].x = x;
                wasHigh = isHigh;
            } else {
                const int64_t v = int64_t{samples[k]} - app.DcOffset[t];
                // Shifting the magnitude rounds both signs toward the baseline: with a shift of 3,
                // +5 and -5 both give 0, whereas -5 >> 3 would give -1. Positive values are
                // subtracted because y grows downward.
                y = v >= 0 ? base - (v >> shift) : base + ((-v) >> shift);
            }
            // Clamped while still 64 bits wide, so the narrowing below cannot wrap.
            y = std::clamp<int64_t>(y, layout.ClipTop[slot], std::max(layout.ClipTop[slot], layout.ClipBottom[slot]));
            layout.NewPoints[i] = {x, static_cast<int32_t>(y)};
        }
    }
}
