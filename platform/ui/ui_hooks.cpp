/*
 * Routes message boxes, file dialogs and program starts to the installed hook, or to the default
 * where none is set. The choice is made anew at each call from one process-wide pointer,
 * installedHooks. Both box functions print their text first, so it is on standard error while the
 * modal box still waits for an answer.
 */
#include "platform/ui/ui_hooks.h"

#include <wx/filedlg.h>
#include <wx/app.h>
#include <wx/msgdlg.h>

#include <cstdio>

namespace {

int ShowMessageBox(wxWindow* parent, const wxString& text, const wxString& caption, long style) {
    return wxMessageBox(text, caption, style, parent);
}

int ShowFileDialog(wxWindow* parent, const UiFileRequest& request, wxString* path) {
    wxFileDialog dialog(parent, request.title, request.folder, request.file, UiWildcardFromFilter(request.filter),
                        request.style);
    // On cancel *path keeps its former value.
    if (dialog.ShowModal() != wxID_OK) return 0;
    *path = dialog.GetPath();
    return 1;
}

const UiHooks kDefaultHooks{ShowMessageBox, ShowFileDialog, PlatformProcessStart};
const UiHooks* installedHooks = nullptr;

// The pointer to member lets one template serve all three hook types. A record that sets only
// messageBox still gets the default file dialog and program start.
template <typename Member>
Member Hook(Member UiHooks::*member) {
    if (installedHooks != nullptr && installedHooks->*member != nullptr) return installedHooks->*member;
    return kDefaultHooks.*member;
}

}  // namespace

// Only the pointer is stored, so the record must stay alive until another call replaces it.
void UiSetHooks(const UiHooks* hooks) { installedHooks = hooks; }

namespace {

// Every box's text also goes to standard error as "<program>: <text>".
void PrintBoxText(const wxString& text) {
    const wxString program = wxTheApp != nullptr ? wxTheApp->GetAppName() : wxString("program");
    fprintf(stderr, "%s: %s%s", program.utf8_str().data(), text.utf8_str().data(), text.EndsWith("\n") ? "" : "\n");
    fflush(stderr);
}

}  // namespace

int UiMessageBox(wxWindow* parent, const wxString& text, const wxString& caption, long style) {
    PrintBoxText(text);
    return Hook(&UiHooks::messageBox)(parent, text, caption, style);
}

int UiRetryCancelBox(wxWindow* parent, const wxString& text, const wxString& caption, long icon) {
    PrintBoxText(text);
    // Looks at the hook itself instead of calling Hook, because the default here needs its own
    // button labels, which wxMessageBox can't set.
    if (installedHooks != nullptr && installedHooks->messageBox != nullptr)
        return installedHooks->messageBox(parent, text, caption, icon | wxOK | wxCANCEL);
    wxMessageDialog dialog(parent, text, caption, icon | wxOK | wxCANCEL);
    dialog.SetOKCancelLabels(wxMessageDialog::ButtonLabel("&Retry"), wxMessageDialog::ButtonLabel(wxID_CANCEL));
    return dialog.ShowModal() == wxID_OK ? wxOK : wxCANCEL;
}

int UiFileDialog(wxWindow* parent, const UiFileRequest& request, wxString* path) {
    // Checked before the hook is chosen, so a file dialog hook can write to path without a test.
    if (path == nullptr) return 0;
    return Hook(&UiHooks::fileDialog)(parent, request, path);
}

int UiStartProgram(const char* program, const char* const* arguments, PlatformProcess* process, int* error) {
    return Hook(&UiHooks::startProgram)(program, arguments, process, error);
}

wxString UiWildcardFromFilter(const wxString& filter) {
    wxString wildcard = filter;
    while (wildcard.EndsWith("|")) wildcard.RemoveLast();
    // Replaces every occurrence, in the descriptions too: "All Files (*.*)|*.*||" becomes "All
    // Files (*)|*".
    wildcard.Replace("*.*", "*");
    return wildcard;
}
