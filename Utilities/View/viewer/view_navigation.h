// Movement through the file and the two scroll bars, without a window. A
// refresh is the caller's: it reads the buffer at StartPoint and draws it, and
// answers 0 when not a single point could be read.
#pragma once

#include <cstdint>
#include <functional>

#include "Utilities/View/viewer/view_app.h"
#include "Utilities/View/viewer/view_layout.h"

typedef std::function<int()> ViewRefresh;

// The data side of a refresh: when a file is open, ShownFileName = DataFileName, the
// buffer at StartPoint is read, rows past the last point read repeat it, and the buffer
// is converted. 0 when a file is open and no point could be read, else 1.
int RefreshScanData(ViewAppState& app);
// Opens path (OpenAscFile) and reads its buffer at point 0: 1. A file that is refused,
// or of which not a single point can be read, is reported, and app comes back wholly
// as it was (the previous file with its buffer and start point, or no file): 0.
int OpenScanFile(ViewAppState& app, const char* path);
// Rows got .. PointsPerBuffer - 1 of RawRows become copies of row got - 1 (got >= 1).
void PadRawRows(ViewAppState& app, int got);

// StartPoint += n and refresh; the old StartPoint comes back when the refresh gives 0.
int MoveForward(ViewAppState& app, int64_t n, const ViewRefresh& refresh);
// StartPoint -= n, not below 0, and refresh; the old StartPoint comes back on 0.
int MoveBack(ViewAppState& app, int64_t n, const ViewRefresh& refresh);
// StartPoint = point and refresh (Ctrl+Home, Go To); the old StartPoint comes back on 0.
int MoveTo(ViewAppState& app, int64_t point, const ViewRefresh& refresh);
// The largest multiple of step not above value (130 -> 128, -1 -> -128); value when step is 0.
int64_t RoundDownToStep(int64_t value, int step);

// ShiftBy -= repeat, not below MinShift (the amplitude-up keys); 1 when it changed.
int ShiftUp(ViewAppState& app, int repeat);
// ShiftBy += repeat, not above SampleBits - 1; 1 when it changed.
int ShiftDown(ViewAppState& app, int repeat);

enum ViewScrollCode {
    ViewScrollLineBack,      // line left / line up
    ViewScrollLineForward,   // line right / line down
    ViewScrollPageBack,      // page left / page up
    ViewScrollPageForward,   // page right / page down
    ViewScrollThumbRelease,  // thumb released at a position
    ViewScrollThumbTrack,    // thumb being dragged: keeps the position
    ViewScrollStart,         // left end / top
    ViewScrollEnd,           // right end / bottom
    ViewScrollEndScroll,     // end of scrolling: keeps the position
};

// Last horizontal position: PointsPerBuffer - PlotWidth - 1, 0 when negative.
int HorizontalScrollEnd(const ViewAppState& app, const ViewLayout& layout);
// Horizontal line step: (PointsPerBuffer - PlotWidth - 1) / 20, at least 5.
int HorizontalLineStep(const ViewAppState& app, const ViewLayout& layout);
// Applies a horizontal scroll to FirstSample: 1 when it changed (the caller sets the bar and repaints).
int ApplyHorizontalScroll(ViewAppState& app, const ViewLayout& layout, int code, int thumb);
// Applies a vertical scroll to FirstTrace: 1 when it changed, with FullRedraw = 1.
int ApplyVerticalScroll(ViewAppState& app, int code, int thumb);
