/*
 * Builds the main dialog, routes its commands and copies the engine's state into its controls.
 * Create makes the window, prepares rows and font, fills in the texts and only then binds the
 * events. Menu commands pass through OnMenuCommand, which checks CommandEnabled and finds the
 * handler in kCommands, while timer events go to OnTimer. The Show functions read gVmxState and
 * gVmxSettings. Exit and the close box both lead to Destroy, which sets m_bGone for handlers that
 * are still running.
 */
#include "VMX/voltwin/voltwin_dialog.h"

#include <wx/dcclient.h>

#include <cstdio>

#include "VMX/ui/voltwin_resources.h"
#include "VMX/ui/vmx_host.h"
#include "VMX/vmx_engine.h"
#include "VMX/vmx_readings.h"
#include "VMX/voltwin/voltwin_app.h"
#include "VMX/voltwin/voltwin_status_bar.h"
#include "platform/ui/ui_app.h"
#include "platform/ui/ui_dialog_builder.h"
#include "platform/ui/ui_ids.h"

namespace {

// The message map: each command and its handler.
struct CommandRow {
    int id;
    void (CVmxDlg::*handler)();
};

// BindCommands and OnMenuCommand both walk this table, so a new command needs a row here;
// CommandEnabled leaves it enabled at all times unless it gets a case there.
const CommandRow kCommands[] = {
    {VoltwinCmdRun, &CVmxDlg::OnRun},
    {VoltwinCmdStop, &CVmxDlg::OnStop},
    {VoltwinCmdExit, &CVmxDlg::OnExit},
    {VoltwinCmdOpenIni, &CVmxDlg::OnOpenIni},
    {VoltwinCmdEditIni, &CVmxDlg::OnEditIni},
    {VoltwinCmdRefreshIni, &CVmxDlg::OnRefreshIni},
    {VoltwinCmdSyntaxHelpAlt, &CVmxDlg::OnIniSyntaxHelp},
    {VoltwinCmdHelp, &CVmxDlg::OnHelpText},
    {VoltwinCmdSyntaxHelp, &CVmxDlg::OnIniSyntaxHelp},
    {VoltwinCmdUserManual, &CVmxDlg::OnUserManual},
    {VoltwinCmdAbout, &CVmxDlg::OnAbout},
};

}  // namespace

CVmxDlg::CVmxDlg() : m_nSampleId(VoltwinSampleCtl), m_crText(0x33, 0xFF, 0x33), m_crBk(0, 0, 0) {
    // Ids of the same kind lie 3 apart from row to row: the title of row 2 is VoltwinTitle0Ctl +
    // 6.
    for (int i = 0; i < VOLTWIN_ROWS; ++i) {
        m_nTitleId[i] = VoltwinTitle0Ctl + 3 * i;
        m_nDataId[i] = VoltwinData0Ctl + 3 * i;
        m_nUnitsId[i] = VoltwinUnits0Ctl + 3 * i;
    }
}

CVmxDlg::~CVmxDlg() {
    if (CVmxApp::m_pMainDlg == this) CVmxApp::m_pMainDlg = nullptr;
}

bool CVmxDlg::Create() {
    if (!UiDialogFrame::Create(kVoltwinResources, &kVoltwinStatusBar)) return false;
    m_nLineWidth = UiDialogClientSize(kVoltwinDialog, BaseUnits()).x;
    // OnCreateStatusBar must have set m_pStatusBar during the base class's Create.
    m_pStatusBar->SetStatusText(UiStringText(kVoltwinStrings, VoltwinStrTimePane), 1);
    // Rows come before the font, which is fitted to the size that SetUpRows gives the readings.
    SetUpRows();
    SetUpDataFont();
    ShowTitlesAndUnits();
    ShowReadings();
    ShowStatusLines();
    // Taken before ShowWindowTitle adds to it, so that later updates start from the plain title.
    m_strTitle = GetTitle();
    ShowWindowTitle();
    BindCommands();
    Show();
    return true;
}

// Overrides the wx hook that makes the status bar, so that the dialog gets its own class and keeps
// a typed pointer for ShowTime.
wxStatusBar* CVmxDlg::OnCreateStatusBar(int number, long style, wxWindowID id, const wxString&) {
    m_pStatusBar = new CDlgStatusBar(this, id, style);
    m_pStatusBar->SetFieldsCount(number);
    return m_pStatusBar;
}

// Rows beyond the channels in use are hidden; the readings are green on black,
// all of the first one's size (dialog units round to pixels apart per row).
void CVmxDlg::SetUpRows() {
    const wxSize readingSize = Control(m_nDataId[0])->GetSize();
    for (int i = 0; i < VOLTWIN_ROWS; ++i) {
        const bool inUse = i < VmxChannelsInUse();
        for (int id : {m_nTitleId[i], m_nDataId[i], m_nUnitsId[i]}) {
            if (wxWindow* control = Control(id)) control->Show(inUse);
        }
        if (wxWindow* reading = Control(m_nDataId[i])) {
            reading->SetSize(readingSize);
            reading->SetForegroundColour(m_crText);
            reading->SetBackgroundColour(m_crBk);
        }
    }
}

void CVmxDlg::BindCommands() {
    for (const CommandRow& row : kCommands) {
        Bind(wxEVT_MENU, &CVmxDlg::OnMenuCommand, this, UiWxId(row.id));
        Bind(wxEVT_UPDATE_UI, &CVmxDlg::OnUpdateCommand, this, UiWxId(row.id));
    }
    m_timer.SetOwner(this);
    Bind(wxEVT_TIMER, &CVmxDlg::OnTimerEvent, this, m_timer.GetId());
    Bind(wxEVT_CLOSE_WINDOW, &CVmxDlg::OnClose, this);
    // Paint events do not propagate to parent windows, so the handler is bound on the panel
    // itself.
    Panel()->Bind(wxEVT_PAINT, &CVmxDlg::OnPaintPanel, this);
}

bool CVmxDlg::CommandEnabled(int commandId) {
    switch (commandId) {
        case VoltwinCmdRun:
        case VoltwinCmdRefreshIni:
            return !VmxIsRunning();
        case VoltwinCmdStop:
            return VmxIsRunning() != 0;
        default:
            return true;
    }
}

// A command runs only while enabled, whether it came from the menu or a key.
void CVmxDlg::OnMenuCommand(wxCommandEvent& event) {
    const int id = UiLogicalId(event.GetId());
    // Events can still arrive between Destroy and the deletion of the window at idle, hence the
    // test of Gone().
    if (Gone() || !CommandEnabled(id)) return;
    for (const CommandRow& row : kCommands) {
        if (row.id == id) {
            (this->*row.handler)();
            return;
        }
    }
}

void CVmxDlg::OnUpdateCommand(wxUpdateUIEvent& event) { event.Enable(CommandEnabled(UiLogicalId(event.GetId()))); }

void CVmxDlg::OnTimerEvent(wxTimerEvent&) { OnTimer(); }

// The close box: acquisition stops and the program ends; the editors are not asked.
void CVmxDlg::OnClose(wxCloseEvent&) { Destroy(); }

// Acquisition stops before the questions, so a No leaves the dialog open but stopped. A No for the
// settings editor also skips the question about the help viewer.
void CVmxDlg::OnExit() {
    OnStop();
    if (!EditorMayExit(m_hIniEditorProcess) || !EditorMayExit(m_hHelpProcess)) return;
    Destroy();
}

// A repeated call does nothing and returns true. The flag is set first, so that whatever runs
// during the shutdown already sees Gone(). A quit posted earlier, with its error code, is kept.
bool CVmxDlg::Destroy() {
    if (m_bGone) return true;
    m_bGone = true;
    if (CVmxApp::m_pMainDlg == this) CVmxApp::m_pMainDlg = nullptr;
    m_timer.Stop();
    // Testing the handle instead of VmxIsRunning also covers a board that was opened but never
    // started.
    if (gVmxState.BoardHandle != -1) VmxAtodClose();  // stops first while running
    if (!UiQuitPosted()) UiPostQuit(0);
    return UiDialogFrame::Destroy();
}

// The line along the top of the client area, under the menu.
void CVmxDlg::OnPaintPanel(wxPaintEvent&) {
    wxPaintDC dc(Panel());
    dc.DrawLine(0, 0, m_nLineWidth, 0);
}

// ---- Display ----

void CVmxDlg::SetControlText(int id, const wxString& text) {
    // Escaping doubles each ampersand, so a title such as "A&B" shows as written instead of losing
    // the sign to a mnemonic. An id without a control is skipped.
    if (wxWindow* control = Control(id)) control->SetLabel(wxControl::EscapeMnemonics(text));
}

void CVmxDlg::ShowReadings() {
    char text[VOLTWIN_TEXT_SIZE];
    snprintf(text, sizeof text, "Sample #%d", gVmxState.SampleNumber);
    SetControlText(m_nSampleId, text);
    for (int i = 0; i < VmxChannelsInUse(); ++i) {
        // A value that cannot be formatted leaves the label's previous text in place.
        if (VmxValueFormat(i, text, sizeof text)) SetControlText(m_nDataId[i], text);
    }
}

void CVmxDlg::ShowTitlesAndUnits() {
    for (int i = 0; i < VmxChannelsInUse(); ++i) {
        SetControlText(m_nTitleId[i], VmxHostText(gVmxSettings.Channel[i].ChannelTitle));
        SetControlText(m_nUnitsId[i], VmxHostText(gVmxSettings.Channel[i].ChannelUnits));
    }
}

void CVmxDlg::ShowStatusLines() {
    SetControlText(VoltwinOutputFileCtl, VmxHostText(gVmxState.StatusLine[0]));
    SetControlText(VoltwinStatusCtl, VmxHostText(gVmxState.StatusLine[1]));
}

// Call this after each change of the run state or settings file; with a.ini and no run, the title
// ends in "a.ini - Stopped".
void CVmxDlg::ShowWindowTitle() {
    SetTitle(m_strTitle + " " + VmxHostText(gVmxSettings.IniFileName) + " - " +
             (VmxIsRunning() ? "Running" : "Stopped"));
}
