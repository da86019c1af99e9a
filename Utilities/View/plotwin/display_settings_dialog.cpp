/*
 * Edits the plot's display settings on a private copy, Values, which is filled from the
 * application record when the dialog is created. Check boxes and radio buttons write to the copy
 * at once, while an edit field is taken over when its check passes. The labels beside the fields
 * are worked out from the same copy and refreshed after such a check. The record gets the new
 * settings only in OnOK, once the checks have passed.
 */
#include "Utilities/View/plotwin/display_settings_dialog.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include <iterator>

#include "Utilities/View/plotwin/help_topics.h"
#include "Utilities/View/plotwin/plotwin_window.h"
#include "Utilities/View/viewer/view_help_texts.h"

namespace {

constexpr int kSchemeCount = 4;
// Used as the plot width when the parent is null or is not a plot window, since there is no layout
// to ask then.
constexpr int kPointsWithoutWindow = 500;

// The four radio buttons need consecutive ids in scheme order, because the code adds the scheme
// number to the first id: scheme 2 is 1071 + 2 = 1073, Blue. The "xxx" labels are placeholders
// that OnInitDialog overwrites.
const UiControlTemplate kControls[] = {
    {UiGroupBox, 1001, "Plot Controls", 0, 7, 7, 150, 104},
    {UiStatic, 1011, "&Shift by", UiVCenter, 14, 20, 46, 12},
    {UiEdit, DisplayShiftEdit, "", UiDigitsOnly, 62, 20, 26, 12},
    {UiStatic, DisplayShiftLabel, "Plot xxx Bits", UiVCenter, 92, 20, 62, 12},
    {UiStatic, 1021, "&Display", UiVCenter, 14, 36, 46, 12},
    {UiEdit, DisplayTracesEdit, "", UiDigitsOnly, 62, 36, 26, 12},
    {UiStatic, DisplayTracesLabel, "Scan xxx Traces", UiVCenter, 92, 36, 62, 12},
    {UiStatic, 1031, "&First Sample", UiVCenter, 14, 52, 46, 12},
    {UiEdit, DisplayFirstSampleEdit, "", UiDigitsOnly, 62, 52, 26, 12},
    {UiStatic, DisplayLastLabel, "Last is xxx", UiVCenter, 92, 52, 62, 12},
    {UiStatic, 1041, "F&irst Trace", UiVCenter, 14, 68, 46, 12},
    {UiEdit, DisplayFirstTraceEdit, "", UiDigitsOnly, 62, 68, 26, 12},
    {UiCheckBox, DisplayClippingBox, "C&lipping", 0, 14, 83, 100, 12},
    {UiCheckBox, DisplayAutoDcBox, "Au&to DC Offset", 0, 14, 96, 100, 12},
    {UiGroupBox, 1061, "Color Scheme", 0, 164, 7, 70, 68},
    {UiRadioButton, DisplayMonochromeRadio, "&Monochrome", UiGroupStart, 171, 20, 60, 12},
    {UiRadioButton, DisplayMonochromeRadio + 1, "&Green", 0, 171, 33, 60, 12},
    {UiRadioButton, DisplayMonochromeRadio + 2, "&Blue", 0, 171, 46, 60, 12},
    {UiRadioButton, DisplayMonochromeRadio + 3, "B&rown", 0, 171, 59, 60, 12},
    {UiDefPushButton, DisplayOkButton, "OK", 0, 30, 118, 50, 14},
    {UiPushButton, DisplayCancelButton, "Cancel", 0, 96, 118, 50, 14},
    {UiPushButton, DisplayHelpButton, "&Help...", 0, 162, 118, 50, 14},
};

}  // namespace

const UiDialogTemplate kDisplayDialog{ViewDisplayDialogId, "Display Settings", UiDialogCaption | UiDialogSystemMenu,
                                      99, 76, 241, 138, 0, "MS Shell Dlg", 8, 400,
                                      kControls, static_cast<int>(std::size(kControls))};

CDisplayDlg::CDisplayDlg(ViewAppState& app, wxWindow* parent) : CViewDialog(ViewDisplayDialogId, parent), app_(app) {}

bool CDisplayDlg::Create() {
    if (!CreateFromTemplate(kDisplayDialog)) return false;
    // Only the edits can hold unusable input, so only they are checked on leaving; the boxes and
    // radio buttons store their state directly.
    for (int field : {DisplayShiftEdit, DisplayTracesEdit, DisplayFirstSampleEdit, DisplayFirstTraceEdit}) {
        CheckOnFocusLoss(field);
    }
    OnButton(DisplayOkButton, [this] { OnOK(); });
    OnButton(DisplayCancelButton, [this] { OnCancel(); });
    OnButton(DisplayHelpButton, [this] { OnHelp(); });
    Control(DisplayClippingBox)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        Values.Clipping = event.IsChecked() ? 1 : 0;
    });
    Control(DisplayAutoDcBox)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        Values.AutoDcOffset = event.IsChecked() ? 1 : 0;
    });
    for (int scheme = 0; scheme < kSchemeCount; ++scheme) {
        Control(DisplayMonochromeRadio + scheme)->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            OnSchemeClicked();
        });
    }
    OnInitDialog();
    return true;
}

void CDisplayDlg::OnInitDialog() {
    // The cast gives null both for a missing parent and for a window of another class, so one test
    // covers both cases.
    auto* window = dynamic_cast<CViewWindow*>(GetParent());
    Values = DisplayValuesFrom(app_, window != nullptr ? window->PlotLayout().PlotWidth : kPointsWithoutWindow);
    SetText(DisplayShiftEdit, wxString::Format("%d", Values.ShiftBy));
    SetText(DisplayTracesEdit, wxString::Format("%d", Values.TracesShown));
    SetText(DisplayFirstSampleEdit, wxString::Format("%d", Values.FirstSample));
    SetText(DisplayFirstTraceEdit, wxString::Format("%d", Values.FirstTrace));
    InitDialogAt();
    SetText(DisplayShiftLabel, PlotBitsLabel(app_, Values));
    SetText(DisplayTracesLabel, ScanTracesLabel(app_));
    SetText(DisplayLastLabel, LastSampleLabel(Values));
    // A scheme outside 0 to 3 is not looked up: 4 would lead to id 1075, which no control in the
    // template has.
    if (Values.ColorScheme >= 0 && Values.ColorScheme < kSchemeCount) {
        static_cast<wxRadioButton*>(Control(DisplayMonochromeRadio + Values.ColorScheme))->SetValue(true);
    }
    // wxWidgets sends no event for SetValue, so filling in the boxes does not run the handlers
    // bound in Create.
    static_cast<wxCheckBox*>(Control(DisplayClippingBox))->SetValue(Values.Clipping != 0);
    static_cast<wxCheckBox*>(Control(DisplayAutoDcBox))->SetValue(Values.AutoDcOffset != 0);
    FocusFirst(Control(DisplayShiftEdit));
}

// A click that leaves no button checked keeps the scheme.
void CDisplayDlg::OnSchemeClicked() {
    for (int scheme = 0; scheme < kSchemeCount; ++scheme) {
        if (static_cast<wxRadioButton*>(Control(DisplayMonochromeRadio + scheme))->GetValue()) {
            Values.ColorScheme = scheme;
            return;
        }
    }
}

// Checks one edit and returns false when its input is refused. The range is worked out on each
// call from Values as it stands, so entries accepted earlier count. The shift, trace count and
// first sample each have something that depends on them, which is refreshed only after the check
// has passed.
bool CDisplayDlg::CheckField(int controlId) {
    switch (controlId) {
        case DisplayShiftEdit:
            if (!ValidateIntField(app_, controlId, DisplayFieldRange(app_, Values, ViewFieldShiftBy), Values.ShiftBy)) {
                return false;
            }
            SetText(DisplayShiftLabel, PlotBitsLabel(app_, Values));
            return true;
        case DisplayTracesEdit:
            if (!ValidateIntField(app_, controlId, DisplayFieldRange(app_, Values, ViewFieldTracesShown),
                                  Values.TracesShown)) {
                return false;
            }
            // Another number of traces can make the first trace unsuitable. When it is corrected,
            // its edit must be rewritten as well, or the old number would stay on screen and be
            // read back at the next check.
            if (CorrectFirstTrace(app_, Values)) SetText(DisplayFirstTraceEdit, wxString::Format("%d", Values.FirstTrace));
            return true;
        case DisplayFirstSampleEdit:
            if (!ValidateIntField(app_, controlId, DisplayFieldRange(app_, Values, ViewFieldFirstSample),
                                  Values.FirstSample)) {
                return false;
            }
            SetText(DisplayLastLabel, LastSampleLabel(Values));
            return true;
        case DisplayFirstTraceEdit:
            return ValidateIntField(app_, controlId, DisplayFieldRange(app_, Values, ViewFieldFirstTrace),
                                    Values.FirstTrace);
        // Controls without a check of their own count as passed.
        default: return true;
    }
}

// A failed check returns before anything is stored, so the dialog stays open and the application
// keeps its settings.
void CDisplayDlg::OnOK() {
    if (!ChecksPass()) return;
    CViewDialog::OnOK();
    ApplyDisplayValues(app_, Values);
}

// A refused field keeps the topic from opening. The focus comes back to this dialog when the topic
// is closed.
void CDisplayDlg::OnHelp() {
    if (!ChecksPass()) return;
    ShowHelpTopic(ViewHelpDisplayTitle, ViewHelpDisplayBody, this);
}
