// Texts of the plot window: the title and the two status panes.
#pragma once

#include <string>

#include "Utilities/View/viewer/view_app.h"
#include "Utilities/View/viewer/view_layout.h"

// AppName " - Showing <SampleBits - ShiftBy> bits - Single file name".
std::string FormatTitle(const ViewAppState& app);
// Status pane 2 into Scratch (cut to its size): "  AutoDC", "  Clip", then
// "  <ShownFileName>  Pt <first> to <last>" when a file was shown. Returns Scratch.
const char* FormatViewInfo(ViewAppState& app);
// Status pane 1 for the pointer at (x, y): "( %04d, %03d %1s %-2d )" with the sample
// column, the distance from the slot's baseline, ">" on or above it or "<" below, and the trace.
std::string FormatPointerInfo(const ViewAppState& app, const ViewLayout& layout, int x, int y);
