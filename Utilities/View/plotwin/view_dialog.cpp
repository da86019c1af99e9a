/*
 * Builds modal dialogs from templates, checks their edit fields and restores their place.
 * CreateFromTemplate has to come first, since CheckOnFocusLoss and SetText look up existing
 * controls and do nothing when they find none. A field losing the focus puts its id in
 * pendingChecks_ and posts a call; that call or RunPendingChecks, whichever comes first, removes
 * the id and runs the check through ValidateField. ValidateEnabled is the one switch these checks
 * pass. OnOK and OnCancel both store the place in the plot window, where RestorePosition looks it
 * up by DialogId.
 */
#include "Utilities/View/plotwin/view_dialog.h"

#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

#include "Utilities/View/plotwin/plotwin_window.h"
#include "Utilities/View/viewer/view_messages.h"
#include "platform/ui/ui_dialog_builder.h"
#include "platform/ui/ui_ids.h"

namespace {

long DialogStyleOf(const UiDialogTemplate& dialog, bool sizing) {
    long style = 0;
    if (dialog.style & UiDialogCaption) style |= wxCAPTION;
    if (dialog.style & UiDialogSystemMenu) style |= wxSYSTEM_MENU | wxCLOSE_BOX;
    if (sizing) style |= wxRESIZE_BORDER;
    return style;
}

// A dialog's place as the memory keeps it: the frame's top-left and the size of
// the client area. The frame's size is not kept, since wx takes the frame of a
// window not yet on screen from the last one shown, which may differ (the window
// manager gives resizable windows a handle at the bottom): restored as a frame
// size, a help topic opened after Help Contents would grow by the difference.
ViewDialogRect PlaceOf(const wxWindow& dialog) {
    const wxPoint at = dialog.GetPosition();
    const wxSize client = dialog.GetClientSize();
    // Right and bottom are the corner plus the client size, not the frame's edges: a client area
    // of 300 by 200 in a frame at 40, 60 is kept as 40, 60, 340, 260.
    return {at.x, at.y, at.x + client.x, at.y + client.y};
}

}  // namespace

CViewDialog::CViewDialog(int dialogId, wxWindow* parent) : DialogId(dialogId), owner_(parent) {
    wxTheApp->Bind(wxEVT_ACTIVATE_APP, &CViewDialog::OnAppActivation, this);
}

// The controls go first, while the members their focus handlers touch are still there.
CViewDialog::~CViewDialog() {
    DestroyChildren();
    wxTheApp->Unbind(wxEVT_ACTIVATE_APP, &CViewDialog::OnAppActivation, this);
}

bool CreateTemplateDialog(wxDialog& dialog, wxWindow* parent, const UiDialogTemplate& resource, bool sizing) {
    if (!dialog.Create(parent, wxID_ANY, wxString::FromUTF8(resource.caption), wxDefaultPosition, wxDefaultSize,
                       DialogStyleOf(resource, sizing))) {
        return false;
    }
    const UiBaseUnits units = UiMeasureBaseUnits(UiDialogFont(resource));
    if (!UiBuildControls(&dialog, resource, units)) return false;
    dialog.SetClientSize(UiDialogClientSize(resource, units));
    wxPoint place(UiDluToPixelsX(units, resource.x), UiDluToPixelsY(units, resource.y));
    // A dialog moves in screen coordinates, so the template's offset is added to the parent's
    // client origin: an offset of 20, 30 in a client area starting at 110, 140 gives 130, 170.
    // Without a parent the offset is the screen position.
    if (parent != nullptr) place += parent->ClientToScreen(wxPoint(0, 0));
    dialog.Move(place);
    return true;
}

wxWindow* DialogControl(const wxWindow& dialog, int logicalId) { return UiFindControl(&dialog, logicalId); }

bool CViewDialog::CreateFromTemplate(const UiDialogTemplate& dialog, bool sizing) {
    if (!CreateTemplateDialog(*this, owner_, dialog, sizing)) return false;
    Bind(wxEVT_CHAR_HOOK, &CViewDialog::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        // Posted rather than called, so that the focus is set after the show event has been
        // handled.
        if (event.IsShown() && firstFocus_ != nullptr) CallAfter([this] { firstFocus_->SetFocus(); });
    });
    return true;
}

ViewDialogPlaces* CViewDialog::Places() const {
    auto* window = dynamic_cast<CViewWindow*>(GetParent());
    return window != nullptr ? &window->DialogPlaces() : nullptr;
}

bool CViewDialog::CheckField(int) {
    wxBell();
    return true;
}

bool CViewDialog::ValidateField(int controlId, long) {
    if (!ValidateEnabled) return true;
    ValidateEnabled = false;  // the message box's focus changes start no check
    const bool valid = CheckField(controlId);
    ValidateEnabled = true;
    return valid;
}

bool CViewDialog::ValidateFocus() {
    const wxWindow* focus = FindFocus();
    if (focus == nullptr) return true;
    return ValidateField(UiLogicalId(focus->GetId()), 0);
}

bool CViewDialog::RunPendingChecks() {
    while (!pendingChecks_.empty()) {
        const int controlId = pendingChecks_.front();
        // The id leaves the queue before its check runs, so the call posted for it finds nothing
        // and the check does not run twice. After a failure the later ids stay queued for their
        // own posted calls.
        pendingChecks_.erase(pendingChecks_.begin());
        if (!ValidateField(controlId, 0)) return false;
    }
    return true;
}

void CViewDialog::CheckOnFocusLoss(int controlId) {
    wxWindow* field = Control(controlId);
    if (field == nullptr) return;
    field->Bind(wxEVT_KILL_FOCUS, [this, controlId](wxFocusEvent& event) {
        event.Skip();
        pendingChecks_.push_back(controlId);
        // The check may open a message box and move the focus, so it waits until the focus change
        // is over. Each loss of focus queues one id and one call, and each call removes at most
        // one id.
        CallAfter([this, controlId] {
            const auto pending = std::find(pendingChecks_.begin(), pendingChecks_.end(), controlId);
            if (pending == pendingChecks_.end()) return;  // OK or Help ran it already
            pendingChecks_.erase(pending);
            ValidateField(controlId, 0);
        });
    });
}

bool CViewDialog::ValidateIntField(ViewAppState& app, int controlId, const ViewIntRange& range, int& member) {
    // Taken before the parse, which is handed the member itself, so that the field can be set back
    // to the old value.
    const int previous = member;
    if (ParseIntInRange(Text(controlId).utf8_string(), range, &member)) return true;
    app.ErrorText = IntRangeMessage(range);
    ReportError(app);
    SetText(controlId, wxString::Format("%d", previous));
    if (auto* field = dynamic_cast<wxTextCtrl*>(Control(controlId))) {
        field->SetFocus();
        field->SelectAll();
    }
    return false;
}

bool CViewDialog::InitDialogAt() {
    RestorePosition();
    return true;
}

void CViewDialog::RestorePosition() {
    const ViewDialogPlaces* places = Places();
    if (places == nullptr) return;
    // The current place is the starting value; the dialog moves only if DialogRectKnown accepts
    // the rectangle after the recall.
    ViewDialogRect rect = PlaceOf(*this);
    RecallDialogRect(*places, rect, DialogId);
    if (!DialogRectKnown(rect)) return;
    Move(rect.left, rect.top);
    SetClientSize(rect.right - rect.left, rect.bottom - rect.top);
}

void CViewDialog::SavePosition() {
    if (ViewDialogPlaces* places = Places()) RememberDialogRect(*places, PlaceOf(*this), DialogId);
}

void CViewDialog::OnOK() {
    SavePosition();
    CloseWith(wxID_OK);
}

void CViewDialog::OnCancel() {
    SavePosition();
    CloseWith(wxID_CANCEL);
    ValidateEnabled = false;  // checks posted by the closing dialog's focus changes do nothing
}

void CViewDialog::CloseWith(int code) {
    SetReturnCode(code);
    // EndModal is valid only inside a modal loop. A modeless dialog is just hidden and still
    // exists, with the code readable through GetReturnCode.
    if (IsModal()) {
        EndModal(code);
    } else {
        Hide();
    }
}

void CViewDialog::FocusFirst(wxWindow* control) {
    firstFocus_ = control;
    control->SetFocus();
}

void CViewDialog::OnActivateApp(bool active) { ValidateEnabled = active; }

void CViewDialog::OnAppActivation(wxActivateEvent& event) {
    // Skipped so that other handlers on the application object, such as those of another open
    // dialog, get the event too.
    event.Skip();
    OnActivateApp(event.GetActive());
}

void CViewDialog::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE) {
        OnCancel();
        return;
    }
    event.Skip();
}

wxWindow* CViewDialog::Control(int logicalId) const { return DialogControl(*this, logicalId); }

wxString CViewDialog::Text(int logicalId) const {
    const wxWindow* control = Control(logicalId);
    if (auto* edit = dynamic_cast<const wxTextCtrl*>(control)) return edit->GetValue();
    return control != nullptr ? control->GetLabel() : wxString();
}

void CViewDialog::SetText(int logicalId, const wxString& text) {
    wxWindow* control = Control(logicalId);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) {
        // ChangeValue sends no text event, unlike SetValue, so handlers of user edits do not run
        // for text set here.
        edit->ChangeValue(text);
    } else if (control != nullptr) {
        control->SetLabel(text);
    }
}
