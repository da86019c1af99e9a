// The settings editor, the help texts, the user manual and the About box.
//
// Programs start from an argument vector (platform/process.h), never through
// a shell, so file names with blanks or quotes reach them as they are. At
// most one settings editor and one help viewer run at a time.
#include <cstdio>

#include "VMX/ui/vmx_host.h"
#include "VMX/vmx_engine.h"
#include "VMX/voltwin/voltwin_app.h"
#include "VMX/voltwin/voltwin_dialog.h"
#include "platform/install_path.h"
#include "platform/ui/ui_hooks.h"

namespace {

constexpr char kHelpText[] = "\\QN\\KVRXTN\\VMX\\VmxHelp.txt";
constexpr char kSyntaxHelpText[] = "\\QN\\KVRXTN\\VMX\\VmxHelpIniSyntax.txt";
constexpr char kUserManual[] = "\\QN\\KVRXTN\\Docs\\KVR4TN User Manual.pdf";
constexpr char kManualViewer[] = "explorer.exe";
constexpr int kPathSize = 4096;

}  // namespace

void CVmxDlg::OnEditIni() {
    if (VmxHostOpenEditor(gVmxSettings.EditorName, gVmxSettings.IniFile, &m_hIniEditorProcess) == -1) {
        ShowStillRunning();
        return;
    }
    if (Gone()) return;
    ShowStatusLines();
    ShowWindowTitle();
}

void CVmxDlg::OnHelpText() { OpenHelpFile(kHelpText); }

void CVmxDlg::OnIniSyntaxHelp() { OpenHelpFile(kSyntaxHelpText); }

void CVmxDlg::OpenHelpFile(const char* windowsPath) {
    if (VmxHostOpenHelp(gVmxSettings.EditorName, windowsPath, &m_hHelpProcess) == -1) ShowStillRunning();
}

void CVmxDlg::ShowStillRunning() {
    UiMessageBox(this,
                 "Ini editor is still running.  Please use existing version\n"
                 "or close it down and try again.\n",
                 VoltwinAppTitle(), wxOK);
}

// Whether Exit may go on while the opener of a slot may still run.
bool CVmxDlg::EditorMayExit(const VmxOpener& opener) {
    const int running = VmxHostOpenerRunning(opener);
    if (running < 0) {
        UiMessageBox(this, "Editor failed to get exit code\n", VoltwinAppTitle(), wxOK);
        return true;
    }
    if (running == 0) return true;
    return UiMessageBox(this,
                        "Ini editor or VmxHelp.txt is still running.   \n\n"
                        "Do you want to Exit VMX anyway?\n",
                        VoltwinAppTitle(), wxYES_NO) == wxYES;
}

// The manual's viewer is not kept.
void CVmxDlg::OnUserManual() {
    char path[kPathSize];
    int error = 0;
    const bool found = PlatformInstallPath(kUserManual, path, sizeof path, &error);
    if (!found) snprintf(path, sizeof path, "%s", kUserManual);
    char failure[QN_MESSAGE_SIZE];
    snprintf(failure, sizeof failure, "Could not open User Manual \"%s\"", path);
    if (!found) {
        VmxHostOpenFailed(failure, error);
        return;
    }
    VmxHostStartOpener(kManualViewer, path, failure);
}

void CVmxDlg::OnAbout() {
    UiMessageBox(this,
                 "Voltwin: the KVRxTN Digital Volt Meter\n"
                 "Revision 1.0\n\n"
                 "Reads the board once a second, shows each channel's reading\n"
                 "and appends it to the output file.",
                 "About VMX", wxOK | wxICON_INFORMATION);
}
