// The editor's dialogs: a wx dialog built from its template, with the
// control helpers the dialogs share and the placement rules they use.
#pragma once

#include <wx/dialog.h>
#include <wx/icon.h>
#include <wx/string.h>

#include "platform/ui/ui_resources.h"

class TemplateDialog : public wxDialog {
public:
    // Makes the window from the template on parent; not yet shown. icon, when
    // given, is the dialog's icon and the picture of its icon controls.
    bool CreateFromTemplate(wxWindow* parent, const UiDialogTemplate& dialog, const wxIcon* icon = nullptr);

    wxWindow* Control(int id) const;
    bool Checked(int id) const;
    void SetChecked(int id, bool checked);
    // Selection of a drop-down list; wxNOT_FOUND when none.
    int Selection(int id) const;
    void Select(int id, int index);
    // The first item of a list that begins with prefix, searching from the
    // second item around to the first; wxNOT_FOUND when none does.
    int FindPrefixFromSecond(int id, const wxString& prefix) const;
    wxString Text(int id) const;
    void SetText(int id, const wxString& text);
    void EnableControl(int id, bool enable);
    void ShowControl(int id, bool show);

    // Centres the dialog's client area on owner's rectangle (integer division toward zero), no size change.
    void CentreOnOwner(const wxWindow* owner);

private:
    void OnCharHook(wxKeyEvent& event);
};

// Where a window of clientSize centred on owner goes, in screen coordinates.
wxPoint CentredOn(const wxRect& owner, const wxSize& clientSize);
