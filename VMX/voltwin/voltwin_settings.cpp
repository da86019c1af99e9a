// Open and Refresh of the settings file in the main dialog.
#include <wx/filedlg.h>

#include <cstdio>
#include <cstring>

#include "VMX/ui/vmx_host.h"
#include "VMX/vmx_engine.h"
#include "VMX/voltwin/voltwin_app.h"
#include "VMX/voltwin/voltwin_dialog.h"
#include "platform/ui/ui_hooks.h"

namespace {

constexpr char kIniFilter[] = "Initialization Files (*.ini)|*.ini|All Files (*.*)|*.*||";

}  // namespace

// A run is stopped before the file dialog opens, so cancelling that dialog leaves acquisition
// stopped. The chosen path is handed on through gVmxSettings.IniFile, which OnRefreshIni reads.
void CVmxDlg::OnOpenIni() {
    if (VmxIsRunning()) {
        if (UiMessageBox(this, "Do you want to stop VMX so you can open a new ini file?", VoltwinAppTitle(),
                         wxYES_NO) != wxYES) {
            return;
        }
        OnStop();
    }
    const UiFileRequest request{"Open", wxString(), wxString(), kIniFilter, wxFD_OPEN | wxFD_FILE_MUST_EXIST};
    wxString chosen;
    if (!UiFileDialog(this, request, &chosen)) return;
    const wxCharBuffer path = chosen.fn_str();
    // The comparison keeps one byte for the null. strlen counts bytes, so a path with UTF-8
    // letters outside ASCII reaches the limit with fewer characters.
    if (strlen(path.data()) >= sizeof gVmxSettings.IniFile) {
        UiMessageBox(this, "The path of the ini file is too long (at most 255 characters):\n" + chosen,
                     VoltwinAppTitle(), wxOK | wxICON_ERROR);
        return;
    }
    snprintf(gVmxSettings.IniFile, sizeof gVmxSettings.IniFile, "%s", path.data());
    VmxFileNamePart(gVmxSettings.IniFile, gVmxSettings.IniFileName);
    OnRefreshIni();
}

void CVmxDlg::OnRefreshIni() {
    if (VmxIsRunning()) return;  // settings are read only while stopped
    char path[sizeof gVmxSettings.IniFile];
    snprintf(path, sizeof path, "%s", gVmxSettings.IniFile);  // VmxInit sets IniFile from it
    if (!VmxInit(nullptr, path, VOLTWIN_PROGRAM_NAME)) {
        if (Gone()) return;  // its error ends the program
        char text[QN_MESSAGE_SIZE];
        snprintf(text, sizeof text, "Could not refresh settings from ini file %s", path);
        // Quit 0 keeps the program going, with the displayed titles and readings not redrawn here.
        VmxAppMessage(VmxKindWarning, 0, text);
        return;
    }
    // The new settings can change titles, units and the file name, so the display is redrawn
    // before the box waits for the user.
    ShowTitlesAndUnits();
    ShowReadings();
    ShowStatusLines();
    ShowWindowTitle();
    UiMessageBox(this, wxString::Format("Ini file %s is now active.", VmxHostText(path)), VoltwinAppTitle(), wxOK);
}
