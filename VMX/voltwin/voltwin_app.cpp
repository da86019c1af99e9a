#include "VMX/voltwin/voltwin_app.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <cstdio>
#include <cstring>

#include "VMX/ui/voltwin_resources.h"
#include "VMX/vmx_engine.h"
#include "VMX/voltwin/voltwin_dialog.h"
#include "VMX/voltwin/voltwin_instance.h"
#include "VMX/voltwin/voltwin_text.h"
#include "platform/ui/ui_hooks.h"
#include "support/iniparse/qnparm.h"

CVmxDlg* CVmxApp::m_pMainDlg = nullptr;

namespace {

constexpr int kExitAfterError = 1;

long MessageIcon(int kind) {
    switch (kind) {
        case VmxKindWarning:
            return wxICON_WARNING;
        case VmxKindError:
            return wxICON_ERROR;
        default:
            return wxICON_INFORMATION;
    }
}

}  // namespace

wxString VoltwinAppTitle() { return UiStringText(kVoltwinStrings, VoltwinStrAppTitle); }

bool CVmxApp::InitInstance() {
    if (!VoltwinInstanceClaim(BringForward)) {
        UiPostQuit(0);
        return true;
    }
    if (!StartUp(CommandLineText()) && !UiQuitPosted()) UiPostQuit(kExitAfterError);
    return true;
}

int CVmxApp::OnExit() {
    VoltwinInstanceRelease();
    return UiApp::OnExit();
}

bool CVmxApp::StartUp(const wxString& settingsPath) {
    SetErrorIniFunction(VmxAppIniError);
    SetWarnIniFunction(VmxAppIniWarning);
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
    if (VmxIsRunning()) {
        if (m_pMainDlg != nullptr) {
            m_pMainDlg->OnStop();
        } else {
            VmxAtodClose();
        }
    }
    const size_t length = strlen(text);
    fprintf(stderr, "%s: %s%s", VOLTWIN_PROGRAM_NAME, text, (length > 0 && text[length - 1] == '\n') ? "" : "\n");
    UiMessageBox(m_pMainDlg, VoltwinText(text), VoltwinAppTitle(), wxOK | MessageIcon(kind));
    if (quit != 1) return;
    UiPostQuit(kExitAfterError);
    if (m_pMainDlg != nullptr) m_pMainDlg->Destroy();
}

void CVmxApp::BringForward() {
    if (m_pMainDlg != nullptr) {
        if (m_pMainDlg->IsIconized()) m_pMainDlg->Iconize(false);
        m_pMainDlg->Raise();
    }
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && dialog->IsModal()) dialog->Raise();
    }
}

void VmxAppMessage(int kind, int quit, const char* text) {
    VmxFormatMessage(kind, text);
    CVmxApp::ShowMessage(kind, quit, gVmxState.MessageText);
}

void VmxAppIniError(const char* text) {
    VmxFormatMessage(VmxKindError, PrepareFullMsg(text));
    char message[QN_MESSAGE_SIZE];
    snprintf(message, sizeof message, "%s\nVmx will exit", gVmxState.MessageText);
    CVmxApp::ShowMessage(VmxKindError, 1, message);
}

void VmxAppIniWarning(const char* text) {
    VmxFormatMessage(VmxKindWarning, PrepareFullMsg(text));
    CVmxApp::ShowMessage(VmxKindWarning, 0, gVmxState.MessageText);
}
