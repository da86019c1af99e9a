// The window-free side of the viewer's dialogs: the display settings copied in
// and out, the ranges of the integer fields with their message, the labels of
// Display Settings, and the dialog position memory of the plot window.
#pragma once

#include <string>

#include "Utilities/View/viewer/view_app.h"

// The values Display Settings edits. ScreenPoints is the plot width (500
// without a plot window) and is never copied back.
struct ViewDisplayValues {
    int ShiftBy;
    int TracesShown;
    int FirstSample;
    int FirstTrace;
    int ColorScheme;
    int ScreenPoints;
    int Clipping;
    int AutoDcOffset;
};

ViewDisplayValues DisplayValuesFrom(const ViewAppState& app, int screenPoints);
// Writes ShiftBy, TracesShown, FirstSample, FirstTrace, ColorScheme, Clipping
// and AutoDcOffset into the application, in that order.
void ApplyDisplayValues(ViewAppState& app, const ViewDisplayValues& values);

// The integer fields of Display Settings.
enum ViewDisplayField { ViewFieldShiftBy, ViewFieldTracesShown, ViewFieldFirstSample, ViewFieldFirstTrace };

struct ViewIntRange {
    int low;
    int high;
    const char* name;  // as the message names the field
};

ViewIntRange DisplayFieldRange(const ViewAppState& app, const ViewDisplayValues& values, ViewDisplayField field);
// The range of the Go To Point field.
ViewIntRange GoToPointRange();

// The value of text when it is a whole signed decimal number (blanks around it
// allowed) within range: 1 and *value, else 0 and *value untouched.
int ParseIntInRange(const std::string& text, const ViewIntRange& range, int* value);
// "<name> must be an integer between <low> and <high>".
std::string IntRangeMessage(const ViewIntRange& range);

// After a new TracesShown: FirstTrace comes down to TraceCount - TracesShown
// when it is above; 1 when it changed.
int CorrectFirstTrace(const ViewAppState& app, ViewDisplayValues& values);

// "Plot <SampleBits - ShiftBy> Bits", "Scan <TraceCount> Traces", "Last is <FirstSample + ScreenPoints>".
std::string PlotBitsLabel(const ViewAppState& app, const ViewDisplayValues& values);
std::string ScanTracesLabel(const ViewAppState& app);
std::string LastSampleLabel(const ViewDisplayValues& values);

// ---- Dialog position memory ----

constexpr int VIEW_UNKNOWN_PLACE = -999;

// Templates whose places are remembered.
enum ViewDialogTemplateId {
    ViewDisplayDialogId = 202,   // top-left
    ViewGoToDialogId = 204,      // nothing
    ViewContentsDialogId = 205,  // top-left
    ViewTopicDialogId = 206,     // the whole rectangle
    ViewAboutDialogId = 207,
};

// Screen coordinates of a dialog's outer rectangle (right and bottom exclusive).
struct ViewDialogRect {
    int left;
    int top;
    int right;
    int bottom;
};

// Every coordinate VIEW_UNKNOWN_PLACE until remembered.
struct ViewDialogPlaces {
    ViewDialogRect display{VIEW_UNKNOWN_PLACE, VIEW_UNKNOWN_PLACE, VIEW_UNKNOWN_PLACE, VIEW_UNKNOWN_PLACE};
    ViewDialogRect contents{VIEW_UNKNOWN_PLACE, VIEW_UNKNOWN_PLACE, VIEW_UNKNOWN_PLACE, VIEW_UNKNOWN_PLACE};
    ViewDialogRect topic{VIEW_UNKNOWN_PLACE, VIEW_UNKNOWN_PLACE, VIEW_UNKNOWN_PLACE, VIEW_UNKNOWN_PLACE};
};

// 202 and 205: rect moves to the remembered top-left, keeping its size; 206:
// rect becomes the remembered rectangle; any other id: all four unknown.
void RecallDialogRect(const ViewDialogPlaces& places, ViewDialogRect& rect, int dialogId);
// Stores the top-left for 202 and 205, the whole rectangle for 206; ignores other ids.
void RememberDialogRect(ViewDialogPlaces& places, const ViewDialogRect& rect, int dialogId);
// 1 when no coordinate is unknown.
int DialogRectKnown(const ViewDialogRect& rect);
