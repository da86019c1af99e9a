// The title and the status-pane texts.
#include "Utilities/View/viewer/view_texts.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

std::string FormatTitle(const ViewAppState& app) {
    // With 24 sample bits and a shift of 8 the title says 16 bits.
    return app.AppName + " - Showing " + std::to_string(app.SampleBits - app.ShiftBy) + " bits - Single file name";
}

const char* FormatViewInfo(ViewAppState& app) {
    char* text = app.Scratch;
    const size_t size = sizeof app.Scratch;
    text[0] = '\0';
    // snprintf returns the length it wanted to write, not what fitted, so used is held at size -
    // 1. Later pieces then have room for just the terminator.
    size_t used = 0;
    // Each piece is cut at the end of Scratch.
    auto append = [&](int written) { used = std::min(size - 1, used + static_cast<size_t>(std::max(0, written))); };
    if (app.AutoDcOffset == 1) append(std::snprintf(text + used, size - used, "  AutoDC"));
    if (app.Clipping == 1) append(std::snprintf(text + used, size - used, "  Clip"));
    if (!app.ShownFileName.empty())
        append(std::snprintf(text + used, size - used, "  %s  Pt %" PRId64 " to %" PRId64, app.ShownFileName.c_str(),
                             app.StartPoint, app.StartPoint + app.PointsPerBuffer - 1));
    return text;
}

std::string FormatPointerInfo(const ViewAppState& app, const ViewLayout& layout, int x, int y) {
    const int half = layout.TraceSpacing / 2;
    const int shown = ShownTraceCount(app);
    int slot = 0;
    // Ends on the last slot whose upper edge is not below y; above the first slot it stays 0. With
    // spacing 40 and baselines 100 and 140, y = 125 gives slot 1 (140 - 20 = 120), distance 15 and
    // ">".
    for (int candidate = 0; candidate < shown; ++candidate)
        if (layout.Baseline[candidate] - half <= y) slot = candidate;
    // A pointer beside the plot reads as the nearest edge column.
    const int column = std::clamp(x - layout.PlotLeft, 0, layout.PlotWidth);
    const int distance = layout.Baseline[slot] - y;
    char text[64];
    std::snprintf(text, sizeof text, "( %04d, %03d %1s %-2d )", column, std::abs(distance), distance >= 0 ? ">" : "<",
                  ShownFirstTrace(app) + slot);
    return text;
}
