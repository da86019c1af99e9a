// Message boxes, file dialogs and program starts, through functions that
// tests replace: a process-wide hook record whose defaults show the real
// dialog or start the real program. Custom modal dialogs are caught in tests
// with wxModalDialogHook instead.
#pragma once

#include <wx/string.h>
#include <wx/window.h>

#include "platform/process.h"

// A file dialog request. filter is in the Windows form
// "Text (*.txt)|*.txt|All Files (*.*)|*.*||".
struct UiFileRequest {
    wxString title;
    wxString folder;
    wxString file;
    wxString filter;
    long style;  // wxFD_OPEN, wxFD_SAVE, wxFD_FILE_MUST_EXIST, wxFD_OVERWRITE_PROMPT
};

struct UiHooks {
    // Shows text in a box with caption and wx style flags (wxOK, wxYES_NO,
    // wxICON_...); returns wxOK, wxYES, wxNO or wxCANCEL.
    int (*messageBox)(wxWindow* parent, const wxString& text, const wxString& caption, long style);
    // Asks for a file; 1 and the path, or 0 when the user cancelled.
    int (*fileDialog)(wxWindow* parent, const UiFileRequest& request, wxString* path);
    // Starts a program as PlatformProcessStart does.
    int (*startProgram)(const char* program, const char* const* arguments, PlatformProcess* process, int* error);
};

// Installs hooks; null restores the defaults, and so does a null member.
void UiSetHooks(const UiHooks* hooks);

// The one way a program shows a message box: the text also goes to standard
// error as "<program>: <text>" (the application's name; the text ends with a
// newline), then the box shows through the hooks.
int UiMessageBox(wxWindow* parent, const wxString& text, const wxString& caption, long style);
// A Retry/Cancel box (icon: a wxICON_... flag), printed as UiMessageBox prints;
// wxOK for Retry, wxCANCEL for Cancel. Installed hooks see an OK/Cancel box.
int UiRetryCancelBox(wxWindow* parent, const wxString& text, const wxString& caption, long icon);
int UiFileDialog(wxWindow* parent, const UiFileRequest& request, wxString* path);
int UiStartProgram(const char* program, const char* const* arguments, PlatformProcess* process, int* error);

// The wx wildcard of a Windows filter: the trailing "||" dropped and "*.*"
// made "*", which also matches names without a dot.
wxString UiWildcardFromFilter(const wxString& filter);
