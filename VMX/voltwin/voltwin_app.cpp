/*
 * Brings the program up, relays engine messages and takes it down. StartUp installs the message
 * hook before VmxInit, so that errors during initialization can already be shown, and creates the
 * dialog last. ShowMessage and BringForward are static and reach the dialog through m_pMainDlg,
 * which both test for null.
 */
#include "VMX/voltwin/voltwin_app.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "VMX/ui/vmx_host.h"
#include "VMX/ui/voltwin_resources.h"
#include "VMX/vmx_engine.h"
#include "VMX/voltwin/voltwin_dialog.h"
#include "VMX/voltwin/voltwin_instance.h"

CVmxDlg* CVmxApp::m_pMainDlg = nullptr;

namespace {

constexpr int kExitAfterError = 1;

}  // namespace

wxString VoltwinAppTitle() { return UiStringText(kVoltwinStrings, VoltwinStrAppTitle); }

bool CVmxApp::InitInstance() {
    if (!VoltwinInstanceClaim(BringForward)) {
        UiPostQuit(0);
        return true;
    }
    // StartUp may have posted a quit itself, for example when the dialog could not be created;
    // then no second one follows.
    if (!StartUp(CommandLineText()) && !UiQuitPosted()) UiPostQuit(kExitAfterError);
    return true;
}

int CVmxApp::OnExit() {
    VoltwinInstanceRelease();
    return UiApp::OnExit();
}

bool CVmxApp::StartUp(const wxString& settingsPath) {
    VmxHostInstall(ShowMessage, "\nVmx will exit");
    const wxCharBuffer path = settingsPath.fn_str();
    if (!VmxInit(VmxAppMessage, settingsPath.empty() ? nullptr : path.data(), VOLTWIN_PROGRAM_NAME)) return false;
    auto* dialog = new CVmxDlg;
    m_pMainDlg = dialog;
    wxTheApp->SetTopWindow(dialog);
    if (dialog->Create()) return true;
    UiPostQuit(kExitAfterError);
    dialog->Destroy();
    return false;
}

void CVmxApp::ShowMessage(int kind, int quit, const char* text) {
    // Stopping also stops the dialog's timer, so no acquisition step runs while the box is open.
    if (VmxIsRunning()) {
        if (m_pMainDlg != nullptr) {
            m_pMainDlg->OnStop();
        } else {
            VmxAtodClose();
        }
    }
    VmxHostBox(m_pMainDlg, kind, text, VoltwinAppTitle());
    if (quit != 1) return;
    // Posted before Destroy, which posts 0 only when no quit is pending; so the error exit code
    // stands.
    UiPostQuit(kExitAfterError);
    if (m_pMainDlg != nullptr) m_pMainDlg->Destroy();
}

void CVmxApp::BringForward() {
    if (m_pMainDlg != nullptr) {
        if (m_pMainDlg->IsIconized()) m_pMainDlg->Iconize(false);
        m_pMainDlg->Raise();
    }
    // Raised after the main dialog, so that an open box ends up in front of it.
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && dialog->IsModal()) dialog->Raise();
    }
}

void VmxAppMessage(int kind, int quit, const char* text) { VmxHostMessage(kind, quit, text); }
