/*
 * Holds the dialog's layout as constant tables, which the dialog class turns into real controls.
 * Positions and sizes are in dialog units and are scaled by the measured font, so a change of font
 * resizes the whole window.
 */
#include "VMX/Calibrate/trimwin/trimwin_resources.h"

namespace {

constexpr unsigned kCentred = UiAlignCenter | UiVCenter;
// For the fields that the program fills itself: the format example and the two counts.
constexpr unsigned kShown = UiReadOnly | UiNoTabStop;

// The last four numbers are left, top, width and height: the introduction at 7 with width 239 ends
// at 246, which leaves 7 of the dialog's 253 on the right. The channel list's entries must start
// at 0 and have no gaps, because ReadChannel takes the selected index as the channel number.
const UiControlTemplate kControls[] = {
    {UiStatic, TrimwinIntroCtl,
     "This program calibrates data from a KVRxTN.  To run, select channel and enter properties.  Apply input "
     "signals to the KVRxTN, then click the measure buttons.  Click save to write the calibration results and "
     "exit to end the program.",
     UiAlignCenter | UiSunken, 7, 7, 239, 26},
    {UiStatic, 1002, "&Channel:", UiAlignRight | UiVCenter, 83, 44, 30, 9},
    {UiComboBox, TrimwinChannelCtl, "0\n1\n2\n3", 0, 116, 42, 25, 58},
    {UiStatic, 1003, "&Title", kCentred, 15, 66, 30, 9},
    {UiEdit, TrimwinTitleCtl, "", 0, 10, 78, 40, 12},
    {UiStatic, 1004, "&Units", kCentred, 61, 66, 30, 9},
    {UiEdit, TrimwinUnitsCtl, "", 0, 56, 78, 40, 12},
    {UiStatic, 1005, "&Places", kCentred, 97, 66, 30, 9},
    {UiEdit, TrimwinPlacesCtl, "", UiAlignCenter | UiDigitsOnly, 102, 78, 20, 12},
    {UiStatic, 1006, "&Digits", kCentred, 123, 66, 30, 9},
    {UiEdit, TrimwinDigitsCtl, "", UiAlignCenter | UiDigitsOnly, 128, 78, 20, 12},
    {UiStatic, 1007, "&Value A", kCentred, 159, 66, 30, 9},
    {UiEdit, TrimwinValueACtl, "", 0, 154, 78, 40, 12},
    {UiStatic, 1008, "Va&lue B", kCentred, 205, 66, 30, 9},
    {UiEdit, TrimwinValueBCtl, "", 0, 200, 78, 40, 12},
    {UiStatic, 1009, "Format", kCentred, 108, 97, 30, 9},
    {UiEdit, TrimwinFormatCtl, "", UiAlignCenter | kShown, 103, 110, 40, 12},
    {UiStatic, 1010, "Counts A", kCentred, 159, 97, 30, 9},
    {UiEdit, TrimwinCountsACtl, "", kShown, 154, 110, 40, 12},
    {UiStatic, 1011, "Counts B", kCentred, 205, 97, 30, 9},
    {UiEdit, TrimwinCountsBCtl, "", kShown, 200, 110, 40, 12},
    {UiPushButton, TrimwinMeasureABtn, "Measure &A", 0, 154, 127, 40, 16},
    {UiPushButton, TrimwinMeasureBBtn, "Measure &B", 0, 200, 127, 40, 16},
    {UiStatic, TrimwinStatusCtl, " Status messages display here.", UiSunken | UiVCenter, 12, 159, 229, 10},
    {UiDefPushButton, TrimwinSaveBtn, "&Save", 0, 64, 176, 41, 16},
    {UiPushButton, TrimwinExitBtn, "E&xit", 0, 119, 176, 41, 16},
    {UiPushButton, TrimwinHelpBtn, "&Help", 0, 174, 176, 41, 16},
};

// Takes the length from the array's type, so the template's count follows when a row is added, and
// a plain pointer does not compile.
template <typename T, int N>
constexpr int CountOf(const T (&)[N]) {
    return N;
}

}  // namespace

#include "VMX/Calibrate/trimwin/trimwin_icon.xpm"

const UiDialogTemplate kTrimwinDialog{
    TrimwinDialogId, "KVRxTN Calibration",
    UiDialogCaption | UiDialogSystemMenu | UiDialogMinimizeBox,
    0, 0, 253, 201, 0, "Microsoft Sans Serif", 10, 400, kControls, CountOf(kControls),
};
