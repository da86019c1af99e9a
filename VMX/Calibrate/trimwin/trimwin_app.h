// Trimwin's application: the engine's start-up with the voltmeter's settings,
// the calibration engine, and the modal calibration dialog; the hooks through
// which the engine and the settings reader report to the user.
#pragma once

#include <wx/string.h>

#include "platform/ui/ui_app.h"

class CTrmDlg;

// The program name given to the engine, also the caption of its message boxes.
constexpr char TRIMWIN_PROGRAM_NAME[] = "Trimwin";

class CTrmApp : public UiApp {
public:
    CTrmApp() { SetAppName(TRIMWIN_PROGRAM_NAME); }

    // StartUp with the command line, then the dialog runs modally; the
    // program ends when it has closed (exit code 1 after an error that ended
    // it, else 0).
    bool InitInstance() override;

    // The parser's error and warning functions, VmxInit with the settings path
    // (empty: none, so the default file is written), TrmInit and the dialog,
    // made but not shown. Null when the program is to end: VmxInit failed, or
    // a message asked to quit while it ran (the quit request is then posted).
    static CTrmDlg* StartUp(const wxString& settingsPath);

    // Shows an engine message in a box; quit 1 then ends the program (the
    // dialog ends, or, before it exists, the quit is posted).
    static void ShowMessage(int kind, int quit, const char* text);

    // The dialog; null before it exists and once it is deleted.
    static CTrmDlg* m_pMainDlg;
};

// The engine's message function (VmxMessageFunction).
void TrmAppMessage(int kind, int quit, const char* text);
