// The application base of the programs, and the quit request.
//
// A quit request (as the framework's "post the quit message") stays set
// until a message loop takes it: the app checks it after start-up, before its
// loop runs, and at every idle time while the loop runs, and then ends with
// the request's exit code.
#pragma once

#include <wx/app.h>
#include <wx/string.h>

// Asks the program to end with exitCode; takes effect even before the loop runs.
void UiPostQuit(int exitCode);
// 1 and the exit code while a quit request is pending, else 0.
int UiQuitPosted(int* exitCode = nullptr);

// Sends wx log output to standard error (no message boxes).
void UiLogToStderr();

class UiApp : public wxApp {
public:
    // With KVRXTN_LOG_STDERR set in the environment, logs go to standard error
    // from the start (whole-program tests run without anyone to close a box).
    UiApp();

    // The program's start-up; false ends the program. wx's own command-line
    // parsing is not used: programs read their arguments themselves.
    virtual bool InitInstance() { return true; }

    bool OnInit() final { return InitInstance(); }
    // Runs the message loop unless a quit request is pending; takes the request.
    int OnRun() override;

    // The command line after the program name: the arguments joined by blanks.
    wxString CommandLineText() const;

private:
    void OnIdle(wxIdleEvent& event);
};
