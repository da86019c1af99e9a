/*
 * Draws rulers, baselines and traces into the backing image, using the positions held in the
 * layout. DrawTraces takes one of two paths: a full redraw that fills the plot columns first, or
 * an incremental one that erases each slot's old polyline and draws the new one. Both paths use
 * the same point arrays, in which each slot owns n consecutive points.
 */
#include "Utilities/View/plotwin/plotwin_draw.h"

namespace {

// One ruler at y; direction +1 points its ticks down, -1 up.
void DrawRuler(PlotRaster& raster, const ViewLayout& layout, int y, int direction, PlotColor color) {
    // Line leaves out its end point, so the + 1 is what lights column PlotRight.
    raster.Line(layout.PlotLeft, y, layout.PlotRight + 1, y, color);
    for (int x = layout.PlotLeft; x < layout.PlotRight + 1; x += PLOT_MAJOR_TICK_STEP) {
        // With PlotLeft at 50, major ticks start at 50, 150 and so on, with minor ones at 70, 90,
        // 110 and 130 between them.
        for (int offset = 0; offset < PLOT_MAJOR_TICK_STEP; offset += PLOT_MINOR_TICK_STEP) {
            const int length = offset == 0 ? PLOT_MAJOR_TICK_LENGTH : PLOT_MINOR_TICK_LENGTH;
            for (int line = 0; line < PLOT_TICK_WIDTH; ++line) {
                raster.Line(x + offset + line, y, x + offset + line, y + direction * length, color);
            }
        }
    }
}

void DrawBaseline(PlotRaster& raster, const ViewLayout& layout, int slot, PlotColor color) {
    raster.Line(layout.PlotLeft, layout.Baseline[slot], layout.PlotRight + 1, layout.Baseline[slot], color);
}

}  // namespace

void DrawTicks(PlotRaster& raster, const ViewLayout& layout, const PlotScheme& scheme) {
    DrawRuler(raster, layout, layout.TopRulerY, 1, scheme.grid);
    DrawRuler(raster, layout, layout.BottomRulerY, -1, scheme.grid);
}

void DrawBaselines(PlotRaster& raster, const ViewAppState& app, const ViewLayout& layout, const PlotScheme& scheme) {
    const int shown = ShownTraceCount(app);
    for (int slot = 0; slot < shown; ++slot) DrawBaseline(raster, layout, slot, scheme.grid);
}

void EraseBackground(PlotRaster& raster, const PlotScheme& scheme) {
    raster.Fill(0, 0, raster.Width(), raster.Height(), scheme.back);
}

void DrawTraces(PlotRaster& raster, ViewAppState& app, ViewLayout& layout, const PlotScheme& scheme) {
    const int n = SamplesToDraw(app, layout);
    ComputeTracePoints(app, layout, n);
    const int shown = ShownTraceCount(app);
    if (app.FullRedraw) {
        app.FullRedraw = 0;
        // Columns left of PlotLeft are not filled and keep what they show.
        raster.Fill(layout.PlotLeft, 0, layout.PlotWidth, raster.Height(), scheme.back);
        DrawTicks(raster, layout, scheme);
        DrawBaselines(raster, app, layout, scheme);
        for (int slot = 0; slot < shown; ++slot) raster.Polyline(layout.NewPoints.data() + slot * n, n, scheme.trace);
        return;
    }
    for (int slot = 0; slot < shown; ++slot) {
        raster.Polyline(layout.OldPoints.data() + slot * n, n, scheme.back);
        // Erasing the old trace also wipes the baseline where the two crossed, so the baseline is
        // restored before the new trace goes on top.
        DrawBaseline(raster, layout, slot, scheme.grid);
        raster.Polyline(layout.NewPoints.data() + slot * n, n, scheme.trace);
    }
    // The rulers come last, since erased traces may have cut through them.
    DrawTicks(raster, layout, scheme);
}
