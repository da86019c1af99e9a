#include "platform/ui/ui_dialog_builder.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include "platform/ui/ui_gtk.h"
#include "platform/ui/ui_ids.h"
#include "platform/ui/ui_label.h"

namespace {

long TextAlignment(unsigned style, long left, long center, long right) {
    if (style & UiAlignCenter) return center;
    if (style & UiAlignRight) return right;
    return left;
}

long BorderStyle(unsigned style) { return (style & UiSunken) ? wxBORDER_SUNKEN : 0; }

// A digits-only field refuses other characters, but lets keys pressed with
// Alt, Ctrl or Meta through: they are shortcuts (a button's or a label's
// mnemonic, a menu's accelerator), not characters for the field.
void OnDigitsOnlyChar(wxKeyEvent& event) {
    const wxChar key = event.GetUnicodeKey();
    const bool character = key != WXK_NONE && key >= WXK_SPACE && key != WXK_DELETE;
    if (!character || (event.GetModifiers() & ~wxMOD_SHIFT) != 0 || (key >= '0' && key <= '9')) {
        event.Skip();
        return;
    }
    wxBell();
}

wxWindow* CreateStatic(wxWindow* parent, int id, const wxString& text, unsigned style) {
    long flags = BorderStyle(style) | TextAlignment(style, wxALIGN_LEFT, wxALIGN_CENTRE_HORIZONTAL, wxALIGN_RIGHT);
    if (style & UiVCenter) flags |= wxALIGN_CENTRE_VERTICAL;
    return new UiLabel(parent, id, text, flags);
}

wxWindow* CreateEdit(wxWindow* parent, int id, const wxString& text, unsigned style) {
    long flags = BorderStyle(style) | TextAlignment(style, wxTE_LEFT, wxTE_CENTRE, wxTE_RIGHT);
    if (style & UiReadOnly) flags |= wxTE_READONLY;
    auto* edit = new wxTextCtrl(parent, id, text, wxDefaultPosition, wxDefaultSize, flags);
    if (style & UiDigitsOnly) edit->Bind(wxEVT_CHAR, OnDigitsOnlyChar);
    return edit;
}

wxWindow* CreateComboBox(wxWindow* parent, int id, const wxString& items) {
    wxArrayString choices = wxStringTokenize(items, "\n", wxTOKEN_STRTOK);
    return new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, choices, wxCB_DROPDOWN);
}

wxWindow* CreateControl(wxWindow* parent, const UiControlTemplate& control, const wxIcon* icon) {
    const int id = UiWxId(control.id);
    const wxString text = wxString::FromUTF8(control.text != nullptr ? control.text : "");
    switch (control.kind) {
        case UiStatic:
            return CreateStatic(parent, id, text, control.style);
        case UiEdit:
            return CreateEdit(parent, id, text, control.style);
        case UiPushButton:
            return new wxButton(parent, id, text);
        case UiDefPushButton: {
            auto* button = new wxButton(parent, id, text);
            button->SetDefault();
            return button;
        }
        case UiCheckBox:
            return new wxCheckBox(parent, id, text);
        case UiRadioButton:
            return new wxRadioButton(parent, id, text, wxDefaultPosition, wxDefaultSize,
                                     (control.style & UiGroupStart) ? wxRB_GROUP : 0);
        case UiGroupBox:
            return new wxStaticBox(parent, id, text);
        case UiComboBox:
            return CreateComboBox(parent, id, text);
        case UiIcon:
            return new wxStaticBitmap(parent, id, icon != nullptr ? wxBitmap(*icon) : wxBitmap());
        case UiDropList:
            return new wxChoice(parent, id, wxDefaultPosition, wxDefaultSize,
                                wxStringTokenize(text, "\n", wxTOKEN_STRTOK));
        case UiUpDown:
            // Its arrows send wxEVT_SPIN_UP and wxEVT_SPIN_DOWN (a scroll bar's line up and down).
            return new wxSpinButton(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    }
    return nullptr;
}

// The height of a drop-down list's box: one line of its text in its frame,
// whether the list holds items yet or not. GTK measures the box by the item
// it shows, and the template style takes away the theme's minimum height: a
// list still empty here (filled when its dialog opens) would be a line two
// pixels high for good. It is measured showing an item of its own for the time.
int DropListBoxHeight(wxChoice* list) {
    if (!list->IsEmpty()) return list->GetBestSize().y;
    list->Append("Ag");
    list->SetSelection(0);
    list->InvalidateBestSize();
    const int height = list->GetBestSize().y;
    list->SetSelection(wxNOT_FOUND);
    list->Delete(0);
    list->InvalidateBestSize();
    return height;
}

// A combo box's or drop-down list's template height is that of its dropped
// list: the box keeps its own height, one line of text (a combo box's edit
// field has it, filled or not).
wxRect ControlRect(const UiControlTemplate& control, UiBaseUnits units, wxWindow* window) {
    wxRect rect = UiDluRect(units, control.x, control.y, control.width, control.height);
    if (control.kind == UiComboBox) rect.height = window->GetBestSize().y;
    if (control.kind == UiDropList) rect.height = DropListBoxHeight(static_cast<wxChoice*>(window));
    // Arrow buttons squeezed below their own size stop taking clicks: they keep it.
    if (control.kind == UiUpDown) rect.SetSize(window->GetBestSize());
    return rect;
}

}  // namespace

int UiBuildControls(wxWindow* parent, const UiDialogTemplate& dialog, UiBaseUnits units, const wxIcon* icon) {
    if (parent == nullptr) return 0;
    parent->SetFont(UiDialogFont(dialog));
    UiUseTemplateStyle(parent);
    for (int i = 0; i < dialog.controlCount; ++i) {
        const UiControlTemplate& control = dialog.controls[i];
        wxWindow* window = CreateControl(parent, control, icon);
        if (window == nullptr) return 0;
        window->SetSize(ControlRect(control, units, window));
        if (control.style & UiNoTabStop) window->DisableFocusFromKeyboard();
        if (control.style & UiHidden) window->Hide();
    }
    UiEnableLabelMnemonics(parent);
    return 1;
}

wxSize UiDialogClientSize(const UiDialogTemplate& dialog, UiBaseUnits units) {
    return wxSize(UiDluToPixelsX(units, dialog.width), UiDluToPixelsY(units, dialog.height));
}

wxWindow* UiFindControl(const wxWindow* parent, int logicalId) {
    return parent != nullptr ? parent->FindWindow(UiWxId(logicalId)) : nullptr;
}
