/*
 * Builds a wxDialog from a template and reaches its controls by template id. CreateFromTemplate
 * has to succeed before the accessors are of use. They look the control up at each call and check
 * its type, so an absent or unsuitable control reads as false, empty or not found, and writing to
 * it does nothing.
 */
#include "gpstune/app/template_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "platform/ui/ui_dialog_builder.h"
#include "platform/ui/ui_ids.h"

namespace {

long DialogStyle(unsigned style) {
    long flags = 0;
    if (style & UiDialogCaption) flags |= wxCAPTION;
    if (style & UiDialogSystemMenu) flags |= wxSYSTEM_MENU | wxCLOSE_BOX;
    return flags;
}

}  // namespace

bool TemplateDialog::CreateFromTemplate(wxWindow* parent, const UiDialogTemplate& dialog, const wxIcon* icon) {
    if (!wxDialog::Create(parent, UiWxId(dialog.id), wxString::FromUTF8(dialog.caption), wxDefaultPosition,
                          wxDefaultSize, DialogStyle(dialog.style))) {
        return false;
    }
    // One set of units, measured from the template's font, serves both the controls and the client
    // size, so that they keep their proportions.
    const UiBaseUnits units = UiMeasureBaseUnits(UiDialogFont(dialog));
    if (icon != nullptr) SetIcon(*icon);
    if (!UiBuildControls(this, dialog, units, icon)) return false;
    SetClientSize(UiDialogClientSize(dialog, units));
    Bind(wxEVT_CHAR_HOOK, &TemplateDialog::OnCharHook, this);
    return true;
}

void TemplateDialog::OnCharHook(wxKeyEvent& event) {
    const bool enter = event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER;
    auto* ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK));
    // Enter on a focused button belongs to that button, and without an enabled OK button there is
    // nothing to press. Skip passes the key on.
    if (!enter || ok == nullptr || !ok->IsEnabled() || dynamic_cast<wxButton*>(FindFocus()) != nullptr) {
        event.Skip();
        return;
    }
    // Enter presses the default button wherever the focus is, as in the platform's dialogs.
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    // Sent through the button, the click travels up to the dialog like a real one and reaches
    // handlers bound there for wxID_OK.
    click.SetEventObject(ok);
    ok->ProcessWindowEvent(click);
}

wxWindow* TemplateDialog::Control(int id) const { return UiFindControl(this, id); }

bool TemplateDialog::Checked(int id) const {
    if (auto* box = dynamic_cast<wxCheckBox*>(Control(id))) return box->GetValue();
    if (auto* radio = dynamic_cast<wxRadioButton*>(Control(id))) return radio->GetValue();
    return false;
}

void TemplateDialog::SetChecked(int id, bool checked) {
    if (auto* box = dynamic_cast<wxCheckBox*>(Control(id))) box->SetValue(checked);
    if (auto* radio = dynamic_cast<wxRadioButton*>(Control(id))) radio->SetValue(checked);
}

int TemplateDialog::Selection(int id) const {
    auto* list = dynamic_cast<wxChoice*>(Control(id));
    return list != nullptr ? list->GetSelection() : wxNOT_FOUND;
}

void TemplateDialog::Select(int id, int index) {
    auto* list = dynamic_cast<wxChoice*>(Control(id));
    if (list == nullptr) return;
    // An index outside the list clears the selection rather than reaching wx.
    list->SetSelection(index >= 0 && index < static_cast<int>(list->GetCount()) ? index : wxNOT_FOUND);
}

// Starts at the second entry and comes to the first one last: three entries are tried as 1, 2, 0.
// The first match wins, and an empty or absent list gives wxNOT_FOUND.
int TemplateDialog::FindPrefixFromSecond(int id, const wxString& prefix) const {
    auto* list = dynamic_cast<wxChoice*>(Control(id));
    const int count = list != nullptr ? static_cast<int>(list->GetCount()) : 0;
    for (int step = 0; step < count; ++step) {
        const int index = (step + 1) % count;
        if (list->GetString(index).StartsWith(prefix)) return index;
    }
    return wxNOT_FOUND;
}

wxString TemplateDialog::Text(int id) const {
    const wxWindow* control = Control(id);
    if (auto* edit = dynamic_cast<const wxTextCtrl*>(control)) return edit->GetValue();
    return control != nullptr ? control->GetLabel() : wxString();
}

void TemplateDialog::SetText(int id, const wxString& text) {
    wxWindow* control = Control(id);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) {
        // ChangeValue sends no text event, which SetValue would, so filling a dialog does not look
        // like typing.
        edit->ChangeValue(text);
    } else if (control != nullptr) {
        control->SetLabel(text);
    }
}

void TemplateDialog::EnableControl(int id, bool enable) {
    if (wxWindow* control = Control(id)) control->Enable(enable);
}

void TemplateDialog::ShowControl(int id, bool show) {
    if (wxWindow* control = Control(id)) control->Show(show);
}

// Uses the client size, so the template must have been built first. Without an owner the dialog
// stays where it is.
void TemplateDialog::CentreOnOwner(const wxWindow* owner) {
    if (owner == nullptr) return;
    Move(CentredOn(owner->GetScreenRect(), GetClientSize()));
}

// An owner at 100,50 of 800 by 600 and a client area of 400 by 300 give 300,200. A dialog larger
// than its owner starts to the left of or above it.
wxPoint CentredOn(const wxRect& owner, const wxSize& clientSize) {
    return wxPoint(owner.x + (owner.width - clientSize.x) / 2, owner.y + (owner.height - clientSize.y) / 2);
}
