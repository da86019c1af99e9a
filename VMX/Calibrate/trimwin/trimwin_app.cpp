/*
 * Brings up the engine, then the calibration engine, then one modal dialog, and shows engine
 * messages in boxes. InitInstance runs the dialog that StartUp hands over; a null means a quit is
 * already posted. The message functions share m_pMainDlg with them, as the parent of a box and as
 * the dialog to end when a message asks to quit.
 */
#include "VMX/Calibrate/trimwin/trimwin_app.h"

#include <cstdio>

#include "VMX/Calibrate/trimwin/trimwin_dialog.h"
#include "VMX/Calibrate/trm_engine.h"
#include "VMX/ui/vmx_host.h"
#include "VMX/vmx_engine.h"

CTrmDlg* CTrmApp::m_pMainDlg = nullptr;

namespace {

constexpr int kExitAfterError = 1;

}  // namespace

bool CTrmApp::InitInstance() {
    setvbuf(stdout, nullptr, _IOLBF, 0);  // the engine's traces show as they happen, also in a file
    CTrmDlg* dialog = StartUp(CommandLineText());
    if (dialog != nullptr) {
        dialog->ShowModal();
        dialog->Destroy();
    }
    // A quit posted by a message carries exit code 1 and must not be followed by a 0.
    if (!UiQuitPosted()) UiPostQuit(dialog != nullptr ? 0 : kExitAfterError);
    return true;
}

CTrmDlg* CTrmApp::StartUp(const wxString& settingsPath) {
    // Comes before VmxInit so that messages raised during it reach ShowMessage.
    VmxHostInstall(ShowMessage, "");
    const wxCharBuffer path = settingsPath.fn_str();
    const int started = VmxInit(TrmAppMessage, settingsPath.empty() ? nullptr : path.data(), TRIMWIN_PROGRAM_NAME);
    if (!started || UiQuitPosted()) {
        if (!UiQuitPosted()) UiPostQuit(kExitAfterError);
        return nullptr;
    }
    TrmInit();
    auto* dialog = new CTrmDlg;
    // Set before Create, so a message during creation already finds the dialog.
    m_pMainDlg = dialog;
    if (dialog->Create()) return dialog;
    UiPostQuit(kExitAfterError);
    dialog->Destroy();
    return nullptr;
}

void CTrmApp::ShowMessage(int kind, int quit, const char* text) {
    VmxHostBox(m_pMainDlg, kind, text, TRIMWIN_PROGRAM_NAME);
    if (quit != 1) return;
    UiPostQuit(kExitAfterError);
    if (m_pMainDlg != nullptr) m_pMainDlg->End();
}

void TrmAppMessage(int kind, int quit, const char* text) { VmxHostMessage(kind, quit, text); }
