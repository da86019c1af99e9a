/*
 * Builds a small dialog from a static control template, then replaces its fixed caption and empty
 * name label with text from the application record. The template has to be built first, because
 * the label and the button are looked up by id afterwards.
 */
#include "Utilities/View/plotwin/about_dialog.h"

#include <iterator>

#include "Utilities/View/plotwin/view_dialog.h"

namespace {

const UiControlTemplate kControls[] = {
    {UiStatic, AboutNameLabel, "", UiAlignCenter, 8, 8, 115, 10},
    {UiStatic, 1812, "Viewer of fixed-width scan files", UiAlignCenter, 8, 22, 115, 10},
    {UiStatic, 1813, "KVRxTN acquisition software", UiAlignCenter, 8, 36, 115, 10},
    {UiDefPushButton, AboutOkButton, "OK", 0, 40, 53, 50, 14},
};

}  // namespace

const UiDialogTemplate kAboutDialog{ViewAboutDialogId, "About Plotwin", UiDialogCaption | UiDialogSystemMenu, 0, 0, 131,
                                    74, 0, "MS Shell Dlg", 8, 400, kControls, static_cast<int>(std::size(kControls))};

bool CAboutDlg::Create(const ViewAppState& app, wxWindow* parent) {
    if (!CreateTemplateDialog(*this, parent, kAboutDialog)) return false;
    SetTitle(wxString::FromUTF8("About " + app.AppName));
    DialogControl(*this, AboutNameLabel)->SetLabel(wxString::FromUTF8(app.AppName + " Rev " + app.RevisionDate));
    wxWindow* ok = DialogControl(*this, AboutOkButton);
    // Both ids name the one button, so Escape ends the dialog too, although it has no Cancel
    // button.
    SetAffirmativeId(ok->GetId());
    SetEscapeId(ok->GetId());
    return true;
}
