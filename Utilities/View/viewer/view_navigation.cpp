// Moves through the file, the refresh of the data and the scroll arithmetic.
#include "Utilities/View/viewer/view_navigation.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "Utilities/View/viewer/view_messages.h"
#include "Utilities/View/viewer/view_scan.h"

namespace {

// StartPoint = point, then the refresh; the old StartPoint comes back on 0.
int MoveWithRestore(ViewAppState& app, int64_t point, const ViewRefresh& refresh) {
    const int64_t old = app.StartPoint;
    // Set before the call because refresh takes no argument and has to find the new position in
    // the state, as RefreshScanData does.
    app.StartPoint = point;
    if (refresh()) return 1;
    app.StartPoint = old;
    return 0;
}

// The position a scroll code asks for, within 0 .. end.
int ScrollTarget(int code, int current, int line, int page, int end, int thumb) {
    // 64 bits wide, so adding a line or page to the current position cannot overflow.
    int64_t position = current;
    switch (code) {
        case ViewScrollLineBack: position -= line; break;
        case ViewScrollLineForward: position += line; break;
        case ViewScrollPageBack: position -= page; break;
        case ViewScrollPageForward: position += page; break;
        case ViewScrollThumbRelease: position = thumb; break;
        case ViewScrollStart: position = 0; break;
        case ViewScrollEnd: position = end; break;
        default: break;  // thumb tracking, end of scrolling
    }
    // Needs end to be at least 0; both callers ensure that with max. Codes without a case keep the
    // current position, merely clamped.
    return static_cast<int>(std::clamp<int64_t>(position, 0, end));
}

}  // namespace

int RefreshScanData(ViewAppState& app) {
    // Without an open file there is nothing to read, and that counts as success, so a move then
    // keeps its new StartPoint.
    if (!app.FileOpen) return 1;
    app.ShownFileName = app.DataFileName;
    const int got = ReadAscPoints(app, app.StartPoint, app.PointsPerBuffer);
    if (got == 0) return 0;
    // Rows beyond a short read are filled before the conversion, so that ConvertScan finds a full
    // buffer.
    if (got < app.PointsPerBuffer) PadRawRows(app, got);
    ConvertScan(app);
    return 1;
}

int OpenScanFile(ViewAppState& app, const char* path) {
    // A full copy, because opening and reading may change several fields before one of them fails.
    ViewAppState previous = app;
    if (OpenAscFile(app, path)) {
        app.StartPoint = 0;
        if (RefreshScanData(app)) return 1;
    } else {
        // Must come before the restore below, which would replace the ErrorText being shown.
        ReportError(app);
    }
    app = std::move(previous);
    return 0;
}

void PadRawRows(ViewAppState& app, int got) {
    const size_t columns = static_cast<size_t>(app.ColumnCount);
    // Without a row read there is no last row to repeat.
    if (got < 1 || columns == 0) return;
    const size_t rows = std::min(static_cast<size_t>(app.PointsPerBuffer), app.RawRows.size() / columns);
    const auto last = app.RawRows.begin() + (got - 1) * columns;
    // With 500 rows read into a buffer of 512, row 499 is copied into rows 500 to 511. The traces
    // then end flat instead of showing stale data.
    for (size_t row = got; row < rows; ++row) std::copy(last, last + columns, app.RawRows.begin() + row * columns);
}

int MoveForward(ViewAppState& app, int64_t n, const ViewRefresh& refresh) {
    const int64_t most = std::numeric_limits<int64_t>::max();
    // Compares with most - n because StartPoint + n itself could overflow; this expects n not to
    // be negative.
    return MoveWithRestore(app, app.StartPoint > most - n ? most : app.StartPoint + n, refresh);
}

int MoveBack(ViewAppState& app, int64_t n, const ViewRefresh& refresh) {
    return MoveWithRestore(app, app.StartPoint - n < 0 ? 0 : app.StartPoint - n, refresh);
}

int MoveTo(ViewAppState& app, int64_t point, const ViewRefresh& refresh) {
    return MoveWithRestore(app, point, refresh);
}

int64_t RoundDownToStep(int64_t value, int step) {
    if (step == 0) return value;
    int64_t quotient = value / step;
    // Division truncates toward zero, so a negative inexact quotient is lowered by one. With step
    // 128, 130 gives 128, while -130 gives quotient -1, then -2, and so -256.
    if (value % step != 0 && (value < 0) != (step < 0)) --quotient;
    return quotient * step;
}

int ShiftUp(ViewAppState& app, int repeat) {
    const int old = app.ShiftBy;
    // A smaller shift makes the traces larger, so up means subtracting. A negative repeat counts
    // as 0.
    app.ShiftBy = std::max(app.MinShift, app.ShiftBy - std::max(0, repeat));
    return app.ShiftBy != old ? 1 : 0;
}

int ShiftDown(ViewAppState& app, int repeat) {
    const int old = app.ShiftBy;
    // Leaves at least one bit: with 24-bit samples the shift stops at 23.
    app.ShiftBy = std::min(app.SampleBits - 1, app.ShiftBy + std::max(0, repeat));
    return app.ShiftBy != old ? 1 : 0;
}

int HorizontalScrollEnd(const ViewAppState& app, const ViewLayout& layout) {
    return std::max(0, app.PointsPerBuffer - layout.PlotWidth - 1);
}

int HorizontalLineStep(const ViewAppState& app, const ViewLayout& layout) {
    // A buffer of 1000 points and a plot of 700 give 299 / 20 = 14. The minimum of 5 also covers a
    // plot wider than the buffer, where the quotient is zero or negative.
    return std::max(5, (app.PointsPerBuffer - layout.PlotWidth - 1) / 20);
}

int ApplyHorizontalScroll(ViewAppState& app, const ViewLayout& layout, int code, int thumb) {
    const int position = ScrollTarget(code, app.FirstSample, HorizontalLineStep(app, layout), layout.PlotWidth,
                                      HorizontalScrollEnd(app, layout), thumb);
    // 0 tells the caller that nothing moved, for example at either end of the range.
    if (position == app.FirstSample) return 0;
    app.FirstSample = position;
    return 1;
}

int ApplyVerticalScroll(ViewAppState& app, int code, int thumb) {
    const int shown = ShownTraceCount(app);
    const int position = ScrollTarget(code, app.FirstTrace, 1, shown, std::max(0, app.TraceCount - shown), thumb);
    if (position == app.FirstTrace) return 0;
    app.FirstTrace = position;
    // Other traces now occupy the slots, so a full redraw is requested.
    app.FullRedraw = 1;
    return 1;
}
