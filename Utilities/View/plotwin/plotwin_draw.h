// The drawing steps of the plot window on its backing image: rulers,
// baselines and the traces of the current buffer, fully or incrementally.
// They read the viewer record and the layout and allocate nothing.
#pragma once

#include "Utilities/View/plotwin/plotwin_raster.h"
#include "Utilities/View/plotwin/plotwin_scheme.h"
#include "Utilities/View/viewer/view_app.h"
#include "Utilities/View/viewer/view_layout.h"

constexpr int PLOT_MAJOR_TICK_STEP = 100;  // pixels between major ticks
constexpr int PLOT_MINOR_TICK_STEP = 20;
constexpr int PLOT_MAJOR_TICK_LENGTH = 10;
constexpr int PLOT_MINOR_TICK_LENGTH = 5;
constexpr int PLOT_TICK_WIDTH = 3;  // lines per tick

// The top ruler (ticks pointing down) and the bottom ruler (ticks pointing up).
void DrawTicks(PlotRaster& raster, const ViewLayout& layout, const PlotScheme& scheme);
// The baseline of every shown slot.
void DrawBaselines(PlotRaster& raster, const ViewAppState& app, const ViewLayout& layout, const PlotScheme& scheme);
// The whole image in the background colour.
void EraseBackground(PlotRaster& raster, const PlotScheme& scheme);
// The shown traces of the buffer: with FullRedraw (which it clears) the plot
// columns are filled, the rulers, baselines and traces drawn; otherwise each
// slot's last polyline is drawn over in the background colour, its baseline
// and its new polyline drawn, then the rulers.
void DrawTraces(PlotRaster& raster, ViewAppState& app, ViewLayout& layout, const PlotScheme& scheme);
