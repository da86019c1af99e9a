/*
 * Holds the window-free logic behind the viewer's dialogs: copying settings, checking typed
 * numbers, making label texts and keeping dialog positions. Display settings are copied out of the
 * application record into a ViewDisplayValues, edited there and copied back, so the record stays
 * unchanged until they are applied. Typed text is checked against a range that depends partly on
 * the values being edited, and the same range supplies the error message. Dialog rectangles are
 * kept in a ViewDialogPlaces, with a marker value for places not yet known.
 */
#include "Utilities/View/viewer/view_dialog_values.h"

#include <cctype>
#include <charconv>
#include <cstdint>

ViewDisplayValues DisplayValuesFrom(const ViewAppState& app, int screenPoints) {
    return ViewDisplayValues{app.ShiftBy,     app.TracesShown, app.FirstSample,  app.FirstTrace,
                             app.ColorScheme, screenPoints,    app.Clipping,     app.AutoDcOffset};
}

// Stores the values without checking them, so ranges must have been enforced before. ScreenPoints
// is not copied back, as it comes from the caller and not from the record.
void ApplyDisplayValues(ViewAppState& app, const ViewDisplayValues& values) {
    app.ShiftBy = values.ShiftBy;
    app.TracesShown = values.TracesShown;
    app.FirstSample = values.FirstSample;
    app.FirstTrace = values.FirstTrace;
    app.ColorScheme = values.ColorScheme;
    app.Clipping = values.Clipping;
    app.AutoDcOffset = values.AutoDcOffset;
}

ViewIntRange DisplayFieldRange(const ViewAppState& app, const ViewDisplayValues& values, ViewDisplayField field) {
    switch (field) {
        case ViewFieldShiftBy: return {app.MinShift, app.SampleBits - 1, "Shift by"};
        case ViewFieldTracesShown: return {1, app.TraceCount, "Number to display"};
        case ViewFieldFirstSample: {
            // Highest start at which LastSampleLabel still names a sample in the buffer: with 1024
            // points and 800 on screen it is 223, and 223 + 800 = 1023. A screen wider than the
            // buffer leaves only 0.
            const int last = app.PointsPerBuffer - values.ScreenPoints - 1;
            return {0, last < 0 ? 0 : last, "First sample"};
        }
        case ViewFieldFirstTrace: break;
    }
    // Uses the edited TracesShown, not the one in app, so the limit follows a change not yet
    // applied.
    return {0, app.TraceCount - values.TracesShown, "First trace"};
}

ViewIntRange GoToPointRange() { return {-999999999, 999999999, "New start pt"}; }

// Returns 1 with *value, or 0 with *value untouched. White space around the number is ignored, but
// anything else after it, such as "12a" or "1.5", makes it fail.
int ParseIntInRange(const std::string& text, const ViewIntRange& range, int* value) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (begin < end && text[begin] == '+') ++begin;  // from_chars takes '-' only
    // Read as 64 bits, so 3000000000 is still parsed and then refused by the range test, before
    // the cast to int.
    int64_t number = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    const auto [stop, error] = std::from_chars(first, last, number);
    if (first == last || error != std::errc() || stop != last) return 0;
    if (number < range.low || number > range.high) return 0;
    *value = static_cast<int>(number);
    return 1;
}

std::string IntRangeMessage(const ViewIntRange& range) {
    return std::string(range.name) + " must be an integer between " + std::to_string(range.low) + " and " +
           std::to_string(range.high);
}

// Needed after TracesShown grows: with 8 traces and 5 shown the top slot can be at most trace 3,
// so 6 becomes 3. Returns 1 if it changed the value, so the caller can tell.
int CorrectFirstTrace(const ViewAppState& app, ViewDisplayValues& values) {
    const int highest = app.TraceCount - values.TracesShown;
    if (values.FirstTrace <= highest) return 0;
    values.FirstTrace = highest;
    return 1;
}

std::string PlotBitsLabel(const ViewAppState& app, const ViewDisplayValues& values) {
    return "Plot " + std::to_string(app.SampleBits - values.ShiftBy) + " Bits";
}

std::string ScanTracesLabel(const ViewAppState& app) { return "Scan " + std::to_string(app.TraceCount) + " Traces"; }

std::string LastSampleLabel(const ViewDisplayValues& values) {
    return "Last is " + std::to_string(values.FirstSample + values.ScreenPoints);
}

void RecallDialogRect(const ViewDialogPlaces& places, ViewDialogRect& rect, int dialogId) {
    switch (dialogId) {
        case ViewDisplayDialogId:
        case ViewContentsDialogId: {
            const ViewDialogRect& kept = dialogId == ViewDisplayDialogId ? places.display : places.contents;
            // Moves the rectangle to the kept corner without changing its size. Bottom and right
            // must come first because they need the old top and left: top 10, bottom 110 and kept
            // top 50 give bottom 150.
            rect.bottom += kept.top - rect.top;
            rect.right += kept.left - rect.left;
            rect.top = kept.top;
            rect.left = kept.left;
            break;
        }
        case ViewTopicDialogId: rect = places.topic; break;
        default: rect = {VIEW_UNKNOWN_PLACE, VIEW_UNKNOWN_PLACE, VIEW_UNKNOWN_PLACE, VIEW_UNKNOWN_PLACE}; break;
    }
}

void RememberDialogRect(ViewDialogPlaces& places, const ViewDialogRect& rect, int dialogId) {
    switch (dialogId) {
        case ViewDisplayDialogId:
        case ViewContentsDialogId: {
            ViewDialogRect& kept = dialogId == ViewDisplayDialogId ? places.display : places.contents;
            // Only the corner is kept for these two dialogs, since RecallDialogRect takes their
            // size from the rectangle passed in. The topic dialog keeps its size as well.
            kept.top = rect.top;
            kept.left = rect.left;
            break;
        }
        case ViewTopicDialogId: places.topic = rect; break;
        default: break;
    }
}

// One unknown edge is enough to return 0. This also works on a recalled rectangle, because an
// unknown kept corner is copied into its left and top.
int DialogRectKnown(const ViewDialogRect& rect) {
    return rect.left != VIEW_UNKNOWN_PLACE && rect.top != VIEW_UNKNOWN_PLACE && rect.right != VIEW_UNKNOWN_PLACE &&
           rect.bottom != VIEW_UNKNOWN_PLACE;
}
