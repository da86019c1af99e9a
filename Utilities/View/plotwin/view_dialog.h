// The base of the viewer's modal dialogs: built from a dialog template, it
// remembers where the user left it (in the plot window's memory, by template
// id) and checks integer edit fields after they lose the focus, and again
// before OK and Help. Checks are off while another program is active, while a
// check runs and after Cancel.
#pragma once

#include <wx/dialog.h>

#include <vector>

#include "Utilities/View/viewer/view_app.h"
#include "Utilities/View/viewer/view_dialog_values.h"
#include "platform/ui/ui_resources.h"

// Creates dialog with the template's caption, frame and controls at the
// template's place from the parent's client area (dialog units); sizing adds
// a sizing border. false when the window or a control could not be made.
bool CreateTemplateDialog(wxDialog& dialog, wxWindow* parent, const UiDialogTemplate& resource, bool sizing = false);
// The control with a logical id among the dialog's, or null.
wxWindow* DialogControl(const wxWindow& dialog, int logicalId);

class CViewDialog : public wxDialog {
public:
    CViewDialog(int dialogId, wxWindow* parent);
    ~CViewDialog() override;

    int DialogId;
    bool ValidateEnabled = true;

    // Checks one edit field by its logical id with CheckField: true at once
    // while checks are off; checks are off while it runs.
    bool ValidateField(int controlId, long ignored);
    // ValidateField of the focused control; true when nothing has the focus.
    bool ValidateFocus();
    // Runs the checks posted by focus changes that have not run yet, in order:
    // false at the first that fails (the field then has the focus again).
    bool RunPendingChecks();
    // What OK and Help check first: the pending checks, then the focused field.
    bool ChecksPass() { return RunPendingChecks() && ValidateFocus(); }
    // Restores the remembered position; every derived initialisation calls it.
    bool InitDialogAt();
    void RestorePosition();
    void SavePosition();
    // SavePosition and close with OK.
    virtual void OnOK();
    // SavePosition, close with Cancel, and no further checks.
    virtual void OnCancel();
    // Checks follow the program's activation.
    void OnActivateApp(bool active);

    // The control with a logical id, or null.
    wxWindow* Control(int logicalId) const;
    wxString Text(int logicalId) const;
    void SetText(int logicalId, const wxString& text);

protected:
    // CreateTemplateDialog with the parent given at construction; Escape and
    // the close box cancel.
    bool CreateFromTemplate(const UiDialogTemplate& dialog, bool sizing = false);
    // The check of an integer field: in range, the member takes the value;
    // else the range message (dated), the old value back in the field and the
    // focus on it. app's ErrorText carries the message.
    bool ValidateIntField(ViewAppState& app, int controlId, const ViewIntRange& range, int& member);
    // The field's check runs from the event queue once it has lost the focus.
    void CheckOnFocusLoss(int controlId);
    // A button of the template runs handler.
    template <typename Handler>
    void OnButton(int logicalId, Handler handler);
    // The check of one field; the base beeps and answers true.
    virtual bool CheckField(int controlId);
    // Closes with code: ends the modal loop, or hides a dialog shown modeless.
    void CloseWith(int code);
    // Gives control the focus now and again once the dialog is on screen.
    void FocusFirst(wxWindow* control);

private:
    // The plot window's memory, or null when the parent is no plot window.
    ViewDialogPlaces* Places() const;
    void OnCharHook(wxKeyEvent& event);
    void OnAppActivation(wxActivateEvent& event);

    wxWindow* owner_;  // the parent given at construction
    wxWindow* firstFocus_ = nullptr;
    std::vector<int> pendingChecks_;
};

template <typename Handler>
void CViewDialog::OnButton(int logicalId, Handler handler) {
    if (wxWindow* button = Control(logicalId)) {
        button->Bind(wxEVT_BUTTON, [handler](wxCommandEvent&) { handler(); });
    }
}
