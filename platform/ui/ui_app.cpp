/*
 * Keeps a quit request in two variables that outlive any single loop: UiPostQuit sets them, OnIdle
 * makes the active loop exit, and only OnRun clears the request.
 */
#include "platform/ui/ui_app.h"

#include <wx/evtloop.h>
#include <wx/log.h>

#include <cstdlib>

namespace {

bool quitPosted = false;
int quitExitCode = 0;

// Takes the pending request: its exit code.
int TakeQuit() {
    quitPosted = false;
    return quitExitCode;
}

}  // namespace

void UiPostQuit(int exitCode) {
    quitPosted = true;
    quitExitCode = exitCode;
    // Without this a loop with no events would sleep on and not reach OnIdle.
    wxWakeUpIdle();
}

int UiQuitPosted(int* exitCode) {
    if (quitPosted && exitCode != nullptr) *exitCode = quitExitCode;
    return quitPosted ? 1 : 0;
}

// SetActiveTarget hands back the former target, which the caller must delete.
void UiLogToStderr() { delete wxLog::SetActiveTarget(new wxLogStderr); }

UiApp::UiApp() {
    if (getenv("KVRXTN_LOG_STDERR") != nullptr) UiLogToStderr();
    Bind(wxEVT_IDLE, &UiApp::OnIdle, this);
}

int UiApp::OnRun() {
    if (quitPosted) return TakeQuit();
    const int loopCode = wxApp::OnRun();
    return quitPosted ? TakeQuit() : loopCode;
}

wxString UiApp::CommandLineText() const {
    wxString text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

void UiApp::OnIdle(wxIdleEvent& event) {
    event.Skip();
    // The request stays set here, so OnRun still finds its code.
    if (quitPosted && wxEventLoopBase::GetActive() != nullptr) wxEventLoopBase::GetActive()->Exit(quitExitCode);
}
