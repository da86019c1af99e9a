// Voltwin's application: the single-instance check, the engine's start-up
// and the main dialog, and the hooks through which the engine and the
// settings reader report to the user.
#pragma once

#include <wx/string.h>

#include "platform/ui/ui_app.h"

class CVmxDlg;

// The program name given to the engine.
constexpr char VOLTWIN_PROGRAM_NAME[] = "Voltwin";
// The application title (string 57344), the caption of the program's message boxes.
wxString VoltwinAppTitle();

class CVmxApp : public UiApp {
public:
    CVmxApp() { SetAppName(VOLTWIN_PROGRAM_NAME); }

    // Ends at once when another instance runs (which is brought forward);
    // otherwise StartUp with the command line.
    bool InitInstance() override;
    // Gives the single-instance claim up.
    int OnExit() override;

    // The start-up after the single-instance check: the parser's error and
    // warning functions, VmxInit with the settings path (empty: none, so the
    // default file is written) and the main dialog. false ends the program.
    static bool StartUp(const wxString& settingsPath);

    // Shows an engine message in a box: acquisition stops first; quit 1 then
    // ends the program (the main dialog is destroyed, or, before it exists,
    // the quit is posted).
    static void ShowMessage(int kind, int quit, const char* text);

    // The main dialog; null before it exists and once it is being destroyed.
    static CVmxDlg* m_pMainDlg;

    // Brings the main dialog and any message box (one may show before the
    // dialog exists) to the front.
    static void BringForward();
};

// The engine's message function (VmxMessageFunction).
void VmxAppMessage(int kind, int quit, const char* text);
