/*
 * Asks for a new start point and stores it in the application record. The entry is checked when
 * the field loses the focus and again before OK or Help goes on; a passed check leaves the rounded
 * number in both NewPoint and the edit. Only OnOK copies NewPoint to the record.
 */
#include "Utilities/View/plotwin/goto_dialog.h"

#include <iterator>

#include "Utilities/View/plotwin/help_topics.h"
#include "Utilities/View/viewer/view_help_texts.h"
#include "Utilities/View/viewer/view_navigation.h"

namespace {

const UiControlTemplate kControls[] = {
    {UiStatic, 1601, "&Point:", UiVCenter, 10, 14, 30, 12},
    {UiEdit, GoToPointEdit, "", 0, 42, 14, 70, 12},
    {UiDefPushButton, GoToOkButton, "OK", 0, 120, 7, 50, 14},
    {UiPushButton, GoToCancelButton, "Cancel", 0, 120, 26, 50, 14},
    {UiPushButton, GoToHelpButton, "&Help", 0, 120, 45, 50, 14},
};

}  // namespace

const UiDialogTemplate kGoToDialog{ViewGoToDialogId, "Go To Point", UiDialogCaption | UiDialogSystemMenu, 0, 0, 177, 69,
                                   0, "MS Shell Dlg", 8, 400, kControls, static_cast<int>(std::size(kControls))};

CGotoPtDlg::CGotoPtDlg(ViewAppState& app, wxWindow* parent) : CViewDialog(ViewGoToDialogId, parent), app_(app) {}

bool CGotoPtDlg::Create() {
    if (!CreateFromTemplate(kGoToDialog)) return false;
    CheckOnFocusLoss(GoToPointEdit);
    OnButton(GoToOkButton, [this] { OnOK(); });
    OnButton(GoToCancelButton, [this] { OnCancel(); });
    OnButton(GoToHelpButton, [this] { OnHelp(); });
    // A start point beyond the field's range is shown as it is and refused at OK.
    NewPoint = app_.StartPoint > GoToPointRange().high || app_.StartPoint < GoToPointRange().low
                   ? GoToPointRange().high
                   : static_cast<int>(app_.StartPoint);
    // StartPoint itself is printed, not NewPoint, which may hold the upper limit instead. The cast
    // makes the argument fit %lld.
    SetText(GoToPointEdit, wxString::Format("%lld", static_cast<long long>(app_.StartPoint)));
    InitDialogAt();
    FocusFirst(Control(GoToPointEdit));
    return true;
}

bool CGotoPtDlg::CheckField(int controlId) {
    if (controlId != GoToPointEdit) return true;
    if (!ValidateIntField(app_, controlId, GoToPointRange(), NewPoint)) return false;
    // A step of 0 means no rounding. With a step of 100, an entry of 1250 becomes 1200; checking
    // 1200 again leaves it alone, so repeated checks do not move the point.
    if (app_.StepPoints != 0) {
        NewPoint = static_cast<int>(RoundDownToStep(NewPoint, app_.StepPoints));
        SetText(GoToPointEdit, wxString::Format("%d", NewPoint));
    }
    return true;
}

void CGotoPtDlg::OnOK() {
    if (!ChecksPass()) return;
    CViewDialog::OnOK();
    app_.StartPoint = NewPoint;
}

void CGotoPtDlg::OnHelp() {
    if (!ChecksPass()) return;
    ShowHelpTopic(ViewHelpGoToTitle, ViewHelpGoToBody, this);
}
